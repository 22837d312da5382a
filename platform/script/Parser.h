#pragma once
// Builds the tree of a script text. Syntax errors are thrown as ScriptError
// with the language's number (1002 "Syntax error", 1014 "Expected 'End'", ...)
// and the line.

#include "platform/script/Ast.h"

namespace pellor::platform::vbs {

// dynamic: text run by Execute inside a procedure, whose names may be the
// caller's locals.
std::unique_ptr<Chunk> parseProgram(const QString &text, bool dynamic = false);
// One expression (Eval).
ExprPtr parseExpression(const QString &text, bool dynamic = false);

} // namespace pellor::platform::vbs
