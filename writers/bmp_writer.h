#pragma once
// Builds BMP files in code for the tests: a 14-byte file header, the 40-byte
// information header, optional bit-field masks and palette, then the rows
// (stored bottom-up for a positive height), each padded to 4 bytes.

#include <cstdint>
#include <vector>

namespace tavi::test {

struct BmpImage {
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top row first
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t usedColors = 0;
    std::vector<uint32_t> masks;   // written after the information header
    std::vector<uint32_t> palette; // 0x00RRGGBB, written as blue, green, red, 0
    std::vector<std::vector<uint8_t>> rows; // each row's bytes without padding, top row first
};

std::vector<uint8_t> EncodeBmp(const BmpImage& image);
// Rows of 24-bit pixels (0xRRGGBB) stored blue, green, red.
std::vector<std::vector<uint8_t>> Bgr24Rows(uint32_t width, const std::vector<uint32_t>& rgb);

} // namespace tavi::test
