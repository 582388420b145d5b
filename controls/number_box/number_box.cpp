/*
 * Reads the number box's record tail, narrows the value range to what the box can show, draws the
 * value, and turns touches, focus changes, value operations and line or panel writes into
 * BodyEvents for the view. EditState ties these paths together: a touch moves it from idle to
 * focused (pressed) to editing (waiting for the keypad), key focus moves it from idle to focused,
 * and the draws, focus loss and Update read it to decide what to redraw. Changed marks a value for
 * the next Update pass, which redraws only the text. Before redrawing, that pass clears whatever
 * area a shorter text leaves behind.
 */
#include "controls/number_box/number_box.h"

#include <algorithm>
#include <bit>

#include "display/back_bmp_driver.h"
#include "display/frame_canvas.h"

namespace tavi {
namespace {

// ---- Record tail (payload offsets; LEN = payload size + 1)

constexpr size_t kFormat = 11, kTouchLook = 12, kFrameKind = 13, kFrameColor = 14, kBackColor = 16;
// The offsets index the payload, and LEN counts one byte more, so a 32-byte payload has LEN 33,
// the shortest accepted.
constexpr size_t kTextFont = 18, kTextColor = 20, kMinValue = 22, kMaxValue = 26, kDecimals = 30, kAlign = 31;
constexpr size_t kLinkOrReport = 32, kLateReport = 34, kFontKind = 35, kVectorSize = 36;
// The tail length decides which optional fields exist: a LEN of 34 has a report byte at 32; 35 and
// longer have a link id at 32-33; 36 and longer have a report byte at 34; 39 and longer may carry
// a vector font size at 36.
constexpr size_t kShortestLen = 33, kReportOnlyLen = 34, kLinkLen = 35, kReportLen = 36, kVectorLen = 39;
constexpr uint8_t kVectorFontKind = 2;

// ORed into TextFont when a vector size is set; a box with kNoFont gets kVectorFontForNone
// instead.
constexpr uint16_t kVectorFontBit = 0x4000;
constexpr uint16_t kVectorFontForNone = 0xC002;
constexpr uint8_t kFocusFrameWidth = 2;
constexpr uint16_t kPressedXor = 0xFFFF;

// Char modes that PrepareTextArea hands to SetCharMode: kCharFill for boxes that fill with
// BackColor, kCharRestore for the others, and kCharCopyBar for a value box whose text is not
// shorter.
constexpr uint8_t kCharFill = 0x11;
constexpr uint8_t kCharRestore = 0x12;
constexpr uint8_t kCharCopyBar = 0x14;

// 10^k for k = 0..9.
constexpr std::array<int64_t, 10> kPow10 = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                            1000000000};

} // namespace

// ---- Build

bool CTavi_BodyNumberEdit::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    size_t len = record.payload.size() + 1;
    // Shorter tails are refused; every fixed field read below lies within the first 32 payload
    // bytes.
    if (len < kShortestLen)
        return false;
    Format = r.U8At(kFormat);
    TouchLook = r.U8At(kTouchLook);
    FrameKind = r.U8At(kFrameKind);
    FrameColor = r.U16BeAt(kFrameColor);
    BackColor = r.U16BeAt(kBackColor);
    TextFont = r.U16BeAt(kTextFont);
    TextColor = r.U16BeAt(kTextColor);
    // Capping at 9 keeps kPow10[Decimals] inside the table.
    Decimals = std::min(r.U8At(kDecimals), kMaxNumberDecimals);
    Align = r.U8At(kAlign);
    // MinValue is read signed and MaxValue unsigned; NarrowRange keeps that split.
    MinValue = int32_t(r.U32BeAt(kMinValue));
    MaxValue = r.U32BeAt(kMaxValue);
    // Only a 34-byte tail puts the report byte at 32; longer tails use 32-33 for the link and move
    // the report byte to 34.
    if (len == kReportOnlyLen)
        ReportToMcu = r.U8At(kLinkOrReport);
    if (len >= kLinkLen)
        LinkBodyID = r.U16BeAt(kLinkOrReport);
    if (len >= kReportLen)
        ReportToMcu = r.U8At(kLateReport);
    if (len >= kVectorLen && r.U8At(kFontKind) == kVectorFontKind)
        VectorFontSize = r.U16BeAt(kVectorSize);
    // Init must run after the fields are read, because it measures TextFont and narrows the range
    // just stored.
    Init();
    return true;
}

