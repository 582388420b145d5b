// The text cursor moved, turned on and off and blinked: its bar is inverted
// on the current target.
#include "display/frame_canvas.h"
#include "display/text_drawer.h"

namespace tavi {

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
    const TextCursorBox& box = cursor_.box;
    if (box.height > 0 && !target.empty())
        XorRect(target, ClipRect(target, box.x1, box.y1, box.x2, box.y2), Widen565(0xFFFF));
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
    cursor_.box = PlaceTextCursor(x, y, CursorFontHeight(), buffers_.Height());
    cursor_.enabled = 1;
    cursor_.drawn = 0;
    return cursor_.box.height;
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
