// Built-in functions for text: the string functions, Chr and Asc, Hex and
// Oct, and the number formats.

#include "platform/Cp1252.h"
#include "platform/script/BuiltinSupport.h"

#include <memory>

#include <cmath>

namespace pellor::platform::vbs::builtins {

namespace {

// Implements the text functions of the script language on QString, and their byte forms on
// QByteArray. The functions read arguments with str or bytesArg, settle Null either by returning
// it or by raising an error, check counts and positions, and wrap the result in a Value. Left,
// Right, Mid and InStr share one template each with their byte forms, chosen by the Bytes flag.
// Positions are 1-based for scripts and 0-based in Qt, so they are shifted on the way in and out.
// Functions that can build long texts check the size before they allocate, and addTextBuiltins
// enters everything in the table.
Value fLen(Runtime &, A &a)
{
    const Value &text = arg(a, 0);
    if (text.isNull())
        return Value::null();
    // A text with an odd number of bytes keeps its last byte in a unit of its own, which Len
    // leaves out: three bytes take two units and count as one character.
    if (text.isString())   // the common case, without a copy of the text
        return Value(int32_t(text.string().size() - (text.oddBytes() ? 1 : 0)));
    const Value v = plainArg(a, 0);
    return Value(int32_t(v.toString().size() - (v.oddBytes() ? 1 : 0)));
}

// ---- the byte forms: positions and lengths count bytes, two to a character ----

QByteArray bytesArg(A &a, std::size_t i)
{
    return plainArg(a, i).bytes();
}

Value fLenB(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    return Value(int32_t(bytesArg(a, 0).size()));
}

// The text that Asc, AscW and AscB read: Null and "" are errors.
template <bool Bytes>
auto ascText(A &a)
{
    if (arg(a, 0).isNull())
        raise(err::InvalidNull);
    // The lambda is run at once so that t gets its type at compile time: QByteArray for the byte
    // form, QString for the others.
    auto t = [&] {
        if constexpr (Bytes)
            return bytesArg(a, 0);
        else
            return str(a, 0);
    }();
    if (t.isEmpty())
        raise(err::InvalidCall);
    return t;
}

Value fAscB(Runtime &, A &a)
{
    // char may be signed, so without the uint8_t step byte 200 could come out as -56.
    return Value(int16_t(uint8_t(ascText<true>(a)[0])));
}

Value fChrB(Runtime &, A &a)
{
    const int c = lng(a, 0);
    if (c < 0 || c > 255)
        raise(err::InvalidCall);
    return Value::fromBytes(QByteArray(1, char(c)));
}

// Left, Right, Mid and InStr count characters; their byte forms (LeftB,
// ...) count bytes.
template <bool Bytes, typename F>
Value cutText(A &a, F cut)
{
    // The callers check their counts before they get here, so Left(Null, -1) is an error while
    // Left(Null, 2) gives Null.
    if (arg(a, 0).isNull())
        return Value::null();
    if constexpr (Bytes)
        return Value::fromBytes(cut(bytesArg(a, 0)));
    else
        return Value(cut(str(a, 0)));
}

template <bool Bytes>
Value fLeft(Runtime &, A &a)
{
    const int n = lng(a, 1);
    if (n < 0)
        raise(err::InvalidCall);
    return cutText<Bytes>(a, [n](const auto &s) { return s.left(n); });
}

template <bool Bytes>
Value fRight(Runtime &, A &a)
{
    const int n = lng(a, 1);
    if (n < 0)
        raise(err::InvalidCall);
    return cutText<Bytes>(a, [n](const auto &s) { return s.right(n); });
}

template <bool Bytes>
Value fMid(Runtime &, A &a)
{
    const int start = lng(a, 1);
    // To Qt a length of -1 means the rest of the text. That stands for an omitted length only, so
    // a negative one from the script is refused below.
    const int len = has(a, 2) ? lng(a, 2) : -1;
    if (start < 1 || (has(a, 2) && len < 0))
        raise(err::InvalidCall);
    return cutText<Bytes>(a, [start, len](const auto &s) { return s.mid(start - 1, len); });
}

template <bool Bytes>
Value fInStr(Runtime &, A &a)
{
    std::size_t i = 0;
    int start = 1;
    // With three or more arguments the first is the start, and the texts and the mode move up by
    // one place. A mode can therefore be given only together with a start.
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
    auto find = [&](const auto &s, const auto &f) {
        // The order of the tests decides the edge cases: searching an empty text gives 0 even for
        // an empty search text, which otherwise is found at start. A failed search gives -1 + 1 =
        // 0.
        if (s.isEmpty() || start > s.size())
            return 0;
        if (f.isEmpty())
            return start;
        if constexpr (Bytes)
            return int(s.indexOf(f, start - 1)) + 1;
        else
            return int(s.indexOf(f, start - 1, cs)) + 1;
    };
    if constexpr (Bytes)
        return Value(int32_t(find(bytesArg(a, i), bytesArg(a, i + 1))));
    else
        return Value(int32_t(find(str(a, i), str(a, i + 1))));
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
    // Cutting the text at from means that a match must end there or earlier: "bc" in "abcabc" from
    // 5 is sought in "abcab" and found at 2, not at 5.
    const int pos = int(s.left(from).lastIndexOf(f, -1, cs));
    return Value(int32_t(pos + 1));
}

Value fReplace(Runtime &rt, A &a)
{
    if (arg(a, 0).isNull() || arg(a, 1).isNull() || arg(a, 2).isNull())
        raise(err::InvalidNull);
    const QString s = str(a, 0), f = str(a, 1), r = str(a, 2);
    const int start = optInt(a, 3, 1);
    const int count = optInt(a, 4, -1);
    const Qt::CaseSensitivity cs = compareMode(a, 5);
    if (start < 1 || count < -1)
        raise(err::InvalidCall);
    // The text before start is dropped from the result too: replacing "a" by "x" in "abcabc" from
    // 4 gives "xbc".
    QString src = s.mid(start - 1);
    // An empty search text would match at pos for ever without moving on, so it has to leave
    // before the loop.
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
        checkStringGrowth(out.size() + hit - pos + r.size(), hit - pos + r.size());
        out += QStringView(src).mid(pos, hit - pos);
        out += r;
        // The search goes on in the source behind the match, so inserted text is not searched
        // again: replacing "a" by "aa" in "aa" ends with "aaaa".
        pos = hit + int(f.size());
        ++done;
        rt.tick();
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
    // b and e enclose what is kept, and e stops at b, so a text of spaces alone gives "". Only the
    // space character is cut; tabs and line ends stay.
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
    checkStringLength(n);
    return Value(QString(n, QLatin1Char(' ')));
}

QChar chrOf(int code)
{
    // Codes 128 to 159 differ between the ANSI page and Unicode: 128 is the euro sign, U+20AC. The
    // other byte codes are the same in both.
    if (code >= 128 && code < 160)
        return QChar(cp1252ToUnicode((unsigned char)code));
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
        // Only the low byte of a code counts, so 321 gives 65, the letter A.
        ch = chrOf(c.toLong() & 0xFF);
    }
    checkStringLength(n);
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

Value fSplit(Runtime &rt, A &a)
{
    if (arg(a, 0).isNull() || (has(a, 1) && arg(a, 1).isNull()))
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
        // The last part allowed takes all that is left: "a,b,c" split at commas with count 2 gives
        // "a" and "b,c".
        if (count > 0 && int(parts.size()) == count - 1)
            break;
        const int hit = int(s.indexOf(d, pos, cs));
        if (hit < 0)
            break;
        // Each part is an element and a text: both count against the limits.
        if (parts.size() >= currentLimits().maxArrayElements)
            raise(err::OutOfMemory);
        noteAllocation(sizeof(Value) + std::size_t(hit - pos) * sizeof(QChar));
        parts.emplace_back(s.mid(pos, hit - pos));
        pos = hit + int(d.size());
        rt.tick();
    }
    // Runs also when pos is at the very end, so a text that ends with the delimiter gives a last,
    // empty part.
    parts.emplace_back(s.mid(pos));
    return makeList(std::move(parts));
}

Value fJoin(Runtime &rt, A &a)
{
    const Value &v = arg(a, 0);
    if (v.isNull() || (has(a, 1) && arg(a, 1).isNull()))
        raise(err::InvalidNull);
    if (!v.isArray() || v.array()->upper.size() != 1)
        raise(err::TypeMismatch);
    const QString d = has(a, 1) ? str(a, 1) : QStringLiteral(" ");
    QString out;
    // A flag is needed because out can still be empty after a first piece of "": joining "" and
    // "a" with a comma must give ",a".
    bool first = true;
    for (const Value &e : v.array()->data) {
        const QString piece = e.isNull() ? QString() : Runtime::plain(e).toString();
        const qsizetype added = piece.size() + (first ? 0 : d.size());
        checkStringGrowth(out.size() + added, added);
        if (!first)
            out += d;
        first = false;
        out += piece;
        rt.tick();
    }
    return Value(out);
}

Value fFilter(Runtime &rt, A &a)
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
        // An empty m is contained in every text, so it keeps all elements or, with include False,
        // none. What is kept is the text of an element: a number 12 comes back as "12".
        if (s.contains(m, cs) == include)
            out.emplace_back(s);
        rt.tick();
    }
    return makeList(std::move(out));
}

