// The number box's key edit: Enter on the focused box starts it with the
// value's text, the keys change the text in number-key or spin mode
// (number_type_keys.cpp, number_spin_keys.cpp), Enter commits, Esc abandons.

#include <algorithm>
#include <bit>

#include "controls/number_box/number_box.h"
#include "controls/number_box/number_edit_text.h"
#include "display/back_bmp_driver.h"
#include "display/frame_canvas.h"
#include "display/number_text.h"
#include "display/text_drawer.h"

namespace tavi {
namespace {

constexpr uint8_t kCaretAll = 255;
constexpr uint16_t kCaretXor = 0xFFE0;
constexpr uint8_t kCursorKindAscii = 1;

} // namespace

// Enter acts on its release or click, every other key on any event.
uint16_t CTavi_BodyNumberEdit::OnKey(const KeyInput& key)
{
    if ((TouchLook & 0x0F) == 0)
        return 0;
    if (key.key == kModuleKeyEnter && key.event == kKeyPress)
        return kNumberKeyUsed;
    if (EditState == kEditFocused)
        return key.key == kModuleKeyEnter && Driver ? StartEdit(key.numberKeyMode) : 0;
    if (EditState == kEditEditing && Driver)
        return EditKey(key.key);
    return kNumberKeyUsed;
}

uint16_t CTavi_BodyNumberEdit::StartEdit(uint8_t mode)
{
    KeyMode = mode ? 1 : 0;
    EditText = ValueText();
    uint16_t result = kNumberKeyUsed | kNumberKeyDrew;
    if (KeyMode == 0) {
        Caret = uint8_t(std::max<size_t>(EditText.size(), 1) - 1);
        result |= kNumberKeyStartBlink;
    } else {
        Caret = kCaretAll;
    }
    XorArea(CaretArea());
    CaretShown = 1;
    EditState = kEditEditing;
    return result;
}

uint16_t CTavi_BodyNumberEdit::EditKey(uint8_t key)
{
    if (key == kModuleKeyEnter)
        return Commit();
    if (key == kModuleKeyEsc)
        return CancelEdit();
    NumberEditRules rules{Kind(), Decimals, MinValue, MaxValue};
    Area before = CaretArea();
    bool selected = Caret == kCaretAll;
    EditStep step = KeyMode ? TypeNumberKey(EditText, Caret, key, rules) : SpinNumberKey(EditText, Caret, key, rules);
    if (step == EditStep::Refused)
        return kNumberKeyUsed;
    // A selection, and in spin mode the highlight that LEFT and RIGHT move, go first.
    bool hides = CaretShown && (KeyMode ? selected : key == kModuleKeyLeft || key == kModuleKeyRight);
    if (hides) {
        XorArea(before);
        CaretShown = 0;
    }
    if (step == EditStep::MovedOnly)
        return kNumberKeyUsed | (hides ? kNumberKeyDrew : 0);
    RedrawEdit();
    return kNumberKeyUsed | kNumberKeyDrew;
}

// The stored value comes back with the next update pass.
uint16_t CTavi_BodyNumberEdit::CancelEdit()
{
    bool drew = HideHighlight();
    EditState = kEditFocused;
    Changed = 1;
    DrawnChars = 255;
    return kNumberKeyUsed | (drew ? kNumberKeyDrew : 0);
}

// A text out of range keeps the old value; the commit reports all the same.
uint16_t CTavi_BodyNumberEdit::Commit()
{
    HideHighlight();
    std::string number = NumberCommitText(EditText);
    if (!IsFloatKind()) {
        SetValueChecked(uint32_t(TextToInt(number)), false);
    } else {
        float f = float(TextToFloat(number));
        SetValueChecked(std::bit_cast<uint32_t>(f), Kind() == kNumberFixedPoint);
    }
    bool unpadded = Kind() == kNumberZeroPadded && KeyMode == 1;
    EditText = unpadded ? IntToText(int32_t(Value)) : ValueText();
    EditState = kEditFocused;
    RedrawEdit();
    return kNumberKeyCommitted | kNumberKeyDrew;
}

// The highlight where it shows; in number-key mode without a selection the text cursor.
bool CTavi_BodyNumberEdit::HideHighlight()
{
    if (KeyMode == 1 && Caret != kCaretAll) {
        Driver->EnableTextCursor(0);
        return true;
    }
    if (!CaretShown)
        return false;
    XorArea(CaretArea());
    CaretShown = 0;
    return true;
}

// ---- Redraw during an edit

void CTavi_BodyNumberEdit::RedrawEdit()
{
    bool editing = EditState == kEditEditing;
    if (KeyMode == 1 && editing)
        Driver->EnableTextCursor(0);
    Driver->PushTextState();
    SelectTextFont();
    ClearEditInside();
    Driver->SetCharMode(kCharTransparent, BackColor);
    DrawText(EditText, Inset(), false);
    if (editing && KeyMode == 0) {
        XorArea(CaretAreaInFont());
        CaretShown = 1;
    } else if (editing) {
        Driver->SetTextCursorKind(VectorFontSize ? kCursorKindVector : kCursorKindAscii);
        Area a = CaretAreaInFont();
        Driver->MoveTextCursor(a.x1, a.y1);
    }
    Driver->PopTextState();
}

// Inside the frame (shrunk by FrameKind / 2 + 1), or the whole rectangle.
void CTavi_BodyNumberEdit::ClearEditInside()
{
    Area a = Rect();
    if (FrameKind < kFirstFillKind) {
        int64_t s = FrameKind / 2 + 1;
        a = {ToCoord(X0 + s), ToCoord(Y0 + s), ToCoord(X1 - s), ToCoord(Y1 - s)};
    } else if (ResMode == 1) {
        a = {ToCoord(X0 + 1), ToCoord(Y0 + 1), ToCoord(X1 - 1), ToCoord(Y1 - 1)};
    }
    bool fill = ResMode == 1 || (FrameKind < kFirstPlainKind && FrameKind >= kFirstFillKind);
    if (fill)
        Driver->FillRect565(a.x1, a.y1, a.x2, a.y2, BackColor);
    else
        Driver->RestoreRectFromBackup(a.x1, a.y1, a.x2, a.y2);
}

// ---- The caret's highlight

void CTavi_BodyNumberEdit::XorArea(Area a)
{
    Driver->XorRect(a.x1, a.y1, a.x2, a.y2, kCaretXor);
}

CTavi_BodyNumberEdit::Area CTavi_BodyNumberEdit::CaretArea()
{
    Driver->PushTextState();
    SelectTextFont();
    Area a = CaretAreaInFont();
    Driver->PopTextState();
    return a;
}

// The text's place as Draw puts it: its width is EditText's characters at
// the font's width, or the vector font's advances of the characters drawn.
CTavi_BodyNumberEdit::Area CTavi_BodyNumberEdit::CaretAreaInFont()
{
    TextBox b = InsetTextBox(*this, Inset());
    uint16_t charWidth = Driver->FontCharWidth();
    int64_t height = VectorFontSize ? int64_t(VectorFontSize) : Driver->FontCharHeight();
    size_t chars = VectorFontSize ? std::min<size_t>(DrawnChars, kNumberAdvances) : EditText.size();
    int64_t before = 0, width = 0, total = 0;
    for (size_t i = 0; i < chars; ++i) {
        int64_t advance = VectorFontSize ? Advances[i] : charWidth;
        before += i < Caret ? advance : 0;
        width = i == Caret ? advance : width;
        total += advance;
    }
    if (Caret == kCaretAll) {
        before = 0;
        width = total;
    }
    int64_t left = std::max<int64_t>(b.x + TextAlignOffset(Align & 0x0F, b.width, total), 0);
    left += before;
    int64_t top = std::max<int64_t>(b.y + TextAlignOffset(Align >> 4, b.height, height), 0);
    return {ToCoord(left), ToCoord(top), ToCoord(left + std::max<int64_t>(width, 1) - 1),
            ToCoord(top + std::max<int64_t>(height, 1) - 1)};
}

} // namespace tavi
