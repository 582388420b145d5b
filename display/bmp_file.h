#pragma once
// The BMP reader: what it learns from a file's headers, then the file's
// pixels converted into a module picture.

#include <cstdint>
#include <span>

#include "display/module_picture.h"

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

// kPictureDrawn with the layout filled, or kBmpNotBmp / kBmpUnsupported / kBmpNotRead.
uint8_t AnalyseBmp(std::span<const uint8_t> file, BmpLayout& layout);
// The file's pixels as a module picture, top row first, by the layout AnalyseBmp filled.
ModulePicture ConvertBmp(std::span<const uint8_t> file, const BmpLayout& layout);

} // namespace tavi
