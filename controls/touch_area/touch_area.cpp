/*
 * Builds a touch key from its record tail, draws its face and caption, and moves PressState
 * between idle, held, Enter-held and clicked on touches, Enter keys and timer ticks. ReadTail
 * parses the fixed fields, the caption and the fields placed after the caption, then calls Init,
 * which derives the font and the corner radius from them. Draw paints the face, then the caption,
 * and DrawState lays the pressed or released look over that face. Every press or release returns
 * its report code only when ReportFlags asks for it; the timer's click release is the one
 * exception.
 */
#include "controls/touch_area/touch_area.h"

#include <algorithm>
#include <vector>

#include "controls/text_box.h"
#include "display/back_bmp_driver.h"

namespace tavi {
namespace {

// ---- Record tail (n = the caption length at byte 24)

constexpr size_t kReportFlags = 11;
constexpr size_t kPressedLook = 12;
// FaceStyle: 0 no face, 1-8 a frame of that width, 9-99 a translucent fill with the style as its
// level, 100 a solid fill, and above 100 a solid fill with a bevel of style minus 100 lines, at
// most 10.
constexpr size_t kFaceStyle = 13;
constexpr size_t kFrameColor = 14;
constexpr size_t kFillColor = 16;
constexpr size_t kSecondFont = 18;
constexpr size_t kFirstFont = 20;
constexpr size_t kTextColor = 22;
constexpr size_t kCaptionLength = 24;
constexpr size_t kCaption = 25;
// After the caption, at n plus these: ReportToMcu, then a flag byte before
// each of the vector-font size and the corner radius.
constexpr size_t kReportToMcuAfter = 26;
// Example: with a 5-byte caption, ReportToMcu is byte 31, the vector flag 32, the vector size
// 33-34, the radius flag 35 and the radius 36.
constexpr size_t kVectorFlagAfter = 27;
constexpr size_t kVectorSizeAfter = 28;
constexpr size_t kRadiusFlagAfter = 30;
constexpr size_t kRadiusAfter = 31;

constexpr uint8_t kStyleFrameMax = 8;
constexpr uint8_t kStyleSolid = 100;
constexpr uint8_t kBevelMaxLines = 10;
constexpr uint8_t kLookFrameMax = 8;
constexpr uint16_t kInvert = 0xFFFF;
constexpr uint16_t kVectorFontBit = 0x4000;
constexpr uint16_t kDefaultVectorFont = 0xC002;
constexpr uint8_t kCaptionCharMode = 0x10;
constexpr uint8_t kCaptionAlign = 0x11;
constexpr uint8_t kMaskBlend = 0;
constexpr uint8_t kMaskInvert = 1;
constexpr uint8_t kMaskPercent = 2;

} // namespace

// ---- Build

bool CTavi_BodyTouchArea::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    ReportFlags = r.U8At(kReportFlags);
    PressedLook = r.U8At(kPressedLook);
    FaceStyle = r.U8At(kFaceStyle);
    FrameColor = r.U16BeAt(kFrameColor);
    FillColor = r.U16BeAt(kFillColor);
    SecondFont = r.U16BeAt(kSecondFont);
    FirstFont = r.U16BeAt(kFirstFont);
    TextColor = r.U16BeAt(kTextColor);
    size_t n = r.U8At(kCaptionLength);
    // Only the caption bytes the record carries, and of those the first 20.
    size_t carried = record.payload.size() > kCaption ? record.payload.size() - kCaption : 0;
    // Example: n 30 in a 40-byte payload carries 15 bytes, so 15 are kept, while n 30 in a
    // 100-byte payload keeps 20; the later offsets still count from n.
    CaptionLength = uint8_t(std::min({n, carried, kCaptionMax}));
    for (size_t i = 0; i < CaptionLength; ++i)
        CaptionText[i] = r.U8At(kCaption + i);
    // CaptionText has one byte beyond kCaptionMax, so the caption always stays NUL-terminated.
    CaptionText[CaptionLength] = 0;
    // The vector size and the corner radius are read only when record.Has confirms the radius
    // byte, and each also needs its own nonzero flag; otherwise it keeps its default of 0.
    bool extended = record.Has(n + kRadiusAfter, 1);
    if (extended && r.U8At(n + kVectorFlagAfter))
        VectorSize = r.U16BeAt(n + kVectorSizeAfter);
    if (extended && r.U8At(n + kRadiusFlagAfter))
        CornerRadius = r.U8At(n + kRadiusAfter);
    // Init runs after the vector size and the radius are read, because it derives the font from
    // the size and may clear the radius.
    Init();
    if (record.Has(n + kReportToMcuAfter, 1))
        ReportToMcu = r.U8At(n + kReportToMcuAfter);
    return true;
}

