#pragma once
// Acting on a modal window from inside the call that shows it: schedule the
// action first, then make the call.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace pellor::test {

// Runs `act` on the modal window of type T as soon as it is the active modal
// one. Gives up after about five seconds, so a window that never shows fails
// the test instead of hanging it.
template <typename T = QWidget>
void whenModalShows(std::function<void(T *)> act)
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
