#pragma once
// The interpreter's variant: the kinds a script value can have, arrays, the
// object interface that script classes and host objects implement, and the
// conversion, comparison and arithmetic rules of the language.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pellor::platform::vbs {

// Numbers follow the language's VarType values.
enum class Kind : uint16_t {
    Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5,
    Currency = 6, Date = 7, String = 8, Object = 9, Boolean = 11, Byte = 17,
    Array = 0x200C,
};

// A run-time error with the language's number and description. It never
// leaves the interpreter: the control turns it into its Error report.
struct ScriptError
{
    int number = 0;
    QString description;
    QString source;
    int line = 0;
    int column = 0;
    QString text;
    QString helpFile;      // given to Err.Raise; empty for any other error
    int helpContext = 0;
};

// Limits that stop a runaway script with an error before it takes all memory.
struct Limits
{
    qsizetype maxStringLength = qsizetype(1) << 27;     // characters
    std::size_t maxArrayElements = std::size_t(1) << 25;
    std::size_t memoryBudget = std::size_t(2) << 30;    // bytes the heap may grow by in one run
};
// The limits of the run on this thread; the defaults outside any run.
const Limits &currentLimits();
// Raises 14 "Out of string space" when a text of that length would pass the
// limit, and 7 "Out of memory" when making it would pass the memory budget.
void checkStringLength(qsizetype length);
// The same for a text grown in place to length by added characters.
void checkStringGrowth(qsizetype length, qsizetype added);
// Raises 7 "Out of memory" when an array of n elements would pass the
// elements limit or the memory budget.
void checkArrayElements(std::size_t n);
// Notes memory a value is about to take, raising 7 "Out of memory" when the
// run's heap would pass its budget. Cheap: the heap is measured only after
// every few megabytes noted, and for any single large request.
void noteAllocation(std::size_t bytes);

// Puts a run's limits in force on this thread for its lifetime, measuring
// the heap it starts from; those of an outer run come back after it. poll
// checks the run's time-out (pollTimeout).
class LimitsScope
{
public:
    explicit LimitsScope(const Limits &limits, std::function<void()> poll = {});
    ~LimitsScope();
    LimitsScope(const LimitsScope &) = delete;
    LimitsScope &operator=(const LimitsScope &) = delete;

private:
    friend const Limits &currentLimits();
    friend void noteAllocation(std::size_t bytes);
    friend void pollTimeout();
    Limits m_limits;
    std::function<void()> m_poll;
    std::size_t m_baseline = 0;
    std::size_t m_noted = 0;
    LimitsScope *m_outer = nullptr;
};

// Long work inside one statement calls this between its steps: it stops
// the run on this thread when its time is up.
void pollTimeout();

// Standard run-time error numbers.
namespace err {
constexpr int InvalidCall = 5, Overflow = 6, OutOfMemory = 7, Subscript = 9,
              ArrayLocked = 10, DivByZero = 11, TypeMismatch = 13, OutOfStack = 28,
              NotDefined = 35, ObjectNotSet = 91, InvalidNull = 94, ObjectRequired = 424,
              CantCreate = 429, NoMember = 438, WrongArgs = 450, NotCollection = 451,
              Undefined = 500, IllegalAssign = 501, ClassNotDefined = 506;
}
QString errorDescription(int number);
[[noreturn]] void raise(int number);
[[noreturn]] void raise(int number, const QString &description);

class Value;
class ScriptObject;
using ObjectPtr = std::shared_ptr<ScriptObject>;

// A rectangular array of any rank; bounds are 0..upper for each dimension.
// Elements are kept first index fastest, so that growing the last dimension
// (ReDim Preserve) only appends.
struct Array
{
    std::vector<int> upper;           // one per dimension; -1 for an empty dimension
    std::vector<Value> data;
    bool fixed = false;               // declared with bounds by Dim: ReDim refused
    int locks = 0;                    // element references held by running calls

    Array() = default;
    Array(const Array &) = default;
    Array &operator=(const Array &) = default;
    ~Array();

    Value &at(const std::vector<int> &index);
};
using ArrayPtr = std::shared_ptr<Array>;

// Destroys values that may hold long chains (a list of objects, arrays in
// arrays) one level at a time instead of by recursion, which a long enough
// chain would run off the stack with.
void releaseWithoutRecursion(std::vector<Value> &values);

