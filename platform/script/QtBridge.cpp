/*
 * Lets scripts read, write, call and enumerate a QObject through Qt's meta-object system.
 * wrapQObject puts the object in a QtObject, whose get, put and enumerate look the member up by
 * name and either access a property directly or go through the static invoke. There
 * ScriptArguments presents the script's arguments to the shared dispatcher, and the thread's host
 * call hook runs after the method returns. Script values become Qt values in toParameter, and
 * results come back through Value::fromQVariant. The free functions at the end unwrap, compare and
 * convert wrapped objects.
 */
#include "platform/script/QtBridge.h"
#include "platform/script/MetaCall.h"
#include "platform/script/Runtime.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>

namespace pellor::platform::vbs {

namespace {

// Empty until exchangeHostCallHook installs something, so invoke tests it before calling. Being
// thread_local, a hook set on one thread is not run for calls made on another.
thread_local std::function<void()> t_hostCallHook;

// The wrapper watches its object weakly and owns it only on request. A script can therefore hold a
// wrapper whose object is already gone, and members that need the object fetch it through live()
// first.
class QtObject : public ScriptObject
{
public:
    QtObject(QObject *o, bool owned) : m_object(o)
    {
        if (owned)
            m_owner.reset(o);
    }

    QObject *object() const { return m_object.data(); }

    // Drops any namespace: for a class name "a::b::Item" the last colon is at index 5, so the
    // result is "Item".
    QString typeName() const override
    {
        QObject *o = live();
        QString n = QString::fromLatin1(o->metaObject()->className());
        const int colon = n.lastIndexOf(QLatin1Char(':'));
        return colon >= 0 ? n.mid(colon + 1) : n;
    }

    // The order of lookup decides what a name means: property, fitting method, child, then dynamic
    // property. A property hides a method of the same name, and arguments given with it index the
    // value that was read.
    Value get(const QString &name, std::vector<Arg> &args) override
    {
        QObject *o = live();
        const QString member = name.isEmpty() ? defaultMember(o) : name;
        if (member.isEmpty())
            raise(err::NoMember);
        const QMetaObject *mo = o->metaObject();
        const int prop = findProperty(mo, member);
        if (prop >= 0) {
            Value v = Value::fromQVariant(mo->property(prop).read(o));
            return args.empty() ? v : indexInto(v, args);
        }
        const int method = findMethod(mo, member, int(args.size()), &args);
        if (method >= 0)
            return invoke(o, mo->method(method), args);
        // The second lookup passes no argument values and -1 for the count, to tell a known method
        // called wrongly from an unknown name. When it finds one, children and dynamic properties
        // of that name are not tried.
        if (findMethod(mo, member, -1) >= 0)
            raise(err::WrongArgs);
        if (QObject *child = findChild(o, member)) {
            Value v(wrapQObject(child));
            return args.empty() ? v : indexInto(v, args);
        }
        const QByteArray dyn = dynamicName(o, member);
        if (!dyn.isEmpty()) {
            Value v = Value::fromQVariant(o->property(dyn.constData()));
            return args.empty() ? v : indexInto(v, args);
        }
        raise(err::NoMember);
    }

    // Any arguments make the assignment end in NoMember, since both the property and the dynamic
    // branch require an empty list. A read-only property gives the same error.
    void put(const QString &name, std::vector<Arg> &args, const Value &value, bool) override
    {
        QObject *o = live();
        const QString member = name.isEmpty() ? defaultMember(o) : name;
        const QMetaObject *mo = o->metaObject();
        const int prop = member.isEmpty() ? -1 : findProperty(mo, member);
        if (prop >= 0 && args.empty()) {
            QMetaProperty p = mo->property(prop);
            if (!p.isWritable())
                raise(err::NoMember);
            // A property whose setter may refuse a value offers it as an
            // invokable bool SetX(value) too: the refusal is the script's error.
            const int checked = findMethod(mo, QStringLiteral("Set") + QLatin1String(p.name()), 1);
            // Only a setter returning bool takes over the assignment. With a SetX of another
            // return type the property is written directly below.
            if (checked >= 0 && mo->method(checked).returnMetaType().id() == QMetaType::Bool) {
                std::vector<Arg> one;
                one.emplace_back(value);
                if (!invoke(o, mo->method(checked), one).toBool())
                    raise(err::InvalidCall);
                return;
            }
            QVariant v = toParameter(value, p.metaType());
            if (!p.write(o, v))
                raise(err::TypeMismatch);
            return;
        }
        // A method "SetX(..., value)" is not guessed: only properties take values.
        const QByteArray dyn = member.isEmpty() ? QByteArray() : dynamicName(o, member);
        // Only a dynamic property that already exists is assigned. An unknown name falls through
        // to NoMember, because setProperty would otherwise create a new property for each
        // misspelling.
        if (!dyn.isEmpty() && args.empty()) {
            o->setProperty(dyn.constData(), value.toQVariant());
            return;
        }
        raise(err::NoMember);
    }

