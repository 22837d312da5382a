#include "tests/support/realinput/RealInput.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <iterator>

namespace pellor::test::realx {

namespace {

// A connection of our own: XTest input sent on it reaches the program's
// connection only through the server, as a user's does.
Display *display()
{
    static Display *own = [] {
        Display *d = XOpenDisplay(nullptr);
        if (!d) {
            fprintf(stderr, "real input: cannot open the X display %s\n", getenv("DISPLAY"));
            std::abort();
        }
        int event, error, major, minor;
        if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
            fprintf(stderr, "real input: the X server has no XTest extension\n");
            std::abort();
        }
        return d;
    }();
    return own;
}

KeySym keySymFor(int key)
{
    switch (key) {
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backtab: return XK_Tab;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Insert: return XK_Insert;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    case Qt::Key_PageUp: return XK_Prior;
    case Qt::Key_PageDown: return XK_Next;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Space: return XK_space;
    case Qt::Key_Menu: return XK_Menu;
    case Qt::Key_Pause: return XK_Pause;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key > 0x20 && key < 0x100)
        return static_cast<KeySym>(key); // Latin-1 keysyms are their code points
    return NoSymbol;
}

void sendKey(KeyCode code, bool down)
{
    XTestFakeKeyEvent(display(), code, down ? True : False, CurrentTime);
}

KeyCode modifierCode(KeySym sym) { return XKeysymToKeycode(display(), sym); }

// Presses `sym` with `modifiers` held; adds shift when the key gives the
// symbol on its shifted level only.
void pressSym(KeySym sym, Qt::KeyboardModifiers modifiers)
{
    Display *d = display();
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (!code) {
        fprintf(stderr, "real input: no key gives keysym 0x%lx\n", sym);
        return;
    }
    if (XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym)
        modifiers |= Qt::ShiftModifier;
    struct { Qt::KeyboardModifier flag; KeySym sym; } const held[] = {
        {Qt::ControlModifier, XK_Control_L}, {Qt::AltModifier, XK_Alt_L},
        {Qt::ShiftModifier, XK_Shift_L}, {Qt::MetaModifier, XK_Super_L}};
    for (const auto &m : held)
        if (modifiers & m.flag)
            sendKey(modifierCode(m.sym), true);
    sendKey(code, true);
    sendKey(code, false);
    for (int i = int(std::size(held)) - 1; i >= 0; --i)
        if (modifiers & held[i].flag)
            sendKey(modifierCode(held[i].sym), false);
    settle();
}

QPoint globalPoint(QWidget *widget, QPoint pos)
{
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    return widget->mapToGlobal(pos);
}

} // namespace

void settle()
{
    // Our requests are handled once the server answers a request sent after them.
    XSync(display(), False);
    // The program has the events the server sent it once the server answers a
    // request made on the program's own connection.
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t *connection = x11->connection();
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    // Dispatch them, and what they cause (popups shown, posted events).
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(15);
    }
}

void pressKeys(const QString &sequence)
{
    const QKeySequence keys(sequence);
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination combination = keys[i];
        int key = combination.key();
        Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        if (key == Qt::Key_Backtab)
            modifiers |= Qt::ShiftModifier;
        const KeySym sym = keySymFor(key);
        if (sym == NoSymbol) {
            fprintf(stderr, "real input: no key for %s\n", qPrintable(sequence));
            continue;
        }
        pressSym(sym, modifiers);
    }
}

void typeText(const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            pressSym(XK_Return, {});
        else if (c == u'\t')
            pressSym(XK_Tab, {});
        else if (c == u' ')
            pressSym(XK_space, {});
        else
            pressSym(static_cast<KeySym>(c.unicode()), {});
    }
}

void click(QWidget *widget, QPoint pos, int button)
{
    const QPoint at = globalPoint(widget, pos);
    Display *d = display();
    XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
    settle();
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    settle();
}

void doubleClick(QWidget *widget, QPoint pos)
{
    const QPoint at = globalPoint(widget, pos);
    Display *d = display();
    XTestFakeMotionEvent(d, -1, at.x(), at.y(), CurrentTime);
    settle();
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(d, 1, True, CurrentTime);
        XTestFakeButtonEvent(d, 1, False, CurrentTime);
    }
    settle();
}

bool bringToFront(QWidget *window)
{
    window = window->window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->raise();
    window->activateWindow();
    const bool active = QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 5000);
    settle();
    return active;
}

