// RegExp: the language's regular expressions on top of QRegularExpression.
//
// The language's dialect differs from the engine's in small ways that change
// what a pattern means, so every pattern goes through a translator that reads
// it the language's way and writes out an unambiguous equivalent:
// - `$` without Multiline matches only at the very end (the engine also
//   matches before a final line feed); `^` and `$` with Multiline match at
//   every line feed, also after a final one.
// - `.` is any character but a line feed.
// - `\v` is the vertical tab, `\uXXXX` a character; an escaped character
//   without a meaning of its own is that character (`\A`, `\z`, `\Q`, `\h`
//   are letters, not the engine's anchors and classes).
// - `\1` refers back to a group only when the pattern has that many groups
//   (otherwise it is an octal escape), and matches the empty text while the
//   group has not matched yet.
// - `[]` matches nothing, `[^]` any character, and `[` inside a class is
//   a plain bracket, not the start of a `[:alpha:]` class.
// - `{` that does not start a valid count is a plain brace.
// - Constructs the dialect lacks (look-behind, named groups, possessive
//   quantifiers, inline options, verbs) are errors, as the language reports
//   them.

#include "platform/script/RegExp.h"

#include "platform/script/Runtime.h"

#include <QRegularExpression>

namespace pellor::platform::vbs {

namespace {

// The language's error numbers for malformed patterns.
constexpr int kSyntax = 5017, kQuantifier = 5018, kBracket = 5019, kParen = 5020, kRange = 5021;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isOctal(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('7'); }
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

QString codeEscape(char32_t code)
{
    // A lone surrogate cannot stand in a pattern the engine reads as UTF-16
    // text; it could never match a valid text either.
    if (code >= 0xD800 && code <= 0xDFFF)
        code = 0xFFFD;
    return QStringLiteral("\\x{%1}").arg(uint(code), 0, 16);
}

class Translator
{
public:
    Translator(const QString &s, bool multiline) : m_s(s), m_multiline(multiline) {}

    RegExpTranslation run()
    {
        countGroups();
        m_out.reserve(m_s.size() * 2 + 8);
        while (m_i < m_s.size() && !m_error)
            step();
        if (!m_error && m_depth > 0)
            m_error = kParen;
        if (m_error)
            return {QString(), m_error};
        return {m_out, 0};
    }

private:
    const QString &m_s;
    const bool m_multiline;
    qsizetype m_i = 0;
    QString m_out;
    int m_groups = 0;
    int m_depth = 0;
    int m_error = 0;
    bool m_canQuantify = false;   // the last item is one a quantifier may follow

    QChar at(qsizetype i) const { return i < m_s.size() ? m_s[i] : QChar(); }
    bool more(qsizetype i) const { return i < m_s.size(); }

    // Back references need the pattern's whole group count up front: `\3`
    // is a reference only when three groups exist anywhere in it.
    void countGroups()
    {
        bool inClass = false;
        for (qsizetype i = 0; i < m_s.size(); ++i) {
            const QChar c = m_s[i];
            if (c == QLatin1Char('\\'))
                ++i;
            else if (inClass)
                inClass = c != QLatin1Char(']');
            else if (c == QLatin1Char('['))
                inClass = true;
            else if (c == QLatin1Char('(') && at(i + 1) != QLatin1Char('?'))
                ++m_groups;
        }
    }

    void atom(const QString &text)
    {
        m_out += text;
        m_canQuantify = true;
    }
    void assertion(const QString &text)
    {
        m_out += text;
        m_canQuantify = false;
    }

    // A character of the pattern, whole when it is a surrogate pair.
    char32_t takeChar()
    {
        const QChar c = m_s[m_i++];
        if (c.isHighSurrogate() && more(m_i) && m_s[m_i].isLowSurrogate())
            return QChar::surrogateToUcs4(c, m_s[m_i++]);
        return c.unicode();
    }
    void literal(char32_t code)
    {
        if (code < 0x80 && (QChar(code).isLetterOrNumber()))
            atom(QChar(code));
        else
            atom(codeEscape(code));
    }