// ---- Init

void CTavi_BodyNumberEdit::Init()
{
    EditState = kEditIdle;
    Value = 0;
    KeyMode = 0;
    uint16_t charWidth = MeasureCharWidth();
    int64_t width = InsetTextBox(*this, Inset()).width;
    // A font without a width fits any number of characters.
    int64_t n = charWidth == 0 ? kMaxFitChars : std::clamp<int64_t>(width / charWidth, 0, kMaxFitChars);
    NarrowRange(uint8_t(n));
}

uint16_t CTavi_BodyNumberEdit::MeasureCharWidth()
{
    if (VectorFontSize) {
        // This rewrites TextFont itself, so every later SetFont call selects the vector code.
        TextFont = TextFont == kNoFont ? kVectorFontForNone : uint16_t(TextFont | kVectorFontBit);
        // A vector character counts as half the size wide: a size of 24 gives 12.
        return uint16_t(std::min<uint32_t>(VectorFontSize / 2, 0xFFFF));
    }
    if (!Driver)
        return 0;
    // The text state is pushed and popped so that measuring leaves the driver's font as it was.
    Driver->PushTextState();
    Driver->SetFont(TextFont, TextColor);
    uint16_t width = Driver->FontCharWidth();
    Driver->PopTextState();
    return width;
}

// What n characters can show: raising compares signed, lowering unsigned.
void CTavi_BodyNumberEdit::NarrowRange(uint8_t n)
{
    // raiseMin compares in 64-bit signed arithmetic and lowerMax in 64-bit unsigned, so the stored
    // range can only narrow, never widen.
    auto raiseMin = [this](int64_t low) { MinValue = int32_t(std::max<int64_t>(MinValue, low)); };
    auto lowerMax = [this](uint64_t high) { MaxValue = uint32_t(std::min<uint64_t>(MaxValue, high)); };
    FitChars = n;
    // Zero characters leave at most -1 to 0, inside whatever range was stored.
    if (n == 0) {
        raiseMin(-1);
        lowerMax(0);
    } else if (n == 1) {
        raiseMin(0);
        lowerMax(9);
    } else if (n <= 9) {
        raiseMin(-kPow10[n - 1]);
        lowerMax(uint64_t(kPow10[n]) - 1);
    } else if (n == 10) {
        raiseMin(-999999999);
    }
}

// ---- Draw

void CTavi_BodyNumberEdit::Draw()
{
    if (IsHidden())
        return;
    // The marks are cleared before any early return, so even a box that draws nothing here will
    // not redraw in the next Update.
    Changed = 0;
    Updated = 0;
    ResetEditStateOnDraw();
    // A value box draws only its text, through DrawValue; a box with an empty screen rectangle
    // draws nothing.
    if (IsValueBox() || FrameKind == kFrameNever || !Driver || ScreenRect().empty())
        return;
    DrawBackground();
    Driver->PushTextState();
    SelectTextFont();
    DrawText(ValueText(), Inset(), false);
    // The focus frame goes on after the text, so the text does not cover it.
    if (EditState == kEditFocused)
        DrawFocusFrame();
    Driver->PopTextState();
}

void CTavi_BodyNumberEdit::DrawValue()
{
    if (IsHidden() || FrameKind == kFrameNever)
        return;
    Changed = 0;
    Updated = 0;
    ResetEditStateOnDraw();
    if (!Driver || ScreenRect().empty())
        return;
    Driver->PushTextState();
    SelectTextFont();
    // A value box's text uses inset 1 and always keeps the extent, so Update can clear what a
    // later, shorter text leaves.
    DrawText(ValueText(), 1, true);
    Driver->PopTextState();
}

