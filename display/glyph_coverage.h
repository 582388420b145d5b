#pragma once
// Turns a rendered glyph bitmap, in whatever form the font engine delivered
// it, into rows x width coverage bytes: 8-bit grey as it is, 1 bit a pixel
// (the strikes of many CJK fonts) with a set bit as 255, and colour BGRA by
// its alpha.

#include <cstdint>
#include <span>
#include <vector>

namespace tavi {

enum class GlyphPixelMode : uint8_t { Mono, Gray, Bgra, Other };

struct GlyphBitmapView {
    uint32_t rows = 0;
    uint32_t width = 0;
    int32_t pitch = 0;            // bytes from one row to the next one down; negative: bottom row first
    GlyphPixelMode mode = GlyphPixelMode::Gray;
    std::span<const uint8_t> memory; // rows x |pitch| bytes, as laid in memory
};

// False (out empty) for a mode without coverage or memory too short for the rows.
bool CoverageFromBitmap(const GlyphBitmapView& bitmap, std::vector<uint8_t>& out);

} // namespace tavi