    // `{n}`, `{n,}` or `{n,m}` at m_i: its length, or 0 when the brace is a
    // plain character.
    qsizetype countQuantifier(int &lo, int &hi) const
    {
        qsizetype i = m_i + 1;
        auto number = [&](int &out) {
            const qsizetype start = i;
            qint64 v = 0;
            while (more(i) && isDigit(m_s[i])) {
                v = std::min<qint64>(v * 10 + (m_s[i].unicode() - '0'), INT32_MAX);
                ++i;
            }
            out = int(v);
            return i > start;
        };
        if (!number(lo))
            return 0;
        hi = lo;
        if (at(i) == QLatin1Char(',')) {
            ++i;
            if (!number(hi))
                hi = -1;
        }
        if (at(i) != QLatin1Char('}'))
            return 0;
        return i + 1 - m_i;
    }

    void quantifier(const QString &text)
    {
        if (!m_canQuantify) {
            m_error = kQuantifier;
            return;
        }
        m_out += text;
        if (at(m_i) == QLatin1Char('?')) {
            m_out += QLatin1Char('?');
            ++m_i;
        }
        m_canQuantify = false;   // `a**` and `a*+` are errors
    }

    void step()
    {
        const QChar c = m_s[m_i];
        switch (c.unicode()) {
        case '\\':
            escape();
            return;
        case '[':
            charClass();
            return;
        case '(':
            if (at(m_i + 1) == QLatin1Char('?')) {
                const QChar kind = at(m_i + 2);
                if (kind != QLatin1Char(':') && kind != QLatin1Char('=') && kind != QLatin1Char('!')) {
                    m_error = kQuantifier;   // the `?` has nothing to repeat
                    return;
                }
                m_out += QStringLiteral("(?") + kind;
                m_i += 3;
            } else {
                m_out += QLatin1Char('(');
                ++m_i;
            }
            ++m_depth;
            m_canQuantify = false;
            return;
        case ')':
            if (m_depth == 0) {
                m_error = kSyntax;
                return;
            }
            --m_depth;
            ++m_i;
            atom(QStringLiteral(")"));
            return;
        case '|':
            ++m_i;
            assertion(QStringLiteral("|"));
            return;
        case '^':
            ++m_i;
            assertion(m_multiline ? QStringLiteral("(?<![^\\n])") : QStringLiteral("\\A"));
            return;
        case '$':
            ++m_i;
            assertion(m_multiline ? QStringLiteral("(?![^\\n])") : QStringLiteral("\\z"));
            return;
        case '.':
            ++m_i;
            atom(QStringLiteral("[^\\n]"));
            return;
        case '*': case '+': case '?':
            ++m_i;
            quantifier(c);
            return;
        case '{': {
            int lo = 0, hi = 0;
            if (const qsizetype len = countQuantifier(lo, hi)) {
                if (hi >= 0 && hi < lo) {
                    m_error = kSyntax;
                    return;
                }
                const QString text = m_s.mid(m_i, len);
                m_i += len;
                quantifier(text);
                return;
            }
            break;
        }
        default:
            break;
        }
        literal(takeChar());
    }

    // An octal escape after its backslash, at m_i: up to three digits for a
    // value up to 0377.
    char32_t octal()
    {
        char32_t v = 0;
        const int maxDigits = m_s[m_i] <= QLatin1Char('3') ? 3 : 2;
        for (int n = 0; n < maxDigits && more(m_i) && isOctal(m_s[m_i]); ++n)
            v = v * 8 + (m_s[m_i++].unicode() - '0');
        return v;
    }

    // \x, \u and \c: the character, or -1 when the escape is not complete
    // (the letter then stands for itself). m_i is on the letter.
    qint64 codedEscape()
    {
        const QChar kind = m_s[m_i];
        if (kind == QLatin1Char('x') || kind == QLatin1Char('u')) {
            const int digits = kind == QLatin1Char('x') ? 2 : 4;
            qint64 v = 0;
            for (int n = 1; n <= digits; ++n) {
                const int h = hexValue(at(m_i + n));
                if (h < 0)
                    return -1;
                v = v * 16 + h;
            }
            m_i += digits + 1;
            return v;
        }
        if (kind == QLatin1Char('c') && isAsciiLetter(at(m_i + 1))) {
            const qint64 v = m_s[m_i + 1].unicode() % 32;
            m_i += 2;
            return v;
        }
        return -1;
    }