// A full draw ends a key edit; on a touch module it also ends a press or a wait.
void CTavi_BodyNumberEdit::ResetEditStateOnDraw()
{
    // On a touch module any draw returns the box to idle; on a key module an edit drops back to
    // focused, so the focus state remains.
    if (TouchEnabled)
        EditState = kEditIdle;
    else if (EditState == kEditEditing)
        EditState = kEditFocused;
}

void CTavi_BodyNumberEdit::DrawBackground()
{
    Area a = Rect();
    // With ResMode 1 the whole rectangle is filled with BackColor, whatever the frame kind.
    if (ResMode == 1)
        Driver->FillRect565(a.x1, a.y1, a.x2, a.y2, BackColor);
    if (FrameKind < kFirstFillKind) {
        Driver->PushDrawState();
        // Frame kind 0 draws with mode 1; kinds 1-8 use their own number as the draw mode.
        Driver->SetDrawMode(FrameKind == 0 ? 1 : FrameKind, FrameColor);
        Driver->DrawRectangle(a.x1, a.y1, a.x2, a.y2, false);
        Driver->PopDrawState();
    } else if (FrameKind < kFirstPlainKind && ResMode != 1) {
        Driver->FillRect565(a.x1, a.y1, a.x2, a.y2, BackColor);
    }
}

CTavi_BodyNumberEdit::Area CTavi_BodyNumberEdit::Rect() const
{
    return {ToCoord(X0), ToCoord(Y0), ToCoord(X1), ToCoord(Y1)};
}

void CTavi_BodyNumberEdit::SelectTextFont()
{
    // Size 0 for a bitmap font; a vector size is clamped to 16 bits.
    uint16_t size = uint16_t(std::min<uint32_t>(VectorFontSize, 0xFFFF));
    Driver->SetFont(TextFont, TextColor, size, size);
}

// At most 20 characters in the inset box; a vector font's advances and extent
// are kept for the caret and the next update.
void CTavi_BodyNumberEdit::DrawText(const std::string& text, uint8_t p, bool takeExtent)
{
    TextBox b = InsetTextBox(*this, p);
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (VectorFontSize) {
        // Advances are zeroed so that entries past the drawn characters read 0.
        Advances.fill(0);
        DrawnChars = Driver->DrawTextVector(b.x, b.y, b.width, b.height, kNumberAdvances, bytes, Align, Advances);
        // A vector draw always records the extent, because Update needs it to clear the stripes
        // the next text leaves.
        takeExtent = true;
    } else {
        Driver->DrawTextInBox(b.x, b.y, b.width, b.height, kNumberAdvances, bytes, Align);
        // For a bitmap font DrawnChars is the text's byte count; Update compares against it to
        // spot a shorter text.
        DrawnChars = uint16_t(text.size());
    }
    if (takeExtent)
        TextExtentLast = Driver->LastTextExtent();
}

void CTavi_BodyNumberEdit::DrawFocusFrame()
{
    Area a = Rect();
    Driver->DrawSelectFrame(a.x1, a.y1, a.x2, a.y2, kFocusFrameWidth);
}

// ---- Touch

// The same XOR draws and undraws it: a frame (look 1-8) or a fill (9-15) of
// the rectangle shrunk by the high nibble.
void CTavi_BodyNumberEdit::DrawPressedLook()
{
    // Example: TouchLook 0x23 draws a 3-pixel select frame on the rectangle shrunk by 2 on each
    // side.
    uint8_t look = TouchLook & 0x0F;
    int64_t s = TouchLook >> 4;
    // The shrink is applied before ToCoord, in the same coordinates as X0..Y1.
    uint16_t x1 = ToCoord(X0 + s), y1 = ToCoord(Y0 + s), x2 = ToCoord(X1 - s), y2 = ToCoord(Y1 - s);
    if (!Driver)
        return;
    if (look <= 8)
        Driver->DrawSelectFrame(x1, y1, x2, y2, look);
    else
        Driver->XorRect(x1, y1, x2, y2, kPressedXor);
}

