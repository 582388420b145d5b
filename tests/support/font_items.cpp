/*
 * Builds 1-bit font items. GlyphBits packs glyphs drawn as text rows into bytes. FontItem lays out
 * count zeroed glyph slots of equal size end to end, then copies each mapped glyph in at its index
 * times the slot size.
 */
#include "tests/support/font_items.h"

#include <algorithm>

namespace tavi::test {
namespace {

template <typename Key>
TvrItem FontItem(uint8_t type, uint16_t width, uint16_t height, uint32_t count, const std::map<Key, GlyphRows>& glyphs)
{
    // Each row is padded to whole bytes; for example, a 10 x 12 glyph takes 12 * 2 = 24 bytes.
    const size_t glyphBytes = size_t{height} * ((width + 7u) / 8u);
    TvrItem item;
    item.type = type;
    item.width = width;
    item.height = height;
    item.data.assign(glyphBytes * count, 0);
    for (const auto& [index, rows] : glyphs) {
        // Glyphs at or past count are dropped without any error.
        if (index >= count)
            continue;
        const auto bits = GlyphBits(width, height, rows);
        std::copy(bits.begin(), bits.end(), item.data.begin() + static_cast<std::ptrdiff_t>(index * glyphBytes));
    }
    return item;
}

} // namespace

std::vector<uint8_t> GlyphBits(uint16_t width, uint16_t height, const GlyphRows& rows)
{
    const size_t rowBytes = (width + 7u) / 8u;
    std::vector<uint8_t> bits(rowBytes * height, 0);
    // Rows past height and columns past width are ignored, and any character other than '#' stays
    // clear.
    for (size_t r = 0; r < std::min<size_t>(rows.size(), height); ++r)
        for (size_t c = 0; c < std::min<size_t>(rows[r].size(), width); ++c)
            if (rows[r][c] == '#')
                bits[r * rowBytes + c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
    return bits;
}

TvrItem AsciiFontItem(uint16_t width, uint16_t height, const std::map<uint8_t, GlyphRows>& glyphs)
{
    return FontItem<uint8_t>(0xF1, width, height, 128, glyphs);
}

TvrItem Gb2312FontItem(uint16_t width, uint16_t height, uint32_t glyphCount,
                       const std::map<uint32_t, GlyphRows>& glyphs)
{
    return FontItem<uint32_t>(0xF0, width, height, glyphCount, glyphs);
}

} // namespace tavi::test
