/*
 * Reads the string box's record tail, draws its background, frame and text, turns a press and a
 * release inside it into a request to open the soft keyboard, and takes new text from value
 * operations, line writes and panel writes. Text holds Length bytes followed by zeros; SetText,
 * AppendChar and DeleteLastChar keep that and set Changed, so that Update redraws later. EditState
 * goes from idle to pressed on a press inside, back to idle when the touch leaves, and to
 * keyboard-open on a release inside; OnPopupClosed returns it to idle. A box with the value-box
 * bit is never drawn by Draw or touched; Update draws its text over the restored text background
 * instead.
 */
#include "controls/string_box/string_box.h"

#include <algorithm>
#include <string>

#include "display/back_bmp_driver.h"

namespace tavi {
namespace {

// ---- Record tail (payload offsets, big-endian)

constexpr size_t kTailInputType = 11;
constexpr size_t kTailTouchLook = 12;
constexpr size_t kTailFrameKind = 13;
constexpr size_t kTailFrameColor = 14;
constexpr size_t kTailBackColor = 16;
constexpr size_t kTailSecondFont = 18;
constexpr size_t kTailTextFont = 20;
constexpr size_t kTailTextColor = 22;
constexpr size_t kTailMaxLength = 24;
constexpr size_t kTailAlign = 25;
// ReadTail reads this field and the ones below it only when record.len reaches the matching kLen
// constant.
constexpr size_t kTailReportToMcu = 26; // LEN 28 or more
constexpr size_t kTailLink = 27;        // LEN 30 or more
constexpr size_t kTailKeyboard = 29;    // LEN 32 or more
constexpr size_t kTailSizeFlag = 31;    // LEN 35 or more, with the size at 32-33
constexpr size_t kTailTextSize = 32;

constexpr uint16_t kLenReportToMcu = 28;
constexpr uint16_t kLenLink = 30;
constexpr uint16_t kLenKeyboard = 32;
constexpr uint16_t kLenTextSize = 35;

// When TextSize is set, Init turns TextFont into a vector font: 0xFFFF becomes kVectorFontId, and
// any other id gets this bit, so 0x0003 becomes 0x4003.
constexpr uint16_t kVectorFontBit = 0x4000;
constexpr uint16_t kVectorFontId = 0xC002;
constexpr uint8_t kCharModeTransparent = 0x10;
// The byte limit given to DrawTextInBox, the size of the Text array (128 bytes and a NUL).
constexpr uint16_t kMaxShownBytes = 129;
// Frame kinds: 0-8 a frame (width 1 for 0), 9-15 a fill, 16 and above the page background.
constexpr uint8_t kLastFrameKind = 8;
constexpr uint8_t kLastFillKind = 15;
// The line's write takes at most 127 text bytes, the data page's 121.
constexpr size_t kLineTextMax = 127;
constexpr size_t kPanelTextMax = 121;
constexpr uint16_t kXorWhite = 0xFFFF;

// Any byte with its high bit set counts as a pair's lead, so DeleteLastChar removes two bytes for
// it.
bool IsDoubleByteLead(uint8_t byte)
{
    return byte >= 0x80;
}

} // namespace

// ---- Build

bool CTavi_BodyStringEdit::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    InputType = r.U8At(kTailInputType);
    TouchLook = r.U8At(kTailTouchLook);
    FrameKind = r.U8At(kTailFrameKind);
    FrameColor = r.U16BeAt(kTailFrameColor);
    BackColor = r.U16BeAt(kTailBackColor);
    SecondFont = r.U16BeAt(kTailSecondFont);
    TextFont = r.U16BeAt(kTailTextFont);
    TextColor = r.U16BeAt(kTailTextColor);
    Align = r.U8At(kTailAlign);
    MaxLength = r.U8At(kTailMaxLength);
    // TextSize must be read before Init, which uses it to choose the vector font.
    TextSize = record.len >= kLenTextSize && r.U8At(kTailSizeFlag) != 0 ? r.U16BeAt(kTailTextSize) : 0;
    Init();
    // Init resets KeyboardElement, so the fields from here on are read after it. An older, shorter
    // record reports to the MCU by default.
    ReportToMcu = record.len >= kLenReportToMcu ? r.U8At(kTailReportToMcu) : 1;
    if (record.len >= kLenLink)
        LinkBodyID = r.U16BeAt(kTailLink);
    if (record.len >= kLenKeyboard)
        KeyboardElement = r.U16BeAt(kTailKeyboard);
    return true;
}

// ---- Init

void CTavi_BodyStringEdit::Init()
{
    EditState = kStringIdle;
    Text.fill(0);
    Length = 0;
    Changed = 0;
    KeyboardElement = kNoElement;
    if (TextSize != 0)
        TextFont = TextFont == 0xFFFF ? kVectorFontId : uint16_t(TextFont | kVectorFontBit);
}

