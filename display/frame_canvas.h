#pragma once
// A frame buffer seen as W x H pixels: what the drawing loops work on once
// the driver has found the buffer present.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "display/color565.h"
#include "display/frame_layout.h"

namespace tavi {

struct FrameCanvas {
    std::span<uint8_t> pixels; // empty while the buffer is missing
    uint32_t width = 0;
    uint32_t height = 0;
    size_t stride = 0;

    bool empty() const { return pixels.empty(); }
    uint32_t ClampX(int64_t x) const { return static_cast<uint32_t>(std::clamp<int64_t>(x, 0, width - 1)); }
    uint32_t ClampY(int64_t y) const { return static_cast<uint32_t>(std::clamp<int64_t>(y, 0, height - 1)); }
    // The pixel at (x, y), which must be on the screen.
    uint8_t* At(uint32_t x, uint32_t y) const
    {
        return pixels.data() + (static_cast<size_t>(height) - 1 - y) * stride + static_cast<size_t>(x) * kBytesPerPixel;
    }
    // Writes a pixel after moving it onto the last column or row when it lies beyond.
    void PlotClamped(int64_t x, int64_t y, Bgr c) const
    {
        uint8_t* p = At(ClampX(x), ClampY(y));
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
    }
};

// Coordinates computed in wider arithmetic, brought back to the 16-bit range:
// below 0 becomes 0, above 65535 becomes 65535 (beyond every edge).
constexpr uint16_t ToCoord(int64_t v)
{
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
}

} // namespace tavi
