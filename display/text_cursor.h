#pragma once
// Where the text cursor stands: one column for fonts up to 32 pixels high, two
// above that, cut at the bottom of the screen.

#include <cstdint>

namespace tavi {

struct TextCursorBox {
    uint16_t x1, y1, x2, y2;
    uint16_t height; // 0: nothing of it is on the screen
};

TextCursorBox PlaceTextCursor(uint16_t x, uint16_t y, uint16_t fontHeight, uint16_t screenHeight);

} // namespace tavi
