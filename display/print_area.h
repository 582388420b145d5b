#pragma once
// The screen-print area: a rectangle of the screen with its own colours and
// fonts, sized into lines of text.

#include <cstdint>
#include <vector>

#include "display/text_state.h"

namespace tavi {

// What a page's print-area element gives.
struct PrintAreaSettings {
    uint16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // inclusive, in any order
    uint16_t background = 0x001F;            // RGB565
    uint16_t textColor = 0xFFFF;             // RGB565
    uint16_t asciiFont = kNoFont;            // a font id
    uint16_t chineseFont = kNoFont;          // the item index of a GB2312 font
};

struct PrintAreaState {
    uint16_t x = 0, y = 0; // print position
    uint16_t lineHeight = 16;
    uint16_t lineCount = 0;
    uint16_t currentLine = 0;
    uint16_t asciiFont = kNoFont;
    uint16_t chineseFont = kNoFont;
    uint16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0; // inclusive, in order
    uint16_t background = 0x001F;
    uint16_t textColor = 0xFFFF;
    uint16_t charWidth = 0;
    std::vector<uint8_t> text; // line count x characters a line x 2 bytes
    uint32_t textLength = 0;
};

} // namespace tavi