    void escape()
    {
        if (!more(m_i + 1)) {
            m_error = kSyntax;
            return;
        }
        ++m_i;   // on the escaped character
        const QChar d = m_s[m_i];
        switch (d.unicode()) {
        case 'd': case 'D': case 'w': case 'W': case 's': case 'S':
        case 'f': case 'n': case 'r': case 't':
            ++m_i;
            atom(QStringLiteral("\\") + d);
            return;
        case 'b': case 'B':
            ++m_i;
            assertion(QStringLiteral("\\") + d);
            return;
        case 'v':
            ++m_i;
            atom(codeEscape(0x0B));
            return;
        case 'x': case 'u': case 'c': {
            const qint64 v = codedEscape();
            if (v >= 0) {
                atom(codeEscape(char32_t(v)));
            } else if (d == QLatin1Char('c')) {
                atom(QStringLiteral("\\\\"));   // a backslash; the `c` is read next as itself
            } else {
                ++m_i;
                atom(d);
            }
            return;
        }
        default:
            break;
        }
        if (d == QLatin1Char('0') && !isDigit(at(m_i + 1))) {
            ++m_i;
            atom(codeEscape(0));
            return;
        }
        if (isDigit(d)) {
            qsizetype j = m_i;
            qint64 n = 0;
            while (more(j) && isDigit(m_s[j]) && n <= m_groups)
                n = n * 10 + (m_s[j++].unicode() - '0');
            if (d != QLatin1Char('0') && n <= m_groups) {
                m_i = j;
                // A group that has not matched yet matches the empty text.
                atom(QStringLiteral("(?(%1)\\g{%1})").arg(n));
                return;
            }
            if (!isOctal(d)) {   // \8 and \9 are the digits themselves
                ++m_i;
                atom(d);
                return;
            }
            atom(codeEscape(octal()));
            return;
        }
        literal(takeChar());
    }

    // One member of a character class at m_i: a class escape (set in
    // classEscape, returns -1) or a character.
    qint64 classMember(QString &classEscape)
    {
        if (m_s[m_i] != QLatin1Char('\\'))
            return takeChar();
        if (!more(m_i + 1)) {
            ++m_i;
            return -2;
        }
        ++m_i;
        const QChar d = m_s[m_i];
        switch (d.unicode()) {
        case 'd': case 'D': case 'w': case 'W': case 's': case 'S':
            ++m_i;
            classEscape = QStringLiteral("\\") + d;
            return -1;
        case 'b': ++m_i; return 0x08;
        case 'f': ++m_i; return 0x0C;
        case 'n': ++m_i; return 0x0A;
        case 'r': ++m_i; return 0x0D;
        case 't': ++m_i; return 0x09;
        case 'v': ++m_i; return 0x0B;
        case 'x': case 'u': case 'c': {
            const qint64 v = codedEscape();
            if (v >= 0)
                return v;
            if (d == QLatin1Char('c'))
                return '\\';
            ++m_i;
            return d.unicode();
        }
        default:
            break;
        }
        if (isOctal(d))
            return octal();
        return takeChar();
    }