// ---- Init

void CTavi_BodyTouchArea::Init()
{
    PressState = kPressIdle;
    // A vector size makes the first font a vector one: 0xFFFF, the field's default, becomes
    // kDefaultVectorFont, and any other value gets bit 0x4000 set, so 0x0003 becomes 0x4003.
    if (VectorSize)
        FirstFont = FirstFont == 0xFFFF ? kDefaultVectorFont : uint16_t(FirstFont | kVectorFontBit);
    // Rounded corners go only with styles 1-100, so the round paths in DrawFace and DrawState are
    // never reached for a bevel face or for no face.
    if (FaceStyle == 0 || FaceStyle > kStyleSolid)
        CornerRadius = 0;
}

// ---- Draw

void CTavi_BodyTouchArea::Draw()
{
    Updated = 0;
    if (IsHidden() || ScreenRect().empty())
        return;
    // With touch enabled, a redraw cancels any press. Without touch, a pending Enter press or
    // click drops back to held, which also ends a click before its timer tick.
    if (TouchEnabled)
        PressState = kPressIdle;
    else if (PressState == kPressEnterHeld || PressState == kPressClicked)
        PressState = kPressHeld;
    DrawFace();
    DrawCaption();
    // Held survives to here only with touch off, because touch mode has just reset the state to
    // idle.
    if (PressState == kPressHeld)
        DrawFocusFrame(*this);
}

void CTavi_BodyTouchArea::DrawFace()
{
    ClippedRect r = ScreenRect();
    if (FaceStyle == 0)
        return;
    if (CornerRadius) {
        DrawRoundFace();
    } else if (FaceStyle <= kStyleFrameMax) {
        Driver->PushDrawState();
        // The style is used as the draw mode with the frame colour, and the driver's draw state is
        // pushed and popped around it.
        Driver->SetDrawMode(FaceStyle, FrameColor);
        Driver->DrawRectangle(r.x1, r.y1, r.x2, r.y2, false);
        Driver->PopDrawState();
    } else if (FaceStyle < kStyleSolid) {
        // Styles 9-99 pass the style itself to the translucent fill as its level.
        Driver->FillTranslucent(r.x1, r.y1, r.x2, r.y2, FillColor, FaceStyle);
    } else {
        Driver->FillRect565(r.x1, r.y1, r.x2, r.y2, FillColor);
        // Example: style 103 draws the solid fill, then a bevel of 3 lines in the fill colour.
        if (FaceStyle > kStyleSolid)
            Driver->DrawBevelFrame(r.x1, r.y1, r.x2, r.y2, BevelLines(), 0, FillColor);
    }
}

// The mask covers the part of the rectangle on the screen, so a rectangle
// reaching past the edge never asks for more than a screen of mask.
void CTavi_BodyTouchArea::DrawRoundFace()
{
    ClippedRect r = ScreenRect();
    bool frame = FaceStyle <= kStyleFrameMax;
    // One mask byte for each on-screen pixel of the clipped rectangle.
    std::vector<uint8_t> mask(size_t(r.width) * r.height);
    if (!Driver->DrawRoundRect(r.x1, r.y1, r.x2, r.y2, CornerRadius, frame ? FaceStyle : 0, mask, true))
        return; // too small for its corners: nothing is drawn
    if (frame)
        Driver->BlendAlphaMask(r.x1, r.y1, r.width, r.height, kMaskBlend, Widen565To32(FrameColor), 100, mask);
    else if (FaceStyle == kStyleSolid)
        Driver->BlendAlphaMask(r.x1, r.y1, r.width, r.height, kMaskBlend, Widen565To32(FillColor), 100, mask);
    else
        Driver->BlendAlphaMask(r.x1, r.y1, r.width, r.height, kMaskPercent, Widen565To32(FillColor), FaceStyle,
                               mask);
}

