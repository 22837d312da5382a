#include "platform/script/Value.h"
#include "platform/script/QtBridge.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pellor::platform::vbs {

QString errorDescription(int number)
{
    switch (number) {
    case 3: return QStringLiteral("Return without GoSub");
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 10: return QStringLiteral("This array is fixed or temporarily locked");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 14: return QStringLiteral("Out of string space");
    case 17: return QStringLiteral("Can't perform requested operation");
    case 28: return QStringLiteral("Out of stack space");
    case 35: return QStringLiteral("Sub or Function not defined");
    case 51: return QStringLiteral("Internal error");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 70: return QStringLiteral("Permission denied");
    case 91: return QStringLiteral("Object variable not set");
    case 92: return QStringLiteral("For loop not initialized");
    case 94: return QStringLiteral("Invalid use of Null");
    case 424: return QStringLiteral("Object required");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 445: return QStringLiteral("Object doesn't support this action");
    case 446: return QStringLiteral("Object doesn't support named arguments");
    case 450: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case 451: return QStringLiteral("Object not a collection");
    case 458: return QStringLiteral("Variable uses an Automation type not supported in VBScript");
    case 500: return QStringLiteral("Variable is undefined");
    case 501: return QStringLiteral("Illegal assignment");
    case 505: return QStringLiteral("Invalid or unqualified reference");
    case 506: return QStringLiteral("Class not defined");
    case 507: return QStringLiteral("An exception occurred");
    case 1001: return QStringLiteral("Out of memory");
    case 1002: return QStringLiteral("Syntax error");
    case 1003: return QStringLiteral("Expected ':'");
    case 1005: return QStringLiteral("Expected '('");
    case 1006: return QStringLiteral("Expected ')'");
    case 1007: return QStringLiteral("Expected ']'");
    case 1010: return QStringLiteral("Expected identifier");
    case 1011: return QStringLiteral("Expected '='");
    case 1012: return QStringLiteral("Expected 'If'");
    case 1013: return QStringLiteral("Expected 'To'");
    case 1014: return QStringLiteral("Expected 'End'");
    case 1015: return QStringLiteral("Expected 'Function'");
    case 1016: return QStringLiteral("Expected 'Sub'");
    case 1017: return QStringLiteral("Expected 'Then'");
    case 1018: return QStringLiteral("Expected 'Wend'");
    case 1019: return QStringLiteral("Expected 'Loop'");
    case 1020: return QStringLiteral("Expected 'Next'");
    case 1021: return QStringLiteral("Expected 'Case'");
    case 1022: return QStringLiteral("Expected 'Select'");
    case 1023: return QStringLiteral("Expected expression");
    case 1024: return QStringLiteral("Expected statement");
    case 1025: return QStringLiteral("Expected end of statement");
    case 1026: return QStringLiteral("Expected integer constant");
    case 1027: return QStringLiteral("Expected 'While' or 'Until'");
    case 1028: return QStringLiteral("Expected 'While', 'Until' or end of statement");
    case 1029: return QStringLiteral("Expected 'With'");
    case 1030: return QStringLiteral("Identifier too long");
    case 1031: return QStringLiteral("Invalid number");
    case 1032: return QStringLiteral("Invalid character");
    case 1033: return QStringLiteral("Unterminated string constant");
    case 1037: return QStringLiteral("Invalid use of 'Me' keyword");
    case 1038: return QStringLiteral("'loop' without 'do'");
    case 1039: return QStringLiteral("Invalid 'exit' statement");
    case 1040: return QStringLiteral("Invalid 'for' loop control variable");
    case 1041: return QStringLiteral("Name redefined");
    case 1042: return QStringLiteral("Must be first statement on the line");
    case 1044: return QStringLiteral("Cannot use parentheses when calling a Sub");
    case 1045: return QStringLiteral("Expected literal constant");
    case 1046: return QStringLiteral("Expected 'In'");
    case 1047: return QStringLiteral("Expected 'Class'");
    case 1048: return QStringLiteral("Must be defined inside a Class");
    case 1049: return QStringLiteral("Expected Let or Set or Get in property declaration");
    case 1050: return QStringLiteral("Expected 'Property'");
    case 1052: return QStringLiteral("Cannot have multiple default property/method in a Class");
    case 1053: return QStringLiteral("Class initialize or terminate do not have arguments");
    case 1054: return QStringLiteral("Property set or let must have at least one argument");
    case 1055: return QStringLiteral("Unexpected 'Next'");
    case 1057: return QStringLiteral("'Default' specification must also specify 'Public'");
    case 1058: return QStringLiteral("'Default' specification can only be on Property Get");
    default: return QStringLiteral("Unknown runtime error");
    }
}

