// The screen-print area: its state, and the line layout derived from the
// area and its fonts.
#include <algorithm>

#include "display/text_drawer.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

constexpr uint16_t kPrintDefaultFont = 0x8001; // the built-in 8 x 16 font

// The noted size of the Chinese font: none counts as height 0 and width 1,
// so that it neither raises the line nor narrows the characters to 0.
struct ChineseSize {
    uint16_t width = 1;
    uint16_t height = 0;
};

// The part of [from, to] on a screen side of `size` pixels, as a count.
uint64_t OnScreen(uint16_t from, uint16_t to, uint16_t size)
{
    if (from >= size)
        return 0;
    return uint64_t{std::min<uint16_t>(to, size - 1)} - from + 1;
}

} // namespace

void TextDrawer::ResetPrintArea()
{
    const uint16_t w = doc_ != nullptr ? doc_->DisplayWidth() : buffers_.Width();
    const uint16_t h = doc_ != nullptr ? doc_->DisplayHeight() : buffers_.Height();
    print_ = PrintAreaState{};
    print_.x2 = w > 0 ? w - 1 : 0;
    print_.y2 = h > 0 ? h - 1 : 0;
}

void TextDrawer::SetPrintArea(const PrintAreaSettings& s)
{
    print_.x1 = std::min(s.x1, s.x2);
    print_.x2 = std::max(s.x1, s.x2);
    print_.y1 = std::min(s.y1, s.y2);
    print_.y2 = std::max(s.y1, s.y2);
    print_.background = s.background;
    print_.textColor = s.textColor;
    print_.asciiFont = s.asciiFont;
    print_.chineseFont = s.chineseFont;
}

void TextDrawer::ResetPrintPosition()
{
    print_.x = print_.x1;
    print_.y = print_.y1;
    print_.textLength = 0;
    print_.currentLine = 0;
    if (!print_.text.empty())
        print_.text[0] = 0;
}

void TextDrawer::InitPrintArea(uint8_t keep)
{
    if (keep == 0) {
        print_.x1 = 0;
        print_.y1 = 0;
        print_.x2 = buffers_.Width() > 0 ? buffers_.Width() - 1 : 0;
        print_.y2 = buffers_.Height() > 0 ? buffers_.Height() - 1 : 0;
    }
    ChineseSize chinese;
    if (print_.asciiFont == kNoFont && doc_ != nullptr) {
        const auto items = doc_->Items();
        const auto gb = std::find_if(items.begin(), items.end(), [](const ResourceItemEntry& e) {
            return e.type == uint8_t(ResourceItemType::Gb2312Font);
        });
        const auto ascii = std::find_if(items.begin(), items.end(), [](const ResourceItemEntry& e) {
            return e.type == uint8_t(ResourceItemType::AsciiFont);
        });
        if (gb != items.end()) {
            if (print_.chineseFont == kNoFont)
                print_.chineseFont = static_cast<uint16_t>(gb - items.begin());
            chinese = ChineseSize{gb->width, gb->height};
        }
        if (ascii != items.end())
            print_.asciiFont = static_cast<uint16_t>(ascii - items.begin());
    }
    if (print_.asciiFont == kNoFont)
        print_.asciiFont = kPrintDefaultFont;
    SetFont(print_.asciiFont, print_.textColor);
    SizePrintLines(chinese.width, chinese.height);
}

void TextDrawer::SizePrintLines(uint16_t chineseWidth, uint16_t chineseHeight)
{
    const bool withChinese = print_.chineseFont != kNoFont;
    print_.lineHeight = withChinese ? std::max(asciiGlyphHeight_, chineseHeight) : asciiGlyphHeight_;
    print_.charWidth = withChinese ? std::min(text_.ascii.width, chineseWidth) : text_.ascii.width;
    print_.x = print_.x1;
    print_.y = print_.y1;
    print_.textLength = 0;
    print_.currentLine = 0;
    const uint32_t areaLines = print_.lineHeight == 0 ? 0 : (uint32_t{print_.y2} - print_.y1 + 1) / print_.lineHeight;
    print_.lineCount = static_cast<uint16_t>(std::min<uint32_t>(areaLines, 0xFFFF));
    // The buffer holds only what can show: the lines and columns on the screen.
    const uint64_t rowsShown = OnScreen(print_.y1, print_.y2, buffers_.Height());
    const uint64_t columnsShown = OnScreen(print_.x1, print_.x2, buffers_.Width());
    const uint64_t lines = print_.lineHeight == 0 ? 0 : rowsShown / print_.lineHeight;
    const uint64_t columns = print_.charWidth == 0 ? 0 : columnsShown / print_.charWidth;
    print_.text.assign(lines * columns * 2, 0);
}

} // namespace tavi
