/*
 * Turns script source text into a flat list of tokens in one left-to-right pass, without
 * backtracking over tokens already produced. The main loop looks at one character, picks a branch,
 * consumes a whole lexeme and moves the index past it; the order of the branches matters, because
 * numbers such as ".5" and literals such as "&H1F" must be tried before the plain operators. Some
 * choices depend on context, namely the last token pushed and whether a blank came before the
 * current character. Line and column are tracked along the way and go into both tokens and errors.
 * The first lexical error throws, so a caller gets either a complete list ending in Newline and
 * End, or nothing.
 */
#include "platform/script/Lexer.h"

#include <QHash>

namespace pellor::platform::vbs {

namespace {

// Keys are lower case, so a word has to be lowered before the lookup; that is what makes keywords
// case-insensitive. The table is built on the first call and shared afterwards, which also lets
// the caller compare constFind() with constEnd() from separate calls.
const QHash<QString, Kw> &keywords()
{
    static const QHash<QString, Kw> map = {
        {"and", Kw::And}, {"byref", Kw::ByRef}, {"byval", Kw::ByVal}, {"call", Kw::Call},
        {"case", Kw::Case}, {"class", Kw::Class}, {"const", Kw::Const}, {"dim", Kw::Dim},
        {"do", Kw::Do}, {"each", Kw::Each}, {"else", Kw::Else}, {"elseif", Kw::ElseIf},
        {"empty", Kw::Empty}, {"end", Kw::End}, {"eqv", Kw::Eqv}, {"erase", Kw::Erase},
        {"exit", Kw::Exit}, {"false", Kw::False}, {"for", Kw::For}, {"function", Kw::Function},
        {"if", Kw::If}, {"imp", Kw::Imp}, {"in", Kw::In}, {"is", Kw::Is}, {"loop", Kw::Loop},
        {"me", Kw::Me}, {"mod", Kw::Mod}, {"new", Kw::New}, {"next", Kw::Next}, {"not", Kw::Not},
        {"nothing", Kw::Nothing}, {"null", Kw::Null}, {"on", Kw::On}, {"option", Kw::Option},
        {"or", Kw::Or}, {"private", Kw::Private},
        {"public", Kw::Public}, {"redim", Kw::ReDim}, {"select", Kw::Select}, {"set", Kw::Set},
        {"sub", Kw::Sub}, {"then", Kw::Then}, {"to", Kw::To}, {"true", Kw::True},
        {"until", Kw::Until}, {"wend", Kw::Wend}, {"while", Kw::While}, {"with", Kw::With},
        {"xor", Kw::Xor},
    };
    return map;
}

// Line and column count from 1. Since this never returns, the branches that call it need no
// recovery path and can rely on the checked condition afterwards.
[[noreturn]] void syntaxError(int number, int line, int column)
{
    throw ScriptError{number, errorDescription(number), {}, line, column, {}, {}, 0};
}

// An underscore cannot start a name, so a leading "_" is left to the line continuation branch.
bool isNameStart(QChar c) { return c.isLetter(); }
// Because "_" may continue a name, "total_" at the end of a line is one name and not a continued
// line; the continuation needs a blank or another non-name character before it.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

std::vector<Token> tokenize(const QString &src)
{
    std::vector<Token> out;
    // A guess of one token per three characters, for example 7 slots for 10 characters. It only
    // saves reallocations; the vector still grows if the guess is low.
    out.reserve(std::size_t(src.size() / 3 + 4));
    const int n = int(src.size());
    int i = 0, line = 1, lineStart = 0;
    // Set by blanks and line continuations, and cleared by the next token or line break. It is
    // stored in the token and also steers the ".", "&" and Rem decisions below.
    bool space = false;

    // Appends a token at the current line and uses up the pending blank flag. The returned
    // reference points into the vector, so fill the token in before the next push, which may move
    // the storage.
    auto push = [&](Tok type, int start) -> Token & {
        Token t;
        t.type = type;
        t.line = line;
        t.column = start - lineStart + 1;
        t.spaceBefore = space;
        out.push_back(std::move(t));
        space = false;
        return out.back();
    };
    // Blank and comment-only lines collapse into a single Newline token, so no two of them ever
    // stand side by side. The flag is cleared even when nothing is pushed, so blanks on an empty
    // line do not leak to the next one.
    auto newline = [&](int start) {
        if (out.empty() || out.back().type != Tok::Newline)
            push(Tok::Newline, start);
        space = false;
    };

    while (i < n) {
        const QChar c = src[i];
        const int start = i;
        // Blanks; a byte order mark left at the start of the text counts as one.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0) || c == QChar(0xFEFF)) {
            ++i;
            space = true;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            newline(start);
            // CR LF counts as one line break; a lone CR or a lone LF counts as one too.
            if (c == QLatin1Char('\r') && i + 1 < n && src[i + 1] == QLatin1Char('\n'))
                ++i;
            ++i;
            // Advanced only after newline(), so the Newline token carries the number of the line
            // it ends.
            ++line;
            lineStart = i;
            continue;
        }
        // Stops in front of the line break, so the main loop still emits the Newline that ends the
        // statement. A "_" at the end of a comment is skipped with it and does not continue the
        // line.
        if (c == QLatin1Char('\'')) {
            while (i < n && src[i] != QLatin1Char('\r') && src[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('_')) {
            // A line continuation: "_" with only blanks after it on the line.
            int j = i + 1;
            while (j < n && (src[j] == QLatin1Char(' ') || src[j] == QLatin1Char('\t')))
                ++j;
            if (j >= n || src[j] == QLatin1Char('\r') || src[j] == QLatin1Char('\n')) {
                if (j < n && src[j] == QLatin1Char('\r') && j + 1 < n && src[j + 1] == QLatin1Char('\n'))
                    ++j;
                // The line break is consumed here without calling newline(), so the parts on both
                // sides belong to one statement. Line counting still advances, to keep later
                // positions right.
                i = j + 1;
                ++line;
                lineStart = i;
                space = true;
                continue;
            }
            syntaxError(1032, line, start - lineStart + 1);
        }
        if (c == QLatin1Char('"')) {
            QString s;
            ++i;
            for (;;) {
                if (i >= n || src[i] == QLatin1Char('\r') || src[i] == QLatin1Char('\n'))
                    syntaxError(1033, line, start - lineStart + 1);
                if (src[i] == QLatin1Char('"')) {
                    // A doubled quote stands for one quote inside the text: "a""b" yields a"b, and
                    // "" alone yields an empty string.
                    if (i + 1 < n && src[i + 1] == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += src[i++];
            }
            Token &t = push(Tok::String, start);
            t.text = std::move(s);
            continue;
        }
        if (c == QLatin1Char('#')) {
            int j = i + 1;
            while (j < n && src[j] != QLatin1Char('#') && src[j] != QLatin1Char('\n') && src[j] != QLatin1Char('\r'))
                ++j;
            if (j >= n || src[j] != QLatin1Char('#'))
                syntaxError(1002, line, start - lineStart + 1);
            double d;
            // Parsed before the token is pushed; the text between the two "#" must be a date that
            // parseDate accepts.
            if (!parseDate(src.mid(i + 1, j - i - 1), d))
                syntaxError(1002, line, start - lineStart + 1);
            Token &t = push(Tok::Date, start);
            t.value = Value::makeDate(d);
            i = j + 1;
            continue;
        }
        // Decides whether "." begins a number or a member access. In "x = .5" and "x .5" it begins
        // a number, while in "x.5" and ").5" it stays a Dot because it touches the operand before
        // it.
        const bool dotNumber = c == QLatin1Char('.') && i + 1 < n && src[i + 1].isDigit()
                               && (space || out.empty()
                                   || (out.back().type != Tok::Ident && out.back().type != Tok::RParen
                                       && out.back().type != Tok::Keyword));
        if (c.isDigit() || dotNumber) {
            int j = i;
            while (j < n && src[j].isDigit())
                ++j;
            bool isFloat = false;
            if (j < n && src[j] == QLatin1Char('.')) {
                isFloat = true;
                ++j;
                while (j < n && src[j].isDigit())
                    ++j;
            }
            // The exponent is taken only if a digit follows the optional sign. In "1e+" the index
            // stays on the "e", which the name character check below then rejects.
            if (j < n && (src[j] == QLatin1Char('e') || src[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (src[k] == QLatin1Char('+') || src[k] == QLatin1Char('-')))
                    ++k;
                if (k < n && src[k].isDigit()) {
                    isFloat = true;
                    j = k;
                    while (j < n && src[j].isDigit())
                        ++j;
                }
            }
            // A number may not run straight into a name. The column is that of the offending
            // character, so "12ab" at the start of a line reports column 3.
            if (j < n && isNameChar(src[j]))
                syntaxError(1025, line, j - lineStart + 1);
            const QString digits = src.mid(i, j - i);
            Token &t = push(Tok::Number, start);
            bool ok = false;
            if (!isFloat) {
                const qlonglong v = digits.toLongLong(&ok);
                // Whole numbers up to 2147483647 stay integers; 2147483648 and above, including
                // those too long for 64 bits, become doubles.
                if (ok && v <= INT32_MAX)
                    t.value = Value::fromInteger(v);
                else
                    t.value = Value(digits.toDouble());
            } else {
                t.value = Value(digits.toDouble(&ok));
            }
            t.text = digits;
            i = j;
            continue;
        }
        // After an operand "&" joins texts; elsewhere it starts &H / &O literals.
        const bool afterOperand = !out.empty()
            && (out.back().type == Tok::Ident || out.back().type == Tok::Number
                || out.back().type == Tok::String || out.back().type == Tok::Date
                || out.back().type == Tok::RParen
                || (out.back().type == Tok::Keyword
                    && (out.back().kw == Kw::True || out.back().kw == Kw::False || out.back().kw == Kw::Empty
                        || out.back().kw == Kw::Null || out.back().kw == Kw::Nothing || out.back().kw == Kw::Me)));
        // Directly after an operand "&" is the operator, so "a&h1" gives a, Amp, h1. With a blank
        // before it, "a &h1" gives a followed by the number 1. A digit right after "&" means
        // octal, so "&17" is 15.
        if (c == QLatin1Char('&') && (!afterOperand || space) && i + 1 < n
            && (src[i + 1] == QLatin1Char('h') || src[i + 1] == QLatin1Char('H')
                || src[i + 1] == QLatin1Char('o') || src[i + 1] == QLatin1Char('O') || src[i + 1].isDigit())) {
            const bool hex = src[i + 1].toLower() == QLatin1Char('h');
            int j = i + (src[i + 1].isDigit() ? 1 : 2);
            const int digitsStart = j;
            while (j < n && (hex ? isxdigit(src[j].toLatin1()) && src[j].unicode() < 128 : (src[j] >= QLatin1Char('0') && src[j] <= QLatin1Char('7'))))
                ++j;
            if (j == digitsStart) {
                // "s &hi": no digits follow, so after an operand this joins texts.
                if (afterOperand) {
                    push(Tok::Amp, start);
                    // Steps over the "&" alone, so the following letters are scanned again as an
                    // ordinary name.
                    ++i;
                    continue;
                }
                syntaxError(1031, line, start - lineStart + 1);
            }
            bool ok = false;
            const qulonglong v = src.mid(digitsStart, j - digitsStart).toULongLong(&ok, hex ? 16 : 8);
            bool forceLong = false;
            if (j < n && src[j] == QLatin1Char('&')) {
                forceLong = true;
                ++j;
            }
            // Covers both values beyond 32 bits and those that do not even fit the 64-bit
            // conversion.
            if (!ok || v > 0xFFFFFFFFull)
                syntaxError(1031, line, start - lineStart + 1);
            Token &t = push(Tok::Number, start);
            // Four digits or fewer are an Integer ("&HFFFF" is -1); a trailing
            // "&" keeps the value unsigned, still an Integer where it fits.
            if ((v <= 0xFFFF && !forceLong) || v <= 0x7FFF)
                t.value = Value(int16_t(uint16_t(v)));
            else
                t.value = Value(int32_t(uint32_t(v)));
            i = j;
            continue;
        }
        if (isNameStart(c) || c == QLatin1Char('[')) {
            QString name;
            if (c == QLatin1Char('[')) {
                int j = i + 1;
                while (j < n && src[j] != QLatin1Char(']') && src[j] != QLatin1Char('\n'))
                    ++j;
                if (j >= n || src[j] != QLatin1Char(']'))
                    syntaxError(1007, line, start - lineStart + 1);
                // Brackets bypass the keyword lookup, so "[next]" is an Ident, and they allow
                // characters such as blanks that a plain name cannot hold.
                name = src.mid(i + 1, j - i - 1);
                i = j + 1;
                Token &t = push(Tok::Ident, start);
                t.text = name;
                t.lower = name.toLower();
                continue;
            }
            int j = i;
            while (j < n && isNameChar(src[j]))
                ++j;
            name = src.mid(i, j - i);
            if (name.size() > 255)
                syntaxError(1030, line, start - lineStart + 1);
            const QString lower = name.toLower();
            if (lower == QLatin1String("rem")) {
                // Rem is a comment only as a word of its own; after a dot it is a name.
                const bool afterDot = !out.empty() && out.back().type == Tok::Dot && !space;
                if (!afterDot) {
                    while (j < n && src[j] != QLatin1Char('\r') && src[j] != QLatin1Char('\n'))
                        ++j;
                    // As with the apostrophe, the line break is left for the main loop to turn
                    // into a Newline.
                    i = j;
                    continue;
                }
            }
            // A type suffix such as "Left$" is accepted and dropped.
            if (j < n && src[j] == QLatin1Char('$'))
                ++j;
            const auto kw = keywords().constFind(lower);
            Token &t = push(kw == keywords().constEnd() ? Tok::Ident : Tok::Keyword, start);
            t.kw = kw == keywords().constEnd() ? Kw::None : *kw;
            // Keeps the spelling from the source, without the "$", while the lowered form serves
            // case-insensitive comparison.
            t.text = name;
            t.lower = lower;
            i = j;
            continue;
        }
        Tok op = Tok::End;
        int len = 1;
        // A null character at the end of the text, which matches none of the second characters
        // tested below.
        const QChar d = i + 1 < n ? src[i + 1] : QChar();
        switch (c.unicode()) {
        case ':': op = Tok::Colon; break;
        case '(': op = Tok::LParen; break;
        case ')': op = Tok::RParen; break;
        case ',': op = Tok::Comma; break;
        case '.': op = Tok::Dot; break;
        case '+': op = Tok::Plus; break;
        case '-': op = Tok::Minus; break;
        case '*': op = Tok::Star; break;
        case '/': op = Tok::Slash; break;
        case '\\': op = Tok::Backslash; break;
        case '^': op = Tok::Caret; break;
        case '&': op = Tok::Amp; break;
        case '=':
            op = Tok::Eq;
            // Two-character comparisons are accepted in either order: "=<" equals "<=", "=>"
            // equals ">=" and "><" equals "<>". The characters must touch, since "< >" gives two
            // tokens.
            if (d == QLatin1Char('<')) { op = Tok::Le; len = 2; }
            else if (d == QLatin1Char('>')) { op = Tok::Ge; len = 2; }
            break;
        case '<':
            op = Tok::Lt;
            if (d == QLatin1Char('>')) { op = Tok::Ne; len = 2; }
            else if (d == QLatin1Char('=')) { op = Tok::Le; len = 2; }
            break;
        case '>':
            op = Tok::Gt;
            if (d == QLatin1Char('=')) { op = Tok::Ge; len = 2; }
            else if (d == QLatin1Char('<')) { op = Tok::Ne; len = 2; }
            break;
        default:
            syntaxError(1032, line, start - lineStart + 1);
        }
        push(op, start);
        i += len;
    }
    // Ends the last statement even if the text has no final line break; empty text yields just
    // Newline and End.
    newline(n);
    Token end;
    end.type = Tok::End;
    end.line = line;
    end.column = n - lineStart + 1;
    out.push_back(end);
    return out;
}

} // namespace pellor::platform::vbs