void raise(int number)
{
    throw ScriptError{number, errorDescription(number), {}, 0, 0, {}};
}

void raise(int number, const QString &description)
{
    throw ScriptError{number, description, {}, 0, 0, {}};
}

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

std::size_t Array::count() const
{
    if (upper.empty())
        return 0;
    std::size_t n = 1;
    for (int u : upper)
        n *= std::size_t(u + 1);
    return n;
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

Value &Array::at1(int index)
{
    if (upper.size() != 1 || index < 0 || index > upper[0])
        raise(err::Subscript);
    return data[std::size_t(index)];
}

std::vector<Value> ScriptObject::enumerate()
{
    raise(err::NotCollection);
}

// ---- Value ----------------------------------------------------------------

Value Value::fromInteger(int64_t n)
{
    if (n >= INT16_MIN && n <= INT16_MAX)
        return Value(int16_t(n));
    if (n >= INT32_MIN && n <= INT32_MAX)
        return Value(int32_t(n));
    return Value(double(n));
}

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

static Value defaultOf(const ObjectPtr &o)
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
        const QString t = m_s.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        double d;
        if (!parseNumber(m_s, d))
            raise(err::TypeMismatch);
        return d != 0;
    }
    case Kind::Object: return defaultOf(m_o).toBool();
    default: return toDouble() != 0;
    }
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
        return Value::fromInteger(v.toLongLong()).kind() == Kind::Integer
                   ? Value(int32_t(v.toLongLong()))
                   : Value::fromInteger(v.toLongLong());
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

// ---- numbers and dates as text ----------------------------------------------

bool parseNumber(const QString &text, double &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1Char('&'))) {
        if (t.size() < 3)
            return false;
        const QChar k = t[1].toUpper();
        QString digits = t.mid(2);
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        bool ok = false;
        qulonglong n = 0;
        if (k == QLatin1Char('H'))
            n = digits.toULongLong(&ok, 16);
        else if (k == QLatin1Char('O'))
            n = digits.toULongLong(&ok, 8);
        if (!ok || n > 0xFFFFFFFFull)
            return false;
        // Hex and octal text is a 16- or 32-bit pattern: &HFFFF is -1.
        if (n <= 0xFFFF && digits.size() <= 4 && k == QLatin1Char('H'))
            out = int16_t(uint16_t(n));
        else
            out = int32_t(uint32_t(n));
        return true;
    }
    // Digits with one point and an exponent; no words such as "inf".
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
    if (!re.match(t).hasMatch())
        return false;
    QString c = t;
    c.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    out = c.toDouble(&ok);
    return ok && std::isfinite(out);
}

static QString formatSignificant(double d, int digits)
{
    if (d == 0)
        return QStringLiteral("0");
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, d);
    QString s = QString::fromLatin1(buf);
    const int epos = s.indexOf(QLatin1Char('e'));
    const int exp = s.mid(epos + 1).toInt();
    if (exp >= digits || exp < -5) {
        QString mant = s.left(epos);
        if (mant.contains(QLatin1Char('.'))) {
            while (mant.endsWith(QLatin1Char('0')))
                mant.chop(1);
            if (mant.endsWith(QLatin1Char('.')))
                mant.chop(1);
        }
        return mant + QStringLiteral("E") + (exp < 0 ? QStringLiteral("-") : QStringLiteral("+"))
               + QString::number(std::abs(exp)).rightJustified(2, QLatin1Char('0'));
    }
    std::snprintf(buf, sizeof buf, "%.*f", std::max(0, digits - 1 - exp), d);
    s = QString::fromLatin1(buf);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString formatDouble(double d) { return formatSignificant(d, 15); }