    void charClass()
    {
        ++m_i;
        const bool negated = at(m_i) == QLatin1Char('^');
        if (negated)
            ++m_i;
        if (at(m_i) == QLatin1Char(']')) {
            ++m_i;
            atom(negated ? QStringLiteral("[\\x{0}-\\x{10ffff}]") : QStringLiteral("[^\\x{0}-\\x{10ffff}]"));
            return;
        }
        QString cls = negated ? QStringLiteral("[^") : QStringLiteral("[");
        for (;;) {
            if (!more(m_i)) {
                m_error = kBracket;
                return;
            }
            if (m_s[m_i] == QLatin1Char(']')) {
                ++m_i;
                break;
            }
            QString loEscape;
            const qint64 lo = classMember(loEscape);
            if (lo == -2) {
                m_error = kBracket;
                return;
            }
            if (at(m_i) == QLatin1Char('-') && more(m_i + 1) && m_s[m_i + 1] != QLatin1Char(']')) {
                ++m_i;
                QString hiEscape;
                const qint64 hi = classMember(hiEscape);
                if (hi == -2) {
                    m_error = kBracket;
                    return;
                }
                if (lo < 0 || hi < 0) {
                    // A class escape at either end: the dash is a plain dash.
                    cls += lo < 0 ? loEscape : codeEscape(char32_t(lo));
                    cls += QStringLiteral("\\-");
                    cls += hi < 0 ? hiEscape : codeEscape(char32_t(hi));
                    continue;
                }
                if (hi < lo) {
                    m_error = kRange;
                    return;
                }
                cls += codeEscape(char32_t(lo)) + QLatin1Char('-') + codeEscape(char32_t(hi));
                continue;
            }
            cls += lo < 0 ? loEscape : codeEscape(char32_t(lo));
        }
        atom(cls + QLatin1Char(']'));
    }
};

// A replacement text read once: literal runs and references.
struct ReplacePart
{
    enum Kind { Text, Group, Whole, Before, After } kind = Text;
    QString text;
    int group = 0;
};

std::vector<ReplacePart> parseReplacement(const QString &r, int groups)
{
    std::vector<ReplacePart> parts;
    QString text;
    auto flush = [&] {
        if (!text.isEmpty())
            parts.push_back({ReplacePart::Text, std::exchange(text, QString()), 0});
    };
    auto reference = [&](ReplacePart::Kind kind, int group = 0) {
        flush();
        parts.push_back({kind, QString(), group});
    };
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r[i];
        const QChar n = i + 1 < r.size() ? r[i + 1] : QChar();
        if (c != QLatin1Char('$') || n.isNull()) {
            text += c;
            continue;
        }
        switch (n.unicode()) {
        case '$': text += c; ++i; continue;
        case '&': reference(ReplacePart::Whole); ++i; continue;
        case '`': reference(ReplacePart::Before); ++i; continue;
        case '\'': reference(ReplacePart::After); ++i; continue;
        default: break;
        }
        if (isDigit(n)) {
            const QChar n2 = i + 2 < r.size() ? r[i + 2] : QChar();
            const int one = n.unicode() - '0';
            if (isDigit(n2)) {
                const int two = one * 10 + (n2.unicode() - '0');
                if (two >= 1 && two <= groups) {
                    reference(ReplacePart::Group, two);
                    i += 2;
                    continue;
                }
            }
            if (one >= 1 && one <= groups) {
                reference(ReplacePart::Group, one);
                ++i;
                continue;
            }
        }
        text += c;
    }
    flush();
    return parts;
}

QString textArg(std::vector<Arg> &args, std::size_t i)
{
    return Runtime::plain(args[i].get()).toString();
}

void expectArgs(const std::vector<Arg> &args, std::size_t n)
{
    if (args.size() != n)
        raise(err::WrongArgs);
}

// A read-only list of values: the SubMatches of a match, the Matches of a search.
class ValueList : public ScriptObject
{
public:
    ValueList(QString typeName, std::vector<Value> items) : m_type(std::move(typeName)), m_items(std::move(items)) {}
    QString typeName() const override { return m_type; }
    Value get(const QString &name, std::vector<Arg> &args) override
    {
        if (name.isEmpty() || name == QLatin1String("item")) {
            expectArgs(args, 1);
            const Value index = Runtime::plain(args[0].get());
            const int32_t i = index.toLong();
            if (i < 0 || std::size_t(i) >= m_items.size())
                raise(err::InvalidCall);
            return m_items[std::size_t(i)];
        }
        if (name == QLatin1String("count")) {
            expectArgs(args, 0);
            return Value(int32_t(m_items.size()));
        }
        raise(err::NoMember);
    }
    void put(const QString &name, std::vector<Arg> &, const Value &, bool) override
    {
        raise(hasMember(name) ? err::WrongArgs : err::NoMember);
    }
    bool hasMember(const QString &name) const override
    {
        return name.isEmpty() || name == QLatin1String("item") || name == QLatin1String("count");
    }
    std::vector<Value> enumerate() override { return m_items; }

private:
    QString m_type;
    std::vector<Value> m_items;
};

class MatchObject : public ScriptObject
{
public:
    MatchObject(QString value, int32_t firstIndex, std::vector<Value> subMatches)
        : m_value(std::move(value)), m_firstIndex(firstIndex), m_subMatches(std::move(subMatches))
    {
    }
    QString typeName() const override { return QStringLiteral("IMatch2"); }
    Value get(const QString &name, std::vector<Arg> &args) override
    {
        if (name == QLatin1String("submatches")) {
            if (!m_subMatchList)
                m_subMatchList = std::make_shared<ValueList>(QStringLiteral("ISubMatches"), m_subMatches);
            if (!args.empty())
                return m_subMatchList->get(QString(), args);
            return Value(ObjectPtr(m_subMatchList));
        }
        expectArgs(args, 0);
        if (name.isEmpty() || name == QLatin1String("value"))
            return Value(m_value);
        if (name == QLatin1String("firstindex"))
            return Value(m_firstIndex);
        if (name == QLatin1String("length"))
            return Value(int32_t(m_value.size()));
        raise(err::NoMember);
    }
    void put(const QString &name, std::vector<Arg> &, const Value &, bool) override
    {
        raise(hasMember(name) ? err::WrongArgs : err::NoMember);
    }
    bool hasMember(const QString &name) const override
    {
        return name.isEmpty() || name == QLatin1String("value") || name == QLatin1String("firstindex")
               || name == QLatin1String("length") || name == QLatin1String("submatches");
    }

private:
    QString m_value;
    int32_t m_firstIndex;
    std::vector<Value> m_subMatches;
    std::shared_ptr<ValueList> m_subMatchList;
};

class RegExpObject : public ScriptObject
{
public:
    QString typeName() const override { return QStringLiteral("IRegExp2"); }

