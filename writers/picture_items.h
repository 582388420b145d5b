#pragma once
// Picture items for the .tvr writer, in every format the resource file holds:
// palette 1/4/8 bits, RGB565, run-length RGB565, JPEG, PNG and raw BGRA.

#include <cstdint>
#include <utility>
#include <vector>

#include "writers/tvr_writer.h"

namespace tavi::test {

// Palette indexes are given one a pixel, row-major; they are packed at `bits`.
TvrItem PaletteItem(uint8_t bits, uint16_t width, uint16_t height, const std::vector<uint16_t>& palette,
                    const std::vector<uint8_t>& indexes, uint16_t keyColor = 0);
// The packed rows alone (no palette), as a palette item stores them.
std::vector<uint8_t> PackPaletteRows(uint8_t bits, uint16_t width, uint16_t height,
                                     const std::vector<uint8_t>& indexes);
TvrItem Rgb565Item(uint16_t width, uint16_t height, const std::vector<uint16_t>& pixels, uint16_t keyColor = 0);
// Runs of (colour, count).
TvrItem RunLengthItem(uint16_t width, uint16_t height, const std::vector<std::pair<uint16_t, uint16_t>>& runs,
                      uint16_t keyColor = 0);
TvrItem JpegItem(uint16_t width, uint16_t height, std::vector<uint8_t> file);
TvrItem PngItem(uint16_t width, uint16_t height, std::vector<uint8_t> file);
// Pixels as 0xAARRGGBB, stored blue, green, red, alpha.
TvrItem BgraItem(uint16_t width, uint16_t height, const std::vector<uint32_t>& argb);

// Little-endian RGB565 pixel bytes.
std::vector<uint8_t> Rgb565Bytes(const std::vector<uint16_t>& pixels);

} // namespace tavi::test