QString formatSingle(float f) { return formatSignificant(f, 7); }

QString formatCurrency(int64_t scaled)
{
    const bool neg = scaled < 0;
    const uint64_t a = neg ? uint64_t(-(scaled + 1)) + 1 : uint64_t(scaled);
    QString s = QString::number(a / 10000);
    uint64_t frac = a % 10000;
    if (frac) {
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return neg ? QLatin1Char('-') + s : s;
}

static constexpr qint64 kJulianOfZero = 2415019; // 30 December 1899

double dateFromParts(int y, int m, int d)
{
    // Month and day may run over, as DateSerial allows: roll them first.
    y += (m - 1) / 12;
    m = (m - 1) % 12;
    if (m < 0) {
        m += 12;
        --y;
    }
    const QDate first(y, m + 1, 1);
    if (!first.isValid())
        raise(err::InvalidCall);
    return double(first.toJulianDay() - kJulianOfZero + (d - 1));
}

void dateToParts(double date, int &y, int &m, int &d)
{
    const double day = std::trunc(date);
    const QDate q = QDate::fromJulianDay(qint64(day) + kJulianOfZero);
    y = q.year();
    m = q.month();
    d = q.day();
}

void timeToParts(double date, int &h, int &mi, int &s)
{
    double frac = std::fabs(date - std::trunc(date));
    long secs = std::lround(frac * 86400.0);
    if (secs >= 86400)
        secs = 86399;
    h = int(secs / 3600);
    mi = int(secs / 60 % 60);
    s = int(secs % 60);
}

QString formatDate(double date)
{
    int y, m, d, h, mi, s;
    dateToParts(date, y, m, d);
    timeToParts(date, h, mi, s);
    const bool hasDate = std::trunc(date) != 0;
    const bool hasTime = h || mi || s;
    QString out;
    if (hasDate || !hasTime)
        out = QStringLiteral("%1/%2/%3").arg(m).arg(d).arg(y);
    if (hasTime) {
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        const int h12 = h % 12 == 0 ? 12 : h % 12;
        out += QStringLiteral("%1:%2:%3 %4")
                   .arg(h12)
                   .arg(mi, 2, 10, QLatin1Char('0'))
                   .arg(s, 2, 10, QLatin1Char('0'))
                   .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    return out;
}

static int monthFromName(const QString &w)
{
    static const char *names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString l = w.toLower();
    if (l.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i)
        if (l.startsWith(QLatin1String(names[i])))
            return i + 1;
    return 0;
}

bool parseDate(const QString &text, double &out)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    double timePart = 0;
    bool hasTime = false;
    // Time: h:mm[:ss] [AM|PM] at the end (or alone).
    static const QRegularExpression timeRe(
        QStringLiteral("(^|\\s)(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?$"));
    static const QRegularExpression hourRe(QStringLiteral("(^|\\s)(\\d{1,2})\\s*([AaPp][Mm])$"));
    QRegularExpressionMatch tm = timeRe.match(t);
    int h = 0, mi = 0, s = 0;
    QString ampm;
    if (tm.hasMatch()) {
        h = tm.captured(2).toInt();
        mi = tm.captured(3).toInt();
        s = tm.captured(4).toInt();
        ampm = tm.captured(5).toUpper();
        t = t.left(tm.capturedStart(0)).trimmed();
        hasTime = true;
    } else if ((tm = hourRe.match(t)).hasMatch()) {
        h = tm.captured(2).toInt();
        ampm = tm.captured(3).toUpper();
        t = t.left(tm.capturedStart(0)).trimmed();
        hasTime = true;
    }
    if (hasTime) {
        if (!ampm.isEmpty()) {
            if (h < 1 || h > 12)
                return false;
            h = h % 12 + (ampm == QLatin1String("PM") ? 12 : 0);
        }
        if (h > 23 || mi > 59 || s > 59)
            return false;
        timePart = (h * 3600 + mi * 60 + s) / 86400.0;
    }
    if (t.isEmpty()) {
        if (!hasTime)
            return false;
        out = timePart;
        return true;
    }
    int y = 0, m = 0, d = 0;
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,4})[/\\-.](\\d{1,2})[/\\-.](\\d{1,4})$"));
    static const QRegularExpression shortNumeric(QStringLiteral("^(\\d{1,2})[/\\-](\\d{1,2})$"));
    static const QRegularExpression words(
        QStringLiteral("^(?:(\\d{1,2})[\\s\\-]+([A-Za-z]+)|([A-Za-z]+)[\\s\\-]+(\\d{1,2}))[,\\s\\-]+(\\d{1,4})$"));
    QRegularExpressionMatch dm;
    if ((dm = numeric.match(t)).hasMatch()) {
        const int a = dm.captured(1).toInt(), b = dm.captured(2).toInt(), c = dm.captured(3).toInt();
        if (dm.captured(1).size() >= 3) { // year first
            y = a; m = b; d = c;
        } else {
            m = a; d = b; y = c;
            if (m > 12 && d <= 12)
                std::swap(m, d);
        }
    } else if ((dm = shortNumeric.match(t)).hasMatch()) {
        m = dm.captured(1).toInt();
        d = dm.captured(2).toInt();
        y = QDate::currentDate().year();
    } else if ((dm = words.match(t)).hasMatch()) {
        if (!dm.captured(1).isEmpty()) {
            d = dm.captured(1).toInt();
            m = monthFromName(dm.captured(2));
        } else {
            m = monthFromName(dm.captured(3));
            d = dm.captured(4).toInt();
        }
        y = dm.captured(5).toInt();
    } else {
        return false;
    }
    if (y < 100 && dm.captured(3).size() <= 2)
        y += y < 30 ? 2000 : 1900;
    if (!QDate(y, m, d).isValid() || y < 100 || y > 9999)
        return false;
    const double day = dateFromParts(y, m, d);
    out = day < 0 ? day - timePart : day + timePart;
    return true;
}

