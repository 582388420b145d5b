/*
 * Draws a bar whose filled part, from the left or from the bottom, stands for value_ out of
 * maximum_. ReadTail reads the record and calls Init, which derives the fill area from the
 * rectangle and the margins. SetRange and SetValue turn a value into targetEnd_ and set dirty_
 * when that end moves. Draw paints the background, the frame and the fill, and keeps the unfilled
 * bar in saved_. Update then grows or shrinks only the strip between drawnEnd_ and targetEnd_ from
 * that copy, or falls back to a full Draw when the copy does not cover the screen rectangle.
 */
#include "controls/progress_bar/progress_bar.h"

#include <algorithm>

#include "controls/item_picture_draw.h"
#include "display/back_bmp_driver.h"
#include "display/frame_canvas.h"
#include "platform/byte_reader.h"
#include "resource/resource_format.h"

namespace tavi {
namespace {

// ---- Record tail

constexpr size_t kDirection = 11;
constexpr size_t kStyle = 12;
constexpr size_t kMargins = 13;
constexpr size_t kFrameColor = 14;
constexpr size_t kBackground = 16;
constexpr size_t kFill = 18;
constexpr size_t kMaximum = 20;
constexpr size_t kLink = 22;     // LEN 25 and more
constexpr size_t kValueBox = 24; // LEN 27 and more
constexpr size_t kShortestLen = 23;
constexpr size_t kTransparentLen = 29;
constexpr uint8_t kLastFramedStyle = 8;

// The last payload byte (LEN - 2) is the report flag, except where it is the
// low byte of the maximum, the link or the value box.
bool HasReportByte(size_t len)
{
    // Worked cases: at LEN 23 the last payload byte (21) is the low byte of the maximum, at 25
    // byte 23 is the link's low byte, and at 27 byte 25 is the value box's low byte; at LEN 24
    // byte 22 is read as the flag.
    return len > kShortestLen && len != 25 && len != 27;
}

BodyEvent ValueChanged(uint32_t value, bool passOn)
{
    BodyEvent event;
    event.refresh = true;
    // Refresh is always set; the integer is passed on only when the caller says this change marked
    // a redraw.
    if (passOn)
        event.passOn = BodyValue::Integer(value);
    return event;
}

} // namespace

// ---- Build

bool CTavi_BodyProcess::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    size_t len = record.payload.size() + 1;
    direction_ = r.U8At(kDirection);
    style_ = r.U8At(kStyle);
    margins_ = r.U8At(kMargins);
    // Init runs before the maximum is read because SetRange needs the fill area for EndFor; it
    // also resets valueBox_, which is read only afterwards.
    Init();
    frameColor_ = r.U16BeAt(kFrameColor);
    background_ = r.U16BeAt(kBackground);
    fill_ = r.U16BeAt(kFill);
    // The value starts at 0. SetRange ignores a maximum of 0, so EndFor then keeps the bar empty.
    SetRange(r.U16BeAt(kMaximum), 0);
    if (HasReportByte(len))
        ReportToMcu = r.U8At(len - 2);
    // From LEN 29 the same last byte also sets the transparency.
    if (len >= kTransparentLen)
        transparent_ = r.U8At(len - 2);
    if (len >= 25)
        LinkBodyID = r.U16BeAt(kLink);
    if (len >= 27)
        valueBox_ = r.U16BeAt(kValueBox);
    return true;
}

// ---- Init

// Signed arithmetic: margins wider than half the bar leave an empty fill area.
void CTavi_BodyProcess::Init()
{
    if (PictureStyle())
        margins_ = 0;
    // The high nibble insets along the bar and the low nibble across it. Margins 0x21 on a
    // horizontal bar from X0 10 to X1 109 give fill columns 12..107 and rows Y0+1..Y1-1.
    int32_t along = margins_ >> 4, across = margins_ & 0x0F;
    if (Horizontal()) {
        left_ = X0 + along, right_ = X1 - along, top_ = Y0 + across, bottom_ = Y1 - across;
        // An empty bar's end sits at the fill start: the left column, or the bottom row for a
        // vertical bar.
        drawnEnd_ = left_;
    } else {
        top_ = Y0 + along, bottom_ = Y1 - along, left_ = X0 + across, right_ = X1 - across;
        drawnEnd_ = bottom_;
    }
    previousEnd_ = drawnEnd_;
    value_ = 0;
    targetEnd_ = drawnEnd_;
    valueBox_ = kNoBody;
}

