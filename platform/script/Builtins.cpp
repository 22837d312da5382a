// The built-in functions and constants: conversions and tests, math,
// arrays, the host (MsgBox, InputBox, CreateObject) and the engine (Eval,
// Execute, Err); text and dates are in files of their own.

#include "platform/script/BuiltinSupport.h"

#include <QTime>

#include <cmath>
#include <cstring>

namespace pellor::platform::vbs::builtins {

// Builds the one table that maps lower-case names to the functions and constants of the script
// language, and looks names up in it. findBuiltin fills a static table on first use: buildTable
// adds the functions defined here, calls addTextBuiltins and addDateBuiltins for the others, sets
// flags on a few entries and then adds the constants. A function gets the Runtime and its argument
// list, reads values through helpers such as plainArg, str and lng, and returns a Value or raises
// a script error. The random sequence, the error object and the host's callbacks live in the
// Runtime.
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
    checkArrayElements(items.size());
    auto arr = std::make_shared<Array>();
    // upper holds the last index of each dimension, so three items give 2 and an empty list gives
    // -1, which is what UBound then reports.
    arr->upper = {int(items.size()) - 1};
    arr->data = std::move(items);
    return Value(arr);
}

// Characters 128-159 of the Windows ANSI code page, which Chr and Asc use.

void add(Table &t, const char *name, BuiltinFn fn, int minArgs, int maxArgs)
{
    // The functions read the arguments below minArgs without asking has(), as fRGB does with its
    // three, so whoever calls fn must first have checked the count against these two bounds.
    Builtin b;
    b.fn = fn;
    b.minArgs = minArgs;
    b.maxArgs = maxArgs;
    // Names are stored in lower case because findBuiltin compares them exactly. A second insert
    // under the same name replaces the first.
    t.insert(QString::fromLatin1(name).toLower(), b);
}

namespace {

// ---- conversion ----

Value fCStr(Runtime &, A &a) { return Value(str(a, 0)); }
Value fCInt(Runtime &, A &a) { return Value(plainArg(a, 0).toInteger()); }
Value fCLng(Runtime &, A &a) { return Value(plainArg(a, 0).toLong()); }
Value fCDbl(Runtime &, A &a) { return Value(plainArg(a, 0).toDouble()); }
Value fCSng(Runtime &, A &a)
{
    const double d = plainArg(a, 0).toDouble();
    // Past the largest Single the cast below would have no valid result, so the size is tested
    // while the value is still a Double.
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
    // True is all bits set: 255 in a byte.
    if (const Value v = plainArg(a, 0); v.kind() == Kind::Boolean)
        return Value::makeByte(v.toBool() ? 255 : 0);
    const int n = lng(a, 0);
    if (n < 0 || n > 255)
        raise(err::Overflow);
    return Value::makeByte(uint8_t(n));
}
Value fCCur(Runtime &, A &a)
{
    // Currency is kept as a whole number of ten-thousandths: 1.23456 becomes 12345.6 and rounds to
    // 12346, that is 1.2346.
    const double d = plainArg(a, 0).toDouble() * 10000.0;
    // 9.2e18 lies just under the largest int64_t, so the cast below cannot overflow. Written with
    // a not, the test also refuses NaN, which is never less than anything.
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
    // An object answers with its default member's value.
    const Value &given = arg(a, 0);
    // An object without a default member stays an object and answers False below, so nothing is
    // read from it. The pointer is tested before hasMember because an object value may hold
    // Nothing.
    const Value v = given.isObject() && given.object() && given.object()->hasMember(QString()) ? plainArg(a, 0) : given;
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
    // Besides a real Date only a text that parses as a date counts, so a plain number gives False
    // although CDate accepts one in range.
    return Value(v.isString() && parseDate(v.string(), d));
}

Value fVarType(Runtime &, A &a)
{
    const Value &v = arg(a, 0);
    // The Kind numbers are handed to scripts as they are, so they must stay equal to vbEmpty,
    // vbString and the like. An array is 8204, which is vbArray 8192 plus vbVariant 12.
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
    // Currency is divided by 10000 first and scaled back after: with floor, -1.5 is stored as
    // -15000 and gives -2, stored as -20000.
    case Kind::Currency: return Value::makeCurrency(int64_t(f(double(v.currencyScaled()) / 10000.0)) * 10000);
    case Kind::Date: return checkedDate(f(v.dateValue()));
    default: return Value(f(v.toDouble()));
    }
}
// Int goes down and Fix goes toward zero: -2.5 gives -3 here and -2 in fFix.
Value fInt(Runtime &, A &a) { return roundWith(a, [](double d) { return std::floor(d); }); }
Value fFix(Runtime &, A &a) { return roundWith(a, [](double d) { return std::trunc(d); }); }