// ---- Draw

void CTavi_BodyStringEdit::Draw()
{
    // Updated is cleared even for a hidden box; Changed is cleared only once drawing goes ahead.
    Updated = 0;
    if (IsHidden() || !Driver)
        return;
    Changed = 0;
    // A value box draws only its text, through DrawText or Update.
    if (IsValueBox() || ScreenRect().empty())
        return;
    DrawShownString(DrawBackground(false));
}

uint8_t CTavi_BodyStringEdit::DrawBackground(bool restoreUnderFrame)
{
    ClippedRect r = ScreenRect();
    bool frame = FrameKind <= kLastFrameKind;
    // ResMode 1 and kinds 9-15 fill with BackColor. Kinds from 16 up restore the page background.
    // Frame kinds restore it only when asked to.
    if (ResMode == 1) {
        Driver->FillRect565(r.x1, r.y1, r.x2, r.y2, BackColor);
    } else if (!frame && FrameKind <= kLastFillKind) {
        Driver->FillRect565(r.x1, r.y1, r.x2, r.y2, BackColor);
    } else if (!frame || restoreUnderFrame) {
        Driver->RestoreRectFromBackup(r.x1, r.y1, r.x2, r.y2);
    }
    if (!frame)
        return 1;
    DrawFrame(r);
    // The inset for the text: 1 with no frame or a kind 0 frame, otherwise the kind itself, so
    // kind 3 moves the text 3 pixels inward.
    return FrameKind == 0 ? 1 : FrameKind;
}

void CTavi_BodyStringEdit::DrawFrame(const ClippedRect& r)
{
    // Saving and restoring the draw state keeps the frame's mode and color from leaking into later
    // drawing.
    Driver->PushDrawState();
    Driver->SetDrawMode(FrameKind == 0 ? 1 : FrameKind, FrameColor);
    Driver->DrawRectangle(r.x1, r.y1, r.x2, r.y2, false);
    Driver->PopDrawState();
}

void CTavi_BodyStringEdit::SelectFonts()
{
    // Without a size, both fonts are set at size 0. With a size, only the vector font is set, at
    // that size in both directions. Transparent mode leaves the background visible behind the
    // glyphs.
    if (TextSize == 0) {
        Driver->SetFont(TextFont, TextColor, 0, 0);
        Driver->SetFont(SecondFont, TextColor, 0, 0);
    } else {
        Driver->SetFont(TextFont, TextColor, TextSize, TextSize);
    }
    Driver->SetCharMode(kCharModeTransparent, 0);
}

// In the text box of the inset (controls/text_box.h).
void CTavi_BodyStringEdit::DrawShownString(uint8_t inset)
{
    // Types above 8, after the value-box bit is stripped, draw nothing.
    uint8_t type = InputType & ~kStringValueBoxBit;
    if (type > kStringTypeIpv6)
        return;
    std::span<const uint8_t> shown = GetText();
    std::string stars;
    // A password type shows one '*' per byte, so "abc" becomes "***". The stars string lives until
    // the draw is done, so shown stays valid.
    if (type == kStringTypePassword || type == kStringTypeDigitPassword) {
        stars.assign(Length, '*');
        shown = std::span(reinterpret_cast<const uint8_t*>(stars.data()), stars.size());
    }
    // With inset 3 and X0 0 and X1 100, the box starts at x 3 and is 94 wide.
    TextBox b = InsetTextBox(*this, inset);
    if (b.width == 0 || b.height == 0)
        return;
    Driver->PushTextState();
    SelectFonts();
    Driver->DrawTextInBox(b.x, b.y, b.width, b.height, kMaxShownBytes, shown, Align);
    Driver->PopTextState();
}

void CTavi_BodyStringEdit::DrawText()
{
    if (IsHidden() || !Driver)
        return;
    Changed = 0;
    // Inset 1, with no background or frame drawn first.
    DrawShownString(1);
}

// ---- Touch

bool CTavi_BodyStringEdit::Inside(const TouchEvent& touch) const
{
    return touch.x >= X0 && touch.x <= X1 && touch.y >= Y0 && touch.y <= Y1;
}

// The same XOR draws and undraws it.
void CTavi_BodyStringEdit::DrawPressedLook()
{
    // Low nibble: the look (0 means the box ignores touches). High nibble: the inset of the look's
    // rectangle.
    uint8_t look = TouchLook & 0x0F, inset = TouchLook >> 4;
    ClippedRect r = ClipToScreen(int64_t(X0) + inset, int64_t(Y0) + inset, int64_t(X1) - inset,
                                 int64_t(Y1) - inset, Driver->Width(), Driver->Height());
    if (r.empty())
        return;
    if (look <= kLastFrameKind)
        Driver->DrawSelectFrame(r.x1, r.y1, r.x2, r.y2, look);
    else
        Driver->XorRect(r.x1, r.y1, r.x2, r.y2, kXorWhite);
}