    // Used for the members of named objects that are global names: only the
    // program's own members count, not those of Qt's classes (a widget's "x",
    // "width" or "close" would otherwise hide the script's own variables).
    bool hasMember(const QString &name) const override
    {
        // Reads the pointer directly instead of calling live(), so that asking about a destroyed
        // object answers false rather than raising an error.
        QObject *o = m_object.data();
        if (!o)
            return false;
        const QMetaObject *mo = o->metaObject();
        const int prop = findProperty(mo, name);
        if (prop >= 0 && !isFrameworkClass(declaringClass(mo, prop, true)))
            return true;
        // Indices run over inherited methods too, so each match is traced to the class that
        // declares it. A name that a Qt class declares can still count when the program's own
        // class declares it again.
        for (int i = mo->methodCount() - 1; i >= 0; --i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal || m.access() != QMetaMethod::Public)
                continue;
            if (QStringView(name).compare(QLatin1String(m.name()), Qt::CaseInsensitive) == 0
                && !isFrameworkClass(declaringClass(mo, i, false)))
                return true;
        }
        return false;
    }

    std::vector<Value> enumerate() override
    {
        QObject *o = live();
        const QMetaObject *mo = o->metaObject();
        std::vector<Arg> none;
        // A method whose result is not an array is passed over, and the next way of listing is
        // tried.
        for (const char *n : {"_NewEnum", "Items"}) {
            const int m = findMethod(mo, QString::fromLatin1(n), 0);
            if (m >= 0) {
                Value v = invoke(o, mo->method(m), none);
                if (v.isArray())
                    return v.array()->data;
            }
        }
        const int countProp = findProperty(mo, QStringLiteral("count"));
        const int countMethod = findMethod(mo, QStringLiteral("count"), 0);
        std::vector<Arg> sample;
        // A sample index lets the lookup weigh overloads by type: by fit(), an integer parameter
        // scores 2 for it, a QVariant 1 and a QString 0.
        sample.emplace_back(Value(int32_t(0)));
        const int item = findMethod(mo, QStringLiteral("item"), 1, &sample);
        if ((countProp >= 0 || countMethod >= 0) && item >= 0) {
            const Value c = countProp >= 0 ? Value::fromQVariant(mo->property(countProp).read(o))
                                           : invoke(o, mo->method(countMethod), none);
            std::vector<Value> out;
            // The count is read once, before the loop. A count of 3 calls item with 0, 1 and 2;
            // zero or less gives an empty list.
            const int n = c.toLong();
            for (int i = 0; i < n; ++i) {
                std::vector<Arg> a;
                a.emplace_back(Value(int32_t(i)));
                out.push_back(invoke(o, mo->method(item), a));
            }
            return out;
        }
        raise(err::NotCollection);
    }

private:
    // QPointer turns null when the object is destroyed elsewhere, which is what live() detects.
    QPointer<QObject> m_object;
    // Set only for owned objects. Such an object must not have a parent that could delete it
    // first, as unique_ptr would not notice and would delete it again.
    std::unique_ptr<QObject> m_owner;

    QObject *live() const
    {
        QObject *o = m_object.data();
        if (!o)
            raise(err::ObjectRequired);
        return o;
    }

    // Meta-object indices count inherited members first. With a class offset of 5 and a base
    // offset of 1, index 3 is below 5, so the walk moves to the base and stops there.
    static const QMetaObject *declaringClass(const QMetaObject *mo, int index, bool property)
    {
        while (mo->superClass() && index < (property ? mo->propertyOffset() : mo->methodOffset()))
            mo = mo->superClass();
        return mo;
    }

