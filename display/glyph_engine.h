#pragma once
// The source of vector glyphs behind CTavi_VectorFont: one font face that
// renders one character at a time to 8-bit coverage. FreeType in the program
// (freetype_glyph_engine.h); the tests put a fake in its place.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavi {

// Size metrics of the face at its current pixel size, in 26.6 fixed point.
struct GlyphSizeMetrics {
    int32_t height = 0;
    int32_t ascender = 0;
    int32_t descender = 0; // negative below the baseline
};

// One rendered character: rows x width coverage bytes (0 none, 255 full),
// rows from the top, with the bearings of the bitmap from the pen position.
struct RenderedGlyph {
    uint32_t width = 0;
    uint32_t rows = 0;
    int32_t left = 0; // left bearing
    int32_t top = 0;  // top bearing, up from the baseline
    std::vector<uint8_t> coverage;
};

// Results of GlyphEngine::Open.
inline constexpr uint8_t kFontOpened = 0;
inline constexpr uint8_t kFontEngineFailed = 1;
inline constexpr uint8_t kFontFaceFailed = 2;

class GlyphEngine {
public:
    virtual ~GlyphEngine() = default;
    // Starts the engine and opens face 0 of the file: kFontOpened, or one of
    // the failures, after which the engine holds nothing.
    virtual uint8_t Open(const std::string& path) = 0;
    // Closes the face, then the engine.
    virtual void Close() = 0;
    virtual bool SetPixelSize(uint16_t width, uint16_t height) = 0;
    virtual GlyphSizeMetrics SizeMetrics() const = 0;
    // False when no face is open or the character cannot be rendered.
    virtual bool RenderChar(char16_t code, RenderedGlyph& glyph) = 0;
};

std::unique_ptr<GlyphEngine> MakeFreeTypeGlyphEngine();

} // namespace tavi