uint8_t CTavi_BodyNumberEdit::OnTouch(TouchEvent& touch)
{
    // A box already waiting for the keypad ignores touches until its state leaves editing.
    if (IsValueBox() || (TouchLook & 0x0F) == 0 || EditState == kEditEditing)
        return kTouchNotMine;
    // The bounds are inclusive on all four sides.
    bool inside = touch.x >= X0 && touch.x <= X1 && touch.y >= Y0 && touch.y <= Y1;
    bool pressing = touch.kind == kTouchPress || touch.kind == kTouchDrag;
    // Sliding off while pressed XORs the look away and gives up the press without opening
    // anything.
    if (!inside) {
        if (EditState != kEditFocused)
            return kTouchNotMine;
        DrawPressedLook();
        EditState = kEditIdle;
        return kTouchConsumed;
    }
    // Only a press or a drag starts a press; a bare release over an idle box is left to others.
    if (EditState == kEditIdle) {
        if (!pressing)
            return kTouchNotMine;
        DrawPressedLook();
        EditState = kEditFocused;
        return kTouchConsumed;
    }
    // Holding inside keeps the pressed look and claims the touch without drawing.
    if (pressing)
        return kTouchHeld;
    // The release XORs the pressed look away before deciding whether the keypad opens.
    DrawPressedLook();
    // Without a driver or a defined keypad, the tap ends here and the box goes back to idle.
    if (!Driver || !Popups || !Popups->IsKeypadDefined()) {
        EditState = kEditIdle;
        return kTouchConsumed;
    }
    EditState = kEditEditing;
    // The release code and this box's id are written into the touch for the caller.
    touch.reportCode = kReportReleased;
    touch.bodyId = BodyID;
    return kTouchOpenKeypad;
}

// A tap reports nothing itself; a release that asks for the keypad asks the view for it.
BodyEvent CTavi_BodyNumberEdit::TouchResult(uint8_t result, const TouchEvent& touch)
{
    (void)touch;
    BodyEvent event;
    event.drew = result != kTouchNotMine;
    event.openPopup = result == kTouchOpenKeypad;
    event.followUp = true;
    return event;
}

// ---- Focus and keys (the key editing itself: number_box_keys.cpp)

uint16_t CTavi_BodyNumberEdit::SetFocus(bool on, uint8_t numberKeyMode)
{
    // Value boxes, boxes without a touch look and never-drawn boxes refuse the focus and report 0.
    if (IsValueBox() || (TouchLook & 0x0F) == 0 || FrameKind == kFrameNever)
        return 0;
    // Gaining focus from idle records the key mode for the coming edit and draws the focus frame.
    if (on && EditState == kEditIdle) {
        KeyMode = numberKeyMode;
        EditState = kEditFocused;
        if (Driver)
            DrawFocusFrame();
        return kFocusDrew;
    }
    // Focusing a box that is already focused, or unfocusing an idle one, does nothing.
    if (on || EditState == kEditIdle)
        return 0;
    uint16_t result = kFocusDrew;
    if (EditState == kEditEditing) {
        Changed = 1;
        // 255 exceeds any text length, so the next Update treats the new text as shorter and
        // clears the whole text area first.
        DrawnChars = 255;
        result |= kFocusUpdatePass;
        // In number-key mode with a single character selected, the text cursor is turned off; spin
        // mode instead asks for the blink timer to stop.
        if (KeyMode == 1 && Caret != 255 && Driver)
            Driver->EnableTextCursor(0);
        if (KeyMode == 0)
            result |= kFocusStopTimer;
    }
    EditState = kEditIdle;
    // The select frame is XOR-drawn, as the pressed-look comment notes, so drawing it again takes
    // it away.
    if (Driver)
        DrawFocusFrame();
    return result;
}

