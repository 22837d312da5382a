#pragma once
// Acting on the program as a user does: keys go to whatever widget holds the
// keyboard focus, menu items are chosen by their control names.

#include "mainwindow/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QTest>

namespace pellor::test {

// The widget that receives typed keys now: the focus widget, else the active window.
inline QWidget *keyTarget()
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

// Types text into whatever holds the focus.
inline void typeKeys(const QString &text)
{
    QWidget *target = keyTarget();
    if (target)
        QTest::keyClicks(target, text);
    QCoreApplication::processEvents();
}

// Presses a key combination ("Ctrl+N") where the focus is, so shortcuts fire as they would for a user.
inline void pressKeys(const QString &sequence)
{
    const QKeyCombination key = QKeySequence(sequence)[0];
    if (QWidget *target = keyTarget())
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    QCoreApplication::processEvents();
}

// Chooses a menu item of the frame; false when the item is absent or disabled.
inline bool chooseMenuItem(frmMain &frame, const QString &name, int index = -1)
{
    QAction *item = frame.menuItem(name, index);
    if (!item || !item->isEnabled())
        return false;
    item->trigger();
    QCoreApplication::processEvents();
    return true;
}

} // namespace pellor::test
