// The operators: arithmetic with its result kinds, comparison, logic.

#include "platform/script/Value.h"
#include "platform/script/QtBridge.h"

#include <cmath>
#include <limits>

namespace pellor::platform::vbs {

namespace {

// Rank of integral kinds for the result of + - *.
int intRank(Kind k)
{
    // The higher rank of two operands sets the result's starting kind: Byte with Integer gives 1,
    // Integer with Long gives 2. A rank of -1 sends arith on to its date, currency and floating
    // branches.
    switch (k) {
    case Kind::Byte: return 0;
    case Kind::Empty: case Kind::Boolean: case Kind::Integer: return 1;
    case Kind::Long: return 2;
    default: return -1;
    }
}

int64_t intOf(const Value &v)
{
    // True is -1, all bits set, so True + True is -2. Empty falls to the default and counts as 0.
    switch (v.kind()) {
    case Kind::Byte: return v.byteValue();
    case Kind::Boolean: return v.boolean() ? -1 : 0;
    case Kind::Integer: return v.integer();
    case Kind::Long: return v.longValue();
    default: return 0;
    }
}

// The smallest kind a result of the rank may take.
constexpr Kind kRankKind[] = {Kind::Byte, Kind::Integer, Kind::Long};

// The value itself, or the default member of an object (kept in tmp).
const Value &derefObject(const Value &v, Value &tmp)
{
    // The result may refer to tmp, so tmp must live as long as the result is used, and each
    // operand needs its own.
    if (!v.isObject())
        return v;
    tmp = defaultOf(v.object());
    return tmp;
}

int64_t currencyOf(const Value &v)
{
    if (v.kind() == Kind::Currency)
        return v.currencyScaled();
    // Currency is held as a whole number of ten-thousandths: 1.5 becomes 15000.
    const double d = v.toDouble() * 10000.0;
    // The bound lies just inside the int64_t range, and the negated test also catches NaN, so
    // llround gets only values it can represent.
    if (!(std::fabs(d) < 9.2e18))
        raise(err::Overflow);
    return int64_t(std::llround(d));
}

Value arith(BinOp op, const Value &a0, const Value &b0)
{
    Value ta, tb;
    const Value &a = derefObject(a0, ta), &b = derefObject(b0, tb);
    // Null is tested before arrays, so Null with an array gives Null rather than a type mismatch.
    if (a.isNull() || b.isNull())
        return Value::null();
    if (a.isArray() || b.isArray())
        raise(err::TypeMismatch);
    // Two strings are joined, so "1" + "2" is "12", while a string with a number goes on to
    // toNumber and is added. Empty beside a string returns the string unchanged, without trying to
    // read it as a number.
    if (op == BinOp::Add && (a.isString() || b.isString())) {
        // Texts with a half-used last character are left to the Concat case, which joins them by
        // bytes.
        if (a.isString() && b.isString() && (a.oddBytes() || b.oddBytes()))
            return binaryOp(BinOp::Concat, a, b);
        if (a.isString() && b.isString())
        {
            checkStringLength(a.string().size() + b.string().size());
            return Value(a.string() + b.string());
        }
        if (a.isEmpty())
            return b;
        if (b.isEmpty())
            return a;
    }
    const Value x = a.toNumber(), y = b.toNumber();
    const int rx = intRank(x.kind()), ry = intRank(y.kind());
    if (rx >= 0 && ry >= 0) {
        // In 64 bits no sum, difference or product of two Longs can overflow: the largest product
        // is 2^62. fromInteger therefore receives the exact result.
        const int64_t p = intOf(x), q = intOf(y);
        const int rank = std::max(rx, ry);
        switch (op) {
        case BinOp::Add: return Value::fromInteger(p + q, kRankKind[rank]);
        // Byte has no negative values, so 3 - 5 on two Bytes starts at Integer to hold -2.
        case BinOp::Sub: return Value::fromInteger(p - q, kRankKind[rank == 0 && p - q < 0 ? 1 : rank]);
        case BinOp::Mul: return Value::fromInteger(p * q, kRankKind[rank]);
        default: break;
        }
    }
    if (x.kind() == Kind::Date || y.kind() == Kind::Date) {
        const double r = op == BinOp::Add   ? x.toDouble() + y.toDouble()
                         : op == BinOp::Sub ? x.toDouble() - y.toDouble()
                                            : x.toDouble() * y.toDouble();
        // A date minus a date is a plain count of days, and a product is a plain number too. Every
        // other sum or difference that involves a date goes through checkedDate.
        if (op == BinOp::Sub && x.kind() == Kind::Date && y.kind() == Kind::Date)
            return Value(r);
        if (op == BinOp::Mul)
            return Value(r);
        return checkedDate(r);
    }
    const bool floating = x.kind() == Kind::Double || y.kind() == Kind::Double
                          || x.kind() == Kind::Single || y.kind() == Kind::Single;
    // Currency is kept only beside currency or integral operands; a Single or Double on either
    // side moves the work to floating point below.
    if ((x.kind() == Kind::Currency || y.kind() == Kind::Currency) && !floating) {
        const int64_t p = currencyOf(x), q = currencyOf(y);
        if (op == BinOp::Add)
            return Value::makeCurrency(p + q);
        if (op == BinOp::Sub)
            return Value::makeCurrency(p - q);
        // Both factors carry the scale of 10000, so one of them is divided out: 1.5 * 2 is 15000 *
        // 20000 / 10000 = 30000, which reads as 3.
        return Value::makeCurrency(int64_t(std::llround(double(p) * double(q) / 10000.0)));
    }
    const double p = x.toDouble(), q = y.toDouble();
    double r = op == BinOp::Add ? p + q : op == BinOp::Sub ? p - q : p * q;
    if (!std::isfinite(r))
        raise(err::Overflow);
    // The result is Single when at least one operand is Single and the other is Single or a small
    // integral kind. Single with Long gives Double, since a float cannot hold every Long exactly.
    const bool single = (x.kind() == Kind::Single || rx >= 0) && (y.kind() == Kind::Single || ry >= 0)
                        && (x.kind() == Kind::Single || y.kind() == Kind::Single)
                        && intRank(x.kind()) != 2 && intRank(y.kind()) != 2;
    // A result too large for a float stays Double instead of becoming infinite.
    if (single && std::fabs(r) <= std::numeric_limits<float>::max())
        return Value::makeSingle(float(r));
    return Value(r);
}

bool isIntegralForBits(Kind k)
{
    // Kinds that fit in 16 bits, for which logical can return an Integer; with any other kind the
    // result is a Long.
    return k == Kind::Byte || k == Kind::Integer || k == Kind::Boolean || k == Kind::Empty;
}

// Values for And/Or/Xor/Eqv/Imp: -1 0 = Boolean-ish or integer; Null kept.
Value logical(BinOp op, const Value &a0, const Value &b0)
{
    Value ta, tb;
    const Value &a = derefObject(a0, ta), &b = derefObject(b0, tb);
    if (a.isArray() || b.isArray())
        raise(err::TypeMismatch);
    // Null operands have returned by the time this is read below, so there it means two Booleans.
    const bool bothBool = (a.kind() == Kind::Boolean || a.isNull()) && (b.kind() == Kind::Boolean || b.isNull());
    auto bits = [](const Value &v) -> int32_t {
        bool b;
        // Text that parseBoolText accepts counts as a Boolean, -1 or 0; other text must convert
        // through toLong.
        if (v.isString() && parseBoolText(v.string(), b))
            return b ? -1 : 0;
        return v.toLong();
    };
    if (a.isNull() || b.isNull()) {
        // Three-valued logic: a known operand may decide the result.
        const Value &known = a.isNull() ? b : a;
        const bool bothNull = a.isNull() && b.isNull();
        if (!bothNull) {
            const int32_t k = bits(known);
            // Zero And anything is zero, and all bits set Or anything is all bits set, so Null
            // cannot change these results. With any other known value, such as 6 And Null, the
            // answer stays Null.
            if (op == BinOp::And && k == 0)
                return known.kind() == Kind::Boolean ? Value(false) : Value::fromInteger(0);
            if (op == BinOp::Or && k == -1)
                return known.kind() == Kind::Boolean ? Value(true) : Value::fromInteger(-1);
            // a Imp b means (Not a) Or b, so a true right side or a false left side settles it
            // even when the other side is Null.
            if (op == BinOp::Imp) {
                if (a.isNull() && k == -1)
                    return known.kind() == Kind::Boolean ? Value(true) : Value::fromInteger(-1);
                if (b.isNull() && k == 0)
                    return Value(true);
            }
        }
        return Value::null();
    }
    // With True as -1 and False as 0, the same bit operations serve as logic and as arithmetic on
    // bits: 6 And 3 is 2, and True And 6 is 6.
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
    // Operands of these kinds are sign-extended from 16 bits or fewer, so the upper half of r only
    // repeats its sign and the cast loses nothing.
    if (isIntegralForBits(a.kind()) && isIntegralForBits(b.kind()))
        return Value(int16_t(r));
    return Value(int32_t(r));
}

} // namespace

// Returns -1, 0 or 1 for the order of a and b, or 2 when either is Null. Callers must test for 2
// before using the sign, or Null would pass as "greater".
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
        // Two currencies compare as scaled integers, because a double could not tell apart large
        // amounts that differ by one ten-thousandth.
        if (x.kind() == Kind::Currency && y.kind() == Kind::Currency)
            return x.currencyScaled() < y.currencyScaled() ? -1 : x.currencyScaled() > y.currencyScaled() ? 1 : 0;
        // A Single against a Double compares at the Single's precision: CSng(0.1) = 0.1.
        if ((x.kind() == Kind::Single && y.kind() == Kind::Double) || (x.kind() == Kind::Double && y.kind() == Kind::Single)) {
            const float p = float(x.toDouble()), q = float(y.toDouble());
            return p < q ? -1 : p > q ? 1 : 0;
        }
        const double p = x.toDouble(), q = y.toDouble();
        return p < q ? -1 : p > q ? 1 : 0;
    };
    if (a.isEmpty() && b.isEmpty())
        return 0;
    if (a.isString() && b.isString())
        return cmpStrings(a.string(), b.string());
    // Empty takes the form of its partner: empty text beside a string, 0 beside a number. It
    // therefore equals both.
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
        // r is the string's standing against the number. A variable holding 10 against the literal
        // "9" compares 9 with 10, so r is -1. A string literal that is no number falls through to
        // the next rules.
        if (stringLiteral && parseNumber(str.string(), asNumber))
            r = cmpNumbers(Value(asNumber), num);
        else if (numberLiteral)
            r = cmpStrings(str.string(), num.toString());
        else
            r = 1; // the string is greater
        // When the number is on the left the sign turns round: for 10 against "9", r = -1 becomes
        // 1, so 10 > "9" holds.
        return aIsString ? r : -r;
    }
    return cmpNumbers(a, b);
}

