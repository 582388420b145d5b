#pragma once
// The text cursor: a bar inverted on the screen by the blink, one column for
// fonts up to 32 pixels high, two above that, cut at the bottom of the screen.

#include <cstdint>

namespace tavi {

// Text cursor kinds: which font's height the cursor takes.
inline constexpr uint8_t kCursorKindGb2312 = 0;
inline constexpr uint8_t kCursorKindVector = 4; // any other kind: the ASCII font

struct TextCursorBox {
    uint16_t x1, y1, x2, y2;
    uint16_t height; // 0: nothing of it is on the screen
};

TextCursorBox PlaceTextCursor(uint16_t x, uint16_t y, uint16_t fontHeight, uint16_t screenHeight);

struct TextCursor {
    uint8_t enabled = 0;
    uint8_t drawn = 0; // its rectangle is inverted on the screen
    uint8_t kind = kCursorKindGb2312;
    TextCursorBox box{}; // height 0: nothing to invert
};

} // namespace tavi