Value fAsc(Runtime &, A &a)
{
    const QString s = ascText<false>(a);
    const char16_t c = s[0].unicode();
    const int byte = unicodeToCp1252(c);
    // The euro sign, U+20AC, gives its ANSI byte 128. A character that the page lacks gives its
    // Unicode value instead, which can be above 255.
    return Value::fromInteger(byte >= 0 ? byte : c);
}

Value fAscW(Runtime &, A &a)
{
    return Value(int32_t(ascText<false>(a)[0].unicode()));
}

Value fChr(Runtime &, A &a)
{
    const int c = lng(a, 0);
    if (c < 0 || c > 255)
        raise(err::InvalidCall);
    // One shared text per code: Chr runs in loops that build texts, where a
    // new one-character string would cost an allocation every time.
    static const auto table = [] {
        // The texts do not own their characters but point into units, so both live in one heap
        // block that is kept in a static pointer. Returning the unique_ptr moves the pointer and
        // not the block, so the addresses stay good.
        struct Table
        {
            char16_t units[256];
            QString texts[256];
        };
        auto t = std::make_unique<Table>();
        for (int i = 0; i < 256; ++i) {
            t->units[i] = chrOf(i).unicode();
            t->texts[i] = QString::fromRawData(reinterpret_cast<const QChar *>(&t->units[i]), 1);
        }
        return t;
    }();
    return Value(table->texts[c]);
}