Value fRound(Runtime &, A &a)
{
    if (const Value b = plainArg(a, 0); b.kind() == Kind::Boolean)
        return b;
    const Value v = numArg(a);
    if (v.isNull())
        return v;
    const int places = has(a, 1) ? lng(a, 1) : 0;
    if (places < 0)
        raise(err::InvalidCall);
    // Whole numbers have no decimals to round, but the places have been checked by now, so
    // Round(5, -1) fails all the same.
    if (v.kind() == Kind::Integer || v.kind() == Kind::Long || v.kind() == Kind::Byte)
        return v;
    const double scale = std::pow(10.0, places);
    // Scaling can leave 2.675 as 267.49999...: round the scaled value to 9
    // digits first so that the halves the writer meant are halves.
    double scaled = v.toDouble() * scale;
    scaled = std::round(scaled * 1e9) / 1e9;
    // For 2.675 with two places, the scaled 267.5 goes to the even 268 and gives 2.68. In the same
    // way Round(2.5) is 2 and Round(3.5) is 4.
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
    // NaN means that the argument lay outside the function's domain, infinity that the result is
    // too big for a Double, as with Exp(710).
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
    // Zero needs this test: its logarithm is minus infinity, which mathFn would report as Overflow
    // and not as an invalid call.
    if (!arg(a, 0).isNull() && plainArg(a, 0).toDouble() <= 0)
        raise(err::InvalidCall);
    return mathFn(a, [](double d) { return std::log(d); });
}
Value fSgn(Runtime &, A &a)
{
    const Value v = numArg(a);
    if (v.isNull())
        raise(err::InvalidNull);
    const double d = v.toDouble();
    return Value(int16_t(d > 0 ? 1 : d < 0 ? -1 : 0));
}

// The generator of the language: 24-bit linear congruential, its state kept
// per interpreter so that each run starts the same sequence.
float rndNext(Runtime &rt)
{
    rt.rndState = (rt.rndState * 1140671485u + 12820163u) & 0xFFFFFFu;
    // Dividing by 2 to the 24th puts the result from 0 up to but not including 1; a float holds
    // every 24-bit state exactly, so none rounds up to 1.
    return float(rt.rndState) / 16777216.0f;
}

Value fRnd(Runtime &rt, A &a)
{
    if (has(a, 0)) {
        const float n = float(plainArg(a, 0).toDouble());
        if (n == 0)
            return Value::makeSingle(rt.rndLast);
        if (n < 0) {
            // A negative number restarts the sequence from its own bits, so the same argument
            // leads to the same numbers. For -1 the bits are BF800000 in hex; adding the top byte
            // and masking gives the state 8000BF.
            uint32_t bits;
            std::memcpy(&bits, &n, sizeof bits);
            rt.rndState = (bits + (bits >> 24)) & 0xFFFFFFu;
        }
    }
    rt.rndLast = rndNext(rt);
    return Value::makeSingle(rt.rndLast);
}

Value fRandomize(Runtime &rt, A &a)
{
    double seed = has(a, 0) ? plainArg(a, 0).toDouble()
                            : QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    uint64_t bits;
    std::memcpy(&bits, &seed, sizeof bits);
    // The low byte of the old state survives, and the 16 bits above it come from the seed's two
    // halves XORed. The same seed therefore repeats a sequence only from a state with the same low
    // byte, which calling Rnd with a fixed negative number just before brings about.
    rt.rndState = (rt.rndState & 0xFF) | uint32_t(((bits >> 32) ^ bits) << 8 & 0xFFFF00u);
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
    // Dimensions count from 1 for the script and from 0 in upper. LBound goes through the same
    // checks, so it fails for a dimension the array lacks even though its answer is otherwise 0.
    const int dim = has(a, 1) ? lng(a, 1) : 1;
    const auto &u = v.array()->upper;
    if (dim < 1 || dim > int(u.size()))
        raise(err::Subscript);
    return Value(int32_t(upper ? u[std::size_t(dim - 1)] : 0));
}
Value fUBound(Runtime &, A &a) { return bound(a, true); }
Value fLBound(Runtime &, A &a) { return bound(a, false); }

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
    // No answer from the host gives Empty, while an answer left blank gives a text of length 0, so
    // a script can tell the two apart.
    return r ? Value(*r) : Value();
}