// The union below holds one live member chosen by m_kind, which the compiler
// cannot follow through the inlined copies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
class Value
{
public:
    Value() noexcept { m_n.d = 0; }
    Value(bool b) noexcept : m_kind(Kind::Boolean) { m_n.b = b; }
    Value(int16_t i) noexcept : m_kind(Kind::Integer) { m_n.i = i; }
    Value(int32_t l) noexcept : m_kind(Kind::Long) { m_n.l = l; }
    Value(double d) noexcept : m_kind(Kind::Double) { m_n.d = d; }
    Value(const QString &s) : m_kind(Kind::String), m_oddBytes(false) { new (&m_s) QString(s); }
    Value(QString &&s) noexcept : m_kind(Kind::String), m_oddBytes(false) { new (&m_s) QString(std::move(s)); }
    Value(const char *s) : m_kind(Kind::String), m_oddBytes(false) { new (&m_s) QString(QString::fromUtf8(s)); }
    Value(ObjectPtr o) noexcept : m_kind(Kind::Object) { new (&m_o) ObjectPtr(std::move(o)); }
    Value(ArrayPtr a) noexcept : m_kind(Kind::Array) { new (&m_a) ArrayPtr(std::move(a)); }
    Value(const Value &o) { copyFrom(o); }
    Value(Value &&o) noexcept { moveFrom(o); }
    // A value that holds no text, object or array holds nothing the source
    // could live inside: it is overwritten at once. The rest is out of line.
    Value &operator=(const Value &o)
    {
        if (this != &o) {
            if (!heavy())
                copyFrom(o);
            else
                assignHeavy(o);
        }
        return *this;
    }
    Value &operator=(Value &&o) noexcept
    {
        if (this != &o) {
            if (!heavy())
                moveFrom(o);
            else
                moveAssignHeavy(o);
        }
        return *this;
    }
    ~Value() { destroy(); }

    static Value null() { Value v; v.m_kind = Kind::Null; return v; }
    static Value nothing() { return Value(ObjectPtr()); }
    static Value makeSingle(float f) { Value v; v.m_kind = Kind::Single; v.m_n.f = f; return v; }
    static Value makeByte(uint8_t b) { Value v; v.m_kind = Kind::Byte; v.m_n.by = b; return v; }
    static Value makeCurrency(int64_t scaled) { Value v; v.m_kind = Kind::Currency; v.m_n.cy = scaled; return v; }
    static Value makeDate(double d) { Value v; v.m_kind = Kind::Date; v.m_n.d = d; return v; }
    // A text made of bytes (ChrB, MidB, ...), kept two to a character, low
    // byte first; an odd count leaves the last character half used.
    static Value fromBytes(const QByteArray &bytes);
    // A text's bytes: two per character, low byte first.
    QByteArray bytes() const;
    // A text of an odd number of bytes.
    bool oddBytes() const { return m_kind == Kind::String && m_oddBytes; }
    // The smallest integral kind, from `least` up (Byte, Integer, Long), that
    // holds n; Double when not even a Long does.
    static Value fromInteger(int64_t n, Kind least = Kind::Integer)
    {
        if (least == Kind::Byte && n >= 0 && n <= UINT8_MAX)
            return makeByte(uint8_t(n));
        if (least != Kind::Long && n >= INT16_MIN && n <= INT16_MAX)
            return Value(int16_t(n));
        if (n >= INT32_MIN && n <= INT32_MAX)
            return Value(int32_t(n));
        return Value(double(n));
    }

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isObject() const { return m_kind == Kind::Object; }
    bool isNothing() const { return m_kind == Kind::Object && !m_o; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isString() const { return m_kind == Kind::String; }
    bool isNumeric() const;           // a number kind, Boolean or Date

    bool boolean() const { return m_n.b; }
    int16_t integer() const { return m_n.i; }
    int32_t longValue() const { return m_n.l; }
    double doubleValue() const { return m_n.d; }
    float singleValue() const { return m_n.f; }
    uint8_t byteValue() const { return m_n.by; }
    int64_t currencyScaled() const { return m_n.cy; }
    double dateValue() const { return m_n.d; }
    const QString &string() const { return m_kind == Kind::String ? m_s : emptyString(); }
    // Appends in place (the text is not shared, so building a text grows it).
    void appendString(const QString &s)
    {
        if (s.size() == 1)
            m_s.append(s.front());   // the common one-character step, without the general copy
        else
            m_s.append(s);
    }
    const ObjectPtr &object() const { return m_kind == Kind::Object ? m_o : nullObject(); }
    const ArrayPtr &array() const { return m_kind == Kind::Array ? m_a : nullArray(); }
    // The array for changing in place: a shared copy is split off first,
    // since arrays are values and assignment copies them.
    Array &mutableArray();

    // Conversions; they raise Type mismatch, Overflow or Invalid use of Null.
    double toDouble() const;
    int32_t toLong() const;           // banker's rounding
    int16_t toInteger() const;
    bool toBool() const;
    QString toString() const;         // CStr
    // The value as a number kind (strings parsed, Boolean and Empty as Integer).
    Value toNumber() const;

    QVariant toQVariant() const;
    static Value fromQVariant(const QVariant &v);

private:
    Kind m_kind = Kind::Empty;
    bool m_oddBytes;   // set with every text; meaningless (and unset) for other kinds
    union {
        union {
            bool b; int16_t i; int32_t l; float f; double d; uint8_t by; int64_t cy;
        } m_n;
        QString m_s;
        ObjectPtr m_o;
        ArrayPtr m_a;
    };

    static const QString &emptyString();
    static const ObjectPtr &nullObject();
    static const ArrayPtr &nullArray();

    bool heavy() const { return m_kind == Kind::String || m_kind == Kind::Object || m_kind == Kind::Array; }
    void release() noexcept;
    void assignHeavy(const Value &o);
    void moveAssignHeavy(Value &o) noexcept;
    void destroy() noexcept
    {
        if (heavy())
            release();
        m_kind = Kind::Empty;
    }
    void copyFrom(const Value &o)
    {
        m_kind = o.m_kind;
        switch (m_kind) {
        case Kind::String: new (&m_s) QString(o.m_s); m_oddBytes = o.m_oddBytes; break;
        case Kind::Object: new (&m_o) ObjectPtr(o.m_o); break;
        case Kind::Array: new (&m_a) ArrayPtr(o.m_a); break;
        default: m_n = o.m_n; break;
        }
    }
    // Takes o's contents; o is left Empty (a moved-from text or pointer holds
    // nothing, so it needs no destruction). Every returned value passes
    // through here: kept inline.
    [[gnu::always_inline]] void moveFrom(Value &o) noexcept
    {
        m_kind = o.m_kind;
        switch (m_kind) {
        case Kind::String: new (&m_s) QString(std::move(o.m_s)); o.m_s.~QString(); m_oddBytes = o.m_oddBytes; break;
        case Kind::Object: new (&m_o) ObjectPtr(std::move(o.m_o)); break;
        case Kind::Array: new (&m_a) ArrayPtr(std::move(o.m_a)); break;
        default: m_n = o.m_n; break;
        }
        o.m_kind = Kind::Empty;
    }
};
#pragma GCC diagnostic pop

// An argument passed to a procedure or member: the value, and where it came
// from when it may be passed by reference.
struct Arg
{
    Value value;
    Value *ref = nullptr;
    ArrayPtr pin;   // the array holding *ref, locked against ReDim while the call runs

