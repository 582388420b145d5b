#include <algorithm>

#include "display/painter.h"

namespace tavi {
namespace {

// (old x (256 - v) + colour x v) >> 8 on each channel.
void Mix(uint8_t* p, Bgr c, uint32_t v)
{
    p[0] = static_cast<uint8_t>((p[0] * (256 - v) + c.b * v) >> 8);
    p[1] = static_cast<uint8_t>((p[1] * (256 - v) + c.g * v) >> 8);
    p[2] = static_cast<uint8_t>((p[2] * (256 - v) + c.r * v) >> 8);
}

// Mode 0: the mask byte is the opacity; the percentage plays no part.
void BlendOpacity(uint8_t* p, Bgr c, uint8_t t)
{
    if (t >= 254)
        StoreBgr(p, c);
    else if (t >= 5)
        Mix(p, c, t);
}

// Mode 1: invert every bit of the pixel under the mask.
void BlendInvert(uint8_t* p, uint8_t t)
{
    if (t >= 5) {
        p[0] = static_cast<uint8_t>(~p[0]);
        p[1] = static_cast<uint8_t>(~p[1]);
        p[2] = static_cast<uint8_t>(~p[2]);
    }
}

// Mode 2: the opacity scaled by g = percentage x 256 / 100.
void BlendScaled(uint8_t* p, Bgr c, uint8_t t, uint32_t g)
{
    const uint32_t gt = g * t;
    if (t < 5 || gt < 1280)
        return;
    if (gt > 65023)
        StoreBgr(p, c);
    else
        Mix(p, c, gt >> 8);
}

} // namespace

// Columns beyond the right edge fall on the last column; rows end with the screen.
void Painter::BlendAlphaMask(const FrameCanvas& cv, uint16_t x, uint16_t y, uint32_t w, uint32_t h, uint8_t mode,
                             uint32_t color, uint8_t percent, std::span<const uint8_t> mask)
{
    if (cv.empty() || mode > 2 || mask.size() < static_cast<uint64_t>(w) * h)
        return;
    const Bgr c = FromColor32(color);
    const uint32_t g = std::min<uint32_t>(percent * 256u / 100u, 256);
    for (uint32_t row = 0; row < h && y + row < cv.height; ++row) {
        const uint8_t* t = mask.data() + static_cast<size_t>(row) * w;
        for (uint32_t col = 0; col < w; ++col) {
            uint8_t* p = cv.At(cv.ClampX(static_cast<int64_t>(x) + col), y + row);
            if (mode == 0)
                BlendOpacity(p, c, t[col]);
            else if (mode == 1)
                BlendInvert(p, t[col]);
            else
                BlendScaled(p, c, t[col], g);
        }
    }
}

} // namespace tavi
