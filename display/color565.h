#pragma once
// The module's two colour forms. RGB565 (red in bits 15-11, green 10-5, blue
// 4-0) is widened by shifts alone, so white 0xFFFF becomes 248, 252, 248. The
// 32-bit colour holds red in byte 0, green in byte 1, blue in byte 2 and, where
// an operation says so, alpha in byte 3.

#include <cstdint>

namespace tavi {

// One pixel as the frame buffer stores it.
struct Bgr {
    uint8_t b = 0;
    uint8_t g = 0;
    uint8_t r = 0;
};

// Writes one pixel at p in the frame buffer's byte order: blue, green, red.
constexpr void StoreBgr(uint8_t* p, Bgr c)
{
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
}

constexpr Bgr Widen565(uint16_t c)
{
    return Bgr{static_cast<uint8_t>((c & 0x1F) << 3), static_cast<uint8_t>(((c >> 5) & 0x3F) << 2),
               static_cast<uint8_t>((c >> 11) << 3)};
}

constexpr Bgr FromColor32(uint32_t c)
{
    return Bgr{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

constexpr uint32_t ToColor32(Bgr p)
{
    return static_cast<uint32_t>(p.b) << 16 | static_cast<uint32_t>(p.g) << 8 | p.r;
}

constexpr uint32_t Widen565To32(uint16_t c)
{
    return ToColor32(Widen565(c));
}

} // namespace tavi
