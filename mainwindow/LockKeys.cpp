#include "mainwindow/LockKeys.h"

#include <QGuiApplication>

#ifdef PELLOR_HAVE_XKB
// Last: the X headers define macros (None, Bool, Status) that clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

namespace pellor::mainwindow {

LockKeys readLockKeys()
{
    LockKeys keys;
#ifdef PELLOR_HAVE_XKB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return keys;
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return keys;
    // Num Lock sits on whichever modifier the keyboard map gives it.
    const unsigned numMask = XkbKeysymToModifiers(display, XK_Num_Lock);
    keys.known = true;
    keys.capsLock = (state.locked_mods & LockMask) != 0;
    keys.numLock = numMask != 0 && (state.locked_mods & numMask) != 0;
#endif
    return keys;
}

} // namespace pellor::mainwindow
