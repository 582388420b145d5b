#include <algorithm>
#include <utility>

#include "display/painter.h"
#include "display/pixel_rows.h"

namespace tavi {
namespace {

// The screen coordinates a range [lo, hi] lands on under the single-pixel
// clamp, and how many of its coordinates pile onto the last of them.
struct ClampedRange {
    uint32_t first, last;
    uint64_t lastCount;
};

ClampedRange ClampRange(uint32_t lo, uint32_t hi, uint32_t size)
{
    const uint32_t edge = size - 1;
    if (hi < edge)
        return {lo, hi, 1};
    return {std::min(lo, edge), edge, static_cast<uint64_t>(hi) - std::max(lo, edge) + 1};
}

// The blend applied `times` times over; it settles on a fixed value within a
// few hundred rounds, so a long pile of off-screen pixels costs no more.
uint8_t RepeatBlend(uint8_t v, uint32_t color, uint32_t part, uint64_t times)
{
    const uint32_t add = color * part + 64;
    for (; times > 0; --times) {
        const auto next = static_cast<uint8_t>((v * (128 - part) + add) >> 7);
        if (next == v)
            break;
        v = next;
    }
    return v;
}

void RepeatBlendPixel(uint8_t* p, Bgr c, uint32_t part, uint64_t times)
{
    p[0] = RepeatBlend(p[0], c.b, part, times);
    p[1] = RepeatBlend(p[1], c.g, part, times);
    p[2] = RepeatBlend(p[2], c.r, part, times);
}

} // namespace

// Each pixel of the rectangle becomes (old x (128 - a) + colour x a + 64) >> 7,
// a = percentage x 128 / 100. Pixels beyond the right or bottom edge are
// blended again onto the last column or row, as the single-pixel clamp puts them there.
void Painter::FillTranslucent(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                              uint16_t color, uint8_t percent)
{
    if (cv.empty())
        return;
    const uint32_t part = std::min<uint32_t>(percent, 100) * 128 / 100;
    const Bgr c = Widen565(color);
    const ClampedRange cols = ClampRange(std::min(x1, x2), std::max(x1, x2), cv.width);
    const ClampedRange rows = ClampRange(std::min(y1, y2), std::max(y1, y2), cv.height);
    const uint32_t plainEnd = cols.lastCount > 1 ? cols.last : cols.last + 1;
    for (uint32_t y = rows.first; y <= rows.last; ++y) {
        const uint64_t rowTimes = y == rows.last ? rows.lastCount : 1;
        if (rowTimes == 1) {
            TranslucentPixelRun({cv.At(cols.first, y), (plainEnd - cols.first) * kBytesPerPixel}, c, part);
            if (cols.lastCount > 1)
                RepeatBlendPixel(cv.At(cols.last, y), c, part, cols.lastCount);
            continue;
        }
        for (uint32_t x = cols.first; x <= cols.last; ++x)
            RepeatBlendPixel(cv.At(x, y), c, part, rowTimes * (x == cols.last ? cols.lastCount : 1));
    }
}

} // namespace tavi
