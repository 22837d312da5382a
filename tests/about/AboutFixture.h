#pragma once
// Helpers for the about box, credits, quick-help and help-menu tests: a
// recorder standing in for the desktop's opener, and a way to act on a modal
// window once it shows.

#include "core/modShell.h"
#include "tests/support/ModalWait.h"

#include <QApplication>
#include <QList>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace pellor::test {

// Records every URL handed to the desktop while it lives; `answer` is what the
// desktop says.
struct ShellRecorder
{
    explicit ShellRecorder(bool answer = true)
    {
        pellor::SetShellOpener([this, answer](const QUrl &url) {
            opened << url;
            return answer;
        });
    }
    ~ShellRecorder() { pellor::SetShellOpener({}); }
    QList<QUrl> opened;
};

} // namespace pellor::test
