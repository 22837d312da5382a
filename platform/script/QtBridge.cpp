#include "platform/script/QtBridge.h"
#include "platform/script/Runtime.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>

namespace pellor::platform::vbs {

namespace {

thread_local std::function<void()> t_hostCallHook;

class QtObject : public ScriptObject
{
public:
    QtObject(QObject *o, bool owned) : m_object(o)
    {
        if (owned)
            m_owner.reset(o);
    }

    QObject *object() const { return m_object.data(); }

    QString typeName() const override
    {
        QObject *o = live();
        QString n = QString::fromLatin1(o->metaObject()->className());
        const int colon = n.lastIndexOf(QLatin1Char(':'));
        return colon >= 0 ? n.mid(colon + 1) : n;
    }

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
        QObject *o = m_object.data();
        if (!o)
            return false;
        const QMetaObject *mo = o->metaObject();
        const int prop = findProperty(mo, name);
        if (prop >= 0 && !isFrameworkClass(declaringClass(mo, prop, true)))
            return true;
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
        sample.emplace_back(Value(int32_t(0)));
        const int item = findMethod(mo, QStringLiteral("item"), 1, &sample);
        if ((countProp >= 0 || countMethod >= 0) && item >= 0) {
            const Value c = countProp >= 0 ? Value::fromQVariant(mo->property(countProp).read(o))
                                           : invoke(o, mo->method(countMethod), none);
            std::vector<Value> out;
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
    QPointer<QObject> m_object;
    std::unique_ptr<QObject> m_owner;

    QObject *live() const
    {
        QObject *o = m_object.data();
        if (!o)
            raise(err::ObjectRequired);
        return o;
    }

    static const QMetaObject *declaringClass(const QMetaObject *mo, int index, bool property)
    {
        while (mo->superClass() && index < (property ? mo->propertyOffset() : mo->methodOffset()))
            mo = mo->superClass();
        return mo;
    }

    // Qt's own classes (and QScintilla's): "Q" and a capital letter.
    static bool isFrameworkClass(const QMetaObject *mo)
    {
        const char *n = mo->className();
        return n[0] == 'Q' && n[1] >= 'A' && n[1] <= 'Z';
    }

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

    static int findProperty(const QMetaObject *mo, QStringView name)
    {
        for (int i = mo->propertyCount() - 1; i >= 0; --i)
            if (name.compare(QLatin1String(mo->property(i).name()), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // argc -1: any number of parameters. With args, of overloads with the
    // same count the one whose parameter types fit the values best wins
    // (Item(QString) for a text, Item(int) for a number).
    static int findMethod(const QMetaObject *mo, QStringView name, int argc, const std::vector<Arg> *args = nullptr)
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
            int score = 0;
            for (int p = 0; p < m.parameterCount(); ++p)
                score += fit((*args)[std::size_t(p)].get(), m.parameterMetaType(p));
            if (score > bestScore) {
                bestScore = score;
                found = i;
            }
        }
        return found;
    }

    static int fit(const Value &v, QMetaType t)
    {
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

    static QObject *findChild(QObject *o, const QString &name)
    {
        for (QObject *c : o->children())
            if (!c->objectName().isEmpty() && c->objectName().compare(name, Qt::CaseInsensitive) == 0)
                return c;
        return nullptr;
    }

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
        if (v.isObject() && v.object())
            return v.object()->get(QString(), args);
        raise(err::TypeMismatch);
    }

    static QVariant toParameter(const Value &value, QMetaType type)
    {
        if (type.id() == QMetaType::QVariant)
            return value.toQVariant();
        if (type.flags() & QMetaType::PointerToQObject) {
            if (value.isEmpty() || value.isNothing())
                return QVariant(type, nullptr);
            if (!value.isObject())
                raise(err::ObjectRequired);
            QObject *o = unwrapQObject(value.object());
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
        if (v.metaType() != type && !v.convert(type))
            raise(err::TypeMismatch);
        return v;
    }

    static Value invoke(QObject *o, const QMetaMethod &m, std::vector<Arg> &args)
    {
        const int n = m.parameterCount();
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
                if (!t.isValid())
                    raise(458);
            }
            storage[std::size_t(i) + 1] = toParameter(args[std::size_t(i)].get(), t);
            argv[std::size_t(i) + 1] = t.id() == QMetaType::QVariant ? static_cast<void *>(&storage[std::size_t(i) + 1])
                                                                     : storage[std::size_t(i) + 1].data();
        }
        const QMetaType rt = m.returnMetaType();
        const bool hasResult = rt.isValid() && rt.id() != QMetaType::Void;
        if (hasResult) {
            storage[0] = rt.id() == QMetaType::QVariant ? QVariant() : QVariant(rt);
            argv[0] = rt.id() == QMetaType::QVariant ? static_cast<void *>(&storage[0]) : storage[0].data();
        }
        QPointer<QObject> guard(o);
        QMetaObject::metacall(o, QMetaObject::InvokeMetaMethod, m.methodIndex(), argv.data());
        // Parameters declared as non-const references hand their value back.
        for (int i = 0; i < n; ++i) {
            Arg &a = args[std::size_t(i)];
            if (a.ref && types[i].endsWith('&') && !types[i].startsWith("const "))
                *a.ref = Value::fromQVariant(storage[std::size_t(i) + 1]);
        }
        if (t_hostCallHook)
            t_hostCallHook();
        return hasResult ? Value::fromQVariant(storage[0]) : Value();
    }
};

} // namespace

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
    return qa && qa == unwrapQObject(b);
}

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
    if (v.metaType() == QMetaType::fromType<ObjectPtr>())
        return v.value<ObjectPtr>();
    return nullptr;
}

std::function<void()> exchangeHostCallHook(std::function<void()> hook)
{
    std::swap(t_hostCallHook, hook);
    return hook;
}

} // namespace pellor::platform::vbs