// ---- Value

// With no maximum or no fill area the bar stays empty.
int32_t CTavi_BodyProcess::EndFor(uint32_t value) const
{
    if (maximum_ == 0 || FillAreaEmpty())
        return FillStart();
    // The length is inclusive. Columns 12..107 give 96, so 50 of 100 puts the end at 12 + 48 = 60,
    // and 100 of 100 gives 108, which is clamped to 107.
    int64_t length = Horizontal() ? right_ - left_ + 1 : bottom_ - top_ + 1;
    int64_t p = int64_t(uint64_t(length) * value / maximum_);
    if (Horizontal())
        return int32_t(std::min<int64_t>(left_ + p, right_));
    // A vertical bar grows upward, so p is subtracted from bottom_ and the result is clamped at
    // top_.
    return int32_t(std::max<int64_t>(bottom_ - p, top_));
}

void CTavi_BodyProcess::MarkIfMoved()
{
    // This only sets the mark; Draw and Update clear it.
    if (targetEnd_ != drawnEnd_)
        dirty_ = 1;
}

void CTavi_BodyProcess::SetRange(uint32_t maximum, uint32_t value)
{
    if (maximum == 0)
        return;
    maximum_ = maximum;
    value_ = std::min(value, maximum);
    targetEnd_ = EndFor(value_);
    MarkIfMoved();
}

uint8_t CTavi_BodyProcess::SetValue(uint32_t value)
{
    value_ = std::min(value, maximum_);
    targetEnd_ = EndFor(value_);
    // A pending redraw will pick up the new targetEnd_, so this call reports 0 even though the end
    // moved.
    if (dirty_)
        return 0;
    MarkIfMoved();
    return dirty_;
}

// ---- Draw

void CTavi_BodyProcess::Draw()
{
    dirty_ = 0;
    Updated = 0;
    repainted_.reset();
    ClippedRect r = ScreenRect();
    if (IsHidden() || r.empty())
        return;
    DrawBackground();
    DrawFrame();
    // The pixels are saved after the background and the frame but before the fill. saved_
    // therefore holds the empty bar that ShrinkSpan and the PNG fills put back.
    saved_.Take(*Driver, r);
    DrawFill();
    previousEnd_ = drawnEnd_ = targetEnd_;
    if (valueBox_ != kNoBody)
        Driver->CopyBufferRect(kBufferTextBack, kBufferCurrent, r.x1, r.y1, r.x2, r.y2);
}

void CTavi_BodyProcess::DrawBackground()
{
    // Styles 0-8 outside the simple mode get no background here; only the frame is drawn.
    if (PictureStyle())
        DrawBackgroundPicture();
    else if (ResMode == uint8_t(ResourceMode::Simple) || (style_ >= 11 && style_ <= 15))
        Driver->FillRect565(ToCoord(X0), ToCoord(Y0), ToCoord(X1), ToCoord(Y1), background_);
    else if (style_ >= 16)
        Driver->RestoreRectFromBackup(ToCoord(X0), ToCoord(Y0), ToCoord(X1), ToCoord(Y1));
}

// Style 9 cuts its picture at the screen position, style 10 has one of its own size.
void CTavi_BodyProcess::DrawBackgroundPicture()
{
    if (style_ == 9 && !IsArgbItem(*Driver, background_))
        DrawItemCrop(*Driver, ToCoord(X0), ToCoord(Y0), ToCoord(X1 - X0 + 1), ToCoord(Y1 - Y0 + 1), ToCoord(X0), ToCoord(Y0),
                     background_, 0);
    else
        DrawItemPicture(*Driver, ToCoord(X0), ToCoord(Y0), background_, transparent_);
}

uint8_t CTavi_BodyProcess::FrameWidth() const
{
    return style_ > kLastFramedStyle ? 0 : std::max<uint8_t>(style_, 1);
}

