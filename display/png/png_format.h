#pragma once
// The PNG pixel formats this decoder takes and the Adam7 pass geometry.

#include <array>
#include <cstdint>

namespace tavi {

enum PngColourType : uint8_t {
    kPngGrey = 0,
    kPngRgb = 2,
    kPngPalette = 3,
    kPngGreyAlpha = 4,
    kPngRgba = 6,
};

// Samples per pixel of a colour type; 0 for the types PNG does not define.
unsigned PngSamplesPerPixel(uint8_t colourType);

// The 15 bit depth / colour type pairs that PNG allows.
bool PngIsAcceptedFormat(uint8_t bitDepth, uint8_t colourType);

// Bytes of one scanline of `pixels` pixels, with its filter-type byte.
uint64_t PngRowBytes(uint64_t pixels, unsigned bitsPerPixel);

struct Adam7Pass {
    uint8_t startX, startY, stepX, stepY;
};

inline constexpr std::array<Adam7Pass, 7> kAdam7Passes = {{
    {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
}};

struct PassSize {
    uint32_t width = 0;  // both 0 when the pass holds no pixels
    uint32_t height = 0;
};

PassSize Adam7PassSize(const Adam7Pass& pass, uint32_t width, uint32_t height);

// The geometry of the raw (inflated) scanlines of an image.
struct PngRawLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t colourType = 0;
    uint8_t bitDepth = 0;
    unsigned bitsPerPixel = 0;
    uint64_t rowBytes = 0;  // with the filter-type byte
    unsigned filterBpp = 1; // bytes back to the "left" byte of the row filters, at least 1
};

PngRawLayout PngMakeRawLayout(uint32_t width, uint32_t height, uint8_t colourType, uint8_t bitDepth);

} // namespace tavi
