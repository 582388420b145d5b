// One vector glyph: its cell prepared as the char mode says, then its
// coverage blended in the text colour.
#include "display/text_drawer.h"

namespace tavi {

void TextDrawer::DrawVectorGlyph(uint16_t x, uint16_t y, const VectorGlyphRecord& glyph)
{
    const uint16_t gap = vectorFont_.CharGap();
    PrepareGlyphCell(x, y, ToCoord(int64_t{glyph.bitmapWidth} + glyph.leftOffset + gap), glyph.cellHeight);
    if (text_.charFlags & kCharFillBackground)
        FillVectorCellBackground(x, y, glyph);
    DrawVectorCoverage(x, y, glyph);
}

// The whole cell, the gap included, for the line's height.
void TextDrawer::FillVectorCellBackground(uint32_t x, uint32_t y, const VectorGlyphRecord& glyph)
{
    const FrameCanvas canvas = buffers_.Target();
    const int64_t cellWidth = int64_t{glyph.bitmapWidth} + glyph.leftOffset - glyph.crop + vectorFont_.CharGap();
    if (canvas.empty())
        return;
    const Bgr paper = FromColor32(text_.background);
    for (uint32_t r = 0; r < glyph.cellHeight && y + r < canvas.height; ++r) {
        for (int64_t c = 0; c < cellWidth && x + c < canvas.width; ++c) {
            uint8_t* p = canvas.At(static_cast<uint32_t>(x + c), y + r);
            p[0] = paper.b;
            p[1] = paper.g;
            p[2] = paper.r;
        }
    }
}

// Rows above the screen are skipped; each row leaves out its first crop
// columns and stops at the last screen column.
void TextDrawer::DrawVectorCoverage(uint32_t x, uint32_t y, const VectorGlyphRecord& glyph)
{
    const FrameCanvas canvas = buffers_.Target();
    if (canvas.empty() || glyph.bitmap.size() < size_t{glyph.rows} * glyph.bitmapWidth)
        return;
    const uint32_t color = text_.color & 0x00FFFFFF;
    const int64_t left = int64_t{x} + glyph.leftOffset;
    for (uint32_t r = 0; r < glyph.rows; ++r) {
        const int64_t py = int64_t{y} + glyph.topOffset + r;
        if (py < 0)
            continue;
        if (py >= canvas.height)
            break;
        for (uint32_t c = glyph.crop; c < glyph.bitmapWidth; ++c) {
            const int64_t px = left + (c - glyph.crop);
            if (px >= canvas.width)
                break;
            const uint8_t a = glyph.bitmap[size_t{r} * glyph.bitmapWidth + c];
            if (a != 0)
                canvas.BlendClamped(px, py, color | uint32_t{a} << 24);
        }
    }
}

} // namespace tavi