// The literal flags matter only to the comparison operators, which pass them to compareValues.
// Apart from Is, every operator works on an object's default member.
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
        // 0 / 0 raises Overflow, while any other number over zero raises DivByZero.
        if (q == 0)
            raise(p == 0 ? err::Overflow : err::DivByZero);
        const double r = p / q;
        if (!std::isfinite(r))
            raise(err::Overflow);
        // Single over Single (or a small integer) stays Single.
        auto singleish = [](Kind k) { return k == Kind::Single || k == Kind::Integer || k == Kind::Byte || k == Kind::Boolean || k == Kind::Empty; };
        // Long is not among the accepted kinds, so Single / Long gives Double, as in arith.
        if ((x.kind() == Kind::Single || y.kind() == Kind::Single) && singleish(x.kind()) && singleish(y.kind()))
            return Value::makeSingle(float(r));
        return Value(r);
    }
    case BinOp::IntDiv: case BinOp::Mod: {
        Value tx, ty;
        const Value &x = derefObject(a, tx), &y = derefObject(b, ty);
        if (x.isNull() || y.isNull())
            return Value::null();
        // Operands become Longs before the zero test, so a divisor that converts to 0 also raises
        // DivByZero.
        const int32_t p = x.toLong(), q = y.toLong();
        if (q == 0)
            raise(err::DivByZero);
        const int64_t r = op == BinOp::IntDiv ? int64_t(p) / q : int64_t(p) % q;
        const bool small = isIntegralForBits(x.kind()) && isIntegralForBits(y.kind());
        // Past Long only for the lowest Long divided by -1.
        return Value::fromInteger(r, small ? Kind::Integer : Kind::Long);
    }
    case BinOp::Pow: {
        Value tx, ty;
        const Value &x = derefObject(a, tx), &y = derefObject(b, ty);
        if (x.isNull() || y.isNull())
            return Value::null();
        const double p = x.toDouble(), q = y.toDouble();
        // This test and the next come before pow, whose infinity or NaN would otherwise be
        // reported as Overflow. A negative base needs a whole exponent: (-2) ^ 3 is -8, but (-2) ^
        // 0.5 is refused.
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
        // Only two Nulls give Null; a single one adds nothing, so Null & "a" is "a".
        if (x.isNull() && y.isNull())
            return Value::null();
        if (x.isArray() || y.isArray())
            raise(err::TypeMismatch);
        if (x.oddBytes() || y.oddBytes()) {
            // A half-used last character: the texts join byte by byte.
            const QByteArray s = x.isNull() ? QByteArray() : x.bytes();
            const QByteArray t = y.isNull() ? QByteArray() : y.bytes();
            // Sizes here are in bytes and the limit is in characters, so the sum is halved and
            // rounded up: 3 + 2 bytes count as 3 characters.
            checkStringLength((s.size() + t.size() + 1) / 2);
            return Value::fromBytes(s + t);
        }
        QString s = x.isNull() ? QString() : x.toString();
        const QString t = y.isNull() ? QString() : y.toString();
        // Checked before the append, so a text over the limit raises an error before it is built.
        checkStringLength(s.size() + t.size());
        s += t;
        return Value(std::move(s));
    }
    case BinOp::Eq: case BinOp::Ne: case BinOp::Lt: case BinOp::Gt: case BinOp::Le: case BinOp::Ge: {
        // Strings compare with regard to case here, so "a" = "A" is False. Code 2 becomes Null,
        // not False, for all six operators.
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
        // Is compares identity, so the operands are not replaced by their default members and both
        // must be objects already.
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
    // True is -1, so its negation is the Integer 1, not a Boolean.
    case Kind::Boolean: return Value(int16_t(v.boolean() ? 1 : 0));
    case Kind::Byte: return Value(int16_t(-int(v.byteValue())));
    // Negating the lowest Integer gives 32768, one more than an Integer holds, so it becomes a
    // Long. The lowest Long likewise becomes a Double.
    case Kind::Integer: return v.integer() == INT16_MIN ? Value(int32_t(32768)) : Value(int16_t(-v.integer()));
    case Kind::Long: return v.longValue() == INT32_MIN ? Value(2147483648.0) : Value(int32_t(-v.longValue()));
    case Kind::Single: return Value::makeSingle(-v.singleValue());
    case Kind::Double: return Value(-v.doubleValue());
    case Kind::Currency: return Value::makeCurrency(-v.currencyScaled());
    case Kind::Date: return checkedDate(-v.dateValue());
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
    // Only Booleans, and strings that parseBoolText accepts, are inverted as truth values. Numbers
    // have their bits inverted, so Not 5 is -6, which still counts as true.
    case Kind::Boolean: return Value(!v.boolean());
    case Kind::Empty: return Value(int16_t(-1));
    // The cast back to eight bits keeps a Byte a Byte: Not 1 is 254, not -2.
    case Kind::Byte: return Value::makeByte(uint8_t(~v.byteValue()));
    case Kind::Integer: return Value(int16_t(~v.integer()));
    case Kind::String: {
        bool b;
        if (parseBoolText(v.string(), b))
            return Value(!b);
        return Value(int32_t(~v.toLong()));
    }
    // The remaining kinds go through toLong, so Not 2.0 is the Long -3.
    default: return Value(int32_t(~v.toLong()));
    }
}

} // namespace pellor::platform::vbs
