/*
 * Lightens an RGB565 colour by multiplying each channel by a positive factor, capped at that
 * channel's maximum. A negative factor darkens it instead, dividing each channel by the factor's
 * size but never going below 1. A factor of 0 returns the colour unchanged.
 */
#include <algorithm>
#include <cstdint>

#include "display/painter.h"

namespace tavi {
namespace {

struct Channels565 {
    int r, g, b;
};

// Pure primaries would stay dark when multiplied, so they start from a tint.
Channels565 LighteningStart(uint16_t color)
{
    switch (color) {
    case 0xF800: return {31, 16, 8};
    case 0x07E0: return {8, 63, 8};
    case 0x001F: return {8, 16, 31};
    default: return {color >> 11, (color >> 5) & 0x3F, color & 0x1F};
    }
}

int Lighten(int channel, int64_t factor, int max)
{
    const int64_t product = channel * factor;
    // A zero channel would stay zero, so it takes the factor itself: channel 0 with factor 4 gives
    // 4.
    if (product == 0)
        return static_cast<int>(std::min<int64_t>(factor, max));
    return product > max ? max : static_cast<int>(product);
}

int Darken(int channel, int64_t divisor)
{
    // Example: 31 divided by 4 gives 7, while 3 or 4 divided by 4 gives 1, so no channel reaches
    // 0.
    return channel > divisor ? static_cast<int>(channel / divisor) : 1;
}

} // namespace

uint16_t AdjustColor565(uint16_t color, int factor)
{
    Channels565 c{color >> 11, (color >> 5) & 0x3F, color & 0x1F};
    if (factor > 0) {
        c = LighteningStart(color);
        c = {Lighten(c.r, factor, 31), Lighten(c.g, factor, 63), Lighten(c.b, factor, 31)};
    } else if (factor < 0) {
        const int64_t divisor = -static_cast<int64_t>(factor);
        c = {Darken(c.r, divisor), Darken(c.g, divisor), Darken(c.b, divisor)};
    }
    return static_cast<uint16_t>(c.r << 11 | c.g << 5 | c.b);
}

} // namespace tavi