    // Qt's own classes (and QScintilla's): "Q" and a capital letter.
    static bool isFrameworkClass(const QMetaObject *mo)
    {
        // "QWidget" passes and "Queue" does not, as its second letter is small. className()
        // includes the namespace, so a class inside one is judged by the namespace's first
        // letters.
        const char *n = mo->className();
        return n[0] == 'Q' && n[1] >= 'A' && n[1] <= 'Z';
    }

    // The class info wins over an "item" method. An empty result means there is no default member,
    // and callers must check for it.
    static QString defaultMember(QObject *o)
    {
        const QMetaObject *mo = o->metaObject();
        const int ci = mo->indexOfClassInfo("DefaultMember");
        if (ci >= 0)
            return QString::fromLatin1(mo->classInfo(ci).value());
        if (findMethod(mo, QStringLiteral("item"), -1) >= 0)
            return QStringLiteral("Item");
        return QString();
    }

    static QObject *findChild(QObject *o, const QString &name)
    {
        for (QObject *c : o->children())
            if (!c->objectName().isEmpty() && c->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return c;
        // A child its object makes only when first used is made now.
        const QMetaObject *mo = o->metaObject();
        const int part = mo->indexOfMethod("namedPart(QString)");
        QObject *made = nullptr;
        // The return type is checked first because the result is written into a QObject pointer.
        // The direct connection runs the method at once in this thread, so "made" is filled when
        // invoke returns, or stays null.
        if (part >= 0 && mo->method(part).returnMetaType() == QMetaType::fromType<QObject *>())
            mo->method(part).invoke(o, Qt::DirectConnection, Q_RETURN_ARG(QObject *, made), Q_ARG(QString, name));
        return made;
    }

    // Returns the name as stored, because QObject::property and setProperty distinguish case while
    // scripts do not.
    static QByteArray dynamicName(QObject *o, const QString &name)
    {
        for (const QByteArray &n : o->dynamicPropertyNames())
            if (QString::fromLatin1(n).compare(name, Qt::CaseInsensitive) == 0)
                return n;
        return QByteArray();
    }

    static Value indexInto(const Value &v, std::vector<Arg> &args)
    {
        if (v.isArray())
            return const_cast<Array &>(*v.array()).at(indicesOf(args));
        // The empty name makes get() use the object's default member with the same arguments.
        // Nothing and plain values end in TypeMismatch.
        if (v.isObject() && v.object())
            return v.object()->get(QString(), args);
        raise(err::TypeMismatch);
    }

    static QVariant toParameter(const Value &value, QMetaType type)
    {
        if (type.id() == QMetaType::QVariant)
            return value.toQVariant();
        if (type.flags() & QMetaType::PointerToQObject) {
            // Empty and Nothing both become a null pointer of the parameter's type, so a host
            // method taking an object must expect null.
            if (value.isEmpty() || value.isNothing())
                return QVariant(type, nullptr);
            if (!value.isObject())
                raise(err::ObjectRequired);
            QObject *o = unwrapQObject(value.object());
            // The unwrapped pointer is null for script objects that are not QObjects and for
            // wrappers whose object is gone.
            if (!o || (type.metaObject() && !o->metaObject()->inherits(type.metaObject())))
                raise(err::TypeMismatch);
            return QVariant(type, &o);
        }
        QVariant v;
        switch (type.id()) {
        case QMetaType::QString: v = value.isNull() ? QString() : value.toString(); break;
        case QMetaType::Int: case QMetaType::Long: case QMetaType::Short:
            v = QVariant(int(value.toLong())); break;
        case QMetaType::UInt: case QMetaType::ULong: case QMetaType::UShort:
            v = QVariant(uint(value.toDouble())); break;
        case QMetaType::LongLong: case QMetaType::ULongLong:
            v = QVariant(qlonglong(roundBankers(value.toDouble()))); break;
        case QMetaType::Bool: v = QVariant(value.toBool()); break;
        case QMetaType::Double: case QMetaType::Float: v = QVariant(value.toDouble()); break;
        default: v = value.toQVariant(); break;
        }
        // The switch yields only a near type, such as int for a Short or double for a Float. This
        // step converts it to the exact type, which the property write or method call expects.
        if (v.metaType() != type && !v.convert(type))
            raise(err::TypeMismatch);
        return v;
    }

    // Script values as arguments of the shared dispatcher.
    class ScriptArguments final : public MetaCallArguments
    {
    public:
        // Keeps a reference to the caller's vector, which must outlive this object; handBack
        // depends on it to reach the script's variables.
        explicit ScriptArguments(std::vector<Arg> &args) : m_args(args) {}
        int count() const override { return int(m_args.size()); }
        // Scores how naturally a value suits a parameter. A string gets 2 for QString, 1 for
        // QVariant and 0 for Int, although toParameter would still try to convert it.
        int fit(int index, QMetaType t) const override
        {
            const Value &v = m_args[std::size_t(index)].get();
            const int id = t.id();
            if (id == QMetaType::QVariant)
                return 1;
            const bool numericParam = id == QMetaType::Int || id == QMetaType::Double || id == QMetaType::Long
                                      || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::Bool
                                      || id == QMetaType::Float || id == QMetaType::Short;
            if (v.isString())
                return id == QMetaType::QString ? 2 : 0;
            if (v.isObject())
                return (t.flags() & QMetaType::PointerToQObject) ? 2 : 0;
            if (v.isNumeric())
                return numericParam ? 2 : 0;
            return 0;
        }
        QVariant toParameter(int index, QMetaType t) override
        {
            if (!t.isValid())
                raise(458);
            return QtObject::toParameter(m_args[std::size_t(index)].get(), t);
        }
        void handBack(int index, const QVariant &value) override
        {
            Arg &a = m_args[std::size_t(index)];
            // Only an argument passed by reference has a variable to receive the value; for others
            // it is dropped.
            if (a.ref)
                *a.ref = Value::fromQVariant(value);
        }

    private:
        std::vector<Arg> &m_args;
    };

    static int findProperty(const QMetaObject *mo, QStringView name) { return findMetaProperty(mo, name); }

    static int findMethod(const QMetaObject *mo, QStringView name, int argc, std::vector<Arg> *args = nullptr)
    {
        if (!args)
            return findMetaMethod(mo, name, argc);
        ScriptArguments values(*args);
        return findMetaMethod(mo, name, argc, &values);
    }

    static Value invoke(QObject *o, const QMetaMethod &m, std::vector<Arg> &args)
    {
        ScriptArguments values(args);
        const QVariant result = invokeMetaMethod(o, m, values);
        // The hook runs before the result is converted, so if it throws, the script never receives
        // the result.
        if (t_hostCallHook)
            t_hostCallHook();
        return result.isValid() ? Value::fromQVariant(result) : Value();
    }
};

} // namespace

// Each call makes a new wrapper, so one QObject may have several; sameObject exists to compare
// them. Pass owned for at most one of them, or the object is deleted twice.
ObjectPtr wrapQObject(QObject *object, bool owned)
{
    if (!object)
        return nullptr;
    return std::make_shared<QtObject>(object, owned);
}

QObject *unwrapQObject(const ObjectPtr &object)
{
    if (auto *q = dynamic_cast<QtObject *>(object.get()))
        return q->object();
    return nullptr;
}

bool sameObject(const ObjectPtr &a, const ObjectPtr &b)
{
    if (a == b)
        return true;
    QObject *qa = unwrapQObject(a);
    // The test of qa keeps two different non-Qt objects, which both unwrap to null, from counting
    // as equal.
    return qa && qa == unwrapQObject(b);
}

// A QObject leaves as a bare pointer that does not keep an owned object alive. Other script
// objects travel as the ObjectPtr itself, which shares ownership.
QVariant objectToQVariant(const ObjectPtr &object)
{
    if (!object)
        return QVariant::fromValue<QObject *>(nullptr);
    if (QObject *q = unwrapQObject(object))
        return QVariant::fromValue(q);
    return QVariant::fromValue(object);
}

ObjectPtr objectFromQVariant(const QVariant &v)
{
    // Only a variant holding exactly an ObjectPtr is accepted. One holding a QObject pointer gives
    // nullptr here and has to go through wrapQObject.
    if (v.metaType() == QMetaType::fromType<ObjectPtr>())
        return v.value<ObjectPtr>();
    return nullptr;
}

std::function<void()> exchangeHostCallHook(std::function<void()> hook)
{
    // After the swap the parameter holds the previous hook, which is returned for the caller to
    // reinstall later. Passing an empty function turns the hook off.
    std::swap(t_hostCallHook, hook);
    return hook;
}

} // namespace pellor::platform::vbs
