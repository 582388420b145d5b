#include "display/text_cursor.h"

#include "display/frame_canvas.h"
#include "display/text_drawer.h"

namespace tavi {

TextCursorBox PlaceTextCursor(uint16_t x, uint16_t y, uint16_t fontHeight, uint16_t screenHeight)
{
    uint32_t height = fontHeight;
    if (y >= screenHeight)
        height = 0;
    else if (y + height > screenHeight)
        height = screenHeight - y;
    const uint16_t x2 = height > 32 ? ToCoord(x + 1) : x;
    const uint16_t y2 = height > 0 ? static_cast<uint16_t>(y + height - 1) : y;
    return TextCursorBox{x, y, x2, y2, static_cast<uint16_t>(height)};
}

uint16_t TextDrawer::CursorFontHeight() const
{
    switch (cursor_.kind) {
    case kCursorKindGb2312: return gb2312GlyphHeight_;
    case kCursorKindVector: return vectorHeight_;
    default: return asciiGlyphHeight_;
    }
}

void TextDrawer::InvertTextCursor()
{
    const FrameCanvas target = buffers_.Target();
    if (cursor_.height > 0 && !target.empty())
        XorRect(target, ClipRect(target, cursor_.x1, cursor_.y1, cursor_.x2, cursor_.y2), Widen565(0xFFFF));
}

void TextDrawer::EraseTextCursor()
{
    if (cursor_.drawn)
        InvertTextCursor();
    cursor_.drawn = 0;
}

// The cursor moves hidden; the next blink draws it at its new place.
uint16_t TextDrawer::MoveTextCursor(uint16_t x, uint16_t y)
{
    if (cursor_.enabled)
        EraseTextCursor();
    const TextCursorBox box = PlaceTextCursor(x, y, CursorFontHeight(), buffers_.Height());
    cursor_.x1 = box.x1;
    cursor_.y1 = box.y1;
    cursor_.x2 = box.x2;
    cursor_.y2 = box.y2;
    cursor_.height = box.height;
    cursor_.enabled = 1;
    cursor_.drawn = 0;
    return box.height;
}

// Turning it on (again) erases a cursor still drawn, so no stale bar stays behind.
void TextDrawer::EnableTextCursor(uint8_t on)
{
    EraseTextCursor();
    cursor_.enabled = on ? 1 : 0;
}

bool TextDrawer::ToggleTextCursor()
{
    if (!cursor_.enabled)
        return false;
    cursor_.drawn ^= 1;
    InvertTextCursor();
    return true;
}

} // namespace tavi
