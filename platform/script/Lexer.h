#pragma once
// Splits script text into tokens: names and keywords without regard to case,
// literals, operators, and statement ends (new line and ':').

#include "platform/script/Value.h"

#include <QString>
#include <vector>

namespace pellor::platform::vbs {

enum class Tok : uint8_t {
    End, Newline, Colon, Ident, Keyword, Number, String, Date,
    LParen, RParen, Comma, Dot, Plus, Minus, Star, Slash, Backslash, Caret, Amp,
    Eq, Ne, Lt, Gt, Le, Ge,
};

// Reserved words; anything else is a name (some names, such as Step,
// Preserve or Property, act as words only where the grammar expects them).
enum class Kw : uint8_t {
    None, And, ByRef, ByVal, Call, Case, Class, Const, Dim, Do, Each, Else, ElseIf,
    Empty, End, Eqv, Erase, Exit, False, For, Function, If, Imp, In, Is, Loop, Me,
    Mod, New, Next, Not, Nothing, Null, On, Option, Or, Private, Public,
    ReDim, Select, Set, Sub, Then, To, True, Until, Wend, While, With, Xor,
};

struct Token
{
    Tok type = Tok::End;
    Kw kw = Kw::None;
    QString text;      // as written (names, keywords); the contents of a string literal
    QString lower;     // names and keywords in lower case
    Value value;       // numbers and dates
    int line = 1;
    int column = 1;
    bool spaceBefore = false;
};

// Tokenizes the whole text; throws ScriptError (syntax numbers) with the line.
std::vector<Token> tokenize(const QString &text);

} // namespace pellor::platform::vbs
