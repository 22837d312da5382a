#include "platform/webview/DesignEdit.h"

#include "platform/paths/AppPaths.h"

#include <QLibrary>

namespace pellor::platform {

namespace {

using Factory = DesignEdit *(*)(QWidget *);

Factory designFactory()
{
    static const Factory factory = [] () -> Factory {
        QStringList places{AppPaths::componentsFolder()};
#ifdef PELLOR_COMPONENTS_BUILD_DIR
        places << QStringLiteral(PELLOR_COMPONENTS_BUILD_DIR); // programs run from the build tree
#endif
        for (const QString &place : std::as_const(places)) {
            QLibrary component(place + QStringLiteral("/pellor_webengine.so"));
            if (!component.load())
                continue;
            if (auto f = reinterpret_cast<Factory>(component.resolve(designEditFactorySymbol)))
                return f; // the library stays loaded for the rest of the run
        }
        return nullptr;
    }();
    return factory;
}

} // namespace

DesignEdit *createDesignEdit(QWidget *parent)
{
    Factory factory = designFactory();
    return factory ? factory(parent) : nullptr;
}

} // namespace pellor::platform
