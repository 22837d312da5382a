#pragma once
// An icon whose pictures are made when first drawn.
//
// Many icons the frame asks for while it builds (hidden tabs, menus, closed
// panes, the window icon of a headless run) are never drawn at all; making
// their pictures up front would cost the start for nothing.

#include <QIcon>

#include <functional>

namespace pellor {

// `make` builds the real icon, once, the first time a picture, its sizes or a
// size beyond what is known is asked for. Every picture the icon will have
// is square and comes at each size up to `exactUpTo` (or larger): measuring
// a square of that size or less is answered without making anything.
QIcon deferredIcon(std::function<QIcon()> make, int exactUpTo);

} // namespace pellor
