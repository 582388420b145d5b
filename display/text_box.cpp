// Text aligned in a box: measured with the bitmap fonts and cut after the
// last whole character that fits, or laid out by the vector font when it is on.
#include "display/text_drawer.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

constexpr uint8_t kAlignLow = 1;  // centre
constexpr uint8_t kAlignHigh = 2; // right, or bottom

struct BoxMeasure {
    uint32_t width = 0;
    uint16_t chars = 0;
    bool ascii = false;
    bool gb2312 = false;
};

// An offset that would put the text before the box's start keeps it there
// (never above row 0 or left of column 0).
uint32_t Shift(uint32_t at, int64_t offset)
{
    return static_cast<uint32_t>(std::max<int64_t>(int64_t{at} + offset, 0));
}

// The characters of at most maxBytes bytes that fit the box's width.
BoxMeasure MeasureText(const ByteReader& bytes, uint16_t maxBytes, uint32_t boxWidth, uint32_t asciiWidth,
                       uint32_t gbWidth)
{
    BoxMeasure m;
    for (size_t i = 0; i < maxBytes && bytes.U8At(i) != 0;) {
        const bool wide = bytes.U8At(i) >= 0x80;
        if (wide && bytes.U8At(i + 1) == 0)
            break;
        const uint32_t w = wide ? gbWidth : asciiWidth;
        if (m.width + w > boxWidth)
            break;
        m.width += w;
        ++m.chars;
        (wide ? m.gb2312 : m.ascii) = true;
        i += wide ? 2 : 1;
    }
    return m;
}

} // namespace

int64_t TextAlignOffset(uint8_t align, int64_t box, int64_t size)
{
    if (align == kAlignLow)
        return size > box ? -((size - box) / 2) : (box - size) / 2;
    if (align == kAlignHigh)
        return box - size;
    return 0;
}

void TextDrawer::DrawTextInBox(uint16_t x, uint16_t y, uint16_t boxWidth, uint16_t boxHeight,
                                        uint16_t maxBytes, std::span<const uint8_t> text, uint8_t align)
{
    if (text_.vectorOn) {
        DrawTextVector(x, y, boxWidth, boxHeight, maxBytes, text, align);
        return;
    }
    const BoxMeasure m = MeasureText(ByteReader(text), maxBytes, boxWidth, text_.ascii.width, text_.gb2312.width);
    const uint32_t height = m.ascii && m.gb2312 ? std::max(asciiGlyphHeight_, gb2312GlyphHeight_)
                            : m.gb2312          ? gb2312GlyphHeight_
                            : m.ascii           ? asciiGlyphHeight_
                                                : 0;
    const uint32_t left = Shift(x, TextAlignOffset(align & 0x0F, boxWidth, m.width));
    const uint32_t top = Shift(y, TextAlignOffset(align >> 4, boxHeight, height));
    lastExtent_ = TextExtent{ToCoord(left), ToCoord(int64_t{left} + m.width), ToCoord(top),
                             ToCoord(int64_t{top} + height)};
    // The bitmap text counts at most 255 characters.
    DrawTextBitmap(ToCoord(left), ToCoord(top), text, static_cast<uint8_t>(std::min<uint16_t>(m.chars, 255)),
                   m.ascii && m.gb2312 ? 2 : 1);
}

} // namespace tavi
