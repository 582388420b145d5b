#pragma once
// Tight loops over runs of packed B,G,R pixels: the inner work of fills,
// XORs, translucent fills, mask blends and fades. The colour is repeated into a 16-pixel
// pattern so that the loops work on whole 48-byte chunks, which compilers
// vectorise.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "display/color565.h"

namespace tavi {

// Every pixel of the run becomes the colour; run.size() is a multiple of 3.
void FillPixelRun(std::span<uint8_t> run, Bgr color);

// The colour over 16 pixels, for runs of at most 48 bytes (kShortRunBytes):
// a few fixed-size copies from it fill such a run for less than a call to memcpy.
inline constexpr size_t kShortRunBytes = 48;
struct PixelPattern {
    explicit PixelPattern(Bgr color)
    {
        for (size_t i = 0; i < kShortRunBytes; i += 3)
            StoreBgr(bytes + i, color);
    }
    uint8_t bytes[kShortRunBytes];
};

// Byte i of the run takes byte i of the pattern; the copies overlap rather than loop.
inline void FillShortPixelRun(uint8_t* run, size_t size, const PixelPattern& pattern)
{
    const uint8_t* p = pattern.bytes;
    if (size >= 16) {
        std::memcpy(run, p, 16);
        if (size > 32)
            std::memcpy(run + 16, p + 16, 16);
        std::memcpy(run + size - 16, p + size - 16, 16);
    } else if (size >= 8) {
        std::memcpy(run, p, 8);
        std::memcpy(run + size - 8, p + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(run, p, 4);
        std::memcpy(run + size - 4, p + size - 4, 4);
    } else {
        for (size_t i = 0; i < size; ++i)
            run[i] = p[i];
    }
}
void XorPixelRun(std::span<uint8_t> run, Bgr color);
// Every channel becomes (old x (128 - part) + color x part + 64) >> 7, part in [0, 128].
void TranslucentPixelRun(std::span<uint8_t> run, Bgr color, uint32_t part);
// Every channel becomes (old x (256 - part) + color x part) >> 8, part in [0, 256].
void MixPixelRun(std::span<uint8_t> run, Bgr color, uint32_t part);
// dest = (oldRun x (128 - part) + newRun x part) >> 7 byte by byte, part in [0, 128].
void FadeByteRun(std::span<uint8_t> dest, std::span<const uint8_t> oldRun, std::span<const uint8_t> newRun,
                 uint32_t part);

} // namespace tavi
