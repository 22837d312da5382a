#pragma once
// A rectangle in twips, as the panes' layout rules compute them.

namespace pellor::panes {

struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect &, const TwipsRect &) = default;
};

} // namespace pellor::panes
