#pragma once
// The Button and Shift arguments of the controls' mouse events, as scripts
// and forms read them: 1 left, 2 right, 4 middle; 1 Shift, 2 Ctrl, 4 Alt.

#include <Qt>

namespace pellor::platform {

inline short mouseButtonCode(Qt::MouseButtons buttons)
{
    return short(((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0)
                 | ((buttons & Qt::MiddleButton) ? 4 : 0));
}

inline short shiftCode(Qt::KeyboardModifiers modifiers)
{
    return short(((modifiers & Qt::ShiftModifier) ? 1 : 0) | ((modifiers & Qt::ControlModifier) ? 2 : 0)
                 | ((modifiers & Qt::AltModifier) ? 4 : 0));
}

} // namespace pellor::platform
