#pragma once
// Sizes kept in settings and layout rules are in twips; the windows are laid
// out at 96 dots per inch, which makes 15 twips to a pixel.

namespace pellor::platform {

inline constexpr int kTwipsPerPixel = 15;

} // namespace pellor::platform