void CTavi_BodyProcess::DrawFrame()
{
    uint8_t width = FrameWidth();
    if (width == 0)
        return;
    // Pushing and popping the draw state keeps this width and colour out of later drawing.
    Driver->PushDrawState();
    Driver->SetDrawMode(width, frameColor_);
    Driver->DrawRectangle(ToCoord(X0), ToCoord(Y0), ToCoord(X1), ToCoord(Y1), false);
    Driver->PopDrawState();
}

void CTavi_BodyProcess::DrawFill()
{
    // An end equal to the start draws no fill. For example, 1 of 100 on 96 columns gives p 0.
    if (targetEnd_ == FillStart() || FillAreaEmpty())
        return;
    // On a vertical bar the end lies above the start, so bottom 90 and end 60 fill rows 60..90.
    Span s = SpanRect(std::min(FillStart(), targetEnd_), std::max(FillStart(), targetEnd_));
    if (PictureStyle())
        FillSpanPicture(s, false);
    else
        Driver->FillRect565(ToCoord(s.x1), ToCoord(s.y1), ToCoord(s.x2), ToCoord(s.y2), fill_);
}

CTavi_BodyProcess::Span CTavi_BodyProcess::SpanRect(int32_t a, int32_t b) const
{
    if (Horizontal())
        return {a, top_, b, bottom_};
    return {left_, a, right_, b};
}

// A PNG fill is blended over the saved background; style 9 takes a module
// picture at the screen position, the others from the span's place in the bar.
void CTavi_BodyProcess::FillSpanPicture(const Span& s, bool fromSaved)
{
    bool argb = IsArgbItem(*Driver, fill_);
    // A blended picture drawn over an old fill would let that fill show through, so the saved
    // empty bar is put back first.
    if (argb && fromSaved)
        saved_.PutBackPart(*Driver, s.x1, s.y1, s.x2, s.y2);
    bool atScreen = style_ == 9 && !argb;
    // The picture is cropped at the span's offset into the fill area. Columns 40..60 of a fill
    // starting at 12 take picture columns 28..48.
    int32_t sx = atScreen ? s.x1 : Horizontal() ? s.x1 - left_ : 0;
    int32_t sy = atScreen ? s.y1 : Horizontal() ? 0 : s.y1 - top_;
    DrawItemCrop(*Driver, ToCoord(s.x1), ToCoord(s.y1), s.Width(), s.Height(), ToCoord(sx), ToCoord(sy), fill_,
                 style_ == 10 ? transparent_ : 0);
}

// ---- Update

uint8_t CTavi_BodyProcess::Update()
{
    Updated = 0;
    repainted_.reset();
    if (!dirty_)
        return 0;
    dirty_ = 0;
    if (drawnEnd_ == targetEnd_ || IsHidden() || ScreenRect().empty())
        return 0;
    // Without a saved copy covering the screen rectangle there is nothing to grow or shrink from.
    // The whole bar is drawn and columns X0..X1 are reported.
    if (!saved_.Covers(ScreenRect())) {
        Draw();
        repainted_ = ColumnSpan{X0, X1};
        return kUpdateDrawn;
    }
    bool withBox = valueBox_ != kNoBody;
    if (withBox)
        Driver->SelectBuffer(kBufferTextBack);
    int32_t a = std::min(drawnEnd_, targetEnd_), b = std::max(drawnEnd_, targetEnd_);
    // Growing means the end moves right, or up on a vertical bar. Drawn 60 and target 80 fill
    // 60..80; drawn 80 and target 60 restore 60..80.
    bool growing = Horizontal() ? targetEnd_ > drawnEnd_ : targetEnd_ < drawnEnd_;
    growing ? GrowSpan(a, b) : ShrinkSpan(a, b);
    if (withBox) {
        CopySpanToScreen(a, b);
        Driver->SelectBuffer(kBufferMain);
    }
    previousEnd_ = drawnEnd_;
    drawnEnd_ = targetEnd_;
    // The reported span runs from the old end to the new end, in either order.
    repainted_ = ColumnSpan{previousEnd_, drawnEnd_};
    return kUpdateDrawn;
}

void CTavi_BodyProcess::GrowSpan(int32_t a, int32_t b)
{
    Span s = SpanRect(a, b);
    if (PictureStyle())
        FillSpanPicture(s, true);
    else
        Driver->FillRect565(ToCoord(s.x1), ToCoord(s.y1), ToCoord(s.x2), ToCoord(s.y2), fill_);
}

