#pragma once
// Real input for the cases that run on a real X server: key presses and mouse
// clicks go through the server (XTest), so the window manager, the focus and
// Qt's own input routing see them as they see a user's.

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

namespace pellor::test::realx {

// Waits until the server has handled what was sent and the program's event
// loop has dispatched what it got back.
void settle();

// Presses and releases a key combination ("Ctrl+T", "Return", "Alt+F"), modifiers
// first, where the keyboard focus is.
void pressKeys(const QString &sequence);

// Types text, one key per character (Latin-1; shift is added where the
// keyboard needs it).
void typeText(const QString &text);

// Moves the pointer to `pos` in `widget` (its middle by default) and clicks
// `button` there: 1 left, 2 middle, 3 right.
void click(QWidget *widget, QPoint pos = QPoint(-1, -1), int button = 1);
inline void rightClick(QWidget *widget, QPoint pos = QPoint(-1, -1)) { click(widget, pos, 3); }
void doubleClick(QWidget *widget, QPoint pos = QPoint(-1, -1));

// Shows `window`, asks the window manager to put it in front with the
// keyboard, and waits until it is the active window; false after five seconds.
bool bringToFront(QWidget *window);

// A window on the screen, as the window manager shows it (any program's).
struct ShownWindow
{
    unsigned long id = 0; // the program's own window
    QString title;
    bool splash = false;  // a splash screen by its window type
    bool focused = false; // holds the keyboard
    long pid = 0;         // the program's process id, as it gives it
};
// The windows shown now, the top one first.
QList<ShownWindow> shownWindows();

// What a shown window asks of the window manager and what the manager
// then offers for it.
struct WindowOffer
{
    bool asksMinimise = false; // its Motif hints ask for a minimise button or function
    bool asksMaximise = false; // the same for maximise
    bool fixedSize = false;    // its size hints give the same least and greatest size
    QStringList allowed;       // the manager's allowed actions, "MAXIMIZE_HORZ", "CLOSE", ...
};
WindowOffer windowOffer(unsigned long id);
WindowOffer windowOffer(QWidget *window);

} // namespace pellor::test::realx
