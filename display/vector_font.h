#pragma once
// CTavi_VectorFont: the anti-aliased font of the font library, one face at a
// time, with the module's line metrics: the line height and ascent lose 0.4
// of the descender, and characters are kept apart by a small gap.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/glyph_engine.h"

namespace tavi {

// One character as the vector text lays it out.
struct VectorGlyphRecord {
    uint16_t cellWidth = 0;  // the pixel size
    uint16_t cellHeight = 0; // the line height
    uint16_t bitmapWidth = 0;
    uint16_t rows = 0;
    uint16_t leftOffset = 0; // the left bearing when not negative; half the pixel size for a space
    int16_t topOffset = 0;   // from the top of the line to the bitmap's first row
    uint16_t crop = 0;       // columns cut off the left of a glyph with a negative bearing
    uint32_t bitmapSize = 0; // rows x bitmapWidth
    std::vector<uint8_t> bitmap;
};

class CTavi_VectorFont {
public:
    // No engine: FreeType.
    explicit CTavi_VectorFont(std::unique_ptr<GlyphEngine> engine = nullptr);
    virtual ~CTavi_VectorFont();
    CTavi_VectorFont(const CTavi_VectorFont&) = delete;
    CTavi_VectorFont& operator=(const CTavi_VectorFont&) = delete;

    // Replaces the glyph engine; the font is closed first.
    void SetGlyphEngine(std::unique_ptr<GlyphEngine> engine);

    // Opens folder + file (a face of another path is closed first) and applies
    // the stored size: kFontOpened, kFontEngineFailed or kFontFaceFailed.
    uint8_t Open(const std::string& folder, const std::string& file);
    // False on success, true when no face is open.
    bool SetPixelSize(uint16_t width, uint16_t height);
    // False on success, true when no face is open or the character cannot be rendered.
    bool RenderChar(char16_t code, VectorGlyphRecord& record);
    void Close();

    bool IsOpen() const { return open_ != 0; }
    const std::string& Path() const { return path_; }
    uint16_t PixelSize() const { return pixelSize_; }
    uint16_t LineHeight() const { return lineHeight_; }
    uint16_t Ascent() const { return ascent_; }
    uint16_t CharGap() const { return charGap_; }

private:
    void DeriveMetrics();

    std::unique_ptr<GlyphEngine> engine_;
    uint8_t open_ = 0;
    std::string path_;
    uint16_t pixelSize_ = 30;
    uint16_t lineHeight_ = 30;
    uint16_t ascent_ = 30;
    uint16_t charGap_ = 1;
};

} // namespace tavi
