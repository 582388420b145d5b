#pragma once
// A frame buffer seen as W x H pixels: what every part of the driver draws on
// once the buffers have found the buffer present. An empty canvas stands for a
// missing buffer; nothing is drawn on it.
//
// Coordinates are unsigned 16-bit. Unless an operation says otherwise a
// rectangle is clipped by putting its corners in order and then moving every
// coordinate at or beyond W (H) to W - 1 (H - 1); a single pixel is moved the
// same way. So a shape beyond the right edge lands on the last column, and a
// negative coordinate (a large unsigned value) counts as beyond the edge.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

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
    void PlotClamped(int64_t x, int64_t y, Bgr c) const { StoreBgr(At(ClampX(x), ClampY(y)), c); }
    // The same with alpha in byte 3 of the 32-bit colour: 0xFF writes, 1-0xFE
    // blends, 0 leaves the pixel.
    void BlendClamped(int64_t x, int64_t y, uint32_t color) const
    {
        const uint32_t alpha = color >> 24;
        if (alpha == 0)
            return;
        uint8_t* p = At(ClampX(x), ClampY(y));
        const Bgr c = FromColor32(color);
        if (alpha == 0xFF) {
            StoreBgr(p, c);
            return;
        }
        const auto mix = [alpha](uint32_t v, uint32_t old) {
            return static_cast<uint8_t>((v * alpha + old * (256 - alpha)) >> 8);
        };
        StoreBgr(p, Bgr{mix(c.b, p[0]), mix(c.g, p[1]), mix(c.r, p[2])});
    }
};

// A clipped rectangle, corners in order and on the screen.
struct PixelRect {
    uint32_t x1, y1, x2, y2;
    uint32_t Width() const { return x2 - x1 + 1; }
    uint32_t Height() const { return y2 - y1 + 1; }
};

// The rectangle clipped by the rule above on a screen of width x height
// pixels, neither of them 0.
inline PixelRect ClipRect(uint32_t width, uint32_t height, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const auto clampX = [width](uint16_t x) { return std::min<uint32_t>(x, width - 1); };
    const auto clampY = [height](uint16_t y) { return std::min<uint32_t>(y, height - 1); };
    return PixelRect{clampX(x1), clampY(y1), clampX(x2), clampY(y2)};
}

// The same on the canvas, which must not be empty.
inline PixelRect ClipRect(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2)
{
    return ClipRect(cv.width, cv.height, x1, y1, x2, y2);
}

// The rectangle's pixels from source to dest, two canvases of one size (or
// one canvas: rows are moved, not copied).
void CopyRect(const FrameCanvas& dest, const FrameCanvas& source, const PixelRect& r);
// Every pixel of the rectangle XORed with the colour.
void XorRect(const FrameCanvas& cv, const PixelRect& r, Bgr color);

// Coordinates computed in wider arithmetic, brought back to the 16-bit range:
// below 0 becomes 0, above 65535 becomes 65535 (beyond every edge).
constexpr uint16_t ToCoord(int64_t v)
{
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
}

} // namespace tavi
