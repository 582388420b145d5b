#pragma once
// The screen pixels a control saved under its rectangle (3 bytes a pixel,
// B, G, R, top row first), as the progress bar and the slider keep them. The
// block's size comes from the rectangle clipped to the screen.

#include <cstdint>
#include <span>
#include <vector>

#include "controls/body_glo.h"

namespace tavi {

class CTavi_BackBMPDriver;

class SavedPixels {
public:
    // Reads the rectangle from the driver's current buffer; empty when it cannot.
    void Take(const CTavi_BackBMPDriver& driver, const ClippedRect& rect);
    // Writes the whole block back; false when there is none.
    bool PutBack(CTavi_BackBMPDriver& driver) const;
    // Writes back the part of the block under x1..x2 x y1..y2.
    void PutBackPart(CTavi_BackBMPDriver& driver, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    // A block taken of this very rectangle.
    bool Covers(const ClippedRect& rect) const;
    void Free() { bytes_.clear(); }
    bool empty() const { return bytes_.empty(); }

private:
    std::vector<uint8_t> bytes_;
    ClippedRect rect_;
};

} // namespace tavi