uint8_t CTavi_BodyStringEdit::OnTouch(TouchEvent& touch)
{
    // Touches are refused for a value box, for look 0 and while the keyboard is open.
    if (IsValueBox() || (TouchLook & 0x0F) == 0 || EditState == kStringKeyboardOpen || !Driver)
        return kTouchNotMine;
    bool press = touch.kind == kTouchPress || touch.kind == kTouchDrag;
    if (!Inside(touch)) {
        // A touch that leaves the box while it is pressed undraws the look and cancels the press.
        if (EditState != kStringPressed)
            return kTouchNotMine;
        DrawPressedLook();
        EditState = kStringIdle;
        return kTouchConsumed;
    }
    if (EditState == kStringIdle) {
        // Only a press or a drag starts the pressed state. A release alone is not the box's.
        if (!press)
            return kTouchNotMine;
        DrawPressedLook();
        EditState = kStringPressed;
        return kTouchConsumed;
    }
    // Still held inside: the look stays, and nothing more happens until the release.
    if (press)
        return kTouchHeld;
    // A release inside undraws the look, marks the keyboard open and tells the view which box
    // released.
    DrawPressedLook();
    EditState = kStringKeyboardOpen;
    touch.reportCode = kReportReleased;
    touch.bodyId = BodyID;
    return kTouchOpenKeyboard;
}

// A string box reports nothing of a touch: its report is the keyboard's commit.
BodyEvent CTavi_BodyStringEdit::TouchResult(uint8_t result, const TouchEvent& touch)
{
    (void)touch;
    BodyEvent event;
    // Every result except not-mine has drawn something.
    event.drew = result != kTouchNotMine;
    event.followUp = true;
    if (result != kTouchOpenKeyboard)
        return event;
    // The keyboard gets a copy of the text, the type without the value-box bit, Limit() as the
    // maximum and the box's lower-right corner as its position.
    KeyboardRequest request;
    std::span<const uint8_t> text = GetText();
    request.text.assign(text.begin(), text.end());
    request.inputType = InputType & ~kStringValueBoxBit;
    request.maxLength = uint8_t(Limit());
    request.x = uint16_t(X1);
    request.y = uint16_t(Y1);
    request.keyboardElement = KeyboardElement;
    event.openKeyboard = std::move(request);
    return event;
}

// ---- Update

// Held back while the box is pressed or its keyboard is open: the mark stays.
uint8_t CTavi_BodyStringEdit::Update()
{
    // Held back while pressed or keyboard-open, so Changed survives until the box is idle again.
    if (Changed == 0 || EditState != kStringIdle || !Driver)
        return 0;
    // Changed is cleared even when the rectangle is off screen, so no retry follows.
    Changed = 0;
    if (ScreenRect().empty())
        return 0;
    if (IsValueBox()) {
        ClippedRect r = ScreenRect();
        // The text background buffer is copied back over the old text before the new text is
        // drawn.
        Driver->CopyBufferRect(kBufferMain, kBufferTextBack, r.x1, r.y1, r.x2, r.y2);
        DrawShownString(1);
    } else {
        DrawShownString(DrawBackground(ResMode != 1));
    }
    return kUpdateDrawn;
}

// ---- Value operations

BodyEvent CTavi_BodyStringEdit::ApplyOp(uint8_t op, const BodyValue& value)
{
    switch (op) {
    case kOpReset: {
        // A reset asks for a refresh only when there was text to clear, but it always passes the
        // text on.
        bool hadText = Length != 0;
        if (hadText)
            SetText({});
        return TextChanged(hadText, true);
    }
    case kOpAdd:
        // Refreshes even when the box is at its limit and AppendChar added nothing.
        AppendChar(uint8_t(value.n));
        return TextChanged(true, true);
    case kOpSubtract:
        DeleteLastChar();
        return TextChanged(true, true);
    case kOpSet:
        // No event, but SetText sets Changed, so Update redraws later.
        SetText(std::span(reinterpret_cast<const uint8_t*>(value.text.data()), value.text.size()));
        return {};
    default:
        return {};
    }
}

BodyEvent CTavi_BodyStringEdit::TextChanged(bool refresh, bool passOn)
{
    BodyEvent event;
    event.refresh = refresh;
    if (passOn) {
        std::span<const uint8_t> text = GetText();
        event.passOn = BodyValue::Text(std::string(text.begin(), text.end()));
    }
    return event;
}