// The new end's own column (row) is cleared too; the next growth fills it again.
void CTavi_BodyProcess::ShrinkSpan(int32_t a, int32_t b)
{
    Span s = SpanRect(a, b);
    if (PictureStyle())
        saved_.PutBackPart(*Driver, s.x1, s.y1, s.x2, s.y2);
    else if (ResMode == uint8_t(ResourceMode::Simple) || (style_ >= 11 && style_ <= 15))
        Driver->FillRect565(ToCoord(s.x1), ToCoord(s.y1), ToCoord(s.x2), ToCoord(s.y2), background_);
    else
        Driver->RestoreRectFromBackup(ToCoord(s.x1), ToCoord(s.y1), ToCoord(s.x2), ToCoord(s.y2));
}

// The strip drawn into buffer 4 goes to the screen across the whole bar.
void CTavi_BodyProcess::CopySpanToScreen(int32_t a, int32_t b)
{
    if (Horizontal())
        Driver->CopyBufferRect(kBufferMain, kBufferTextBack, ToCoord(a), ToCoord(Y0), ToCoord(b), ToCoord(Y1));
    else
        Driver->CopyBufferRect(kBufferMain, kBufferTextBack, ToCoord(X0), ToCoord(a), ToCoord(X1), ToCoord(b));
}

// ---- Value operations

BodyEvent CTavi_BodyProcess::ApplyOp(uint8_t op, const BodyValue& value)
{
    uint32_t next = value_;
    switch (op) {
    case kOpReset: next = 0; break;
    case kOpAdd: next = SaturatingAdd(value_, value.n, maximum_); break;
    case kOpSubtract: next = FlooredSubtract(value_, value.n); break;
    case kOpSet: next = SetInteger(value); break;
    default: return {};
    }
    // Unknown operations, and results equal to the current value, return an empty event.
    if (next == value_)
        return {};
    // With maximum 1000 on 96 columns, going from 5 to 6 keeps the end at the same column, so only
    // a refresh is returned.
    bool marked = SetValue(next) != 0;
    return ValueChanged(value_, marked);
}

// ---- Line read and write

std::optional<std::vector<uint8_t>> CTavi_BodyProcess::ReadValue() const
{
    // Value then maximum, each as its low 16 bits, high byte first.
    return std::vector<uint8_t>{uint8_t(value_ >> 8), uint8_t(value_), uint8_t(maximum_ >> 8), uint8_t(maximum_)};
}

// A real module's answer carries the value as u16 (then the maximum).
BodyEvent CTavi_BodyProcess::WriteValue(const BodyWrite& write)
{
    if (write.value.empty())
        return BodyEvent::Refused();
    // The value is clamped by SetValue and always passed on, even when it is unchanged.
    SetValue(write.mirrored ? ByteReader(write.value).U16BeAt(0) : ReadWriteValue(write.value));
    return ValueChanged(value_, true);
}

// ---- Panel write

PanelWriteResult CTavi_BodyProcess::WritePanelValue(const PanelWrite& write)
{
    PanelWriteResult result;
    uint32_t v = write.value;
    // The packet carries the value as written, high byte first, before SetValue clamps it.
    result.packet = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    bool marked = SetValue(v) != 0;
    result.event = ValueChanged(value_, marked);
    return result;
}

BodyPanelFacts CTavi_BodyProcess::PanelFacts() const
{
    return {.integer = value_, .maximum = maximum_};
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelKind = {"进度条控件,可设置整型数", "Progress Ctrl,Integer number can be set"};

PanelKindRow PanelRow(uint8_t)
{
    return PanelValueRow(kPanelKind, PanelField::Integer);
}

} // namespace

// ---- Descriptor

BodyClass ProgressBarClass()
{
    // Built through ReadTail; the bar asks for no timer, takes no text and owns no popup.
    return {
        .type = kBodyProgressBar,
        .build = BuildWithTail<CTavi_BodyProcess>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = false,
        .actionTrigger = ActionTrigger::None,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::None,
        .logName = {" 进度条控件", " Progress Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShowInteger, .value = PanelCutToMaximum},
    };
}

} // namespace tavi
