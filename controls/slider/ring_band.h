#pragma once
// The pixels a bevel's rings set, gathered as the band they fill: the box of
// the outermost ring but the inside of the innermost, while each ring taken
// is a whole frame one pixel from the band's edge or within the band. A ring
// that is not (cut short at the screen's edge) is left to the caller; a
// stroke's pixels past its ring's frame (a ring run outwards reaches one
// past it) are kept aside and given back unless the band holds them.

#include <array>
#include <vector>

#include "display/drawn_box.h"

namespace tavi {

class RingBand {
public:
    // A ring's four stroke boxes: top, left, bottom, right, each one row or
    // one column. False: the ring was not taken.
    bool Take(const std::array<DrawnBox, 4>& strokes);
    // The band as boxes, then the pixels kept aside it does not hold.
    std::vector<DrawnBox> Boxes() const;

private:
    static bool CoversFrame(const std::array<DrawnBox, 4>& strokes, const DrawnBox& ring);
    bool Holds(const DrawnBox& b) const;
    bool Absorb(const DrawnBox& ring);

    bool any_ = false;
    DrawnBox outer_{}, inner_{}; // the outermost and the innermost ring
    std::vector<DrawnBox> aside_;
};

} // namespace tavi