void CTavi_BodyTouchArea::DrawCaption()
{
    if (CaptionLength == 0)
        return;
    Driver->PushTextState();
    // A vector font is set with VectorSize for both dimensions; otherwise the first font and then
    // the second font are set.
    if (VectorSize) {
        Driver->SetFont(FirstFont, TextColor, VectorSize, VectorSize);
    } else {
        Driver->SetFont(FirstFont, TextColor);
        Driver->SetFont(SecondFont, TextColor);
    }
    Driver->SetCharMode(kCaptionCharMode, 0);
    TextBox b = InsetTextBox(*this, 0);
    Driver->DrawTextInBox(b.x, b.y, b.width, b.height, kCaptionMax, Caption(), kCaptionAlign);
    Driver->PopTextState();
}

uint8_t CTavi_BodyTouchArea::BevelLines() const
{
    // Called only for styles above 100: style 105 gives 5 lines, and 115 is capped at 10.
    return uint8_t(std::min<int>(FaceStyle - kStyleSolid, kBevelMaxLines));
}

// Every look but the bevel is an inversion, so drawing it twice restores the face.
void CTavi_BodyTouchArea::DrawState(bool pressed)
{
    // Example: PressedLook 0x23 gives look 3 and inset 2, so a square face gets DrawSelectFrame
    // with look 3 on its rectangle inset by 2 pixels.
    uint8_t look = PressedLook & 0x0F;
    uint8_t inset = PressedLook >> 4;
    if (look == 0 || IsHidden() || ScreenRect().empty())
        return;
    // Bevel faces ignore the inset. Looks 1-8 redraw the bevel with the pressed flag, and looks
    // 9-15 invert the inside of the bevel, but only when twice the bevel lines fit each way.
    if (FaceStyle > kStyleSolid) {
        if (look <= kLookFrameMax)
            Driver->DrawBevelFrame(uint16_t(X0), uint16_t(Y0), uint16_t(X1), uint16_t(Y1), BevelLines(), pressed,
                                   FillColor);
        else if (X1 - X0 >= 2 * BevelLines() && Y1 - Y0 >= 2 * BevelLines())
            Driver->XorRect(uint16_t(X0 + BevelLines()), uint16_t(Y0 + BevelLines()), uint16_t(X1 - BevelLines()),
                            uint16_t(Y1 - BevelLines()), kInvert);
        return;
    }
    // Example: an inset of 4 needs both X1 - X0 and Y1 - Y0 to be at least 8.
    if (X1 - X0 < 2 * inset || Y1 - Y0 < 2 * inset)
        return; // the inset leaves nothing
    // On rounded faces, looks 1-8 invert a frame of that width, and other looks pass 0, which
    // gives the same filled shape that DrawRoundFace uses for non-frame styles.
    if (CornerRadius)
        InvertRoundInside(inset, look <= kLookFrameMax ? look : 0);
    else if (look <= kLookFrameMax)
        Driver->DrawSelectFrame(uint16_t(X0 + inset), uint16_t(Y0 + inset), uint16_t(X1 - inset), uint16_t(Y1 - inset),
                                look);
    else
        Driver->XorRect(uint16_t(X0 + inset), uint16_t(Y0 + inset), uint16_t(X1 - inset), uint16_t(Y1 - inset), kInvert);
}

void CTavi_BodyTouchArea::InvertRoundInside(uint8_t inset, uint8_t frame)
{
    // The inset rectangle is computed in 64 bits and then clipped to the driver's width and
    // height.
    ClippedRect r = ClipToScreen(int64_t(X0) + inset, int64_t(Y0) + inset, int64_t(X1) - inset, int64_t(Y1) - inset,
                                 Driver->Width(), Driver->Height());
    if (r.empty())
        return;
    std::vector<uint8_t> mask(size_t(r.width) * r.height);
    if (Driver->DrawRoundRect(r.x1, r.y1, r.x2, r.y2, CornerRadius, frame, mask, false))
        Driver->BlendAlphaMask(r.x1, r.y1, r.width, r.height, kMaskInvert, 0, 100, mask);
}

// ---- Touch

