// Text with the bitmap fonts: ASCII (built-in, resource or picture digits)
// and GB2312 glyphs on one line, wrapping at the right edge of the screen.
#include "display/text_drawer.h"
#include "display/builtin_fonts.h"
#include "display/number_text.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

constexpr uint8_t kLeadByte = 0x80;
constexpr uint8_t kGbFirst = 0xA1;
constexpr uint8_t kGbLast = 0xFE;
constexpr uint32_t kGbRowLength = 94;
constexpr uint32_t kGbFirstCode = 15295; // 0xA1 x 94 + 0xA1: the code of glyph 0
constexpr uint8_t kBackslash = 0x5C;
constexpr uint8_t kSlash = 0x2F;

// Glyph index of a font's block, or empty when the block does not hold it.
std::span<const uint8_t> GlyphAt(const BitmapFontState& font, uint64_t index)
{
    const uint64_t size = font.bytesPerGlyph;
    if (size == 0 || (index + 1) * size > font.glyphs.size())
        return {};
    return std::span<const uint8_t>(font.glyphs).subspan(index * size, size);
}

// The rows of the two fonts: with mixed heights and an alignment, the lower
// font moves down to the centre or the bottom of the higher one.
struct TextRows {
    uint32_t ascii;
    uint32_t gb;
};

TextRows AlignRows(uint32_t y, uint8_t align, int32_t asciiHeight, int32_t gbHeight)
{
    TextRows rows{y, y};
    if (align == kAlignCentre) {
        const int32_t d = gbHeight / 2 - asciiHeight / 2;
        if (d >= 0)
            rows.ascii += d;
        else
            rows.gb += (asciiHeight - gbHeight) / 2;
    } else if (align != kAlignTop) {
        const int32_t d = gbHeight - asciiHeight;
        if (d >= 0)
            rows.ascii += d;
        else
            rows.gb += -d;
    }
    return rows;
}

} // namespace

void TextDrawer::DrawTextBitmap(uint16_t x, uint16_t y, std::span<const uint8_t> text, uint8_t maxChars,
                                         uint8_t mixed)
{
    const ByteReader bytes(text); // past the end reads as the NUL
    if (bytes.U8At(0) == 0 || buffers_.Width() == 0 || buffers_.Height() == 0)
        return;
    TextRows rows{y, y};
    if (mixed != 1 && text_.align != kAlignTop && !text_.gb2312.glyphs.empty())
        rows = AlignRows(y, text_.align, asciiGlyphHeight_, gb2312GlyphHeight_);
    uint32_t penX = x;
    uint32_t lineHeight = gb2312GlyphHeight_;
    size_t i = 0;
    for (uint8_t n = maxChars; n != 0 && bytes.U8At(i) != 0; --n) {
        const uint8_t c = bytes.U8At(i);
        const bool wide = c >= kLeadByte;
        if (wide && bytes.U8At(i + 1) == 0)
            break;
        if (wide) {
            penX += DrawGb2312Char(penX, rows.gb, c, bytes.U8At(i + 1));
        } else {
            lineHeight = std::max<uint32_t>(lineHeight, asciiGlyphHeight_);
            penX += DrawAsciiChar(penX, rows.ascii, c);
        }
        i += wide ? 2 : 1;
        // A glyph that reaches the right edge is cut there; the next one starts a new line.
        if (penX >= buffers_.Width() - 1u) {
            rows = TextRows{rows.ascii + lineHeight, rows.gb + lineHeight};
            penX = 0;
            lineHeight = gb2312GlyphHeight_;
            if (rows.gb >= buffers_.Height() - 1u)
                rows = TextRows{0, 0};
        }
    }
}

// Picture digits take their place even for a character without a picture;
// the other fonts only while they hold glyph data.
uint32_t TextDrawer::DrawAsciiChar(uint32_t x, uint32_t y, uint8_t c)
{
    const uint16_t w = text_.ascii.width;
    const uint16_t h = asciiGlyphHeight_;
    if (text_.asciiKind == AsciiFontKind::PictureDigits) {
        DrawGlyph1bpp(ToCoord(x), ToCoord(y), w, h, c);
        return w;
    }
    if (text_.ascii.glyphs.empty())
        return 0;
    if (text_.asciiKind == AsciiFontKind::Builtin) {
        if (c >= kBuiltinFirstCode)
            if (const auto glyph = GlyphAt(text_.ascii, c - kBuiltinFirstCode); !glyph.empty())
                DrawGlyph1bpp(ToCoord(x), ToCoord(y), w, h, glyph);
        return w;
    }
    if (c != kBackslash) {
        if (const auto glyph = GlyphAt(text_.ascii, c); !glyph.empty())
            DrawGlyph1bpp(ToCoord(x), ToCoord(y), w, h, glyph);
        return w;
    }
    // A resource font draws the backslash as its slash mirrored.
    if (const auto slash = GlyphAt(text_.ascii, kSlash); !slash.empty()) {
        std::vector<uint8_t> mirrored(slash.size());
        MirrorBitmap1bpp(slash, mirrored, w, h);
        DrawGlyph1bpp(ToCoord(x), ToCoord(y), w, h, mirrored);
    }
    return w;
}

// Without GB2312 glyphs nothing is drawn and the pen stays. Codes outside the
// 94 x 94 table (a byte below 0xA1, or 0xFF) have no glyph but take their place.
uint32_t TextDrawer::DrawGb2312Char(uint32_t x, uint32_t y, uint8_t hi, uint8_t lo)
{
    if (text_.gb2312.glyphs.empty())
        return 0;
    const bool inTable = hi >= kGbFirst && hi <= kGbLast && lo >= kGbFirst && lo <= kGbLast;
    const uint32_t index = hi * kGbRowLength + lo - kGbFirstCode;
    if (const auto glyph = inTable ? GlyphAt(text_.gb2312, index) : std::span<const uint8_t>{}; !glyph.empty())
        DrawGlyph1bpp(ToCoord(x), ToCoord(y), text_.gb2312.width, gb2312GlyphHeight_, glyph);
    return text_.gb2312.width;
}

// The number command draws its text with the bitmap fonts.
void TextDrawer::ShowNumber(uint16_t x, uint16_t y, int32_t value, uint8_t digits, uint8_t mode)
{
    if (mode >= 0xF0)
        return;
    const std::string text = NumberDisplayText(value, digits, mode & 0x0F);
    DrawTextBitmap(x, y, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), 100, 1);
}

} // namespace tavi
