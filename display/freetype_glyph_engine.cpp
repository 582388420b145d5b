// The glyph engine over FreeType 2.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "display/glyph_coverage.h"
#include "display/glyph_engine.h"

namespace tavi {
namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using FaceHandle = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// Maps FreeType's pixel mode onto the converter's modes; any mode other than mono, grey or BGRA
// becomes Other, which CoverageFromBitmap refuses for any bitmap that has rows and width.
GlyphPixelMode PixelModeOf(unsigned char mode)
{
    switch (mode) {
    case FT_PIXEL_MODE_MONO: return GlyphPixelMode::Mono;
    case FT_PIXEL_MODE_GRAY: return GlyphPixelMode::Gray;
    case FT_PIXEL_MODE_BGRA: return GlyphPixelMode::Bgra;
    default: return GlyphPixelMode::Other;
    }
}

GlyphBitmapView ViewOf(const FT_Bitmap& bitmap)
{
    GlyphBitmapView view;
    view.rows = bitmap.rows;
    view.width = bitmap.width;
    view.pitch = bitmap.pitch;
    view.mode = PixelModeOf(bitmap.pixel_mode);
    // The span covers |pitch| bytes for each row whatever the sign, e.g. pitch -12 with 10 rows
    // gives 120 bytes.
    const uint64_t size = static_cast<uint64_t>(bitmap.pitch < 0 ? -int64_t{bitmap.pitch} : bitmap.pitch) * bitmap.rows;
    // With a negative pitch FreeType's buffer points at the top row, the last one in memory.
    const unsigned char* first = bitmap.buffer;
    // Steps back rows - 1 rows so the span starts at the lowest address; with no rows the buffer
    // pointer is used as it is.
    if (bitmap.pitch < 0 && bitmap.rows > 0)
        first -= static_cast<uint64_t>(-int64_t{bitmap.pitch}) * (bitmap.rows - 1);
    // A null buffer leaves the span empty, so a bitmap with rows and width then fails the memory
    // length check.
    if (bitmap.buffer != nullptr)
        view.memory = std::span<const uint8_t>(first, size);
    return view;
}

class FreeTypeGlyphEngine final : public GlyphEngine {
public:
    // Close resets the face before the library explicitly, so the order does not rest on member
    // destruction alone.
    ~FreeTypeGlyphEngine() override { Close(); }

    uint8_t Open(const std::string& path) override
    {
        // Releases any face and library already held, so a second Open replaces them instead of
        // keeping both.
        Close();
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return kFontEngineFailed;
        library_.reset(library);
        FT_Face face = nullptr;
        if (FT_New_Face(library_.get(), path.c_str(), 0, &face) != 0) {
            library_.reset(); // a failed open leaves nothing behind
            return kFontFaceFailed;
        }
        face_.reset(face);
        return kFontOpened;
    }

    void Close() override
    {
        face_.reset();
        library_.reset();
    }

    bool SetPixelSize(uint16_t width, uint16_t height) override
    {
        // False without calling FreeType when no face is open.
        return face_ && FT_Set_Pixel_Sizes(face_.get(), width, height) == 0;
    }

    GlyphSizeMetrics SizeMetrics() const override
    {
        // Zero metrics when no face is open or the face has no active size yet.
        if (!face_ || face_->size == nullptr)
            return {};
        const FT_Size_Metrics& m = face_->size->metrics;
        return GlyphSizeMetrics{static_cast<int32_t>(m.height), static_cast<int32_t>(m.ascender),
                                static_cast<int32_t>(m.descender)};
    }

    bool RenderChar(char16_t code, RenderedGlyph& glyph) override
    {
        // FT_LOAD_RENDER leaves the rendered bitmap in the face's glyph slot, which the next load
        // overwrites, so its coverage is copied out at once below.
        if (!face_ || FT_Load_Char(face_.get(), code, FT_LOAD_RENDER) != 0)
            return false;
        const FT_GlyphSlot slot = face_->glyph;
        if (!CoverageFromBitmap(ViewOf(slot->bitmap), glyph.coverage))
            return false;
        // An empty coverage, as for a blank glyph, reports 0 x 0 even when FreeType gives a width
        // with no rows; the bearings are still copied.
        glyph.width = glyph.coverage.empty() ? 0 : slot->bitmap.width;
        glyph.rows = glyph.coverage.empty() ? 0 : slot->bitmap.rows;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        return true;
    }

private:
    // Declared in this order so that the face goes before the library.
    LibraryHandle library_;
    FaceHandle face_;
};

} // namespace

std::unique_ptr<GlyphEngine> MakeFreeTypeGlyphEngine()
{
    return std::make_unique<FreeTypeGlyphEngine>();
}

} // namespace tavi
