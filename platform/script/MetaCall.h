#pragma once
// Calls on a QObject's members by name, without regard to letter case, with
// arguments of any type: the one dispatcher behind the script engine's object
// bridge and the calls between the program and its plug-ins.
//
// Members are public Q_INVOKABLE methods and slots (signals are not called)
// and Q_PROPERTYs. Of overloads with the same number of parameters the one
// whose parameter types fit the values best wins. A parameter declared as a
// non-const reference ("QVariant &") hands its value back after the call.

#include <QMetaType>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

class QObject;
struct QMetaObject;
class QMetaMethod;

namespace pellor::platform {

// The caller's argument values, in the caller's own types.
class MetaCallArguments
{
public:
    virtual ~MetaCallArguments() = default;
    virtual int count() const = 0;
    // How well value index fits a parameter of that type: 0 poorly, 1 as any
    // value, 2 well.
    virtual int fit(int index, QMetaType type) const = 0;
    // The value as a parameter of that type (an invalid type: one that Qt
    // does not know). May throw the caller's own error; the call then does
    // not happen.
    virtual QVariant toParameter(int index, QMetaType type) = 0;
    // After the call: what a reference parameter holds.
    virtual void handBack(int index, const QVariant &value) = 0;
};

// The index of the method called name with argc parameters (-1: any count),
// or -1. With args, the best-fitting overload.
int findMetaMethod(const QMetaObject *mo, QStringView name, int argc, const MetaCallArguments *args = nullptr);
// The index of the property called name, or -1.
int findMetaProperty(const QMetaObject *mo, QStringView name);
// Calls the method with the arguments and returns its result (an invalid
// QVariant for a method without one).
QVariant invokeMetaMethod(QObject *object, const QMetaMethod &method, MetaCallArguments &args);

enum class MetaCallStatus { Done, NoMember, WrongArguments };

// Calls the member called name with QVariant arguments: a method taking that
// many arguments, else, without arguments, a property's value. Reference
// parameters come back in args. Exceptions thrown by the member itself pass
// through to the caller.
MetaCallStatus callByName(QObject *object, QStringView name, QVariantList &args, QVariant *result = nullptr);

} // namespace pellor::platform