namespace {

QByteArray windowProperty(Window window, const char *name, Atom type)
{
    Display *d = display();
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char *data = nullptr;
    QByteArray bytes;
    if (XGetWindowProperty(d, window, XInternAtom(d, name, False), 0, 4096, False, type, &actual, &format, &count,
                           &left, &data) == Success && data) {
        bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(count * (format == 32 ? sizeof(long) : format / 8)));
        XFree(data);
    }
    return bytes;
}

// The program's window inside a window manager's frame (the one with WM_STATE).
Window clientOf(Window window)
{
    Display *d = display();
    if (!windowProperty(window, "WM_STATE", AnyPropertyType).isEmpty())
        return window;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = clientOf(children[i]);
    if (children)
        XFree(children);
    return found;
}

bool inside(Window window, Window ancestor)
{
    Display *d = display();
    while (window && window != ancestor) {
        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, window, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (window == root)
            return false;
        window = parent;
    }
    return window == ancestor && window != 0;
}

} // namespace

QList<ShownWindow> shownWindows()
{
    settle();
    Display *d = display();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    const Atom splashType = XInternAtom(d, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    QList<ShownWindow> shown;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return shown;
    for (unsigned i = count; i-- > 0;) { // the last child is the top one
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        const Window client = clientOf(children[i]);
        if (!client)
            continue;
        ShownWindow window;
        window.id = client;
        window.title = QString::fromUtf8(windowProperty(client, "_NET_WM_NAME", AnyPropertyType));
        if (window.title.isEmpty())
            window.title = QString::fromLatin1(windowProperty(client, "WM_NAME", AnyPropertyType));
        const QByteArray types = windowProperty(client, "_NET_WM_WINDOW_TYPE", XA_ATOM);
        const auto *atoms = reinterpret_cast<const Atom *>(types.constData());
        for (qsizetype k = 0; k < types.size() / qsizetype(sizeof(Atom)); ++k)
            window.splash = window.splash || atoms[k] == splashType;
        window.focused = focus && focus != PointerRoot && inside(focus, children[i]);
        const QByteArray pid = windowProperty(client, "_NET_WM_PID", XA_CARDINAL);
        if (pid.size() >= qsizetype(sizeof(long)))
            window.pid = *reinterpret_cast<const long *>(pid.constData());
        shown << window;
    }
    XFree(children);
    return shown;
}

WindowOffer windowOffer(QWidget *window)
{
    if (!window || !window->windowHandle())
        return WindowOffer{};
    return windowOffer(window->windowHandle()->winId());
}

WindowOffer windowOffer(unsigned long id)
{
    settle();
    WindowOffer offer;
    Display *d = display();
    // _MOTIF_WM_HINTS: flags, functions, decorations (and two more longs).
    const QByteArray motif = windowProperty(id, "_MOTIF_WM_HINTS", AnyPropertyType);
    if (motif.size() >= qsizetype(3 * sizeof(long))) {
        const auto *hints = reinterpret_cast<const long *>(motif.constData());
        constexpr long functionsGiven = 1, decorationsGiven = 2, all = 1;
        constexpr long minimiseFunction = 8, maximiseFunction = 16, minimiseButton = 32, maximiseButton = 64;
        const long functions = (hints[0] & functionsGiven) ? hints[1] : all;
        const long decorations = (hints[0] & decorationsGiven) ? hints[2] : all;
        // "all" turns the meaning round: the bits then name what is left out.
        auto asks = [](long set, long bit) { return (set & all) ? !(set & bit) : bool(set & bit); };
        offer.asksMinimise = asks(functions, minimiseFunction) || asks(decorations, minimiseButton);
        offer.asksMaximise = asks(functions, maximiseFunction) || asks(decorations, maximiseButton);
    } else {
        offer.asksMinimise = offer.asksMaximise = true; // no hints: the manager's defaults
    }
    XSizeHints size{};
    long supplied = 0;
    if (XGetWMNormalHints(d, id, &size, &supplied))
        offer.fixedSize = (size.flags & PMinSize) && (size.flags & PMaxSize) && size.min_width == size.max_width
                          && size.min_height == size.max_height;
    const QByteArray actions = windowProperty(id, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM);
    const auto *atoms = reinterpret_cast<const Atom *>(actions.constData());
    for (qsizetype k = 0; k < actions.size() / qsizetype(sizeof(Atom)); ++k) {
        char *name = XGetAtomName(d, atoms[k]);
        if (!name)
            continue;
        offer.allowed << QString::fromLatin1(name).remove(QStringLiteral("_NET_WM_ACTION_"));
        XFree(name);
    }
    return offer;
}

} // namespace pellor::test::realx