    Value get(const QString &name, std::vector<Arg> &args) override
    {
        if (name == QLatin1String("test")) {
            expectArgs(args, 1);
            const QString subject = textArg(args, 0);
            bool found = false;
            forEachMatch(subject, false, [&](const QRegularExpressionMatch &) { found = true; });
            return Value(found);
        }
        if (name == QLatin1String("execute")) {
            expectArgs(args, 1);
            return Value(execute(textArg(args, 0)));
        }
        if (name == QLatin1String("replace")) {
            expectArgs(args, 2);
            const QString subject = textArg(args, 0);
            return Value(replace(subject, textArg(args, 1)));
        }
        expectArgs(args, 0);
        if (name == QLatin1String("pattern"))
            return Value(m_pattern);
        if (name == QLatin1String("ignorecase"))
            return Value(m_ignoreCase);
        if (name == QLatin1String("global"))
            return Value(m_global);
        if (name == QLatin1String("multiline"))
            return Value(m_multiline);
        raise(err::NoMember);
    }

    void put(const QString &name, std::vector<Arg> &args, const Value &value, bool set) override
    {
        if (!hasMember(name))
            raise(err::NoMember);
        if (!args.empty() || set)
            raise(err::WrongArgs);
        const Value v = Runtime::plain(value);
        if (name == QLatin1String("pattern")) {
            m_pattern = v.toString();
        } else if (name == QLatin1String("ignorecase")) {
            m_ignoreCase = v.toBool();
        } else if (name == QLatin1String("multiline")) {
            m_multiline = v.toBool();
        } else if (name == QLatin1String("global")) {
            m_global = v.toBool();
            return;   // matching itself does not change
        } else {
            raise(err::WrongArgs);   // the methods
        }
        m_compiled = false;
    }

    bool hasMember(const QString &name) const override
    {
        static const QStringList names = {"pattern", "ignorecase", "global", "multiline", "test", "execute", "replace"};
        return names.contains(name);
    }

private:
    QString m_pattern;
    bool m_ignoreCase = false, m_global = false, m_multiline = false;
    bool m_compiled = false;
    int m_error = 0;
    QRegularExpression m_re;

    void compile()
    {
        if (m_compiled) {
            if (m_error)
                raise(m_error);
            return;
        }
        const RegExpTranslation t = translateRegExp(m_pattern, m_multiline);
        m_error = t.error;
        if (!m_error) {
            m_re.setPattern(t.pattern);
            m_re.setPatternOptions(m_ignoreCase ? QRegularExpression::CaseInsensitiveOption
                                                : QRegularExpression::NoPatternOption);
            // What the translator lets through and the engine still refuses
            // (a count past its limit) is a malformed pattern all the same.
            if (!m_re.isValid())
                m_error = kSyntax;
            else
                m_re.optimize();
        }
        m_compiled = true;
        if (m_error)
            raise(m_error);
    }

