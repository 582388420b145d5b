/*
 * Converts a glyph bitmap into rows x width coverage bytes, top row first. CoverageFromBitmap
 * checks the row length its mode needs against the pitch and the memory length, then reads each
 * row through a ByteReader at the offset RowStart gives and maps each pixel with CoverageAt.
 */
#include "display/glyph_coverage.h"

#include <cstdlib>

#include "platform/byte_reader.h"

namespace tavi {
namespace {

uint64_t RowBytes(const GlyphBitmapView& bitmap)
{
    switch (bitmap.mode) {
    case GlyphPixelMode::Mono: return (uint64_t{bitmap.width} + 7) / 8;
    case GlyphPixelMode::Gray: return bitmap.width;
    case GlyphPixelMode::Bgra: return uint64_t{bitmap.width} * 4;
    default: return 0;
    }
}

// Where row r (0 = top) starts in memory.
uint64_t RowStart(const GlyphBitmapView& bitmap, uint32_t r)
{
    const uint64_t step = static_cast<uint64_t>(std::llabs(bitmap.pitch));
    // With a negative pitch the top row is last, e.g. 4 rows of pitch -8: row 0 starts at 24, row
    // 3 at 0.
    return bitmap.pitch >= 0 ? r * step : (uint64_t{bitmap.rows} - 1 - r) * step;
}

uint8_t CoverageAt(const ByteReader& row, GlyphPixelMode mode, uint32_t x)
{
    switch (mode) {
    case GlyphPixelMode::Mono: return (row.U8At(x / 8) & (0x80 >> (x % 8))) ? 255 : 0;
    case GlyphPixelMode::Gray: return row.U8At(x);
    // Reached for Bgra: the alpha is byte 3 of each 4-byte pixel.
    default: return row.U8At(uint64_t{x} * 4 + 3);
    }
}

} // namespace

bool CoverageFromBitmap(const GlyphBitmapView& bitmap, std::vector<uint8_t>& out)
{
    out.clear();
    const uint64_t rowBytes = RowBytes(bitmap);
    const uint64_t step = static_cast<uint64_t>(std::llabs(bitmap.pitch));
    if (bitmap.rows == 0 || bitmap.width == 0)
        return bitmap.mode != GlyphPixelMode::Other;
    // Rows must not overlap (|pitch| at least the row data) and memory must hold every row.
    if (rowBytes == 0 || step < rowBytes || bitmap.memory.size() < step * bitmap.rows)
        return false;
    out.resize(uint64_t{bitmap.rows} * bitmap.width);
    const ByteReader memory(bitmap.memory);
    for (uint32_t r = 0; r < bitmap.rows; ++r) {
        const ByteReader row(memory.BytesAt(RowStart(bitmap, r), rowBytes));
        for (uint32_t x = 0; x < bitmap.width; ++x)
            out[uint64_t{r} * bitmap.width + x] = CoverageAt(row, bitmap.mode, x);
    }
    return true;
}

} // namespace tavi
