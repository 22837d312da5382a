#pragma once
// Acting on a modal window from inside the call that shows it: schedule the
// action first, then make the call.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pellor::test {

// Closes a modal window whatever its own buttons and keys would do, so the
// call that shows it returns.
inline void forceClosed(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->QDialog::done(QDialog::Rejected);
    else
        window->hide();
}

// Runs `act` on the modal window of type T as soon as it is the active modal
// one. Gives up after about five seconds, so a window that never shows fails
// the test instead of hanging it. When a check failed while `act` ran (an
// assertion that stopped it early, or a button it clicked that was not
// enabled) and the window is still open, the window is closed: the case
// fails with its messages instead of waiting on the window for good.
template <typename T = QWidget>
void whenModalShows(std::function<void(T *)> act)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll, tries] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (window && window->isVisible()) {
            QPointer<QWidget> shown(window);
            act(window);
            if (::testing::Test::HasFailure() && shown && shown->isVisible())
                forceClosed(shown);
        } else if (++*tries < 500) {
            QTimer::singleShot(10, *poll);
        }
    };
    QTimer::singleShot(0, *poll);
}

} // namespace pellor::test
