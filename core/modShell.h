#pragma once
// Opening files and web addresses with the desktop's default application,
// and taking the close box away from a window.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace pellor {

// Classic shell result codes: above 32 means started.
enum ShellResult { ShellFileNotFound = 2, ShellNoAssociation = 31, ShellStarted = 42 };

// Opens a file path, a web address ("http://...", "www...") or a "mailto:"
// address with the desktop's default application. The target travels as one
// URL, never through a shell. Returns ShellFileNotFound for a missing local
// file or an empty target, ShellNoAssociation when the desktop cannot open it,
// ShellStarted otherwise. Never fails; shows nothing itself.
int ShellOpen(const QString &target, QWidget *owner = nullptr);

// The URL ShellOpen hands to the desktop for a target; invalid for a missing
// local file or an empty target.
QUrl ShellOpenUrl(const QString &target);

// Replaces the desktop opener (tests record the URLs instead of launching
// programs); an empty function returns to the desktop's.
void SetShellOpener(std::function<bool(const QUrl &)> opener);

// Takes the close box away: the window manager's close button and its close
// requests no longer close the window; the program can still close it.
void RemoveCloseMenu(QWidget *form);

} // namespace pellor
