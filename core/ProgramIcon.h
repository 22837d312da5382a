#pragma once
// The program's own icon, drawn in code at the sizes the desktop asks for:
// a page with a folded corner and a pen across it, in the program's blue.

#include <QIcon>

namespace pellor {

QIcon ProgramIcon();

// The same picture at the sizes windows show it (16 to 64 pixels): the icon
// of the program's windows.
QIcon ProgramWindowIcon();

} // namespace pellor
