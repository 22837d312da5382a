#pragma once
// The grammar of a console line, apart from running it: the file-name macros
// and their quoting, the kind of line, and the script a script line runs.
// Pure functions of their arguments (the macros look only at whether the
// file exists).

#include <QString>

namespace pellor::automation {

enum class MacroQuoting {
    None,   // the value as it stands (folders for "cd")
    Shell,  // bare 'value'; inside '...' or "..." the characters that keep it there
    Script, // bare "value" (a " written as ""); inside a string literal, joined to it with "&"
};

// The line with the file-name macros of `fileName` replaced; unchanged when
// the file name is empty or names no file on disk.
QString ExpandFileVariables(const QString &fileName, const QString &line, MacroQuoting quoting = MacroQuoting::Shell);
// The same for a file name taken as it is, whether it exists or not.
QString ExpandFileMacros(const QString &file, const QString &line, MacroQuoting quoting);

struct ConsoleLine
{
    enum Kind { Script, Shell, Clear };
    Kind kind = Shell;
    // ":" + script code, or "@" + shell command.
    QString command;
    // The line with its macros replaced, before the "::" and ":$" forms are
    // rewritten: what a line sent by the program echoes.
    QString expanded;
    // The line with its macros replaced unquoted: what a "cd" line the
    // program sends changes to (a typed one changes to the folder as typed).
    QString folderLine;
};
ConsoleLine ReadConsoleLine(const QString &line, const QString &fileName);

// The script a script line runs: code in a Main routine, "//" ending a statement.
QString ConsoleScript(const QString &code);

} // namespace pellor::automation
