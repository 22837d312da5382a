#pragma once
// Text that came from outside (a server's file names, a file's own name) as
// a label may show it: characters that would act instead of showing - control
// characters, line and paragraph separators, and the marks that turn the
// direction of what follows - stand as "\uXXXX", so "evil\u202Etxt.exe" reads
// as what it is rather than as "evilexe.txt".

#include <QString>

namespace pellor {

// Whether the character acts on the text around it rather than showing.
bool IsInvisibleMark(QChar c);
// Whether the text holds a control character (C0, DEL, C1): such a text may
// never reach a command line of a server or a shell.
bool HasControlCharacter(const QString &text);
// The text with every invisible mark written as "\uXXXX" (hex, upper case).
QString VisibleText(const QString &text);

} // namespace pellor