// ---- operators ----------------------------------------------------------------

namespace {

// Rank of integral kinds for the result of + - *.
int intRank(Kind k)
{
    switch (k) {
    case Kind::Byte: return 0;
    case Kind::Empty: case Kind::Boolean: case Kind::Integer: return 1;
    case Kind::Long: return 2;
    default: return -1;
    }
}

int64_t intOf(const Value &v)
{
    switch (v.kind()) {
    case Kind::Byte: return v.byteValue();
    case Kind::Boolean: return v.boolean() ? -1 : 0;
    case Kind::Integer: return v.integer();
    case Kind::Long: return v.longValue();
    default: return 0;
    }
}

Value intResult(int64_t r, int rank)
{
    if (rank == 0 && r >= 0 && r <= 255)
        return Value::makeByte(uint8_t(r));
    if (rank <= 1 && r >= INT16_MIN && r <= INT16_MAX)
        return Value(int16_t(r));
    if (r >= INT32_MIN && r <= INT32_MAX)
        return Value(int32_t(r));
    return Value(double(r));
}

// The value itself, or the default member of an object (kept in tmp).
const Value &derefObject(const Value &v, Value &tmp)
{
    if (!v.isObject())
        return v;
    tmp = defaultOf(v.object());
    return tmp;
}

int64_t currencyOf(const Value &v)
{
    if (v.kind() == Kind::Currency)
        return v.currencyScaled();
    const double d = v.toDouble() * 10000.0;
    if (!(std::fabs(d) < 9.2e18))
        raise(err::Overflow);
    return int64_t(std::llround(d));
}

Value arith(BinOp op, const Value &a0, const Value &b0)
{
    Value ta, tb;
    const Value &a = derefObject(a0, ta), &b = derefObject(b0, tb);
    if (a.isNull() || b.isNull())
        return Value::null();
    if (a.isArray() || b.isArray())
        raise(err::TypeMismatch);
    if (op == BinOp::Add && (a.isString() || b.isString())) {
        if (a.isString() && b.isString())
            return Value(a.string() + b.string());
        if (a.isEmpty())
            return b;
        if (b.isEmpty())
            return a;
    }
    const Value x = a.toNumber(), y = b.toNumber();
    const int rx = intRank(x.kind()), ry = intRank(y.kind());
    if (rx >= 0 && ry >= 0) {
        const int64_t p = intOf(x), q = intOf(y);
        const int rank = std::max(rx, ry);
        switch (op) {
        case BinOp::Add: return intResult(p + q, rank);
        case BinOp::Sub: return intResult(p - q, rank == 0 && p - q < 0 ? 1 : rank);
        case BinOp::Mul: return intResult(p * q, rank);
        default: break;
        }
    }
    if (x.kind() == Kind::Date || y.kind() == Kind::Date) {
        const double r = op == BinOp::Add   ? x.toDouble() + y.toDouble()
                         : op == BinOp::Sub ? x.toDouble() - y.toDouble()
                                            : x.toDouble() * y.toDouble();
        if (op == BinOp::Sub && x.kind() == Kind::Date && y.kind() == Kind::Date)
            return Value(r);
        if (op == BinOp::Mul)
            return Value(r);
        return Value::makeDate(r);
    }
    const bool floating = x.kind() == Kind::Double || y.kind() == Kind::Double
                          || x.kind() == Kind::Single || y.kind() == Kind::Single;
    if ((x.kind() == Kind::Currency || y.kind() == Kind::Currency) && !floating) {
        const int64_t p = currencyOf(x), q = currencyOf(y);
        if (op == BinOp::Add)
            return Value::makeCurrency(p + q);
        if (op == BinOp::Sub)
            return Value::makeCurrency(p - q);
        return Value::makeCurrency(int64_t(std::llround(double(p) * double(q) / 10000.0)));
    }
    const double p = x.toDouble(), q = y.toDouble();
    double r = op == BinOp::Add ? p + q : op == BinOp::Sub ? p - q : p * q;
    if (!std::isfinite(r))
        raise(err::Overflow);
    const bool single = (x.kind() == Kind::Single || rx >= 0) && (y.kind() == Kind::Single || ry >= 0)
                        && (x.kind() == Kind::Single || y.kind() == Kind::Single)
                        && intRank(x.kind()) != 2 && intRank(y.kind()) != 2;
    if (single && std::fabs(r) <= std::numeric_limits<float>::max())
        return Value::makeSingle(float(r));
    return Value(r);
}

bool isIntegralForBits(Kind k)
{
    return k == Kind::Byte || k == Kind::Integer || k == Kind::Boolean || k == Kind::Empty;
}

// Values for And/Or/Xor/Eqv/Imp: -1 0 = Boolean-ish or integer; Null kept.
Value logical(BinOp op, const Value &a0, const Value &b0)
{
    Value ta, tb;
    const Value &a = derefObject(a0, ta), &b = derefObject(b0, tb);
    if (a.isArray() || b.isArray())
        raise(err::TypeMismatch);
    const bool bothBool = (a.kind() == Kind::Boolean || a.isNull()) && (b.kind() == Kind::Boolean || b.isNull());
    auto bits = [](const Value &v) -> int32_t {
        if (v.isString()) {
            const QString t = v.string().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return -1;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return 0;
        }
        return v.toLong();
    };
    if (a.isNull() || b.isNull()) {
        // Three-valued logic: a known operand may decide the result.
        const Value &known = a.isNull() ? b : a;
        const bool bothNull = a.isNull() && b.isNull();
        if (!bothNull) {
            const int32_t k = bits(known);
            if (op == BinOp::And && k == 0)
                return known.kind() == Kind::Boolean ? Value(false) : Value::fromInteger(0);
            if (op == BinOp::Or && k == -1)
                return known.kind() == Kind::Boolean ? Value(true) : Value::fromInteger(-1);
            if (op == BinOp::Imp) {
                if (a.isNull() && k == -1)
                    return known.kind() == Kind::Boolean ? Value(true) : Value::fromInteger(-1);
                if (b.isNull() && k == 0)
                    return Value(true);
            }
        }
        return Value::null();
    }
    const int32_t p = bits(a), q = bits(b);
    int32_t r = 0;
    switch (op) {
    case BinOp::And: r = p & q; break;
    case BinOp::Or: r = p | q; break;
    case BinOp::Xor: r = p ^ q; break;
    case BinOp::Eqv: r = ~(p ^ q); break;
    case BinOp::Imp: r = ~p | q; break;
    default: break;
    }
    if (bothBool)
        return Value(r != 0);
    if (isIntegralForBits(a.kind()) && isIntegralForBits(b.kind()))
        return Value(int16_t(r));
    return Value(int32_t(r));
}

} // namespace

