#pragma once
// Tight loops over runs of packed B,G,R pixels: the inner work of fills,
// XORs, translucent fills, mask blends and fades. The colour is repeated into a 16-pixel
// pattern so that the loops work on whole 48-byte chunks, which compilers
// vectorise.

#include <cstddef>
#include <cstdint>
#include <span>

#include "display/color565.h"

namespace tavi {

// Every pixel of the run becomes the colour; run.size() is a multiple of 3.
void FillPixelRun(std::span<uint8_t> run, Bgr color);
void XorPixelRun(std::span<uint8_t> run, Bgr color);
// Every channel becomes (old x (128 - part) + color x part + 64) >> 7, part in [0, 128].
void TranslucentPixelRun(std::span<uint8_t> run, Bgr color, uint32_t part);
// Every channel becomes (old x (256 - part) + color x part) >> 8, part in [0, 256].
void MixPixelRun(std::span<uint8_t> run, Bgr color, uint32_t part);
// dest = (oldRun x (128 - part) + newRun x part) >> 7 byte by byte, part in [0, 128].
void FadeByteRun(std::span<uint8_t> dest, std::span<const uint8_t> oldRun, std::span<const uint8_t> newRun,
                 uint32_t part);

} // namespace tavi
