#pragma once
// The "Edit With" actions on the Linux desktop: one desktop entry per action
// in $XDG_DATA_HOME/applications (hidden from menus, offered for the listed
// files' MIME types) and a shared-mime-info package for the program's own
// three file types. The program never becomes any type's default handler and
// writes only into the user's own data folder; files whose content is already
// right are left alone.

#include <QString>
#include <QStringList>

// Writes the entries for these extensions (without "*.") and, when something
// changed, starts the desktop's database tools on the user's folders without
// waiting for them. False when a file could not be written.
bool RegisterDesktopActions(const QStringList &extensions);

// One argument of an Exec= line as the desktop-entry format reads it: quoted
// when it holds a reserved character, then escaped for the key's value.
QString DesktopExecArgument(const QString &argument);