// ---- Line read and write

std::optional<std::vector<uint8_t>> CTavi_BodyStringEdit::ReadValue() const
{
    std::span<const uint8_t> text = GetText();
    // A length byte and then the text, so "AB" becomes {2, 'A', 'B'}. Length is at most 128, so it
    // fits in one byte.
    std::vector<uint8_t> fields{uint8_t(text.size())};
    fields.insert(fields.end(), text.begin(), text.end());
    return fields;
}

// A real module's packet starts with the text's length byte.
BodyEvent CTavi_BodyStringEdit::WriteValue(const BodyWrite& write)
{
    std::span<const uint8_t> value = write.value;
    // A mirrored packet begins with a length byte: {5, 'a', 'b'} yields "ab", capped at the bytes
    // actually present.
    if (write.mirrored && !value.empty())
        value = value.subspan(1, std::min<size_t>(value[0], value.size() - 1));
    // Capped at 127 here; SetText then cuts further at Limit().
    SetText(value.first(std::min(value.size(), kLineTextMax)));
    return TextChanged(true, true);
}

// ---- Panel write

PanelWriteResult CTavi_BodyStringEdit::WritePanelValue(const PanelWrite& write)
{
    std::span<const uint8_t> text(write.fields.text);
    // The packet echoes this 121-byte cut, not the shorter text SetText may keep.
    text = text.first(std::min(text.size(), kPanelTextMax));
    SetText(text);
    PanelWriteResult result;
    result.event = TextChanged(false, true);
    result.packet.assign(text.begin(), text.end());
    result.sendWhenEmpty = true;
    return result;
}

// ---- Value box and pop-up

bool CTavi_BodyStringEdit::ShowValueOf(uint16_t id)
{
    SetLinkedProcess(id);
    return true;
}

void CTavi_BodyStringEdit::SetLinkedProcess(uint16_t barId)
{
    (void)barId;
    // The bit persists: from now on the box draws only its text and takes no touches.
    InputType |= kStringValueBoxBit;
}

bool CTavi_BodyStringEdit::MarkShownValueChanged()
{
    // Only a value box accepts the mark. A plain box sets Changed itself through its text setters.
    if (!IsValueBox())
        return false;
    Changed = 1;
    return true;
}

void CTavi_BodyStringEdit::OnPopupClosed()
{
    if (EditState == kStringKeyboardOpen)
        EditState = kStringIdle;
}

// ---- Text

uint16_t CTavi_BodyStringEdit::Limit() const
{
    // MaxLength 200 acts as 128.
    return std::min(MaxLength, kStringBoxTextMax);
}

void CTavi_BodyStringEdit::SetText(std::span<const uint8_t> source)
{
    uint16_t n = Limit();
    // Bytes past n are left as they are; only the first n are zeroed before the copy.
    std::fill_n(Text.begin(), n, uint8_t(0));
    uint16_t copied = 0;
    while (copied < n && copied < source.size() && source[copied] != 0) {
        Text[copied] = source[copied];
        ++copied;
    }
    Length = copied;
    Changed = 1;
}

void CTavi_BodyStringEdit::AppendChar(uint8_t byte)
{
    // Text has 129 bytes and Length stays at most 128, so the terminator write below stays in
    // range.
    if (Length >= Limit())
        return;
    Text[Length++] = byte;
    Text[Length] = 0;
    Changed = 1;
}

void CTavi_BodyStringEdit::DeleteLastChar()
{
    if (Length == 0)
        return;
    uint16_t end = Length;
    // If Length is 5 and Text[4] is 0xB0, Length drops to 3 and bytes 3 and 4 are zeroed.
    Length -= IsDoubleByteLead(Text[Length - 1]) && Length >= 2 ? 2 : 1;
    std::fill(Text.begin() + Length, Text.begin() + end, uint8_t(0));
    Changed = 1;
}

BodyPanelFacts CTavi_BodyStringEdit::PanelFacts() const
{
    std::span<const uint8_t> text = GetText();
    return {.text = {text.begin(), text.end()}};
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelKind = {"字符串控件,可设置字符串", "String Edit Ctrl,Settable string"};

PanelKindRow PanelRow(uint8_t)
{
    return PanelValueRow(kPanelKind, PanelField::Text);
}

} // namespace

// ---- Descriptor

BodyClass StringBoxClass()
{
    return {
        .type = kBodyStringBox,
        .build = BuildWithTail<CTavi_BodyStringEdit>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = true,
        .actionTrigger = ActionTrigger::None,
        .ownsPopup = true,
        .mirroredReport = MirroredReport::ValueAsked,
        .logName = {" 字符串控件", " StringEdit Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShowText, .value = PanelSendFields},
    };
}

} // namespace tavi
