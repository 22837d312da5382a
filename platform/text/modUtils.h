#pragma once
// Text helpers every program shares: the last part of a path or name,
// prefix tests for typed commands, the "cd" command, quoting, combo selection.
//
// StartsWith, StripPrefix, ChangeDirFromCommand and SelectComboItem normalise
// their text argument in the caller's variable (trimmed, or lower-cased for
// SelectComboItem) when it is a modifiable QString; temporaries and const
// texts are left alone. Trimming removes blanks (spaces) only.

#include <QString>

class QComboBox;

namespace pellor {

// Error descriptions of the helpers that fail to their caller.
inline const QString ErrInvalidArgument = QStringLiteral("Invalid procedure call or argument");
inline const QString ErrPathNotFound = QStringLiteral("Path not found");

// The part after the last occurrence of `delimiter` (the file name of a path,
// the extension of a name). No delimiter: the whole text; text ending in the
// delimiter: ""; empty text: a null QString ("nothing").
// A delimiter of "/" or "\" splits at either: paths reach us in both forms
// (typed by users, stored by older files, from servers), and a "\" inside a
// Linux file name is rare enough that splitting there is what users expect.
QString GetLastPart(const QString &text, const QString &delimiter);
// Everything before the last occurrence of `delimiter`, without it. No
// delimiter or empty text: "". Same "/" and "\" rule as GetLastPart.
QString StripLastPart(const QString &text, const QString &delimiter);

// The text without the spaces at either end; tabs and line breaks stay.
QString TrimBlanks(const QString &text);

// Whether `text` begins with `prefix`; an empty prefix always matches.
// `trim` trims the text first; without `matchCase` both are compared in lower case.
bool StartsWith(QString &text, const QString &prefix, bool trim, bool matchCase);
bool StartsWith(const QString &text, const QString &prefix, bool trim, bool matchCase);

// The text after the prefix when the text begins with it and is longer than
// it (the rest keeps its own case and leading blanks); else "".
QString StripPrefix(QString &text, const QString &prefix, bool trim, bool matchCase);
QString StripPrefix(const QString &text, const QString &prefix, bool trim, bool matchCase);

// For "cd <folder>" or "chdir <folder>" (any case, no word boundary: "cdrom"
// enters "rom") changes the process's current folder; any other text changes
// nothing and succeeds. Linux has no drives: a "X:" head is not treated
// specially and such a folder is simply not found. False with `error` set
// when the folder cannot be entered.
bool ChangeDirFromCommand(QString &command, QString *error = nullptr);
bool ChangeDirFromCommand(const QString &command, QString *error = nullptr);

// The text wrapped in one double quote at each end; inner quotes stay.
// Not a shell quoting: never use it to build a command line for a shell.
QString AddQuotes(const QString &text);

// Selects the first entry equal to `text` ignoring case, else entry 0 (if
// any), and raises the combo's activated signals as a user's choice does.
void SelectComboItem(QComboBox *combo, QString &text);
void SelectComboItem(QComboBox *combo, const QString &text);

} // namespace pellor
