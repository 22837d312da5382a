/*
 * Finds public methods and properties of a QObject through Qt's meta-object data and calls them
 * with converted arguments. callByName wraps a QVariantList in VariantArguments, has
 * findMetaMethod score the overloads through fit, and passes the winner to invokeMetaMethod. That
 * function gets each argument from toParameter, makes the call and returns reference parameters
 * through handBack. A property is read only when no method matches and there are no arguments.
 */
#include "platform/script/MetaCall.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

#include <vector>

namespace pellor::platform {

namespace {

bool isNumericType(int id)
{
    switch (id) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// toParameter reads a variant's storage as a QObject pointer, which is valid only for types
// carrying this flag.
bool isObject(const QVariant &v)
{
    return v.metaType().flags() & QMetaType::PointerToQObject;
}

// QVariant values as arguments, for C++ callers.
class VariantArguments final : public MetaCallArguments
{
public:
    explicit VariantArguments(QVariantList &values) : m_values(values) {}

    int count() const override { return int(m_values.size()); }

    int fit(int index, QMetaType type) const override
    {
        const QVariant &v = m_values[index];
        // A catch-all parameter scores 1, so an overload naming a suitable type (2) beats it and a
        // poor fit (0) loses to it.
        if (type.id() == QMetaType::QVariant)
            return 1;
        if (v.metaType() == type)
            return 2;
        // An invalid value counts as "no object": it suits pointer parameters, and toParameter
        // then passes null.
        if (isObject(v) || !v.isValid())
            return (type.flags() & QMetaType::PointerToQObject) ? 2 : 0;
        if (v.metaType().id() == QMetaType::QString)
            return type.id() == QMetaType::QString ? 2 : 0;
        if (isNumericType(v.metaType().id()))
            return isNumericType(type.id()) ? 2 : 0;
        return 0;
    }

    QVariant toParameter(int index, QMetaType type) override
    {
        const QVariant &v = m_values[index];
        if (!type.isValid())
            return QVariant();
        if (type.id() == QMetaType::QVariant)
            return v;
        if (type.flags() & QMetaType::PointerToQObject) {
            QObject *o = isObject(v) ? *static_cast<QObject *const *>(v.constData()) : nullptr;
            // An object that does not inherit the parameter's class goes in as null, never as a
            // pointer of the wrong type.
            if (o && type.metaObject() && !o->metaObject()->inherits(type.metaObject()))
                o = nullptr;
            return QVariant(type, &o);
        }
        QVariant converted = v;
        if (converted.metaType() != type && !converted.convert(type))
            return QVariant(type); // the type's empty value: no call fails on its argument
        return converted;
    }

    // m_values refers to the caller's own list, so this write is what callByName's caller sees in
    // args.
    void handBack(int index, const QVariant &value) override { m_values[index] = value; }

private:
    QVariantList &m_values;
};

} // namespace

int findMetaProperty(const QMetaObject *mo, QStringView name)
{
    // Qt numbers inherited members first, so counting down lets a derived class's property hide
    // one of the same name in its base.
    for (int i = mo->propertyCount() - 1; i >= 0; --i)
        if (name.compare(QLatin1String(mo->property(i).name()), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int findMetaMethod(const QMetaObject *mo, QStringView name, int argc, const MetaCallArguments *args)
{
    int found = -1, bestScore = -1;
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal || m.methodType() == QMetaMethod::Constructor
            || m.access() != QMetaMethod::Public)
            continue;
        if (name.compare(QLatin1String(m.name()), Qt::CaseInsensitive) != 0)
            continue;
        if (argc >= 0 && m.parameterCount() != argc)
            continue;
        if (!args)
            return i;
        // For one int value, overloads taking QString, QVariant and double score 0, 1 and 2, so
        // the double one is called.
        int score = 0;
        for (int p = 0; p < m.parameterCount(); ++p)
            score += args->fit(p, m.parameterMetaType(p));
        // Even a score of 0 beats the initial -1, so a method with the right count is found
        // however badly it fits. On a tie the higher index stays, which favours the derived class.
        if (score > bestScore) {
            bestScore = score;
            found = i;
        }
    }
    return found;
}

QVariant invokeMetaMethod(QObject *object, const QMetaMethod &m, MetaCallArguments &args)
{
    const int n = m.parameterCount();
    // argv keeps addresses into storage, so the vector has its full size from the start and must
    // not grow. Slot 0 is the result and parameter i sits at i + 1, as metacall expects.
    std::vector<QVariant> storage(std::size_t(n) + 1);
    std::vector<void *> argv(std::size_t(n) + 1, nullptr);
    const QList<QByteArray> types = m.parameterTypes();
    for (int i = 0; i < n; ++i) {
        QMetaType t = m.parameterMetaType(i);
        if (!t.isValid()) {
            // A reference parameter ("QVariant&") is known by its plain type.
            QByteArray plainName = types[i];
            if (plainName.endsWith('&'))
                plainName.chop(1);
            t = QMetaType::fromName(plainName);
        }
        QVariant &slot = storage[std::size_t(i) + 1];
        slot = args.toParameter(i, t);
        if (!t.isValid())
            return QVariant(); // a parameter type Qt does not know: no call
        if (t.id() != QMetaType::QVariant && slot.metaType() != t)
            slot = QVariant(t); // never hand a method storage of the wrong type
        // A QVariant parameter needs the address of the variant itself, any other type the address
        // of the value inside it.
        argv[std::size_t(i) + 1] = t.id() == QMetaType::QVariant ? static_cast<void *>(&slot) : slot.data();
    }
    const QMetaType rt = m.returnMetaType();
    const bool hasResult = rt.isValid() && rt.id() != QMetaType::Void;
    if (hasResult) {
        storage[0] = rt.id() == QMetaType::QVariant ? QVariant() : QVariant(rt);
        argv[0] = rt.id() == QMetaType::QVariant ? static_cast<void *>(&storage[0]) : storage[0].data();
    }
    // Runs directly on the calling thread; methodIndex counts inherited methods too, as metacall
    // requires.
    QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, m.methodIndex(), argv.data());
    // Parameters declared as non-const references hand their value back.
    for (int i = 0; i < n; ++i)
        if (types[i].endsWith('&') && !types[i].startsWith("const "))
            args.handBack(i, storage[std::size_t(i) + 1]);
    return hasResult ? storage[0] : QVariant();
}

MetaCallStatus callByName(QObject *object, QStringView name, QVariantList &args, QVariant *result)
{
    if (!object)
        return MetaCallStatus::NoMember;
    VariantArguments values(args);
    const QMetaObject *mo = object->metaObject();
    const int method = findMetaMethod(mo, name, int(args.size()), &values);
    if (method >= 0) {
        QVariant r = invokeMetaMethod(object, mo->method(method), values);
        if (result)
            *result = r;
        return MetaCallStatus::Done;
    }
    if (args.isEmpty()) {
        const int prop = findMetaProperty(mo, name);
        if (prop >= 0) {
            if (result)
                *result = mo->property(prop).read(object);
            return MetaCallStatus::Done;
        }
    }
    // Searching again with any count tells a wrong number of arguments from an unknown name. A
    // property called with arguments ends as NoMember.
    return findMetaMethod(mo, name, -1) >= 0 ? MetaCallStatus::WrongArguments : MetaCallStatus::NoMember;
}

} // namespace pellor::platform
