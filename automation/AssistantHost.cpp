#include "automation/AssistantHost.h"

#include "automation/IConnect.h"
#include "platform/script/MetaCall.h"

namespace pellor::automation {

QObject *OfferAssistantHost(QObject *control)
{
    if (!control)
        return nullptr;
    auto *host = new IConnect(control);
    QVariantList args{QVariant::fromValue<QObject *>(host)};
    bool taken = false;
    try {
        taken = pellor::platform::callByName(control, QStringLiteral("PlugMain"), args) == pellor::platform::MetaCallStatus::Done;
    } catch (...) {
        taken = false; // a failing PlugMain leaves the control without a host
    }
    if (!taken) {
        delete host;
        return nullptr;
    }
    return host;
}

} // namespace pellor::automation