Value fChrW(Runtime &, A &a)
{
    int c = lng(a, 0);
    // Negative codes are the signed 16-bit form of the upper half, so -1 and 65535 give the same
    // character.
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
    // A negative number shows the bits of its own width: -1 gives FFFF as an Integer and FFFFFFFF
    // as a Long. Without the 16-bit step both would show eight digits.
    const bool small = (v.kind() == Kind::Integer || v.kind() == Kind::Byte || v.kind() == Kind::Boolean)
                       && n >= INT16_MIN;
    const quint32 bits = small ? quint32(uint16_t(n)) : quint32(n);
    return Value(QString::number(bits, base).toUpper());
}
Value fHex(Runtime &, A &a) { return radixText(a, 16); }
Value fOct(Runtime &, A &a) { return radixText(a, 8); }

// Escape keeps letters, digits and @*_+-./; other characters become %XX,
// or %uXXXX beyond the first 256.
Value fEscape(Runtime &rt, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const QString s = str(a, 0);
    static const QString kept = QStringLiteral("@*_+-./");
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        // The test for 128 comes first because isLetterOrNumber also accepts letters such as é,
        // which must become %E9.
        if ((u < 128 && QChar(u).isLetterOrNumber()) || kept.contains(c)) {
            out += c;
            continue;
        }
        // Six is the longest form, %uXXXX, so one check made before appending covers both
        // branches.
        checkStringGrowth(out.size() + 6, 6);
        const QString hex = QString::number(u, 16).toUpper();
        if (u < 256)
            out += QLatin1Char('%') + hex.rightJustified(2, QLatin1Char('0'));
        else
            out += QStringLiteral("%u") + hex.rightJustified(4, QLatin1Char('0'));
        rt.tick();
    }
    return Value(out);
}

// Unescape turns %XX and %uXXXX back into characters; any other % stays.
Value fUnescape(Runtime &rt, A &a)
{
    if (arg(a, 0).isNull())
        return Value::null();
    const QString s = str(a, 0);
    auto hexAt = [&](qsizetype at, int digits, char16_t &v) {
        if (at + digits > s.size())
            return false;
        bool ok = false;
        v = char16_t(s.mid(at, digits).toUShort(&ok, 16));
        // toUShort accepts a sign or blanks: only plain hex digits count.
        for (int i = 0; i < digits; ++i)
            if (!isxdigit(s[at + i].toLatin1()))
                return false;
        return ok;
    };
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        char16_t v;
        if (s[i] == QLatin1Char('%')) {
            // The long form is tried first. If four hex digits do not follow the u, the short form
            // fails as well, since u is no hex digit, and the % is copied as it stands.
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('u') && hexAt(i + 2, 4, v)) {
                out += QChar(v);
                i += 5;
                continue;
            }
            if (hexAt(i + 1, 2, v)) {
                out += QChar(v);
                i += 2;
                continue;
            }
        }
        out += s[i];
        rt.tick();
    }
    return Value(out);
}

