#pragma once
// What the host object needs of the frame window. The frame (mainwindow/)
// fills these in when it is built; while one is unset the host method that
// needs it does nothing and returns what it had reached.

#include <QString>

#include <functional>

class QWidget;

namespace pellor::automation {

struct HostFrame
{
    // The frame's command entry: the failure's description or "".
    std::function<QString(const QString &command)> execM;
    std::function<void(const QString &text, bool ifBreak, bool ifPrompt)> putStatus;
    // Runs one console line in the assistant pane.
    std::function<void(const QString &line)> execCommand;
    // Shows an address in the preview browser; "" previews the active document.
    std::function<void(const QString &url)> showFileInBrowser;
    // The frame window: disabled during some calls, and the owner of dialogs.
    std::function<QWidget *()> window;
};

HostFrame &hostFrame();

} // namespace pellor::automation
