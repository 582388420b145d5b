#include <algorithm>

#include "display/painter.h"
#include "display/pixel_rows.h"
#include "display/same_bytes.h"

namespace tavi {
namespace {

// What one mask byte does to its pixels, the same for each of them.
struct MaskStep {
    enum Kind : uint8_t { Leave, Write, MixIn, Invert } kind = Leave;
    uint32_t part = 0; // MixIn: (old x (256 - part) + colour x part) >> 8
};

// Mode 0: the mask byte is the opacity; the percentage plays no part.
// Mode 1: every bit of the pixel under the mask inverted.
// Mode 2: the opacity scaled by g = percentage x 256 / 100.
MaskStep StepFor(uint8_t mode, uint8_t t, uint32_t g)
{
    if (t < 5)
        return {};
    if (mode == 1)
        return {MaskStep::Invert};
    const uint32_t v = mode == 0 ? t : g * t;
    if (mode == 0 ? v >= 254 : v > 65023)
        return {MaskStep::Write};
    if (mode == 2 && v < 1280)
        return {};
    return {MaskStep::MixIn, mode == 0 ? v : v >> 8};
}

void ApplyStep(const MaskStep& step, std::span<uint8_t> run, Bgr c)
{
    switch (step.kind) {
    case MaskStep::Write: FillPixelRun(run, c); break;
    case MaskStep::MixIn: MixPixelRun(run, c, step.part); break;
    case MaskStep::Invert: XorPixelRun(run, Bgr{0xFF, 0xFF, 0xFF}); break;
    case MaskStep::Leave: break;
    }
}

// The end of the run of bytes equal to t[from], eight at a time where it can.
size_t RunEnd(const uint8_t* t, size_t from, size_t n)
{
    size_t k = SkipEqualEights({t, n}, from + 1, t[from]);
    while (k < n && t[k] == t[from])
        ++k;
    return k;
}

} // namespace

// Columns beyond the right edge fall on the last column, each blending over
// the one before; rows end with the screen.
void Painter::BlendAlphaMask(const FrameCanvas& cv, uint16_t x, uint16_t y, uint32_t w, uint32_t h, uint8_t mode,
                             uint32_t color, uint8_t percent, std::span<const uint8_t> mask)
{
    if (cv.empty() || mode > 2 || mask.size() < static_cast<uint64_t>(w) * h)
        return;
    const Bgr c = FromColor32(color);
    const uint32_t g = std::min<uint32_t>(percent * 256u / 100u, 256);
    const uint32_t onScreen = x < cv.width ? std::min<uint32_t>(w, cv.width - x) : 0;
    for (uint32_t row = 0; row < h && y + row < cv.height; ++row) {
        const uint8_t* t = mask.data() + static_cast<size_t>(row) * w;
        uint8_t* out = onScreen ? cv.At(x, y + row) : nullptr;
        for (size_t col = 0, end = 0; col < onScreen; col = end) {
            end = RunEnd(t, col, onScreen);
            ApplyStep(StepFor(mode, t[col], g), {out + col * kBytesPerPixel, (end - col) * kBytesPerPixel}, c);
        }
        uint8_t* last = cv.At(cv.width - 1, y + row);
        for (uint32_t col = onScreen; col < w; ++col)
            ApplyStep(StepFor(mode, t[col], g), {last, kBytesPerPixel}, c);
    }
}

} // namespace tavi
