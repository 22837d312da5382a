#include "platform/script/Value.h"
#include "platform/script/QtBridge.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

#include <cmath>

namespace pellor::platform::vbs {

// ---- arrays ---------------------------------------------------------------

namespace {
thread_local int t_releaseDepth = 0;
thread_local std::vector<std::vector<Value>> t_pending;
}

void releaseWithoutRecursion(std::vector<Value> &values)
{
    if (values.empty())
        return;
    if (t_releaseDepth > 0) {
        // Inside an outer release: queue the values for its loop.
        t_pending.push_back(std::move(values));
        values.clear();
        return;
    }
    ++t_releaseDepth;
    {
        std::vector<Value> mine = std::move(values);
        values.clear();
        mine.clear();
        while (!t_pending.empty()) {
            std::vector<Value> next = std::move(t_pending.back());
            t_pending.pop_back();
            next.clear();
        }
    }
    --t_releaseDepth;
}

Array::~Array()
{
    releaseWithoutRecursion(data);
}

Value &Array::at(const std::vector<int> &index)
{
    if (index.size() != upper.size())
        raise(err::Subscript);
    std::size_t pos = 0, stride = 1;
    for (std::size_t d = 0; d < index.size(); ++d) {
        if (index[d] < 0 || index[d] > upper[d])
            raise(err::Subscript);
        pos += std::size_t(index[d]) * stride;
        stride *= std::size_t(upper[d] + 1);
    }
    return data[pos];
}

std::vector<Value> ScriptObject::enumerate()
{
    raise(err::NotCollection);
}

// ---- Value ----------------------------------------------------------------

const QString &Value::emptyString()
{
    static const QString empty;
    return empty;
}

const ObjectPtr &Value::nullObject()
{
    static const ObjectPtr none;
    return none;
}

const ArrayPtr &Value::nullArray()
{
    static const ArrayPtr none;
    return none;
}

void Value::assignHeavy(const Value &o)
{
    Value tmp(o); // o may live inside what this value holds
    destroy();
    moveFrom(tmp);
}

void Value::moveAssignHeavy(Value &o) noexcept
{
    Value tmp(std::move(o));
    destroy();
    moveFrom(tmp);
}

void Value::release() noexcept
{
    switch (m_kind) {
    case Kind::String: m_s.~QString(); break;
    case Kind::Object: m_o.~ObjectPtr(); break;
    case Kind::Array: m_a.~ArrayPtr(); break;
    default: break;
    }
}

bool Value::isNumeric() const
{
    switch (m_kind) {
    case Kind::Integer: case Kind::Long: case Kind::Single: case Kind::Double:
    case Kind::Currency: case Kind::Date: case Kind::Boolean: case Kind::Byte:
        return true;
    default:
        return false;
    }
}

Array &Value::mutableArray()
{
    if (m_a.use_count() > 1) {
        auto copy = std::make_shared<Array>(*m_a);
        copy->locks = 0;
        m_a = std::move(copy);
    }
    return *m_a;
}

Value defaultOf(const ObjectPtr &o)
{
    if (!o)
        raise(err::ObjectNotSet);
    std::vector<Arg> none;
    Value v = o->get(QString(), none);
    if (v.isObject())
        raise(err::TypeMismatch);
    return v;
}

double Value::toDouble() const
{
    switch (m_kind) {
    case Kind::Empty: return 0;
    case Kind::Null: raise(err::InvalidNull);
    case Kind::Boolean: return m_n.b ? -1 : 0;
    case Kind::Integer: return m_n.i;
    case Kind::Long: return m_n.l;
    case Kind::Single: return m_n.f;
    case Kind::Double: case Kind::Date: return m_n.d;
    case Kind::Currency: return double(m_n.cy) / 10000.0;
    case Kind::Byte: return m_n.by;
    case Kind::String: {
        double d;
        if (!parseNumber(m_s, d)) {
            double dt;
            if (parseDate(m_s, dt))
                return dt;
            raise(err::TypeMismatch);
        }
        return d;
    }
    case Kind::Object: return defaultOf(m_o).toDouble();
    case Kind::Array: break;
    }
    raise(err::TypeMismatch);
}

double roundBankers(double d)
{
    return std::nearbyint(d); // the default rounding mode rounds halves to even
}

int32_t Value::toLong() const
{
    switch (m_kind) {
    case Kind::Integer: return m_n.i;
    case Kind::Long: return m_n.l;
    case Kind::Boolean: return m_n.b ? -1 : 0;
    case Kind::Byte: return m_n.by;
    case Kind::Empty: return 0;
    default: break;
    }
    const double d = roundBankers(toDouble());
    if (!(d >= INT32_MIN && d <= INT32_MAX))
        raise(err::Overflow);
    return int32_t(d);
}

bool parseBoolText(const QString &text, bool &out)
{
    const QStringView t = QStringView(text).trimmed();
    // "#TRUE#" and "#FALSE#" are the texts of the literals, as written by Write #.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("#true#"), Qt::CaseInsensitive) == 0)
        out = true;
    else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
             || t.compare(QLatin1String("#false#"), Qt::CaseInsensitive) == 0)
        out = false;
    else
        return false;
    return true;
}

int16_t Value::toInteger() const
{
    const int32_t l = toLong();
    if (l < INT16_MIN || l > INT16_MAX)
        raise(err::Overflow);
    return int16_t(l);
}

bool Value::toBool() const
{
    switch (m_kind) {
    case Kind::Empty: return false;
    case Kind::Boolean: return m_n.b;
    case Kind::String: {
        bool b;
        if (parseBoolText(m_s, b))
            return b;
        double d;
        if (!parseNumber(m_s, d))
            raise(err::TypeMismatch);
        return d != 0;
    }
    case Kind::Object: return defaultOf(m_o).toBool();
    default: return toDouble() != 0;
    }
}

