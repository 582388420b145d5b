/*
 * Computes the text cursor's box: its height is cut at the screen's bottom, and it is two columns
 * wide for fonts taller than 32 pixels.
 */
#include "display/text_cursor.h"

#include "display/frame_canvas.h"

namespace tavi {

TextCursorBox PlaceTextCursor(uint16_t x, uint16_t y, uint16_t fontHeight, uint16_t screenHeight)
{
    uint32_t height = fontHeight;
    // For example, y 470, font 16 and screen 480 give height 10 and y2 479.
    if (y >= screenHeight)
        height = 0;
    else if (y + height > screenHeight)
        height = screenHeight - y;
    const uint16_t x2 = height > 32 ? ToCoord(x + 1) : x;
    const uint16_t y2 = height > 0 ? static_cast<uint16_t>(y + height - 1) : y;
    return TextCursorBox{x, y, x2, y2, static_cast<uint16_t>(height)};
}

} // namespace tavi
