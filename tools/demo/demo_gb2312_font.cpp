/*
 * Makes a GB2312 bitmap font item. Each two-byte code from 0xA1A1 to 0xFEFE is converted to
 * UTF-16, drawn as one character at 16 pixels, and thresholded into a 1-bit cell. Cells are stored
 * by high byte, then low byte, with each row padded to whole bytes and the leftmost pixel in the
 * top bit.
 */
#include "tools/demo/demo_gb2312_font.h"

#include <array>

#include "display/glyph_engine.h"
#include "platform/text_codec.h"

namespace tavi::demo {
namespace {

// A 16-pixel row takes 2 bytes, so one glyph takes 32 bytes.
constexpr uint32_t kRowBytes = (kGb2312GlyphSize + 7) / 8;
constexpr uint32_t kGlyphBytes = kGb2312GlyphSize * kRowBytes;
constexpr uint8_t kFirstByte = 0xA1, kLastByte = 0xFE;
// 0xFE - 0xA1 + 1 = 94 codes per byte.
constexpr uint32_t kCodesPerRow = kLastByte - kFirstByte + 1;
// Coverage from which a pixel of an anti-aliased face is ink.
constexpr uint8_t kInk = 128;

// One glyph into its cell: the pen line at the face's ascent, the bitmap at its bearings.
void PutGlyph(const RenderedGlyph& glyph, int ascent, uint8_t* cell)
{
    for (uint32_t row = 0; row < glyph.rows; ++row) {
        // Row 0 sits top pixels above the baseline. For example, with ascent 14 and top 12, row 0
        // lands at y 2; rows outside the cell are clipped.
        const int y = ascent - glyph.top + int(row);
        if (y < 0 || y >= int(kGb2312GlyphSize))
            continue;
        for (uint32_t col = 0; col < glyph.width; ++col) {
            const int x = glyph.left + int(col);
            if (x < 0 || x >= int(kGb2312GlyphSize) || glyph.coverage[row * glyph.width + col] < kInk)
                continue;
            // For example, x 10 goes to byte 1 of the row with mask 0x80 >> 2 = 0x20.
            cell[uint32_t(y) * kRowBytes + uint32_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        }
    }
}

} // namespace

std::optional<test::TvrItem> Gb2312FontItem(const std::string& fontPath)
{
    std::unique_ptr<GlyphEngine> face = MakeFreeTypeGlyphEngine();
    if (face->Open(fontPath) != kFontOpened || !face->SetPixelSize(kGb2312GlyphSize, kGb2312GlyphSize))
        return std::nullopt;
    // Divided by 64 to turn 26.6 fixed point into whole pixels.
    const int ascent = face->SizeMetrics().ascender / 64;
    test::TvrItem item{0xF0, kGb2312GlyphSize, kGb2312GlyphSize, 0, {}};
    // 94 x 94 x 32 = 282,752 bytes, all zero, so a skipped code stays blank.
    item.data.assign(size_t(kCodesPerRow) * kCodesPerRow * kGlyphBytes, 0);
    for (uint32_t hi = kFirstByte; hi <= kLastByte; ++hi)
        for (uint32_t lo = kFirstByte; lo <= kLastByte; ++lo) {
            const std::array<uint8_t, 2> code{uint8_t(hi), uint8_t(lo)};
            std::optional<std::u16string> unicode = GbkToUtf16(code);
            RenderedGlyph glyph;
            // Codes that do not map to exactly one UTF-16 unit are skipped.
            if (!unicode || unicode->size() != 1 || !face->RenderChar((*unicode)[0], glyph))
                continue;
            // For example, code 0xB0A1 gives (0xB0 - 0xA1) x 94 + 0 = 1410.
            const uint32_t index = (hi - kFirstByte) * kCodesPerRow + (lo - kFirstByte);
            PutGlyph(glyph, ascent, &item.data[index * kGlyphBytes]);
        }
    return item;
}

} // namespace tavi::demo