BodyEvent CTavi_BodyNumberEdit::KeyResult(uint16_t result)
{
    // A low byte of 0 means the key was not used, and the event is a refusal.
    if ((result & 0xFF) == 0)
        return BodyEvent::Refused();
    BodyEvent event;
    // Only a commit (low byte 0x5A) builds a value event; other results report just the drawing
    // and the timer.
    if ((result & 0xFF) == kNumberKeyCommitted)
        event = ValueEvent(true);
    event.drew = (result & kNumberKeyDrew) != 0;
    if (result & kNumberKeyStartBlink) {
        event.timer = BodyTimer::Start;
        event.timerPeriodMs = kNumberBlinkMs;
    }
    // While an edit runs the update pass would blink the caret out of step.
    event.followUp = EditState != kEditEditing;
    return event;
}

// Losing the focus ends an edit: the blink timer stops and the update pass
// draws the value the box went back to.
BodyEvent CTavi_BodyNumberEdit::FocusResult(uint16_t result)
{
    BodyEvent event;
    // Bits 0-5 count as drawn; bits 6 and 7 only steer the timer and the update pass.
    event.drew = (result & 0x3F) != 0;
    if (result & kFocusStopTimer)
        event.timer = BodyTimer::Stop;
    event.followUp = (result & kFocusUpdatePass) != 0;
    return event;
}

// ---- Update and the blink timer

uint8_t CTavi_BodyNumberEdit::Update()
{
    if (IsHidden() || !Driver)
        return 0;
    // During a spin-mode key edit on a key module, each Update is a blink step: the caret area is
    // XORed, CaretShown flips, and Changed waits for later.
    if (EditState == kEditEditing && KeyMode == 0 && !TouchEnabled) {
        XorArea(CaretArea());
        CaretShown ^= 1;
        return kUpdateDrawn;
    }
    if (!Changed)
        return 0;
    // A never-drawn box drops the mark without drawing.
    if (FrameKind == kFrameNever) {
        Changed = 0;
        return 0;
    }
    // On a touch module any press or wait holds back the redraw; on a key module only an edit
    // does, so a focused box still updates.
    if (TouchEnabled ? EditState != kEditIdle : EditState == kEditEditing)
        return 0;
    Changed = 0;
    Updated = 0;
    std::string text = ValueText();
    Driver->PushTextState();
    SelectTextFont();
    PrepareTextArea(text.size());
    // The old extent is saved first because DrawText overwrites it.
    TextExtent before = TextExtentLast;
    DrawText(text, IsValueBox() ? 1 : Inset(), IsValueBox());
    if (VectorFontSize)
        ClearUncoveredStripes(before);
    Driver->PopTextState();
    return kUpdateDrawn;
}

// A text shorter than the one drawn clears the area first; the char mode
// clears each character's cell.
void CTavi_BodyNumberEdit::PrepareTextArea(size_t chars)
{
    // Example: a box that showed 1000 (4 characters) and now shows 99 is shorter, so it clears
    // first.
    bool shorter = chars < DrawnChars;
    if (IsValueBox()) {
        Area a = Rect();
        if (shorter)
            Driver->CopyBufferRect(kBufferMain, kBufferTextBack, a.x1, a.y1, a.x2, a.y2);
        Driver->SetCharMode(shorter ? kCharTransparent : kCharCopyBar, BackColor);
        return;
    }
    // fills is true for exactly the boxes that DrawBackground fills, so their cells get BackColor;
    // the other boxes restore cells from the page.
    bool fills = ResMode == 1 || (FrameKind >= kFirstFillKind && FrameKind < kFirstPlainKind);
    if (shorter) {
        Area a = Rect();
        if (FrameKind < kFirstFillKind) {
            // The clear stays inside the frame line: kind 4 clears 3 pixels in from each edge.
            int64_t s = FrameKind / 2 + 1;
            a = {ToCoord(X0 + s), ToCoord(Y0 + s), ToCoord(X1 - s), ToCoord(Y1 - s)};
        }
        ClearArea(a);
    }
    Driver->SetCharMode(fills ? kCharFill : kCharRestore, BackColor);
}