int compareValues(const Value &a0, const Value &b0, bool textCompare, bool aLiteral, bool bLiteral)
{
    Value ta, tb;
    const Value &a = derefObject(a0, ta), &b = derefObject(b0, tb);
    if (a.isNull() || b.isNull())
        return 2;
    if (a.isArray() || b.isArray())
        raise(err::TypeMismatch);
    auto cmpStrings = [textCompare](const QString &x, const QString &y) {
        const int c = QString::compare(x, y, textCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    };
    auto cmpNumbers = [](const Value &x, const Value &y) {
        if (x.kind() == Kind::Currency && y.kind() == Kind::Currency)
            return x.currencyScaled() < y.currencyScaled() ? -1 : x.currencyScaled() > y.currencyScaled() ? 1 : 0;
        const double p = x.toDouble(), q = y.toDouble();
        return p < q ? -1 : p > q ? 1 : 0;
    };
    if (a.isEmpty() && b.isEmpty())
        return 0;
    if (a.isString() && b.isString())
        return cmpStrings(a.string(), b.string());
    if (a.isEmpty())
        return b.isString() ? cmpStrings(QString(), b.string()) : cmpNumbers(Value(int16_t(0)), b);
    if (b.isEmpty())
        return a.isString() ? cmpStrings(a.string(), QString()) : cmpNumbers(a, Value(int16_t(0)));
    if (a.isString() != b.isString()) {
        // A literal on one side takes the type of the other side; between two
        // variables a number is always less than a string.
        const bool aIsString = a.isString();
        const bool stringLiteral = aIsString ? aLiteral : bLiteral;
        const bool numberLiteral = aIsString ? bLiteral : aLiteral;
        const Value &str = aIsString ? a : b;
        const Value &num = aIsString ? b : a;
        int r;
        double asNumber = 0;
        if (stringLiteral && parseNumber(str.string(), asNumber))
            r = cmpNumbers(Value(asNumber), num);
        else if (numberLiteral)
            r = cmpStrings(str.string(), num.toString());
        else
            r = 1; // the string is greater
        return aIsString ? r : -r;
    }
    return cmpNumbers(a, b);
}

Value binaryOp(BinOp op, const Value &a, const Value &b, bool aLiteral, bool bLiteral)
{
    switch (op) {
    case BinOp::Add: case BinOp::Sub: case BinOp::Mul:
        return arith(op, a, b);
    case BinOp::Div: {
        Value tx, ty;
        const Value &x = derefObject(a, tx), &y = derefObject(b, ty);
        if (x.isNull() || y.isNull())
            return Value::null();
        const double p = x.toDouble(), q = y.toDouble();
        if (q == 0)
            raise(p == 0 ? err::Overflow : err::DivByZero);
        const double r = p / q;
        if (!std::isfinite(r))
            raise(err::Overflow);
        // Single over Single (or a small integer) stays Single.
        auto singleish = [](Kind k) { return k == Kind::Single || k == Kind::Integer || k == Kind::Byte || k == Kind::Boolean || k == Kind::Empty; };
        if ((x.kind() == Kind::Single || y.kind() == Kind::Single) && singleish(x.kind()) && singleish(y.kind()))
            return Value::makeSingle(float(r));
        return Value(r);
    }
    case BinOp::IntDiv: case BinOp::Mod: {
        Value tx, ty;
        const Value &x = derefObject(a, tx), &y = derefObject(b, ty);
        if (x.isNull() || y.isNull())
            return Value::null();
        const int32_t p = x.toLong(), q = y.toLong();
        if (q == 0)
            raise(err::DivByZero);
        const int64_t r = op == BinOp::IntDiv ? int64_t(p) / q : int64_t(p) % q;
        const bool small = isIntegralForBits(x.kind()) && isIntegralForBits(y.kind());
        if (small && r >= INT16_MIN && r <= INT16_MAX)
            return Value(int16_t(r));
        if (r > INT32_MAX)
            return Value(double(r)); // the one case: the lowest Long divided by -1
        return Value(int32_t(r));
    }
    case BinOp::Pow: {
        Value tx, ty;
        const Value &x = derefObject(a, tx), &y = derefObject(b, ty);
        if (x.isNull() || y.isNull())
            return Value::null();
        const double p = x.toDouble(), q = y.toDouble();
        if (p == 0 && q < 0)
            raise(err::InvalidCall);
        if (p < 0 && q != std::trunc(q))
            raise(err::InvalidCall);
        const double r = std::pow(p, q);
        if (!std::isfinite(r))
            raise(err::Overflow);
        return Value(r);
    }
    case BinOp::Concat: {
        Value tx, ty;
        const Value &x = derefObject(a, tx), &y = derefObject(b, ty);
        if (x.isNull() && y.isNull())
            return Value::null();
        if (x.isArray() || y.isArray())
            raise(err::TypeMismatch);
        QString s = x.isNull() ? QString() : x.toString();
        s += y.isNull() ? QString() : y.toString();
        return Value(std::move(s));
    }
    case BinOp::Eq: case BinOp::Ne: case BinOp::Lt: case BinOp::Gt: case BinOp::Le: case BinOp::Ge: {
        const int c = compareValues(a, b, false, aLiteral, bLiteral);
        if (c == 2)
            return Value::null();
        switch (op) {
        case BinOp::Eq: return Value(c == 0);
        case BinOp::Ne: return Value(c != 0);
        case BinOp::Lt: return Value(c < 0);
        case BinOp::Gt: return Value(c > 0);
        case BinOp::Le: return Value(c <= 0);
        default: return Value(c >= 0);
        }
    }
    case BinOp::Is:
        if (!a.isObject() || !b.isObject())
            raise(err::ObjectRequired);
        return Value(sameObject(a.object(), b.object()));
    case BinOp::And: case BinOp::Or: case BinOp::Xor: case BinOp::Eqv: case BinOp::Imp:
        return logical(op, a, b);
    }
    raise(err::InvalidCall);
}

Value negate(const Value &v0)
{
    Value tv;
    const Value &v = derefObject(v0, tv);
    switch (v.kind()) {
    case Kind::Null: return v;
    case Kind::Empty: return Value(int16_t(0));
    case Kind::Boolean: return Value(int16_t(v.boolean() ? 1 : 0));
    case Kind::Byte: return Value(int16_t(-int(v.byteValue())));
    case Kind::Integer: return v.integer() == INT16_MIN ? Value(int32_t(32768)) : Value(int16_t(-v.integer()));
    case Kind::Long: return v.longValue() == INT32_MIN ? Value(2147483648.0) : Value(int32_t(-v.longValue()));
    case Kind::Single: return Value::makeSingle(-v.singleValue());
    case Kind::Double: return Value(-v.doubleValue());
    case Kind::Currency: return Value::makeCurrency(-v.currencyScaled());
    case Kind::Date: return Value::makeDate(-v.dateValue());
    case Kind::String: return Value(-v.toDouble());
    default: raise(err::TypeMismatch);
    }
}

Value logicalNot(const Value &v0)
{
    Value tv;
    const Value &v = derefObject(v0, tv);
    switch (v.kind()) {
    case Kind::Null: return v;
    case Kind::Boolean: return Value(!v.boolean());
    case Kind::Empty: return Value(int16_t(-1));
    case Kind::Byte: return Value::makeByte(uint8_t(~v.byteValue()));
    case Kind::Integer: return Value(int16_t(~v.integer()));
    case Kind::String: {
        const QString t = v.string().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return Value(false);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return Value(true);
        return Value(int32_t(~v.toLong()));
    }
    default: return Value(int32_t(~v.toLong()));
    }
}

} // namespace pellor::platform::vbs