Value fRGB(Runtime &, A &a)
{
    auto part = [&](std::size_t i) {
        const int v = lng(a, i);
        if (v < 0)
            raise(err::InvalidCall);
        // Too large a part is capped, not refused: RGB(300, 0, 1) gives 255 + 65536 = 65791.
        return std::min(v, 255);
    };
    return Value(int32_t(part(0) + part(1) * 256 + part(2) * 65536));
}

Value fCreateObject(Runtime &rt, A &a)
{
    const QString id = str(a, 0);
    // A host without a createObject callback is treated like one that returns no object: both end
    // in the error that carries the id.
    ObjectPtr o = rt.createObject ? rt.createObject(id) : nullptr;
    if (!o)
        throw namedError(err::CantCreate, id);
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
// What GetRef gives: calling it, or its default member, calls the procedure.
class ProcedureRef : public ScriptObject
{
public:
    ProcedureRef(Runtime &rt, Procedure *proc) : m_rt(&rt), m_alive(rt.alive), m_proc(proc) {}
    QString typeName() const override { return QStringLiteral("Object"); }
    Value get(const QString &name, std::vector<Arg> &args) override
    {
        // The alive flag is tested before m_rt and m_proc are touched, as this object keeps
        // neither of them alive. Only the unnamed default member can be called.
        if (!name.isEmpty() || !*m_alive)
            raise(err::NoMember);
        return m_rt->callProcedure(m_proc, nullptr, args);
    }
    void put(const QString &, std::vector<Arg> &, const Value &, bool) override { raise(err::NoMember); }
    // Even the default member is denied, so IsNumeric on a reference answers False without running
    // the procedure.
    bool hasMember(const QString &) const override { return false; }

private:
    Runtime *m_rt;
    std::shared_ptr<bool> m_alive;
    Procedure *m_proc;
};

Value fGetRef(Runtime &rt, A &a)
{
    Procedure *p = rt.procedures.value(str(a, 0).toLower());
    if (!p)
        raise(err::InvalidCall);
    return Value(ObjectPtr(std::make_shared<ProcedureRef>(rt, p)));
}

// No other program's objects run here to be found by a file or a name.
Value fGetObject(Runtime &, A &a)
{
    const QString what = has(a, 1) && !arg(a, 1).isEmpty() ? str(a, 1) : has(a, 0) ? str(a, 0) : QString();
    throw namedError(err::CantCreate, what);
}

Value fErr(Runtime &rt, A &) { return Value(ObjectPtr(rt.err)); }
Value fScriptEngine(Runtime &, A &) { return Value("VBScript"); }
Value fMajor(Runtime &, A &) { return Value(int32_t(5)); }
Value fMinor(Runtime &, A &) { return Value(int32_t(8)); }
Value fBuild(Runtime &, A &) { return Value(int32_t(1)); }
Value fGetLocale(Runtime &, A &) { return Value(int32_t(1033)); }
Value fSetLocale(Runtime &, A &) { return Value(int32_t(1033)); }

Table buildTable()
{
    Table t;
    auto k = [&](const char *name, Value v) {
        Builtin b;
        b.isConstant = true;
        b.constant = std::move(v);
        t.insert(QString::fromLatin1(name).toLower(), b);
    };
    add(t, "CStr", fCStr, 1, 1);
    add(t, "CInt", fCInt, 1, 1);
    add(t, "CLng", fCLng, 1, 1);
    add(t, "CDbl", fCDbl, 1, 1);
    add(t, "CSng", fCSng, 1, 1);
    add(t, "CBool", fCBool, 1, 1);
    add(t, "CByte", fCByte, 1, 1);
    add(t, "CCur", fCCur, 1, 1);
    add(t, "CDate", fCDate, 1, 1);
    add(t, "IsEmpty", fIsEmpty, 1, 1);
    add(t, "IsNull", fIsNull, 1, 1);
    add(t, "IsNumeric", fIsNumeric, 1, 1);
    add(t, "IsArray", fIsArray, 1, 1);
    add(t, "IsObject", fIsObject, 1, 1);
    add(t, "IsDate", fIsDate, 1, 1);
    add(t, "VarType", fVarType, 1, 1);
    add(t, "TypeName", fTypeName, 1, 1);
    add(t, "Abs", fAbs, 1, 1);
    add(t, "Int", fInt, 1, 1);
    add(t, "Fix", fFix, 1, 1);
    add(t, "Round", fRound, 1, 2);
    add(t, "Sqr", fSqr, 1, 1);
    add(t, "Sgn", fSgn, 1, 1);
    add(t, "Sin", fSin, 1, 1);
    add(t, "Cos", fCos, 1, 1);
    add(t, "Tan", fTan, 1, 1);
    add(t, "Atn", fAtn, 1, 1);
    add(t, "Exp", fExp, 1, 1);
    add(t, "Log", fLog, 1, 1);
    add(t, "Rnd", fRnd, 0, 1);
    add(t, "Randomize", fRandomize, 0, 1);
    add(t, "Array", fArray, 0, 100000);
    add(t, "UBound", fUBound, 1, 2);
    add(t, "LBound", fLBound, 1, 2);
    add(t, "MsgBox", fMsgBox, 1, 5);
    add(t, "InputBox", fInputBox, 1, 7);
    add(t, "RGB", fRGB, 3, 3);
    add(t, "CreateObject", fCreateObject, 1, 2);
    add(t, "Eval", fEval, 1, 1);
    add(t, "Execute", fExecute, 1, 1);
    add(t, "ExecuteGlobal", fExecuteGlobal, 1, 1);
    add(t, "Err", fErr, 0, 0);
    add(t, "GetRef", fGetRef, 1, 1);
    add(t, "GetObject", fGetObject, 0, 2);
    add(t, "ScriptEngine", fScriptEngine, 0, 0);
    add(t, "ScriptEngineMajorVersion", fMajor, 0, 0);
    add(t, "ScriptEngineMinorVersion", fMinor, 0, 0);
    add(t, "ScriptEngineBuildVersion", fBuild, 0, 0);
    add(t, "GetLocale", fGetLocale, 0, 0);
    add(t, "SetLocale", fSetLocale, 0, 1);
    addTextBuiltins(t);
    addDateBuiltins(t);
    // operator[] would create an empty entry for a missing key, so this must follow the add calls
    // and use the lower-case names.
    for (const char *name : {"cbool", "cbyte", "ccur", "cdate", "cdbl", "cint", "clng", "csng", "cstr", "sgn"})
        t[QLatin1String(name)].valueOnly = true;
    t[QStringLiteral("randomize")].statementOnly = true;

    k("vbCrLf", Value("\r\n")); k("vbNewLine", Value("\r\n")); k("vbCr", Value("\r"));
    k("vbLf", Value("\n")); k("vbTab", Value("\t")); k("vbNullString", Value(QString()));
    k("vbNullChar", Value(QString(QChar(0)))); k("vbBack", Value("\b")); k("vbFormFeed", Value("\f"));
    k("vbVerticalTab", Value("\v"));
    // The message box values are made to be added: vbYesNo 4 plus vbQuestion 32 gives 36, which
    // fMsgBox passes on as one style number.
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
        {"vbObjectError", -2147221504},
    };
    for (const auto &[name, v] : ints)
        k(name, Value::fromInteger(v));
    // The colours are Long, however small.
    const std::pair<const char *, int32_t> colours[] = {
        {"vbBlack", 0}, {"vbRed", 255}, {"vbGreen", 65280}, {"vbYellow", 65535}, {"vbBlue", 16711680},
        {"vbMagenta", 16711935}, {"vbCyan", 16776960}, {"vbWhite", 16777215},
    };
    for (const auto &[name, v] : colours)
        k(name, Value(v));
    return t;
}

} // namespace

} // namespace pellor::platform::vbs::builtins

namespace pellor::platform::vbs {

// The name must already be in lower case. The pointer stays valid between calls because the table
// is static and is not changed once built; a null pointer means that the name is not a built-in.
const Builtin *findBuiltin(const QString &lowerName)
{
    static const builtins::Table table = builtins::buildTable();
    const auto it = table.constFind(lowerName);
    return it == table.constEnd() ? nullptr : &*it;
}

} // namespace pellor::platform::vbs
