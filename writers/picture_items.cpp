/*
 * Builds TvrItem values for each picture format by pairing a format code with the item's pixel
 * bytes. Palette rows are packed through PackPaletteRows, and multi-byte values go little-endian
 * through PutU16Le.
 */
#include "writers/picture_items.h"

namespace tavi::test {

std::vector<uint8_t> PackPaletteRows(uint8_t bits, uint16_t width, uint16_t height,
                                     const std::vector<uint8_t>& indexes)
{
    // Rows are packed most significant bits first, and each row starts on a byte boundary: 3
    // pixels at 4 bits give (12 + 7) / 8 = 2 bytes, with pixel 1 in the low nibble of byte 0.
    const size_t rowBytes = (size_t(width) * bits + 7) / 8;
    std::vector<uint8_t> rows(rowBytes * height, 0);
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            const size_t bit = x * bits;
            // at() throws when fewer than width times height indexes are given.
            const uint8_t index = indexes.at(y * width + x);
            rows[y * rowBytes + bit / 8] |= uint8_t(index << (8 - bits - bit % 8));
        }
    return rows;
}

TvrItem PaletteItem(uint8_t bits, uint16_t width, uint16_t height, const std::vector<uint16_t>& palette,
                    const std::vector<uint8_t>& indexes, uint16_t keyColor)
{
    TvrItem item{bits, width, height, keyColor, {}};
    // The palette always holds 2^bits entries: missing ones are written as 0 and extra ones are
    // dropped, so 4 bits gives 32 bytes.
    for (size_t i = 0; i < (size_t(1) << bits); ++i)
        PutU16Le(item.data, i < palette.size() ? palette[i] : 0);
    const auto rows = PackPaletteRows(bits, width, height, indexes);
    item.data.insert(item.data.end(), rows.begin(), rows.end());
    return item;
}

std::vector<uint8_t> Rgb565Bytes(const std::vector<uint16_t>& pixels)
{
    std::vector<uint8_t> bytes;
    for (uint16_t p : pixels)
        PutU16Le(bytes, p);
    return bytes;
}

TvrItem Rgb565Item(uint16_t width, uint16_t height, const std::vector<uint16_t>& pixels, uint16_t keyColor)
{
    return TvrItem{0x10, width, height, keyColor, Rgb565Bytes(pixels)};
}

TvrItem RunLengthItem(uint16_t width, uint16_t height, const std::vector<std::pair<uint16_t, uint16_t>>& runs,
                      uint16_t keyColor)
{
    TvrItem item{0x11, width, height, keyColor, {}};
    for (const auto& [color, count] : runs) {
        PutU16Le(item.data, color);
        PutU16Le(item.data, count);
    }
    return item;
}

TvrItem JpegItem(uint16_t width, uint16_t height, std::vector<uint8_t> file)
{
    return TvrItem{0x20, width, height, 0, std::move(file)};
}

TvrItem PngItem(uint16_t width, uint16_t height, std::vector<uint8_t> file)
{
    return TvrItem{0x21, width, height, 0, std::move(file)};
}

TvrItem BgraItem(uint16_t width, uint16_t height, const std::vector<uint32_t>& argb)
{
    TvrItem item{0x22, width, height, 0, {}};
    for (uint32_t p : argb)
        item.data.insert(item.data.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
    return item;
}

} // namespace tavi::test
