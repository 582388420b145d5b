#pragma once
// A box of pixels as drawn, before the screen cuts it: what a shape covers,
// what a control's drawing can reach.

#include <cstdint>

namespace tavi {

// Columns x1..x2 and rows y1..y2, ends included; coordinates may lie off the
// screen.
struct DrawnBox {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const DrawnBox&) const = default;
};

} // namespace tavi
