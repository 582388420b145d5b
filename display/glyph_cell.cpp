// One glyph cell of a bitmap font.
#include <algorithm>

#include "display/text_drawer.h"
#include "platform/byte_reader.h"

namespace tavi {

// Under the glyph: the page as saved in buffer 255, or the text background of
// buffer 4 copied into the main buffer.
void TextDrawer::PrepareGlyphCell(uint16_t x, uint16_t y, uint16_t w, uint16_t h)
{
    if (w == 0 || h == 0 || x >= buffers_.Width() || y >= buffers_.Height())
        return;
    const uint16_t x2 = ToCoord(int64_t{x} + w - 1);
    const uint16_t y2 = ToCoord(int64_t{y} + h - 1);
    if (text_.charFlags & kCharRestoreBackup)
        buffers_.RestoreRectFromBackup(x, y, x2, y2);
    else if (text_.charFlags == kCharCopyTextBack)
        buffers_.CopyBufferRect(kBufferMain, kBufferTextBack, x, y, x2, y2);
}

namespace {

// One row of a glyph: `bits` holds its bytes (fewer when the glyph data ends
// early: the rest reads as clear), drawn over `columns` pixels from `out`.
void DrawGlyphRow(std::span<const uint8_t> bits, uint8_t* out, uint32_t columns, Bgr ink, const Bgr* paper)
{
    for (uint32_t c0 = 0; c0 < columns; c0 += 8) {
        const uint8_t byte = c0 / 8 < bits.size() ? bits[c0 / 8] : 0;
        if (byte == 0 && !paper)
            continue;
        const uint32_t end = std::min(columns, c0 + 8);
        for (uint32_t c = c0; c < end; ++c) {
            if (byte & (0x80 >> (c - c0)))
                StoreBgr(out + kBytesPerPixel * c, ink);
            else if (paper)
                StoreBgr(out + kBytesPerPixel * c, *paper);
        }
    }
}

} // namespace

// Ink takes the text colour; with the background flag the rest of the cell
// takes the background. Each row is cut at the last screen column.
void TextDrawer::DrawGlyph1bpp(uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                                        std::span<const uint8_t> glyph)
{
    PrepareGlyphCell(x, y, w, h);
    const FrameCanvas canvas = buffers_.Target();
    if (canvas.empty() || x >= canvas.width)
        return;
    const ByteReader bits(glyph);
    const size_t rowBytes = (size_t{w} + 7) / 8;
    const uint32_t columns = std::min<uint32_t>(w, canvas.width - x);
    const Bgr ink = FromColor32(text_.color);
    const Bgr paper = FromColor32(text_.background);
    const bool fill = (text_.charFlags & kCharFillBackground) != 0;
    for (uint32_t r = 0; r < h && y + r < canvas.height; ++r)
        DrawGlyphRow(bits.BytesAt(r * rowBytes, rowBytes), canvas.At(x, y + r), columns, ink, fill ? &paper : nullptr);
}

void TextDrawer::DrawGlyph1bpp(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t character)
{
    PrepareGlyphCell(x, y, w, h);
    DrawPictureDigit(x, y, character);
}

void MirrorBitmap1bpp(std::span<const uint8_t> source, std::span<uint8_t> dest, uint16_t w, uint16_t h)
{
    const size_t rowBytes = (size_t{w} + 7) / 8;
    const ByteReader bits(source);
    for (size_t r = 0; r < h && (r + 1) * rowBytes <= dest.size(); ++r) {
        uint8_t* row = dest.data() + r * rowBytes;
        std::fill(row, row + rowBytes, uint8_t{0});
        for (uint32_t c = 0; c < w; ++c) {
            const uint32_t from = w - 1 - c;
            if (bits.U8At(r * rowBytes + from / 8) & (0x80 >> (from % 8)))
                row[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
        }
    }
}

} // namespace tavi