    Arg() = default;
    explicit Arg(Value v) : value(std::move(v)) {}
    Arg(const Arg &) = delete;
    Arg &operator=(const Arg &) = delete;
    Arg(Arg &&o) noexcept : value(std::move(o.value)), ref(o.ref), pin(std::move(o.pin)) { o.pin.reset(); }
    ~Arg() { if (pin) --pin->locks; }
    const Value &get() const { return ref ? *ref : value; }
};
using Args = std::vector<Value>;

// What script classes, host objects and built-in objects offer.
class ScriptObject
{
public:
    virtual ~ScriptObject() = default;
    virtual QString typeName() const = 0;
    // Read a member (a property or the result of a method) by name.
    // An empty name is the default member. Raise 438 for no such member.
    virtual Value get(const QString &name, std::vector<Arg> &args) = 0;
    // Write a member: Let (set == false) or Set assignment.
    virtual void put(const QString &name, std::vector<Arg> &args, const Value &value, bool set) = 0;
    // Whether the member exists (used for global members of named objects).
    virtual bool hasMember(const QString &name) const = 0;
    // For Each: all elements, or raise 451.
    virtual std::vector<Value> enumerate();
};

// The default member's value of an object (raises 91 for Nothing, 438 when
// it has none, 13 when the default is itself an object).
Value defaultOf(const ObjectPtr &o);

// Parsing of numeric text as the language does it ("  12 ", "1e3", "&H1F").
bool parseNumber(const QString &text, double &out);
// "True" or "False" in any case, spaces around allowed.
bool parseBoolText(const QString &text, bool &out);
QString formatDouble(double d);
QString formatSingle(float f);
QString formatCurrency(int64_t scaled);
// Dates run from 1 January 100 (serial -657434) to 31 December 9999 (serial
// 2958465), with the time as the fraction.
bool isValidDate(double serial);
// The serial as a date value; raises 6 "Overflow" outside that range.
Value checkedDate(double serial);
QString formatDate(double date);
QString formatShortDate(int y, int m, int d);     // m/d/yyyy
QString formatLongTime(int h, int mi, int s);     // h:mm:ss AM
bool parseDate(const QString &text, double &out);
// Serial date of a calendar day (month and day may roll over); raises 5
// "Invalid procedure call or argument" when the day is out of range.
double dateFromParts(int y, int m, int d);
// The parts of a date; raise 6 "Overflow" for a serial out of range.
void dateToParts(double date, int &y, int &m, int &d);
void timeToParts(double date, int &h, int &mi, int &s);
double roundBankers(double d);

// Operators. Each takes and returns values by the language's rules.
enum class BinOp : uint8_t {
    Add, Sub, Mul, Div, IntDiv, Mod, Pow, Concat,
    Eq, Ne, Lt, Gt, Le, Ge, Is,
    And, Or, Xor, Eqv, Imp,
};
Value binaryOp(BinOp op, const Value &a, const Value &b, bool aLiteral = false, bool bLiteral = false);
Value negate(const Value &v);
Value logicalNot(const Value &v);
// -1, 0, 1, or 2 when either side is Null. textCompare folds case.
int compareValues(const Value &a, const Value &b, bool textCompare = false,
                  bool aLiteral = false, bool bLiteral = false);

} // namespace pellor::platform::vbs