// Filled with BackColor, the bar's picture from buffer 4, or the page from buffer 255.
void CTavi_BodyNumberEdit::ClearArea(Area a)
{
    if (IsValueBox())
        Driver->CopyBufferRect(kBufferMain, kBufferTextBack, a.x1, a.y1, a.x2, a.y2);
    else if (ResMode == 1 || (FrameKind >= kFirstFillKind && FrameKind < kFirstPlainKind))
        Driver->FillRect565(a.x1, a.y1, a.x2, a.y2, BackColor);
    else
        Driver->RestoreRectFromBackup(a.x1, a.y1, a.x2, a.y2);
}

// Where the old vector text reached further left or right than the new one.
void CTavi_BodyNumberEdit::ClearUncoveredStripes(const TextExtent& before)
{
    const TextExtent& now = TextExtentLast;
    // An empty old extent means nothing vector-drawn is left over.
    if (before.bottom <= before.top)
        return;
    uint16_t y2 = uint16_t(before.bottom - 1);
    // The right and bottom edges are exclusive, hence the -1: an old left of 10 and a new left of
    // 16 clear columns 10-15.
    if (before.left < now.left)
        ClearArea({before.left, before.top, uint16_t(now.left - 1), y2});
    if (before.right > now.right)
        ClearArea({now.right, before.top, uint16_t(before.right - 1), y2});
}

BodyEvent CTavi_BodyNumberEdit::TimerStep(bool covered)
{
    (void)covered;
    BodyEvent event;
    // The blink timer only runs Update; covered is not used.
    event.drew = Update() != 0;
    return event;
}

// ---- Value operations: reset, add, subtract and the copy along a link

BodyEvent CTavi_BodyNumberEdit::ApplyOp(uint8_t op, const BodyValue& value)
{
    // Float kinds do the operation in float; the other kinds do it in uint32_t, so add and
    // subtract wrap modulo 2^32 before the setter sees the result.
    if (IsFloatKind()) {
        float current = GetValueFloat();
        float operand = value.kind == ValueKind::Float ? value.f : float(value.n);
        float next = op == kOpReset ? 0.0f : op == kOpAdd ? current + operand : op == kOpSubtract ? current - operand
                                                                                                 : SetFloat(value);
        SetValueFloat(next);
    } else {
        uint32_t current = Value;
        uint32_t next = op == kOpReset ? 0 : op == kOpAdd ? current + value.n : op == kOpSubtract ? current - value.n
                                                                                               : SetInteger(value);
        // Signed kinds read the bits as int32_t, so 0xFFFFFFFF is stored as -1.
        if (Kind() == kNumberSigned)
            SetValueInt(int32_t(next));
        else
            SetValueUInt(next);
    }
    BodyEvent event = ValueEvent(false);
    event.passOn = LinkValue();
    return event;
}

// ---- The line's read and write

