#pragma once
// The module's frame buffer layout: W x H pixels of 3 bytes (blue, green, red),
// rows stored bottom-up, each row padded to a multiple of 4 bytes.

#include <cstddef>
#include <cstdint>

namespace tavi {

inline constexpr size_t kBytesPerPixel = 3;

// Row length in bytes, padding included.
constexpr size_t FrameStride(uint16_t width)
{
    return ((static_cast<size_t>(width) * 24 + 31) / 32) * 4;
}

constexpr size_t FrameBytes(uint16_t width, uint16_t height)
{
    return FrameStride(width) * height;
}

// Byte offset of pixel (x, y), y = 0 being the top row of the screen.
constexpr size_t PixelOffset(size_t stride, uint16_t height, uint32_t x, uint32_t y)
{
    return (static_cast<size_t>(height) - 1 - y) * stride + static_cast<size_t>(x) * kBytesPerPixel;
}

// The 40-byte bitmap info header that describes a frame buffer to the presenter.
struct BitmapInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0; // positive: rows stored bottom-up
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 3780;
    int32_t yPelsPerMeter = 3780;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};

constexpr BitmapInfoHeader MakeBitmapInfoHeader(uint16_t width, uint16_t height)
{
    BitmapInfoHeader header;
    header.width = width;
    header.height = height;
    header.sizeImage = static_cast<uint32_t>(FrameBytes(width, height));
    return header;
}

} // namespace tavi
