#pragma once
// Host objects: a QObject seen from scripts. Members are found by name without
// regard to case through the meta-object system: Q_PROPERTY, Q_INVOKABLE
// methods and slots, then direct children by object name. An object that
// makes some children only when first used offers an invokable
// "QObject *namedPart(const QString &name)" that makes and returns the one
// of that name (null for none); it is asked for a name no child has yet. A class info
// "DefaultMember" names the default member (otherwise a method "Item").
// For Each works on an object with an invokable _NewEnum() or Items()
// returning a list, or with Count and Item(index) counted from 0.

#include "platform/script/Value.h"

#include <QObject>
#include <functional>

namespace pellor::platform::vbs {

// nullptr gives Nothing. With owned set, the object is deleted with the last
// script reference (objects made by CreateObject).
ObjectPtr wrapQObject(QObject *object, bool owned = false);
// The QObject behind a script value, or nullptr.
QObject *unwrapQObject(const ObjectPtr &object);
bool sameObject(const ObjectPtr &a, const ObjectPtr &b);
QVariant objectToQVariant(const ObjectPtr &object);
ObjectPtr objectFromQVariant(const QVariant &v);

// Called after each host call so that a slow host method still lets the
// time-out be noticed. Per thread; returns the hook it replaces, so that a
// script run from inside a host call can put the outer one back.
std::function<void()> exchangeHostCallHook(std::function<void()> hook);

} // namespace pellor::platform::vbs

Q_DECLARE_METATYPE(pellor::platform::vbs::ObjectPtr)