std::optional<std::vector<uint8_t>> CTavi_BodyNumberEdit::ReadValue() const
{
    // Fixed-point boxes report GetValueScaled, float kinds the IEEE bits, and integer kinds the
    // raw value; all are sent big-endian.
    uint32_t v = Kind() == kNumberFixedPoint ? uint32_t(GetValueScaled())
                 : IsFloatKind()             ? std::bit_cast<uint32_t>(GetValueFloat())
                                             : GetValueAsUInt();
    return std::vector<uint8_t>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

// 1-3 bytes: an unsigned value; else the first 4 bytes as the box's raw value.
BodyEvent CTavi_BodyNumberEdit::WriteValue(const BodyWrite& write)
{
    uint32_t v = ReadWriteValue(write.value);
    size_t n = write.value.size();
    BodyEvent event = ValueEvent(false);
    // A short write passes on the plain integer it stored, and any other length passes on
    // LinkValue(); a refused value passes on nothing.
    if (n >= 1 && n <= 3) {
        if (SetValueUInt(v))
            event.passOn = BodyValue::Integer(v);
        return event;
    }
    if (SetValueChecked(v, false))
        event.passOn = LinkValue();
    return event;
}

// ---- The control-data page's write

PanelWriteResult CTavi_BodyNumberEdit::WritePanelValue(const PanelWrite& write)
{
    PanelWriteResult result;
    uint32_t packet = write.value;
    bool stored;
    // Integer kinds store the 32 bits as int32_t and echo the packet unchanged.
    if (!IsFloatKind()) {
        stored = SetValueInt(int32_t(write.value));
    } else {
        float f = write.fields.floatValue;
        // Float kinds take the float field; a fixed-point box echoes SetInteger of the value times
        // 10^Decimals, and the other float kinds echo the IEEE bits.
        float scaled = f * float(kPow10[Decimals]);
        packet = Kind() == kNumberFixedPoint ? SetInteger(BodyValue::Float(scaled)) : std::bit_cast<uint32_t>(f);
        stored = SetValueFloat(f);
    }
    result.event = ValueEvent(false);
    if (stored)
        result.event.passOn = LinkValue();
    // The reply packet is big-endian, the same as ReadValue.
    result.packet = {uint8_t(packet >> 24), uint8_t(packet >> 16), uint8_t(packet >> 8), uint8_t(packet)};
    return result;
}

// ---- The value box of a progress bar

void CTavi_BodyNumberEdit::SetLinkedProcess(uint16_t bar)
{
    (void)bar;
    // bar is not stored; setting bit 7 makes Draw, OnTouch and SetFocus skip the box and makes
    // Update draw with inset 1.
    Format |= kNumberValueBox;
}

bool CTavi_BodyNumberEdit::ShowValueOf(uint16_t bar)
{
    SetLinkedProcess(bar);
    return true;
}

bool CTavi_BodyNumberEdit::MarkShownValueChanged()
{
    // Only a value box takes the mark, which Update then turns into a redraw of its text.
    if (!IsValueBox())
        return false;
    Changed = 1;
    return true;
}

BodyPanelFacts CTavi_BodyNumberEdit::PanelFacts() const
{
    return {.subMode = Format, .integer = GetValueAsInt(), .real = GetValueFloat(), .decimals = Decimals};
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelInteger = {"数值控件,可设置整型数", "Number Edit Ctrl,Integer number can be set"};
constexpr EditionText kPanelFloat = {"数值控件,可设置浮点数", "Number Edit Ctrl,Floating point number can be set"};

// The kind byte is the whole Format: formats 0, 1 and 4 hold integers.
bool HoldsInteger(uint8_t format)
{
    // Formats 2, 3 and 5, and any format with bit 7 set, count as floats here.
    return format == kNumberUnsigned || format == kNumberSigned || format == kNumberZeroPadded;
}

PanelKindRow PanelRow(uint8_t format)
{
    if (HoldsInteger(format))
        return PanelValueRow(kPanelInteger, PanelField::Integer, true);
    return PanelValueRow(kPanelFloat, PanelField::Real, true);
}

PanelShownValues PanelShown(const BodyPanelFacts& facts)
{
    if (HoldsInteger(facts.subMode))
        return {.integer = int32_t(facts.integer)};
    return {.real = facts.real};
}

// The integer for an integer format; a float travels in the float field.
std::optional<uint32_t> PanelValue(const BodyPanelFacts& facts, PanelEntry& entry)
{
    return HoldsInteger(facts.subMode) ? uint32_t(entry.integer) : 0u;
}

} // namespace

// ---- Descriptor

BodyClass NumberBoxClass()
{
    // The blink timer is started only through KeyResult's event, never when the box is shown.
    return {
        .type = kBodyNumberBox,
        .build = BuildWithTail<CTavi_BodyNumberEdit>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = false,
        .actionTrigger = ActionTrigger::None,
        .ownsPopup = true,
        .mirroredReport = MirroredReport::ValueWritten,
        .logName = {" 数值控件", " NumberEdit Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShown, .value = PanelValue},
    };
}

} // namespace tavi
