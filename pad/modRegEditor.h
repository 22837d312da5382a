#pragma once
// The pad's start: the window is built, the language definitions loaded, and
// the file named on the command line opened.

#include <QString>
#include <QStringList>

namespace pellor::pad {

class frmEditor;

// The language folder the pad reads: the main program's, or the shipped one
// beside the binaries while the main program has made none.
QString LanguageFolder();

// Builds and shows the window; commandLine is the whole command line after
// the program's name (arguments joined by blanks). The window is the
// caller's to delete.
frmEditor *Main(const QString &commandLine);

// The command line as one text: the arguments after the program's name,
// joined by blanks.
QString CommandLineOf(const QStringList &arguments);

} // namespace pellor::pad
