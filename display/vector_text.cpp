// Vector text: the run of one string is laid out and rendered, aligned in its
// box, drawn and freed.
#include <vector>

#include "display/text_drawer.h"
#include "platform/byte_reader.h"
#include "platform/text_codec.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

constexpr uint8_t kAlignLow = 1;  // centre
constexpr uint8_t kAlignHigh = 2; // right, or bottom

// The characters of at most maxBytes bytes up to the NUL: one byte each, or
// two from a lead byte of 0x80 or more; a lead byte without its second byte
// inside the taken bytes ends the text.
std::vector<std::span<const uint8_t>> SplitRunChars(std::span<const uint8_t> text, uint16_t maxBytes)
{
    const ByteReader bytes(text);
    size_t taken = 0;
    while (taken < maxBytes && taken < text.size() && bytes.U8At(taken) != 0)
        ++taken;
    std::vector<std::span<const uint8_t>> chars;
    for (size_t i = 0; i < taken;) {
        const size_t length = bytes.U8At(i) >= 0x80 ? 2 : 1;
        if (i + length > taken)
            break;
        chars.push_back(bytes.BytesAt(i, length));
        i += length;
    }
    return chars;
}

// The UTF-16 code of one module character, or 0 when the code page has none.
char16_t ToUtf16Code(uint16_t codePage, std::span<const uint8_t> character)
{
    const auto converted = ConvertToUtf16(codePage, character);
    return converted && converted->size() == 1 ? (*converted)[0] : u'\0';
}

uint16_t Advance(const VectorGlyphRecord& glyph, uint16_t gap)
{
    const int64_t advance = int64_t{gap} + glyph.leftOffset + glyph.bitmapWidth - glyph.crop;
    return ToCoord(advance);
}

// A line taller than its box is centred on it but never starts above row 0;
// put at the bottom it starts at row 0 at the highest.
uint32_t AlignLine(uint32_t y, uint8_t align, int64_t box, int64_t lineHeight)
{
    int64_t top = y;
    if (align == kAlignLow)
        top += lineHeight > box ? -((lineHeight - box) / 2) : (box - lineHeight) / 2;
    else if (align == kAlignHigh)
        top += box - lineHeight;
    return static_cast<uint32_t>(std::max<int64_t>(top, 0));
}

uint32_t AlignRun(uint32_t x, uint8_t align, uint32_t box, uint32_t width)
{
    if (align == kAlignLow)
        return x + (box - width) / 2;
    if (align == kAlignHigh)
        return x + (box - width);
    return x;
}

} // namespace

uint16_t TextDrawer::DrawTextVector(uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight,
                                             uint16_t maxBytes, std::span<const uint8_t> text, uint8_t align,
                                             std::span<uint16_t> advances)
{
    if (!vectorFont_.IsOpen()) {
        lastExtent_ = TextExtent{x, x, y, y};
        return 0;
    }
    VectorRun run;
    const uint16_t kept = LayoutVectorRun(run, x, y, boxWidth, boxHeight, maxBytes, text, align, advances);
    lastExtent_ = TextExtent{ToCoord(run.x), ToCoord(int64_t{run.x} + run.width), ToCoord(run.y),
                             ToCoord(int64_t{run.y} + run.lineHeight)};
    FlushVectorRun(run);
    return kept;
}

uint16_t TextDrawer::LayoutVectorRun(VectorRun& run, uint16_t x, uint16_t y, uint16_t boxWidth,
                                              uint16_t boxHeight, uint16_t maxBytes, std::span<const uint8_t> text,
                                              uint8_t align, std::span<uint16_t> advances)
{
    run = VectorRun{};
    run.x = x;
    run.y = y;
    const uint16_t codePage = doc_ != nullptr ? doc_->CodePage() : 0;
    const auto chars = SplitRunChars(text, maxBytes);
    if (!vectorFont_.IsOpen() || chars.empty() || !CodePageName(codePage))
        return 0;
    for (size_t k = 0; k < chars.size(); ++k) {
        VectorRunChar c;
        const char16_t code = ToUtf16Code(codePage, chars[k]);
        c.rendered = code != 0 && !vectorFont_.RenderChar(code, c.glyph);
        c.advance = c.rendered ? Advance(c.glyph, vectorFont_.CharGap()) : 0;
        const uint64_t width = uint64_t{run.width} + c.advance;
        if (width > boxWidth || x + width >= buffers_.Width())
            break;
        run.width = static_cast<uint32_t>(width);
        if (k < advances.size())
            advances[k] = c.advance;
        run.chars.push_back(std::move(c));
    }
    run.lineHeight = vectorFont_.LineHeight();
    run.y = AlignLine(y, align >> 4, boxHeight, run.lineHeight);
    run.x = AlignRun(x, align & 0x0F, boxWidth, run.width);
    return static_cast<uint16_t>(run.chars.size());
}

void TextDrawer::FlushVectorRun(VectorRun& run)
{
    uint32_t x = run.x;
    for (const VectorRunChar& c : run.chars) {
        if (c.rendered && !c.glyph.bitmap.empty())
            DrawVectorGlyph(ToCoord(x), ToCoord(run.y), c.glyph);
        x += c.advance;
    }
    run.chars.clear();
}

} // namespace tavi
