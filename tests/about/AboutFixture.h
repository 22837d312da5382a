#pragma once
// Helpers for the about box, credits, quick-help and help-menu tests: a
// recorder standing in for the desktop's opener, and a way to act on a modal
// window once it shows.

#include "core/modShell.h"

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

// Runs `act` on the modal window of type T as soon as it is the active modal
// one. Gives up after about five seconds, so a window that never shows fails
// the test instead of hanging it.
template <typename T>
void whenModal(std::function<void(T *)> act)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll, tries] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (window && window->isVisible())
            act(window);
        else if (++*tries < 500)
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

} // namespace pellor::test
