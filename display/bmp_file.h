#pragma once
// What the BMP reader learns from a file's headers before it converts the
// pixels into a module picture.

#include <cstdint>

namespace tavi {

inline constexpr uint32_t kBmpFileHeaderSize = 14;
inline constexpr uint32_t kBmpInfoHeaderEnd = 54;   // file header + 40-byte information header
inline constexpr uint32_t kBmpBitFields = 3;

struct BmpLayout {
    uint32_t pixelOffset = 0;   // where the pixel rows start
    uint32_t width = 0;
    uint32_t height = 0;
    bool topDown = false;       // negative height: rows stored top row first
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t usedColors = 0;
    uint64_t rowStride = 0;     // bytes of one stored row, padded to 4
    uint8_t format = 0;         // module format: the bit count, or 0x10
    uint64_t convertedSize = 0; // bytes of the module picture
};

} // namespace tavi