    // Calls f for the first match, or for every match when all is set. After
    // an empty match the search goes on one character further, so that
    // every position is tried once.
    template <typename F>
    void forEachMatch(const QString &subject, bool all, F &&f)
    {
        compile();
        // The engine needs valid UTF-16. A text with a lone surrogate is
        // searched as a copy with U+FFFD in its place: the positions stay.
        QString valid;
        const QString *text = &subject;
        if (!QStringView(subject).isValidUtf16()) {
            valid = subject;
            for (qsizetype i = 0; i < valid.size(); ++i) {
                const QChar c = valid[i];
                if (c.isHighSurrogate() && i + 1 < valid.size() && valid[i + 1].isLowSurrogate())
                    ++i;
                else if (c.isSurrogate())
                    valid[i] = QChar::ReplacementCharacter;
            }
            text = &valid;
        }
        // Checked once above: the engine need not check the whole text again
        // at every match.
        constexpr auto opts = QRegularExpression::DontCheckSubjectStringMatchOption;
        const qsizetype n = text->size();
        qsizetype pos = 0;
        while (pos <= n) {
            const QRegularExpressionMatch m = m_re.match(*text, pos, QRegularExpression::NormalMatch, opts);
            if (!m.hasMatch())
                return;
            f(m);
            if (!all)
                return;
            pos = m.capturedEnd(0);
            if (m.capturedStart(0) == pos) {
                ++pos;
                if (pos < n && (*text)[pos].isLowSurrogate() && (*text)[pos - 1].isHighSurrogate())
                    ++pos;
            }
        }
    }

    ObjectPtr execute(const QString &subject)
    {
        std::vector<Value> matches;
        const int groups = std::max(m_re.captureCount(), 0);
        forEachMatch(subject, m_global, [&](const QRegularExpressionMatch &m) {
            std::vector<Value> subs;
            subs.reserve(std::size_t(groups));
            for (int g = 1; g <= groups; ++g) {
                const qsizetype start = m.capturedStart(g);
                subs.push_back(start < 0 ? Value() : Value(subject.mid(start, m.capturedLength(g))));
            }
            const qsizetype start = m.capturedStart(0);
            matches.push_back(Value(ObjectPtr(std::make_shared<MatchObject>(
                subject.mid(start, m.capturedLength(0)), int32_t(start), std::move(subs)))));
            checkArrayElements(matches.size());
        });
        return std::make_shared<ValueList>(QStringLiteral("IMatchCollection2"), std::move(matches));
    }

    QString replace(const QString &subject, const QString &replacement)
    {
        compile();
        const std::vector<ReplacePart> parts = parseReplacement(replacement, std::max(m_re.captureCount(), 0));
        QString out;
        qsizetype done = 0;
        bool replaced = false;
        forEachMatch(subject, m_global, [&](const QRegularExpressionMatch &m) {
            const qsizetype start = m.capturedStart(0), end = m.capturedEnd(0);
            out.append(QStringView(subject).mid(done, start - done));
            for (const ReplacePart &p : parts) {
                switch (p.kind) {
                case ReplacePart::Text: out += p.text; break;
                case ReplacePart::Whole: out.append(QStringView(subject).mid(start, end - start)); break;
                case ReplacePart::Before: out.append(QStringView(subject).left(start)); break;
                case ReplacePart::After: out.append(QStringView(subject).mid(end)); break;
                case ReplacePart::Group:
                    if (m.capturedStart(p.group) >= 0)
                        out.append(QStringView(subject).mid(m.capturedStart(p.group), m.capturedLength(p.group)));
                    break;
                }
            }
            checkStringLength(out.size());
            done = end;
            replaced = true;
        });
        if (!replaced)
            return subject;
        out.append(QStringView(subject).mid(done));
        checkStringLength(out.size());
        return out;
    }
};

} // namespace

RegExpTranslation translateRegExp(const QString &pattern, bool multiline)
{
    return Translator(pattern, multiline).run();
}

ObjectPtr newRegExp()
{
    return std::make_shared<RegExpObject>();
}

} // namespace pellor::platform::vbs
