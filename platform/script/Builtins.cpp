// The built-in functions and constants of the language.

#include "platform/script/Runtime.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace pellor::platform::vbs {

namespace {

using A = std::vector<Arg>;

const Value &arg(A &a, std::size_t i) { return a[i].get(); }
bool has(A &a, std::size_t i) { return i < a.size(); }
Value plainArg(A &a, std::size_t i) { return Runtime::plain(arg(a, i)); }
QString str(A &a, std::size_t i) { return plainArg(a, i).toString(); }
int lng(A &a, std::size_t i) { return plainArg(a, i).toLong(); }
Qt::CaseSensitivity compareMode(A &a, std::size_t i)
{
    if (!has(a, i) || arg(a, i).isEmpty())
        return Qt::CaseSensitive;
    const int m = lng(a, i);
    if (m < 0 || m > 2)
        raise(err::InvalidCall);
    return m == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

Value makeList(std::vector<Value> items)
{
    auto arr = std::make_shared<Array>();
    arr->upper = {int(items.size()) - 1};
    arr->data = std::move(items);
    return Value(arr);
}

// Characters 128-159 of the Windows ANSI code page, which Chr and Asc use.
constexpr char16_t kAnsi[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// ---- strings ----

Value fLen(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    return Value(int32_t(str(a, 0).size()));
}

Value fLeft(Runtime &, A &a)
{
    const int n = lng(a, 1);
    if (n < 0)
        raise(err::InvalidCall);
    if (arg(a, 0).isNull())
        return Value::null();
    return Value(str(a, 0).left(n));
}

Value fRight(Runtime &, A &a)
{
    const int n = lng(a, 1);
    if (n < 0)
        raise(err::InvalidCall);
    if (arg(a, 0).isNull())
        return Value::null();
    return Value(str(a, 0).right(n));
}

Value fMid(Runtime &, A &a)
{
    const int start = lng(a, 1);
    const int len = has(a, 2) ? lng(a, 2) : -1;
    if (start < 1 || (has(a, 2) && len < 0))
        raise(err::InvalidCall);
    if (arg(a, 0).isNull())
        return Value::null();
    return Value(str(a, 0).mid(start - 1, len));
}

Value fInStr(Runtime &, A &a)
{
    std::size_t i = 0;
    int start = 1;
    if (a.size() >= 3) {
        if (arg(a, 0).isNull())
            raise(err::InvalidNull);
        start = lng(a, 0);
        i = 1;
        if (start < 1)
            raise(err::InvalidCall);
    }
    const Qt::CaseSensitivity cs = compareMode(a, i + 2);
    if (arg(a, i).isNull() || arg(a, i + 1).isNull())
        return Value::null();
    const QString s = str(a, i), f = str(a, i + 1);
    if (s.isEmpty())
        return Value(int32_t(0));
    if (f.isEmpty())
        return Value(int32_t(start));
    if (start > s.size())
        return Value(int32_t(0));
    return Value(int32_t(s.indexOf(f, start - 1, cs) + 1));
}

Value fInStrRev(Runtime &, A &a)
{
    const int start = has(a, 2) ? lng(a, 2) : -1;
    if (start == 0 || start < -1)
        raise(err::InvalidCall);
    const Qt::CaseSensitivity cs = compareMode(a, 3);
    if (arg(a, 0).isNull() || arg(a, 1).isNull())
        return Value::null();
    const QString s = str(a, 0), f = str(a, 1);
    const int from = start == -1 ? int(s.size()) : start;
    if (f.isEmpty())
        return Value(int32_t(from > s.size() ? 0 : from));
    if (from > s.size())
        return Value(int32_t(0));
    const int pos = int(s.left(from).lastIndexOf(f, -1, cs));
    return Value(int32_t(pos + 1));
}

Value fReplace(Runtime &, A &a)
{
    if (arg(a, 0).isNull() || arg(a, 1).isNull() || arg(a, 2).isNull())
        return Value::null();
    const QString s = str(a, 0), f = str(a, 1), r = str(a, 2);
    const int start = has(a, 3) && !arg(a, 3).isEmpty() ? lng(a, 3) : 1;
    const int count = has(a, 4) && !arg(a, 4).isEmpty() ? lng(a, 4) : -1;
    const Qt::CaseSensitivity cs = compareMode(a, 5);
    if (start < 1 || count < -1)
        raise(err::InvalidCall);
    QString src = s.mid(start - 1);
    if (f.isEmpty() || count == 0)
        return Value(src);
    QString out;
    int pos = 0, done = 0;
    for (;;) {
        if (count >= 0 && done >= count)
            break;
        const int hit = int(src.indexOf(f, pos, cs));
        if (hit < 0)
            break;
        out += QStringView(src).mid(pos, hit - pos);
        out += r;
        pos = hit + int(f.size());
        ++done;
    }
    out += QStringView(src).mid(pos);
    return Value(out);
}

Value fUCase(Runtime &, A &a)
{
    return arg(a, 0).isNull() ? Value::null() : Value(str(a, 0).toUpper());
}
Value fLCase(Runtime &, A &a)
{
    return arg(a, 0).isNull() ? Value::null() : Value(str(a, 0).toLower());
}

QString trimSpaces(const QString &s, bool left, bool right)
{
    int b = 0, e = int(s.size());
    if (left)
        while (b < e && s[b] == QLatin1Char(' '))
            ++b;
    if (right)
        while (e > b && s[e - 1] == QLatin1Char(' '))
            --e;
    return s.mid(b, e - b);
}
Value fTrim(Runtime &, A &a) { return arg(a, 0).isNull() ? Value::null() : Value(trimSpaces(str(a, 0), true, true)); }
Value fLTrim(Runtime &, A &a) { return arg(a, 0).isNull() ? Value::null() : Value(trimSpaces(str(a, 0), true, false)); }
Value fRTrim(Runtime &, A &a) { return arg(a, 0).isNull() ? Value::null() : Value(trimSpaces(str(a, 0), false, true)); }

Value fSpace(Runtime &, A &a)
{
    const int n = lng(a, 0);
    if (n < 0)
        raise(err::InvalidCall);
    return Value(QString(n, QLatin1Char(' ')));
}

QChar chrOf(int code)
{
    if (code >= 128 && code < 160)
        return QChar(kAnsi[code - 128]);
    return QChar(code);
}

Value fString(Runtime &, A &a)
{
    const int n = lng(a, 0);
    if (n < 0)
        raise(err::InvalidCall);
    if (arg(a, 1).isNull())
        return Value::null();
    const Value c = plainArg(a, 1);
    QChar ch;
    if (c.isString()) {
        if (c.string().isEmpty())
            raise(err::InvalidCall);
        ch = c.string()[0];
    } else {
        ch = chrOf(c.toLong() & 0xFF);
    }
    return Value(QString(n, ch));
}

Value fStrReverse(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        raise(err::InvalidNull);
    QString s = str(a, 0);
    std::reverse(s.begin(), s.end());
    return Value(s);
}

Value fStrComp(Runtime &, A &a)
{
    const Qt::CaseSensitivity cs = compareMode(a, 2);
    if (arg(a, 0).isNull() || arg(a, 1).isNull())
        return Value::null();
    const int c = QString::compare(str(a, 0), str(a, 1), cs);
    return Value(int16_t(c < 0 ? -1 : c > 0 ? 1 : 0));
}

Value fSplit(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        raise(err::InvalidNull);
    const QString s = str(a, 0);
    const QString d = has(a, 1) ? str(a, 1) : QStringLiteral(" ");
    const int count = has(a, 2) ? lng(a, 2) : -1;
    const Qt::CaseSensitivity cs = compareMode(a, 3);
    if (count < -1)
        raise(err::InvalidCall);
    std::vector<Value> parts;
    if (s.isEmpty() || count == 0)
        return makeList({});
    if (d.isEmpty()) {
        parts.emplace_back(s);
        return makeList(std::move(parts));
    }
    int pos = 0;
    for (;;) {
        if (count > 0 && int(parts.size()) == count - 1)
            break;
        const int hit = int(s.indexOf(d, pos, cs));
        if (hit < 0)
            break;
        parts.emplace_back(s.mid(pos, hit - pos));
        pos = hit + int(d.size());
    }
    parts.emplace_back(s.mid(pos));
    return makeList(std::move(parts));
}

Value fJoin(Runtime &, A &a)
{
    const Value &v = arg(a, 0);
    if (!v.isArray() || v.array()->upper.size() != 1)
        raise(err::TypeMismatch);
    const QString d = has(a, 1) ? str(a, 1) : QStringLiteral(" ");
    QString out;
    bool first = true;
    for (const Value &e : v.array()->data) {
        if (!first)
            out += d;
        first = false;
        if (!e.isNull())
            out += Runtime::plain(e).toString();
    }
    return Value(out);
}

Value fFilter(Runtime &, A &a)
{
    const Value &v = arg(a, 0);
    if (!v.isArray() || v.array()->upper.size() != 1)
        raise(err::TypeMismatch);
    const QString m = str(a, 1);
    const bool include = has(a, 2) ? plainArg(a, 2).toBool() : true;
    const Qt::CaseSensitivity cs = compareMode(a, 3);
    std::vector<Value> out;
    for (const Value &e : v.array()->data) {
        const QString s = e.isNull() ? QString() : Runtime::plain(e).toString();
        if (s.contains(m, cs) == include)
            out.emplace_back(s);
    }
    return makeList(std::move(out));
}

Value fAsc(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        raise(err::InvalidNull);
    const QString s = str(a, 0);
    if (s.isEmpty())
        raise(err::InvalidCall);
    const char16_t c = s[0].unicode();
    for (int i = 0; i < 32; ++i)
        if (kAnsi[i] == c && c > 255)
            return Value(int16_t(128 + i));
    return Value(int32_t(c)).toLong() <= INT16_MAX ? Value(int16_t(c)) : Value(int32_t(c));
}

Value fAscW(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        raise(err::InvalidNull);
    const QString s = str(a, 0);
    if (s.isEmpty())
        raise(err::InvalidCall);
    return Value(int32_t(s[0].unicode()));
}

Value fChr(Runtime &, A &a)
{
    const int c = lng(a, 0);
    if (c < 0 || c > 255)
        raise(err::InvalidCall);
    return Value(QString(chrOf(c)));
}

Value fChrW(Runtime &, A &a)
{
    int c = lng(a, 0);
    if (c < -32768 || c > 65535)
        raise(err::InvalidCall);
    if (c < 0)
        c += 65536;
    return Value(QString(QChar(char16_t(c))));
}

Value radixText(A &a, int base)
{
    const Value v = plainArg(a, 0);
    if (v.isNull())
        return Value::null();
    const int32_t n = v.toLong();
    if (n >= 0)
        return Value(QString::number(n, base).toUpper());
    const bool small = (v.kind() == Kind::Integer || v.kind() == Kind::Byte || v.kind() == Kind::Boolean)
                       && n >= INT16_MIN;
    const quint32 bits = small ? quint32(uint16_t(n)) : quint32(n);
    return Value(QString::number(bits, base).toUpper());
}
Value fHex(Runtime &, A &a) { return radixText(a, 16); }
Value fOct(Runtime &, A &a) { return radixText(a, 8); }

QString groupDigits(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// Fixed notation with the en-US separators: the number, places, leading
// zero, parentheses for negatives, grouping (-2 default for the tristates).
QString formatFixed(double d, int places, int leading, int parens, int group)
{
    if (places < 0)
        places = 2;
    const double scale = std::pow(10.0, places);
    double r = std::round(std::fabs(d) * scale) / scale;
    const bool neg = d < 0 && r != 0;
    QString s = QString::number(r, 'f', places);
    QString intPart = s.section(QLatin1Char('.'), 0, 0);
    const QString frac = places > 0 ? s.section(QLatin1Char('.'), 1, 1) : QString();
    if (group != 0)
        intPart = groupDigits(intPart);
    if (intPart == QLatin1String("0") && leading == 0)
        intPart.clear();
    QString out = intPart;
    if (places > 0)
        out += QLatin1Char('.') + frac;
    if (neg)
        out = parens == -1 ? QLatin1Char('(') + out + QLatin1Char(')') : QLatin1Char('-') + out;
    return out;
}

int optInt(A &a, std::size_t i, int def)
{
    return has(a, i) && !arg(a, i).isEmpty() ? lng(a, i) : def;
}

Value fFormatNumber(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const double d = plainArg(a, 0).toDouble();
    return Value(formatFixed(d, optInt(a, 1, -1), optInt(a, 2, -2), optInt(a, 3, -2), optInt(a, 4, -2)));
}

Value fFormatCurrency(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const double d = plainArg(a, 0).toDouble();
    QString s = formatFixed(std::fabs(d), optInt(a, 1, -1), optInt(a, 2, -2), 0, optInt(a, 4, -2));
    s.prepend(QLatin1Char('$'));
    if (d < 0 && s != QLatin1String("$0.00"))
        s = optInt(a, 3, -1) == 0 ? QLatin1Char('-') + s : QLatin1Char('(') + s + QLatin1Char(')');
    return Value(s);
}

Value fFormatPercent(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const double d = plainArg(a, 0).toDouble() * 100;
    return Value(formatFixed(d, optInt(a, 1, -1), optInt(a, 2, -2), optInt(a, 3, -2), optInt(a, 4, -2))
                 + QLatin1Char('%'));
}

// ---- conversion ----

double dateOf(const Value &v0)
{
    const Value v = Runtime::plain(v0);
    if (v.kind() == Kind::Date)
        return v.dateValue();
    if (v.isString()) {
        double d;
        if (parseDate(v.string(), d))
            return d;
        if (parseNumber(v.string(), d))
            return d;
        raise(err::TypeMismatch);
    }
    if (v.isNull())
        raise(err::InvalidNull);
    return v.toDouble();
}

Value fCStr(Runtime &, A &a) { return Value(str(a, 0)); }
Value fCInt(Runtime &, A &a) { return Value(plainArg(a, 0).toInteger()); }
Value fCLng(Runtime &, A &a) { return Value(plainArg(a, 0).toLong()); }
Value fCDbl(Runtime &, A &a) { return Value(plainArg(a, 0).toDouble()); }
Value fCSng(Runtime &, A &a)
{
    const double d = plainArg(a, 0).toDouble();
    if (std::fabs(d) > 3.402823466e38)
        raise(err::Overflow);
    return Value::makeSingle(float(d));
}
Value fCBool(Runtime &, A &a)
{
    const Value v = plainArg(a, 0);
    if (v.isNull())
        raise(err::InvalidNull);
    return Value(v.toBool());
}
Value fCByte(Runtime &, A &a)
{
    const int n = lng(a, 0);
    if (n < 0 || n > 255)
        raise(err::Overflow);
    return Value::makeByte(uint8_t(n));
}
Value fCCur(Runtime &, A &a)
{
    const double d = plainArg(a, 0).toDouble() * 10000.0;
    if (!(std::fabs(d) < 9.2e18))
        raise(err::Overflow);
    return Value::makeCurrency(int64_t(roundBankers(d)));
}
Value fCDate(Runtime &, A &a) { return Value::makeDate(dateOf(arg(a, 0))); }

Value fIsEmpty(Runtime &, A &a) { return Value(arg(a, 0).isEmpty()); }
Value fIsNull(Runtime &, A &a) { return Value(arg(a, 0).isNull()); }
Value fIsArray(Runtime &, A &a) { return Value(arg(a, 0).isArray()); }
Value fIsObject(Runtime &, A &a) { return Value(arg(a, 0).isObject()); }
Value fIsNumeric(Runtime &, A &a)
{
    const Value &v = arg(a, 0);
    switch (v.kind()) {
    case Kind::Empty: case Kind::Integer: case Kind::Long: case Kind::Single: case Kind::Double:
    case Kind::Currency: case Kind::Boolean: case Kind::Byte:
        return Value(true);
    case Kind::String: {
        double d;
        return Value(parseNumber(v.string(), d));
    }
    default:
        return Value(false);
    }
}
Value fIsDate(Runtime &, A &a)
{
    const Value &v = arg(a, 0);
    if (v.kind() == Kind::Date)
        return Value(true);
    double d;
    return Value(v.isString() && parseDate(v.string(), d));
}

Value fVarType(Runtime &, A &a)
{
    const Value &v = arg(a, 0);
    return Value(int16_t(v.isArray() ? 8204 : int(v.kind())));
}

Value fTypeName(Runtime &, A &a)
{
    const Value &v = arg(a, 0);
    switch (v.kind()) {
    case Kind::Empty: return Value("Empty");
    case Kind::Null: return Value("Null");
    case Kind::Integer: return Value("Integer");
    case Kind::Long: return Value("Long");
    case Kind::Single: return Value("Single");
    case Kind::Double: return Value("Double");
    case Kind::Currency: return Value("Currency");
    case Kind::Date: return Value("Date");
    case Kind::String: return Value("String");
    case Kind::Boolean: return Value("Boolean");
    case Kind::Byte: return Value("Byte");
    case Kind::Array: return Value("Variant()");
    case Kind::Object: return v.object() ? Value(v.object()->typeName()) : Value("Nothing");
    }
    return Value("Unknown");
}

// ---- math ----

Value numArg(A &a)
{
    return plainArg(a, 0).toNumber();
}

Value fAbs(Runtime &, A &a)
{
    const Value v = numArg(a);
    if (v.isNull())
        return v;
    if (v.kind() == Kind::Double || v.kind() == Kind::Single || v.kind() == Kind::Currency
        || v.kind() == Kind::Date || v.kind() == Kind::Long || v.kind() == Kind::Integer)
        return v.toDouble() < 0 ? negate(v) : v;
    return v;
}

Value roundWith(A &a, double (*f)(double))
{
    const Value v = numArg(a);
    switch (v.kind()) {
    case Kind::Null: case Kind::Integer: case Kind::Long: case Kind::Byte: return v;
    case Kind::Single: return Value::makeSingle(float(f(v.singleValue())));
    case Kind::Currency: return Value::makeCurrency(int64_t(f(double(v.currencyScaled()) / 10000.0)) * 10000);
    case Kind::Date: return Value::makeDate(f(v.dateValue()));
    default: return Value(f(v.toDouble()));
    }
}
Value fInt(Runtime &, A &a) { return roundWith(a, [](double d) { return std::floor(d); }); }
Value fFix(Runtime &, A &a) { return roundWith(a, [](double d) { return std::trunc(d); }); }

Value fRound(Runtime &, A &a)
{
    const Value v = numArg(a);
    if (v.isNull())
        return v;
    const int places = has(a, 1) ? lng(a, 1) : 0;
    if (places < 0)
        raise(err::InvalidCall);
    if (v.kind() == Kind::Integer || v.kind() == Kind::Long || v.kind() == Kind::Byte)
        return v;
    const double scale = std::pow(10.0, places);
    // Scaling can leave 2.675 as 267.49999...: round the scaled value to 9
    // digits first so that the halves the writer meant are halves.
    double scaled = v.toDouble() * scale;
    scaled = std::round(scaled * 1e9) / 1e9;
    const double r = roundBankers(scaled) / scale;
    if (v.kind() == Kind::Single)
        return Value::makeSingle(float(r));
    if (v.kind() == Kind::Currency)
        return Value::makeCurrency(int64_t(std::llround(r * 10000.0)));
    return Value(r);
}

Value mathFn(A &a, double (*f)(double))
{
    const Value v = numArg(a);
    if (v.isNull())
        return v;
    const double r = f(v.toDouble());
    if (std::isnan(r))
        raise(err::InvalidCall);
    if (std::isinf(r))
        raise(err::Overflow);
    return Value(r);
}
Value fSqr(Runtime &, A &a)
{
    if (!arg(a, 0).isNull() && plainArg(a, 0).toDouble() < 0)
        raise(err::InvalidCall);
    return mathFn(a, [](double d) { return std::sqrt(d); });
}
Value fSin(Runtime &, A &a) { return mathFn(a, [](double d) { return std::sin(d); }); }
Value fCos(Runtime &, A &a) { return mathFn(a, [](double d) { return std::cos(d); }); }
Value fTan(Runtime &, A &a) { return mathFn(a, [](double d) { return std::tan(d); }); }
Value fAtn(Runtime &, A &a) { return mathFn(a, [](double d) { return std::atan(d); }); }
Value fExp(Runtime &, A &a) { return mathFn(a, [](double d) { return std::exp(d); }); }
Value fLog(Runtime &, A &a)
{
    if (!arg(a, 0).isNull() && plainArg(a, 0).toDouble() <= 0)
        raise(err::InvalidCall);
    return mathFn(a, [](double d) { return std::log(d); });
}
Value fSgn(Runtime &, A &a)
{
    const Value v = numArg(a);
    if (v.isNull())
        return v;
    const double d = v.toDouble();
    return Value(int16_t(d > 0 ? 1 : d < 0 ? -1 : 0));
}

// The generator of the language: 24-bit linear congruential.
uint32_t t_rndState = 0x50000;
float t_rndLast = 0;

float rndNext()
{
    t_rndState = (t_rndState * 1140671485u + 12820163u) & 0xFFFFFFu;
    return float(t_rndState) / 16777216.0f;
}

Value fRnd(Runtime &, A &a)
{
    if (has(a, 0)) {
        const float n = float(plainArg(a, 0).toDouble());
        if (n == 0)
            return Value::makeSingle(t_rndLast);
        if (n < 0) {
            uint32_t bits;
            std::memcpy(&bits, &n, sizeof bits);
            t_rndState = (bits + (bits >> 24)) & 0xFFFFFFu;
        }
    }
    t_rndLast = rndNext();
    return Value::makeSingle(t_rndLast);
}

Value fRandomize(Runtime &, A &a)
{
    double seed = has(a, 0) ? plainArg(a, 0).toDouble()
                            : QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    uint64_t bits;
    std::memcpy(&bits, &seed, sizeof bits);
    t_rndState = (t_rndState & 0xFF) | uint32_t(((bits >> 32) ^ bits) << 8 & 0xFFFF00u);
    return Value();
}

// ---- arrays ----

Value fArray(Runtime &, A &a)
{
    std::vector<Value> items;
    items.reserve(a.size());
    for (Arg &x : a)
        items.push_back(x.get());
    return makeList(std::move(items));
}

Value bound(A &a, bool upper)
{
    const Value &v = arg(a, 0);
    if (!v.isArray())
        raise(err::TypeMismatch);
    const int dim = has(a, 1) ? lng(a, 1) : 1;
    const auto &u = v.array()->upper;
    if (dim < 1 || dim > int(u.size()))
        raise(err::Subscript);
    return Value(int32_t(upper ? u[std::size_t(dim - 1)] : 0));
}
Value fUBound(Runtime &, A &a) { return bound(a, true); }
Value fLBound(Runtime &, A &a) { return bound(a, false); }

// ---- dates ----

double nowSerial()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    return dateFromParts(d.year(), d.month(), d.day()) + now.time().msecsSinceStartOfDay() / 1000 / 86400.0;
}

Value fNow(Runtime &, A &) { return Value::makeDate(nowSerial()); }
Value fDate(Runtime &, A &) { return Value::makeDate(std::floor(nowSerial())); }
Value fTime(Runtime &, A &)
{
    const double n = nowSerial();
    return Value::makeDate(n - std::floor(n));
}
Value fTimer(Runtime &, A &)
{
    return Value::makeSingle(float(QTime::currentTime().msecsSinceStartOfDay() / 1000.0));
}

template <int Which>
Value datePart(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const double d = dateOf(arg(a, 0));
    int y, m, dd, h, mi, s;
    dateToParts(d, y, m, dd);
    timeToParts(d, h, mi, s);
    const int parts[] = {y, m, dd, h, mi, s};
    return Value(int16_t(parts[Which]));
}

int weekdayOf(double serial, int firstDay)
{
    // Serial 0 (30 December 1899) was a Saturday (7).
    const int64_t day = int64_t(std::floor(serial));
    int w = int(((day % 7) + 7 + 6) % 7) + 1; // 1 = Sunday
    if (firstDay == 0)
        firstDay = 1;
    return (w - firstDay + 7) % 7 + 1;
}

Value fWeekday(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const int first = optInt(a, 1, 1);
    if (first < 0 || first > 7)
        raise(err::InvalidCall);
    return Value(int16_t(weekdayOf(dateOf(arg(a, 0)), first)));
}

double addMonths(double d, int months)
{
    int y, m, dd;
    dateToParts(d, y, m, dd);
    int total = y * 12 + (m - 1) + months;
    const int ny = total / 12, nm = total % 12 + 1;
    const int last = QDate(ny, nm, 1).daysInMonth();
    const double frac = d - std::trunc(d);
    return dateFromParts(ny, nm, std::min(dd, last)) + frac;
}

Value fDateAdd(Runtime &, A &a)
{
    const QString iv = str(a, 0).toLower();
    const double n = plainArg(a, 1).toDouble();
    if (arg(a, 2).isNull())
        return Value::null();
    const double d = dateOf(arg(a, 2));
    const int k = int(std::trunc(n));
    double r;
    if (iv == QLatin1String("yyyy")) r = addMonths(d, k * 12);
    else if (iv == QLatin1String("q")) r = addMonths(d, k * 3);
    else if (iv == QLatin1String("m")) r = addMonths(d, k);
    else if (iv == QLatin1String("y") || iv == QLatin1String("d") || iv == QLatin1String("w")) r = d + k;
    else if (iv == QLatin1String("ww")) r = d + 7.0 * k;
    else if (iv == QLatin1String("h")) r = d + k / 24.0;
    else if (iv == QLatin1String("n")) r = d + k / 1440.0;
    else if (iv == QLatin1String("s")) r = d + k / 86400.0;
    else raise(err::InvalidCall);
    return Value::makeDate(r);
}

int64_t secondsOf(double d)
{
    int h, mi, s;
    timeToParts(d, h, mi, s);
    const int64_t day = int64_t(std::trunc(d));
    return day * 86400 + (d < 0 ? -1 : 1) * (h * 3600 + mi * 60 + s);
}

Value fDateDiff(Runtime &, A &a)
{
    const QString iv = str(a, 0).toLower();
    if (arg(a, 1).isNull() || arg(a, 2).isNull())
        return Value::null();
    const double d1 = dateOf(arg(a, 1)), d2 = dateOf(arg(a, 2));
    int y1, m1, dd1, y2, m2, dd2;
    dateToParts(d1, y1, m1, dd1);
    dateToParts(d2, y2, m2, dd2);
    int64_t r;
    if (iv == QLatin1String("yyyy")) r = y2 - y1;
    else if (iv == QLatin1String("q")) r = (y2 * 4 + (m2 - 1) / 3) - (y1 * 4 + (m1 - 1) / 3);
    else if (iv == QLatin1String("m")) r = (y2 * 12 + m2) - (y1 * 12 + m1);
    else if (iv == QLatin1String("y") || iv == QLatin1String("d"))
        r = int64_t(std::floor(d2)) - int64_t(std::floor(d1));
    else if (iv == QLatin1String("w")) r = (int64_t(std::floor(d2)) - int64_t(std::floor(d1))) / 7;
    else if (iv == QLatin1String("ww")) {
        const int first = optInt(a, 3, 1);
        const int64_t a1 = int64_t(std::floor(d1)) - (weekdayOf(d1, first) - 1);
        const int64_t a2 = int64_t(std::floor(d2)) - (weekdayOf(d2, first) - 1);
        r = (a2 - a1) / 7;
    } else if (iv == QLatin1String("h")) r = secondsOf(d2) / 3600 - secondsOf(d1) / 3600;
    else if (iv == QLatin1String("n")) r = secondsOf(d2) / 60 - secondsOf(d1) / 60;
    else if (iv == QLatin1String("s")) r = secondsOf(d2) - secondsOf(d1);
    else raise(err::InvalidCall);
    return Value::fromInteger(r).kind() == Kind::Double ? Value(double(r)) : Value(int32_t(r));
}

Value fDatePart(Runtime &rt, A &a)
{
    const QString iv = str(a, 0).toLower();
    if (arg(a, 1).isNull())
        return Value::null();
    const double d = dateOf(arg(a, 1));
    int y, m, dd, h, mi, s;
    dateToParts(d, y, m, dd);
    timeToParts(d, h, mi, s);
    if (iv == QLatin1String("yyyy")) return Value(int32_t(y));
    if (iv == QLatin1String("q")) return Value(int32_t((m - 1) / 3 + 1));
    if (iv == QLatin1String("m")) return Value(int32_t(m));
    if (iv == QLatin1String("y")) return Value(int32_t(QDate(y, m, dd).dayOfYear()));
    if (iv == QLatin1String("d")) return Value(int32_t(dd));
    if (iv == QLatin1String("w")) return Value(int32_t(weekdayOf(d, optInt(a, 2, 1))));
    if (iv == QLatin1String("ww")) {
        const double jan1 = dateFromParts(y, 1, 1);
        const int first = optInt(a, 2, 1);
        const int64_t start = int64_t(jan1) - (weekdayOf(jan1, first) - 1);
        return Value(int32_t((int64_t(std::floor(d)) - start) / 7 + 1));
    }
    if (iv == QLatin1String("h")) return Value(int32_t(h));
    if (iv == QLatin1String("n")) return Value(int32_t(mi));
    if (iv == QLatin1String("s")) return Value(int32_t(s));
    (void)rt;
    raise(err::InvalidCall);
}

Value fDateSerial(Runtime &, A &a)
{
    int y = lng(a, 0);
    if (y >= 0 && y < 30)
        y += 2000;
    else if (y >= 30 && y < 100)
        y += 1900;
    return Value::makeDate(dateFromParts(y, lng(a, 1), lng(a, 2)));
}

Value fTimeSerial(Runtime &, A &a)
{
    const double secs = double(lng(a, 0)) * 3600 + double(lng(a, 1)) * 60 + double(lng(a, 2));
    double d = secs / 86400.0;
    if (d < 0) {
        // Negative times count back from midnight with a positive time part.
        const double day = std::floor(d);
        d = day - (d - day);
    }
    return Value::makeDate(d);
}

Value fDateValue(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    return Value::makeDate(std::trunc(dateOf(arg(a, 0))));
}

Value fTimeValue(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const double d = dateOf(arg(a, 0));
    return Value::makeDate(std::fabs(d - std::trunc(d)));
}

const char *const kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                               "August", "September", "October", "November", "December"};
const char *const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

Value fMonthName(Runtime &, A &a)
{
    const int m = lng(a, 0);
    if (m < 1 || m > 12)
        raise(err::InvalidCall);
    const bool abbrev = has(a, 1) && plainArg(a, 1).toBool();
    const QString n = QString::fromLatin1(kMonths[m - 1]);
    return Value(abbrev ? n.left(3) : n);
}

Value fWeekdayName(Runtime &, A &a)
{
    const int w = lng(a, 0);
    const bool abbrev = has(a, 1) && !arg(a, 1).isEmpty() && plainArg(a, 1).toBool();
    int first = optInt(a, 2, 1);
    if (first == 0)
        first = 1;
    if (w < 1 || w > 7 || first < 1 || first > 7)
        raise(err::InvalidCall);
    const QString n = QString::fromLatin1(kDays[(w - 1 + first - 1) % 7]);
    return Value(abbrev ? n.left(3) : n);
}

Value fFormatDateTime(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const double d = dateOf(arg(a, 0));
    const int fmt = optInt(a, 1, 0);
    int y, m, dd, h, mi, s;
    dateToParts(d, y, m, dd);
    timeToParts(d, h, mi, s);
    switch (fmt) {
    case 0: return Value(formatDate(d));
    case 1:
        return Value(QStringLiteral("%1, %2 %3, %4")
                         .arg(QString::fromLatin1(kDays[weekdayOf(d, 1) - 1]),
                              QString::fromLatin1(kMonths[m - 1]))
                         .arg(dd)
                         .arg(y));
    case 2: return Value(QStringLiteral("%1/%2/%3").arg(m).arg(dd).arg(y));
    case 3:
        return Value(QStringLiteral("%1:%2:%3 %4")
                         .arg(h % 12 == 0 ? 12 : h % 12)
                         .arg(mi, 2, 10, QLatin1Char('0'))
                         .arg(s, 2, 10, QLatin1Char('0'))
                         .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM")));
    case 4: return Value(QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')));
    default: raise(err::InvalidCall);
    }
}

// ---- the host and the engine ----

Value fMsgBox(Runtime &rt, A &a)
{
    const QString text = arg(a, 0).isNull() ? QString() : str(a, 0);
    const int style = optInt(a, 1, 0);
    const QString title = has(a, 2) && !arg(a, 2).isEmpty() ? str(a, 2) : QString();
    if (!rt.allowUI || !rt.messageBox)
        raise(70);
    const int r = rt.withUi([&] { return rt.messageBox(text, style, title); });
    return Value(int16_t(r));
}

Value fInputBox(Runtime &rt, A &a)
{
    const QString prompt = str(a, 0);
    const QString title = has(a, 1) && !arg(a, 1).isEmpty() ? str(a, 1) : QString();
    const QString initial = has(a, 2) && !arg(a, 2).isEmpty() ? str(a, 2) : QString();
    if (!rt.allowUI || !rt.inputBox)
        raise(70);
    const std::optional<QString> r = rt.withUi([&] { return rt.inputBox(prompt, title, initial); });
    return r ? Value(*r) : Value();
}

Value fRGB(Runtime &, A &a)
{
    auto part = [&](std::size_t i) {
        const int v = lng(a, i);
        if (v < 0)
            raise(err::InvalidCall);
        return std::min(v, 255);
    };
    return Value(int32_t(part(0) + part(1) * 256 + part(2) * 65536));
}

Value fCreateObject(Runtime &rt, A &a)
{
    const QString id = str(a, 0);
    ObjectPtr o = rt.createObject ? rt.createObject(id) : nullptr;
    if (!o)
        throw ScriptError{err::CantCreate, errorDescription(err::CantCreate) + QStringLiteral(": '") + id + QLatin1Char('\''), {}, 0, 0, {}};
    return Value(o);
}

Value fEval(Runtime &rt, A &a) { return rt.evalText(str(a, 0)); }
Value fExecute(Runtime &rt, A &a)
{
    rt.executeText(str(a, 0), false);
    return Value();
}
Value fExecuteGlobal(Runtime &rt, A &a)
{
    rt.executeText(str(a, 0), true);
    return Value();
}
Value fErr(Runtime &rt, A &) { return Value(ObjectPtr(rt.err)); }
Value fScriptEngine(Runtime &, A &) { return Value("VBScript"); }
Value fMajor(Runtime &, A &) { return Value(int32_t(5)); }
Value fMinor(Runtime &, A &) { return Value(int32_t(8)); }
Value fBuild(Runtime &, A &) { return Value(int32_t(1)); }
Value fGetLocale(Runtime &, A &) { return Value(int32_t(1033)); }
Value fSetLocale(Runtime &, A &) { return Value(int32_t(1033)); }

QHash<QString, Builtin> buildTable()
{
    QHash<QString, Builtin> t;
    auto fn = [&](const char *name, BuiltinFn f, int minArgs, int maxArgs) {
        Builtin b;
        b.fn = f;
        b.minArgs = minArgs;
        b.maxArgs = maxArgs;
        t.insert(QString::fromLatin1(name).toLower(), b);
    };
    auto k = [&](const char *name, Value v) {
        Builtin b;
        b.isConstant = true;
        b.constant = std::move(v);
        t.insert(QString::fromLatin1(name).toLower(), b);
    };
    fn("Len", fLen, 1, 1); fn("Left", fLeft, 2, 2); fn("Right", fRight, 2, 2); fn("Mid", fMid, 2, 3);
    fn("InStr", fInStr, 2, 4); fn("InStrRev", fInStrRev, 2, 4); fn("Replace", fReplace, 3, 6);
    fn("UCase", fUCase, 1, 1); fn("LCase", fLCase, 1, 1); fn("Trim", fTrim, 1, 1);
    fn("LTrim", fLTrim, 1, 1); fn("RTrim", fRTrim, 1, 1); fn("Space", fSpace, 1, 1);
    fn("String", fString, 2, 2); fn("StrReverse", fStrReverse, 1, 1); fn("StrComp", fStrComp, 2, 3);
    fn("Split", fSplit, 1, 4); fn("Join", fJoin, 1, 2); fn("Filter", fFilter, 2, 4);
    fn("Asc", fAsc, 1, 1); fn("AscW", fAscW, 1, 1); fn("Chr", fChr, 1, 1); fn("ChrW", fChrW, 1, 1);
    fn("Hex", fHex, 1, 1); fn("Oct", fOct, 1, 1); fn("FormatNumber", fFormatNumber, 1, 5);
    fn("FormatCurrency", fFormatCurrency, 1, 5); fn("FormatPercent", fFormatPercent, 1, 5);
    fn("FormatDateTime", fFormatDateTime, 1, 2);
    fn("CStr", fCStr, 1, 1); fn("CInt", fCInt, 1, 1); fn("CLng", fCLng, 1, 1); fn("CDbl", fCDbl, 1, 1);
    fn("CSng", fCSng, 1, 1); fn("CBool", fCBool, 1, 1); fn("CByte", fCByte, 1, 1); fn("CCur", fCCur, 1, 1);
    fn("CDate", fCDate, 1, 1); fn("IsEmpty", fIsEmpty, 1, 1); fn("IsNull", fIsNull, 1, 1);
    fn("IsNumeric", fIsNumeric, 1, 1); fn("IsArray", fIsArray, 1, 1); fn("IsObject", fIsObject, 1, 1);
    fn("IsDate", fIsDate, 1, 1); fn("VarType", fVarType, 1, 1); fn("TypeName", fTypeName, 1, 1);
    fn("Abs", fAbs, 1, 1); fn("Int", fInt, 1, 1); fn("Fix", fFix, 1, 1); fn("Round", fRound, 1, 2);
    fn("Sqr", fSqr, 1, 1); fn("Sgn", fSgn, 1, 1); fn("Sin", fSin, 1, 1); fn("Cos", fCos, 1, 1);
    fn("Tan", fTan, 1, 1); fn("Atn", fAtn, 1, 1); fn("Exp", fExp, 1, 1); fn("Log", fLog, 1, 1);
    fn("Rnd", fRnd, 0, 1); fn("Randomize", fRandomize, 0, 1);
    fn("Array", fArray, 0, 100000); fn("UBound", fUBound, 1, 2); fn("LBound", fLBound, 1, 2);
    fn("Now", fNow, 0, 0); fn("Date", fDate, 0, 0); fn("Time", fTime, 0, 0); fn("Timer", fTimer, 0, 0);
    fn("Year", datePart<0>, 1, 1); fn("Month", datePart<1>, 1, 1); fn("Day", datePart<2>, 1, 1);
    fn("Hour", datePart<3>, 1, 1); fn("Minute", datePart<4>, 1, 1); fn("Second", datePart<5>, 1, 1);
    fn("Weekday", fWeekday, 1, 2); fn("DateAdd", fDateAdd, 3, 3); fn("DateDiff", fDateDiff, 3, 5);
    fn("DatePart", fDatePart, 2, 4); fn("DateSerial", fDateSerial, 3, 3); fn("TimeSerial", fTimeSerial, 3, 3);
    fn("DateValue", fDateValue, 1, 1); fn("TimeValue", fTimeValue, 1, 1);
    fn("MonthName", fMonthName, 1, 2); fn("WeekdayName", fWeekdayName, 1, 3);
    fn("MsgBox", fMsgBox, 1, 5); fn("InputBox", fInputBox, 1, 7); fn("RGB", fRGB, 3, 3);
    fn("CreateObject", fCreateObject, 1, 2); fn("Eval", fEval, 1, 1); fn("Execute", fExecute, 1, 1);
    fn("ExecuteGlobal", fExecuteGlobal, 1, 1); fn("Err", fErr, 0, 0);
    fn("ScriptEngine", fScriptEngine, 0, 0); fn("ScriptEngineMajorVersion", fMajor, 0, 0);
    fn("ScriptEngineMinorVersion", fMinor, 0, 0); fn("ScriptEngineBuildVersion", fBuild, 0, 0);
    fn("GetLocale", fGetLocale, 0, 0); fn("SetLocale", fSetLocale, 0, 1);

    k("vbCrLf", Value("\r\n")); k("vbNewLine", Value("\r\n")); k("vbCr", Value("\r"));
    k("vbLf", Value("\n")); k("vbTab", Value("\t")); k("vbNullString", Value(QString()));
    k("vbNullChar", Value(QString(QChar(0)))); k("vbBack", Value("\b")); k("vbFormFeed", Value("\f"));
    k("vbVerticalTab", Value("\v"));
    const std::pair<const char *, int> ints[] = {
        {"vbTrue", -1}, {"vbFalse", 0}, {"vbUseDefault", -2},
        {"vbBinaryCompare", 0}, {"vbTextCompare", 1}, {"vbDatabaseCompare", 2},
        {"vbOKOnly", 0}, {"vbOKCancel", 1}, {"vbAbortRetryIgnore", 2}, {"vbYesNoCancel", 3},
        {"vbYesNo", 4}, {"vbRetryCancel", 5}, {"vbCritical", 16}, {"vbQuestion", 32},
        {"vbExclamation", 48}, {"vbInformation", 64}, {"vbDefaultButton1", 0},
        {"vbDefaultButton2", 256}, {"vbDefaultButton3", 512}, {"vbDefaultButton4", 768},
        {"vbApplicationModal", 0}, {"vbSystemModal", 4096}, {"vbMsgBoxHelpButton", 16384},
        {"vbMsgBoxSetForeground", 65536}, {"vbMsgBoxRight", 524288}, {"vbMsgBoxRtlReading", 1048576},
        {"vbOK", 1}, {"vbCancel", 2}, {"vbAbort", 3}, {"vbRetry", 4}, {"vbIgnore", 5}, {"vbYes", 6}, {"vbNo", 7},
        {"vbEmpty", 0}, {"vbNull", 1}, {"vbInteger", 2}, {"vbLong", 3}, {"vbSingle", 4}, {"vbDouble", 5},
        {"vbCurrency", 6}, {"vbDate", 7}, {"vbString", 8}, {"vbObject", 9}, {"vbError", 10},
        {"vbBoolean", 11}, {"vbVariant", 12}, {"vbDataObject", 13}, {"vbDecimal", 14}, {"vbByte", 17},
        {"vbArray", 8192}, {"vbSunday", 1}, {"vbMonday", 2}, {"vbTuesday", 3}, {"vbWednesday", 4},
        {"vbThursday", 5}, {"vbFriday", 6}, {"vbSaturday", 7}, {"vbUseSystemDayOfWeek", 0},
        {"vbFirstJan1", 1}, {"vbFirstFourDays", 2}, {"vbFirstFullWeek", 3}, {"vbUseSystem", 0},
        {"vbGeneralDate", 0}, {"vbLongDate", 1}, {"vbShortDate", 2}, {"vbLongTime", 3}, {"vbShortTime", 4},
        {"vbObjectError", -2147221504}, {"vbBlack", 0}, {"vbRed", 255}, {"vbGreen", 65280},
        {"vbYellow", 65535}, {"vbBlue", 16711680}, {"vbMagenta", 16711935}, {"vbCyan", 16776960},
        {"vbWhite", 16777215},
    };
    for (const auto &[name, v] : ints)
        k(name, Value::fromInteger(v));
    return t;
}

} // namespace

const Builtin *findBuiltin(const QString &lowerName)
{
    static const QHash<QString, Builtin> table = buildTable();
    const auto it = table.constFind(lowerName);
    return it == table.constEnd() ? nullptr : &*it;
}

} // namespace pellor::platform::vbs