uint8_t CTavi_BodyTouchArea::OnTouch(TouchEvent& touch)
{
    // The bounds are inclusive: a touch exactly at X1 or Y1 counts as inside.
    bool inside = touch.x >= X0 && touch.x <= X1 && touch.y >= Y0 && touch.y <= Y1;
    bool release = touch.kind == kTouchRelease;
    // A held area is released by a release event or by the finger moving off it, wherever that
    // happens.
    if (PressState == kPressHeld && (!inside || release)) {
        DrawState(false);
        PressState = kPressIdle;
        touch.reportCode = Reported(0x01, kReportReleased);
        touch.bodyId = BodyID;
        return kTouchConsumed;
    }
    // Touches outside the area are never taken, and neither is any touch while an Enter press or
    // click is pending.
    if (!inside || (PressState != kPressIdle && PressState != kPressHeld))
        return kTouchNotMine;
    // A touch that stays inside a held area is answered as held, without a redraw or a report.
    if (PressState == kPressHeld)
        return kTouchHeld;
    // A release with no press on this area is left to others.
    if (release)
        return kTouchNotMine;
    DrawState(true);
    PressState = kPressHeld;
    // The press code is nonzero only when bit 1 of ReportFlags is set.
    touch.reportCode = Reported(0x02, kReportPressed);
    touch.bodyId = BodyID;
    return kTouchConsumed;
}

// A press or release the area took is drawn at once.
BodyEvent CTavi_BodyTouchArea::TouchResult(uint8_t result, const TouchEvent& touch)
{
    BodyEvent event = CTavi_BodyGlo::TouchResult(result, touch);
    event.drew = result == kTouchConsumed;
    return event;
}

// ---- Focus and keys

uint16_t CTavi_BodyTouchArea::SetFocus(bool on, uint8_t numberKeyMode)
{
    (void)numberKeyMode;
    // The shared helper changes PressState as the key focus arrives or leaves; the number-key mode
    // plays no part here.
    MoveKeyFocus(*this, PressState, on);
    return 1;
}

uint16_t CTavi_BodyTouchArea::OnKey(const KeyInput& key)
{
    // Every key but Enter returns 0, meaning not taken.
    if (key.key != kModuleKeyEnter)
        return 0;
    uint8_t pressCode = Reported(0x02, kReportPressed);
    switch (key.event) {
    case kKeyEventPress:
        // Pressed again while Enter is held or a click is pending: the press
        // is reported again, and the pressed look, already shown, stays.
        if (PressState == kPressEnterHeld || PressState == kPressClicked) {
            PressState = kPressEnterHeld;
            return kKeyHandled | pressCode;
        }
        return PressByEnter(*this, PressState, key.event, pressCode);
    case kKeyEventClick:
        return PressByEnter(*this, PressState, key.event, pressCode);
    case kKeyEventRelease:
        // A release with no pending Enter press or click is ignored.
        if (PressState != kPressEnterHeld && PressState != kPressClicked)
            return 0;
        // Going back to held keeps the key focus and its frame; the release code depends on bit 0
        // of ReportFlags.
        PressState = kPressHeld;
        DrawState(false);
        return kKeyHandled | Reported(0x01, kReportReleased);
    default:
        return 0;
    }
}

// Every key the area takes changes its look.
BodyEvent CTavi_BodyTouchArea::KeyResult(uint16_t result)
{
    BodyEvent event = CTavi_BodyGlo::KeyResult(result);
    event.drew = event.taken;
    return event;
}

// ---- Timer: the end of a key click

// The release of a click always reports, whatever the flags say. A tick that
// finds no click pending (a redraw or a key release ended it) stops the timer.
BodyEvent CTavi_BodyTouchArea::TimerStep(bool covered)
{
    (void)covered;
    BodyEvent event;
    // Even a tick that ends a click stops the timer, so each click takes one tick.
    event.timer = BodyTimer::Stop;
    if (PressState != kPressClicked)
        return event;
    PressState = kPressHeld;
    DrawState(false);
    event.drew = true;
    event.report = ReportOf(BodyID, Type, kReportReleased);
    event.followUp = true;
    return event;
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelKind = {"区域按钮控件,无可设置数据", "TouchArea Ctrl,No settable data"};

// The row can be selected even though the area has no data to send.
PanelKindRow PanelRow(uint8_t)
{
    return {.kind = &kPanelKind, .selectable = true};
}

} // namespace

// ---- Descriptor

BodyClass TouchAreaClass()
{
    // Actions fire on release and mirrored reports are relayed; no timer starts when the area is
    // shown.
    return {
        .type = kBodyTouchArea,
        .build = BuildWithTail<CTavi_BodyTouchArea>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = false,
        .actionTrigger = ActionTrigger::Release,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::Relayed,
        .logName = {" 区域按钮控件", " TouchArea Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShowNothing, .value = nullptr},
    };
}

} // namespace tavi
