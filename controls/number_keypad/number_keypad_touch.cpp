// The keypad's keys: a held key shows inverted until the touch leaves it or
// is released; the release hands back its code, which a pop-up keypad acts
// on with the text rules and shows in its value rectangle.

#include "controls/number_keypad/number_keypad.h"

#include "display/back_bmp_driver.h"
#include "display/frame_canvas.h"

namespace tavi {
namespace {

constexpr uint16_t kInvert = 0xFFFF;
constexpr uint8_t kTypedCharMode = 0x10; // glyphs only, vertically centred
constexpr uint16_t kNoBox = 0xFFFF;

} // namespace

uint8_t CTavi_NumberInputBox::OnTouch(uint8_t kind, uint16_t x, uint16_t y)
{
    if (!IsLoaded() || !Shown)
        return 0;
    uint8_t c = 0;
    if (kind == 2 || kind == 3)
        c = PressOrDrag(x, y);
    else if (kind == 1 && KeyPressed)
        c = Release();
    if (Placed && c)
        return BoundBodyID == kNoBox ? kKeypadConsumed : uint8_t(c | kKeypadPlacedKey);
    if (!Placed)
        ActOnKey(c);
    if (c)
        return c;
    return StrictlyInside(x, y) ? kKeypadConsumed : 0;
}

uint8_t CTavi_NumberInputBox::PressOrDrag(int32_t x, int32_t y)
{
    if (KeyPressed) {
        if (PressedKey.Holds(x, y))
            return kKeypadConsumed;
        KeyPressed = 0;
        InvertKey(PressedKey);
        return 0;
    }
    for (size_t k = 0; k < KeyCount; ++k) {
        if (Keys[k].Holds(x, y)) {
            KeyPressed = 1;
            PressedKey = Keys[k];
            InvertKey(PressedKey);
            return kKeypadConsumed;
        }
    }
    return 0;
}

// Wherever the release happens, the held key acts.
uint8_t CTavi_NumberInputBox::Release()
{
    KeyPressed = 0;
    InvertKey(PressedKey);
    return PressedKey.code;
}

bool CTavi_NumberInputBox::StrictlyInside(int32_t x, int32_t y) const
{
    return x > Left && x < Left + Width && y > Top && y < Top + Height;
}

void CTavi_NumberInputBox::InvertKey(const KeypadKey& key)
{
    if (key.right < 0 || key.bottom < 0)
        return;
    driver_.XorRect(ToCoord(key.left), ToCoord(key.top), ToCoord(key.right), ToCoord(key.bottom), kInvert);
}

// ---- The typed text

void CTavi_NumberInputBox::ActOnKey(uint8_t code)
{
    if (code == kKeypadCommit) {
        ParseInput();
        return;
    }
    const KeypadText before = Input;
    if (code == kKeypadClear)
        Result = 0;
    if (ApplyKeypadKey(Input, code, InputMode))
        RedrawText(before);
}

void CTavi_NumberInputBox::RedrawText(const KeypadText& before)
{
    driver_.PushTextState();
    driver_.SetCharMode(kTypedCharMode, BoxColor);
    EraseText(before);
    driver_.SetFont(TextFont, TextColor, TextSize, TextSize);
    driver_.DrawTextInBox(ToCoord(BoxLeft), ToCoord(BoxTop), BoxWidth, BoxHeight, Input.length, Input.Typed(), Align);
    TextExtentLast = driver_.LastTextExtent();
    driver_.PopTextState();
}

// A vector text is covered with the box colour over where it was drawn; a
// bitmap text is drawn again over itself in the box colour.
void CTavi_NumberInputBox::EraseText(const KeypadText& before)
{
    if (TextSize != 0) {
        const TextExtent& e = TextExtentLast;
        if (e.left != e.right && e.top != e.bottom)
            driver_.FillRect565(e.left, e.top, uint16_t(e.right - 1), uint16_t(e.bottom - 1), BoxColor);
        return;
    }
    driver_.SetFont(TextFont, BoxColor, 0, 0);
    driver_.DrawTextInBox(ToCoord(BoxLeft), ToCoord(BoxTop), BoxWidth, BoxHeight, before.length, before.Typed(),
                          Align);
}

} // namespace tavi
