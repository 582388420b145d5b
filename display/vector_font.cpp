#include "display/vector_font.h"

#include <algorithm>

namespace tavi {
namespace {

constexpr char16_t kSpace = 32;

uint16_t ToU16(int64_t v)
{
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
}

int16_t ToI16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Down from the top of the line to the bitmap; a glyph that would hang below
// the line is lifted to end on it, or to its top when it is taller than the line.
int16_t TopOffset(int64_t ascent, int64_t top, int64_t rows, int64_t lineHeight)
{
    const int64_t offset = ascent - top;
    if (lineHeight >= rows + offset)
        return ToI16(offset);
    return ToI16(lineHeight < rows ? 0 : lineHeight - rows);
}

} // namespace

CTavi_VectorFont::CTavi_VectorFont(std::unique_ptr<GlyphEngine> engine) : engine_(std::move(engine))
{
    if (!engine_)
        engine_ = MakeFreeTypeGlyphEngine();
}

CTavi_VectorFont::~CTavi_VectorFont()
{
    Close();
}

void CTavi_VectorFont::SetGlyphEngine(std::unique_ptr<GlyphEngine> engine)
{
    Close();
    if (engine)
        engine_ = std::move(engine);
}

uint8_t CTavi_VectorFont::Open(const std::string& folder, const std::string& file)
{
    const std::string path = folder + file;
    if (open_ && path != path_)
        Close();
    if (!open_) {
        const uint8_t result = engine_->Open(path);
        if (result != kFontOpened)
            return result;
        open_ = 1;
        path_ = path;
    }
    SetPixelSize(pixelSize_, lineHeight_);
    return kFontOpened;
}

bool CTavi_VectorFont::SetPixelSize(uint16_t width, uint16_t height)
{
    if (!open_)
        return true;
    engine_->SetPixelSize(width, height);
    pixelSize_ = width;
    DeriveMetrics();
    return false;
}

// The line loses 0.4 of the descender when that leaves room, so that lines of
// text sit closer together; the gap grows with the size.
void CTavi_VectorFont::DeriveMetrics()
{
    const GlyphSizeMetrics m = engine_->SizeMetrics();
    int64_t lineHeight = m.height / 64;
    int64_t ascent = m.ascender / 64;
    const int64_t e = m.descender / -160;
    if (e > 0 && e < lineHeight && e < ascent) {
        lineHeight -= e;
        ascent -= e;
    }
    lineHeight_ = ToU16(lineHeight);
    ascent_ = ToU16(ascent);
    charGap_ = pixelSize_ < 32 ? 1 : pixelSize_ / 32;
}

bool CTavi_VectorFont::RenderChar(char16_t code, VectorGlyphRecord& record)
{
    RenderedGlyph glyph;
    if (!open_ || !engine_->RenderChar(code, glyph))
        return true;
    const uint16_t width = ToU16(glyph.width);
    const uint16_t rows = ToU16(glyph.rows);
    if (uint64_t{width} * rows > glyph.coverage.size())
        return true;
    record.cellWidth = pixelSize_;
    record.cellHeight = lineHeight_;
    record.bitmapWidth = width;
    record.rows = rows;
    record.leftOffset = code == kSpace ? pixelSize_ / 2 : ToU16(glyph.left);
    record.topOffset = TopOffset(ascent_, glyph.top, rows, lineHeight_);
    // Never more than the bitmap, so that an advance cannot go below the gap.
    record.crop = glyph.left < 0 ? ToU16(std::min<int64_t>(-int64_t{glyph.left}, width)) : 0;
    record.bitmapSize = uint32_t{width} * rows;
    record.bitmap.assign(glyph.coverage.begin(), glyph.coverage.begin() + record.bitmapSize);
    return false;
}

void CTavi_VectorFont::Close()
{
    if (engine_)
        engine_->Close();
    open_ = 0;
    path_.clear();
}

} // namespace tavi
