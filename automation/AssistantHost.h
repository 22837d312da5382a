#pragma once
// The host side of the assistant contract: every assistant control of the
// assistant pane is offered a host object of its own through its PlugMain.

class QObject;

namespace pellor::automation {

// Calls the control's PlugMain with a new host object (IConnect), parented
// to the control so that it never outlives it. The host object when the call
// worked; nullptr, with nothing kept, when the control has no PlugMain or it
// failed.
QObject *OfferAssistantHost(QObject *control);

} // namespace pellor::automation
