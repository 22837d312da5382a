#pragma once
// Zindle's own picture: its windows' icon and the picture of its about box.

#include <QIcon>

namespace pellor::pad {

QIcon PadIcon();

} // namespace pellor::pad
