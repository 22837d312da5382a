#pragma once
// The keyboard's lock keys as the display server holds them.

namespace pellor::mainwindow {

struct LockKeys
{
    bool known = false; // false where the display does not tell (no X server, another platform)
    bool capsLock = false;
    bool numLock = false;
};

LockKeys readLockKeys();

} // namespace pellor::mainwindow
