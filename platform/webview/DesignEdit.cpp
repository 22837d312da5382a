#include "platform/webview/DesignEdit.h"

#include "platform/webview/EngineComponent.h"

namespace pellor::platform {

DesignEdit *createDesignEdit(QWidget *parent)
{
    using Factory = DesignEdit *(*)(QWidget *);
    const auto factory = reinterpret_cast<Factory>(engineFunction(designEditFactorySymbol));
    return factory ? factory(parent) : nullptr;
}

} // namespace pellor::platform