Value Value::fromBytes(const QByteArray &bytes)
{
    QString s((bytes.size() + 1) / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const uint8_t lo = uint8_t(bytes[2 * i]);
        const uint8_t hi = 2 * i + 1 < bytes.size() ? uint8_t(bytes[2 * i + 1]) : 0;
        s[i] = QChar(char16_t(lo | hi << 8));
    }
    Value v(std::move(s));
    v.m_oddBytes = bytes.size() % 2 != 0;
    return v;
}

QByteArray Value::bytes() const
{
    const QString s = toString();
    QByteArray out(s.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        out[2 * i] = char(s[i].unicode() & 0xFF);
        out[2 * i + 1] = char(s[i].unicode() >> 8);
    }
    if (oddBytes())
        out.chop(1);
    return out;
}

QString Value::toString() const
{
    switch (m_kind) {
    case Kind::Empty: return QString();
    case Kind::Null: raise(err::InvalidNull);
    case Kind::Boolean: return m_n.b ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Integer: return QString::number(m_n.i);
    case Kind::Long: return QString::number(m_n.l);
    case Kind::Byte: return QString::number(m_n.by);
    case Kind::Single: return formatSingle(m_n.f);
    case Kind::Double: return formatDouble(m_n.d);
    case Kind::Currency: return formatCurrency(m_n.cy);
    case Kind::Date: return formatDate(m_n.d);
    case Kind::String: return m_s;
    case Kind::Object: return defaultOf(m_o).toString();
    case Kind::Array: break;
    }
    raise(err::TypeMismatch);
}

Value Value::toNumber() const
{
    switch (m_kind) {
    case Kind::Empty: return Value(int16_t(0));
    case Kind::Boolean: return Value(int16_t(m_n.b ? -1 : 0));
    case Kind::Integer: case Kind::Long: case Kind::Single: case Kind::Double:
    case Kind::Currency: case Kind::Date: case Kind::Byte:
        return *this;
    case Kind::Null: return *this;
    case Kind::String: return Value(toDouble());
    case Kind::Object: return defaultOf(m_o).toNumber();
    case Kind::Array: break;
    }
    raise(err::TypeMismatch);
}

static QDateTime dateTimeOf(double serial)
{
    int y, m, d, h, mi, s;
    dateToParts(serial, y, m, d);
    timeToParts(serial, h, mi, s);
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

QVariant Value::toQVariant() const
{
    switch (m_kind) {
    case Kind::Empty: return QVariant();
    case Kind::Null: return QVariant::fromValue(nullptr);
    case Kind::Boolean: return QVariant(m_n.b);
    case Kind::Integer: return QVariant(int(m_n.i));
    case Kind::Long: return QVariant(int(m_n.l));
    case Kind::Byte: return QVariant(int(m_n.by));
    case Kind::Single: return QVariant(m_n.f);
    case Kind::Double: return QVariant(m_n.d);
    case Kind::Currency: return QVariant(double(m_n.cy) / 10000.0);
    case Kind::Date: return QVariant(dateTimeOf(m_n.d));
    case Kind::String: return QVariant(m_s);
    case Kind::Object: return objectToQVariant(m_o);
    case Kind::Array: {
        QVariantList list;
        if (m_a)
            for (const Value &v : m_a->data)
                list.append(v.toQVariant());
        return list;
    }
    }
    return QVariant();
}

static Value listToArray(const QVariantList &list)
{
    auto a = std::make_shared<Array>();
    a->upper = {int(list.size()) - 1};
    a->data.reserve(std::size_t(list.size()));
    for (const QVariant &v : list)
        a->data.push_back(Value::fromQVariant(v));
    return Value(a);
}

Value Value::fromQVariant(const QVariant &v)
{
    if (!v.isValid())
        return Value();
    switch (v.metaType().id()) {
    case QMetaType::Nullptr: return Value::null();
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::Int:
        return Value(int32_t(v.toInt()));
    case QMetaType::UChar: return Value::makeByte(uint8_t(v.toUInt()));
    case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong:
        return Value::fromInteger(v.toLongLong(), Kind::Long);
    case QMetaType::Float: return Value::makeSingle(v.toFloat());
    case QMetaType::Double: return Value(v.toDouble());
    case QMetaType::QString: return Value(v.toString());
    case QMetaType::QChar: return Value(QString(v.toChar()));
    case QMetaType::QByteArray: return Value(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QStringList: {
        QVariantList l;
        for (const QString &s : v.toStringList())
            l.append(s);
        return listToArray(l);
    }
    case QMetaType::QVariantList: return listToArray(v.toList());
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        return Value::makeDate(dateFromParts(d.year(), d.month(), d.day()));
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        return Value::makeDate(t.msecsSinceStartOfDay() / 86400000.0);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        const QDate d = dt.date();
        return Value::makeDate(dateFromParts(d.year(), d.month(), d.day())
                               + dt.time().msecsSinceStartOfDay() / 86400000.0);
    }
    case QMetaType::QObjectStar: return Value(wrapQObject(v.value<QObject *>()));
    default: break;
    }
    if (ObjectPtr o = objectFromQVariant(v))
        return Value(o);
    if (v.metaType().flags() & QMetaType::PointerToQObject)
        return Value(wrapQObject(v.value<QObject *>()));
    if (v.canConvert<QVariantList>() && v.metaType().id() != QMetaType::QString)
        return listToArray(v.value<QVariantList>());
    if (v.canConvert<QString>())
        return Value(v.toString());
    raise(458);
}

} // namespace pellor::platform::vbs