QString groupDigits(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 and one before the 5.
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
    // Rounding is done on the magnitude and takes halves away from zero, so 2.5 without decimals
    // gives 3, where the Round function gives 2.
    double r = std::round(std::fabs(d) * scale) / scale;
    // The rounded value decides on the sign, so -0.001 with two places shows 0.00 and not -0.00.
    const bool neg = d < 0 && r != 0;
    QString s = QString::number(r, 'f', places);
    QString intPart = s.section(QLatin1Char('.'), 0, 0);
    const QString frac = places > 0 ? s.section(QLatin1Char('.'), 1, 1) : QString();
    if (group != 0)
        intPart = groupDigits(intPart);
    // Only an explicit 0 drops the zero, so that 0.5 shows as .50; the default -2 keeps it.
    if (intPart == QLatin1String("0") && leading == 0)
        intPart.clear();
    QString out = intPart;
    if (places > 0)
        out += QLatin1Char('.') + frac;
    if (neg)
        out = parens == -1 ? QLatin1Char('(') + out + QLatin1Char(')') : QLatin1Char('-') + out;
    return out;
}

Value fFormatNumber(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        raise(err::TypeMismatch);
    const double d = plainArg(a, 0).toDouble();
    return Value(formatFixed(d, optInt(a, 1, -1), optInt(a, 2, -2), optInt(a, 3, -2), optInt(a, 4, -2)));
}

Value fFormatCurrency(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        raise(err::TypeMismatch);
    const double d = plainArg(a, 0).toDouble();
    // The number is formatted without its sign so that the sign can go outside the $: -5 gives
    // ($5.00) by default and -$5.00 when the parentheses argument is 0.
    QString s = formatFixed(std::fabs(d), optInt(a, 1, -1), optInt(a, 2, -2), 0, optInt(a, 4, -2));
    s.prepend(QLatin1Char('$'));
    if (d < 0 && s != QLatin1String("$0.00"))
        s = optInt(a, 3, -1) == 0 ? QLatin1Char('-') + s : QLatin1Char('(') + s + QLatin1Char(')');
    return Value(s);
}

Value fFormatPercent(Runtime &, A &a)
{
    if (arg(a, 0).isNull())
        raise(err::TypeMismatch);
    const double d = plainArg(a, 0).toDouble() * 100;
    return Value(formatFixed(d, optInt(a, 1, -1), optInt(a, 2, -2), optInt(a, 3, -2), optInt(a, 4, -2))
                 + QLatin1Char('%'));
}

} // namespace

// Must be called before the table is first searched, which buildTable sees to. The two counts are
// the least and the most arguments: functions test has() for those beyond the least and read the
// others directly.
void addTextBuiltins(Table &t)
{
    add(t, "Len", fLen, 1, 1);
    add(t, "LenB", fLenB, 1, 1);
    add(t, "AscB", fAscB, 1, 1);
    add(t, "ChrB", fChrB, 1, 1);
    add(t, "LeftB", fLeft<true>, 2, 2);
    add(t, "RightB", fRight<true>, 2, 2);
    add(t, "MidB", fMid<true>, 2, 3);
    add(t, "InStrB", fInStr<true>, 2, 4);
    add(t, "Left", fLeft<false>, 2, 2);
    add(t, "Right", fRight<false>, 2, 2);
    add(t, "Mid", fMid<false>, 2, 3);
    add(t, "InStr", fInStr<false>, 2, 4);
    add(t, "InStrRev", fInStrRev, 2, 4);
    add(t, "Replace", fReplace, 3, 6);
    add(t, "UCase", fUCase, 1, 1);
    add(t, "LCase", fLCase, 1, 1);
    add(t, "Trim", fTrim, 1, 1);
    add(t, "LTrim", fLTrim, 1, 1);
    add(t, "RTrim", fRTrim, 1, 1);
    add(t, "Space", fSpace, 1, 1);
    add(t, "String", fString, 2, 2);
    add(t, "StrReverse", fStrReverse, 1, 1);
    add(t, "StrComp", fStrComp, 2, 3);
    add(t, "Split", fSplit, 1, 4);
    add(t, "Join", fJoin, 1, 2);
    add(t, "Filter", fFilter, 2, 4);
    add(t, "Asc", fAsc, 1, 1);
    add(t, "AscW", fAscW, 1, 1);
    add(t, "Chr", fChr, 1, 1);
    add(t, "ChrW", fChrW, 1, 1);
    add(t, "Hex", fHex, 1, 1);
    add(t, "Oct", fOct, 1, 1);
    add(t, "Escape", fEscape, 1, 1);
    add(t, "Unescape", fUnescape, 1, 1);
    add(t, "FormatNumber", fFormatNumber, 1, 5);
    add(t, "FormatCurrency", fFormatCurrency, 1, 5);
    add(t, "FormatPercent", fFormatPercent, 1, 5);
}

} // namespace pellor::platform::vbs::builtins
