/*
 * Builds a slider from its record's tail, lays out its track and thumb, draws it, and turns
 * touches and value writes into a new value. ReadTail reads fixed byte offsets and then calls
 * Init, which centres the track across the rectangle and derives step_, the pixels per unit of
 * value; PlaceThumb turns value_ into thumb_, or into a single-point fill end for kind 2. Touches
 * run OnTouch, then FollowFinger, which moves thumb_ and value_ and sets dirty_; Update then puts
 * back the saved pixels and redraws the face. Draw saves the pixels under the rectangle before
 * drawing, and Update relies on that save; SetValue, ApplyOp and the writes change value_ and
 * leave the repaint to the next Update.
 */
#include "controls/slider/slider.h"

#include <algorithm>

#include "display/back_bmp_driver.h"
#include "display/frame_canvas.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

// ---- Record tail

constexpr size_t kOrientation = 11;
// Offsets read through record.Reader(); two-byte fields are read big-endian. The thumb size lives
// at 13/15 for kind 0 and at 34/36 for kinds 1 and 2.
constexpr size_t kKind = 12;
constexpr size_t kColorThumbWidth = 13; // kind 0
constexpr size_t kColorThumbHeight = 15;
constexpr size_t kFrameColor = 17;
constexpr size_t kTrackColor = 19;
constexpr size_t kFillColor = 21;
constexpr size_t kThumbColor = 23;
constexpr size_t kFrameWidth = 25;
constexpr size_t kTrackBackOn = 26;
constexpr size_t kBevel = 27;
constexpr size_t kTrackPicture = 28;
constexpr size_t kFillPicture = 30;
constexpr size_t kThumbPicture = 32;
constexpr size_t kPictureThumbWidth = 34; // kinds 1 and 2
constexpr size_t kPictureThumbHeight = 36;
constexpr size_t kStartMargin = 38;
constexpr size_t kEndMargin = 40;
constexpr size_t kTrackWidth = 42;
constexpr size_t kTrackHeight = 44;
constexpr size_t kMaximum = 46;
constexpr size_t kLink = 50;
constexpr size_t kReportFlag = 52; // LEN 54 and more

// ((size) >> 1) - (thing >> 1) + start, never left of column (row) 0.
int32_t Centred(int32_t start, int32_t end, uint16_t size)
{
    // Example: start 10, end 29, size 6 gives (20>>1) - 3 + 10 = 17, so the item spans 17..22,
    // centred in 10..29.
    return std::max(0, ((end - start + 1) >> 1) - (size >> 1) + start);
}

// Asks for a refresh and passes the value on as an integer.
BodyEvent ValuePassedOn(uint16_t value)
{
    BodyEvent event;
    event.refresh = true;
    event.passOn = BodyValue::Integer(value);
    return event;
}

} // namespace

// ---- Build

bool CTavi_BodySliderCtrl::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    orientation_ = r.U8At(kOrientation);
    maximum_ = r.U16BeAt(kMaximum);
    startMargin_ = r.U16BeAt(kStartMargin);
    endMargin_ = r.U16BeAt(kEndMargin);
    kind_ = r.U8At(kKind);
    trackWidth_ = r.U16BeAt(kTrackWidth);
    trackHeight_ = r.U16BeAt(kTrackHeight);
    // Only the colour kind takes its thumb size from the early offsets.
    bool colour = kind_ == kSliderColors;
    thumbWidth_ = r.U16BeAt(colour ? kColorThumbWidth : kPictureThumbWidth);
    thumbHeight_ = r.U16BeAt(colour ? kColorThumbHeight : kPictureThumbHeight);
    trackPicture_ = r.U16BeAt(kTrackPicture);
    fillPicture_ = r.U16BeAt(kFillPicture);
    thumbPicture_ = r.U16BeAt(kThumbPicture);
    frameWidth_ = r.U8At(kFrameWidth);
    trackBackOn_ = r.U8At(kTrackBackOn);
    bevel_ = r.U8At(kBevel);
    frameColor_ = r.U16BeAt(kFrameColor);
    trackColor_ = r.U16BeAt(kTrackColor);
    fillColor_ = r.U16BeAt(kFillColor);
    thumbColor_ = r.U16BeAt(kThumbColor);
    // Init lays out the track and step from every geometry field read above, so it must come after
    // them; it also resets the value to 0.
    Init();
    LinkBodyID = r.U16BeAt(kLink);
    // A shorter record leaves ReportToMcu untouched; the flag needs at least 53 payload bytes.
    if (record.payload.size() > kReportFlag)
        ReportToMcu = r.U8At(kReportFlag);
    return true;
}

// ---- Init

// A maximum of 0 or a travel of no pixels leaves the step at 0: the slider
// then stays at 0 and touches move nothing.
void CTavi_BodySliderCtrl::Init()
{
    value_ = 0;
    int32_t length;
    if (Horizontal()) {
        track_.x1 = X0, track_.x2 = X1;
        // Centres the track across. Example: Y0 100, Y1 139, height 10 gives 20 - 5 + 100 = 115,
        // so the track spans 115..124.
        track_.y1 = ((Y1 - Y0 + 1) >> 1) - (trackHeight_ >> 1) + Y0;
        track_.y2 = track_.y1 + trackHeight_ - 1;
        length = X1 - X0 + 1;
    } else {
        track_.y1 = Y0, track_.y2 = Y1;
        track_.x1 = ((X1 - X0 + 1) >> 1) - (trackWidth_ >> 1) + X0;
        track_.x2 = track_.x1 + trackWidth_ - 1;
        length = Y1 - Y0 + 1;
    }
    // The margins shorten the travel only for thumb kinds; a level uses the whole length.
    if (kind_ != kSliderLevel)
        length -= startMargin_ + endMargin_;
    // Example: a length of 200 and a maximum of 100 give a step of 2 pixels per unit.
    step_ = maximum_ > 0 && length > 0 ? float(length) / float(maximum_) : 0.0f;
    PlaceThumb();
}

// ---- Thumb placement

void CTavi_BodySliderCtrl::PlaceThumb()
{
    if (kind_ == kSliderLevel) {
        PlaceFillEnd();
        return;
    }
    (Horizontal() ? thumb_.x1 : thumb_.y1) = ThumbStartFor(value_);
    CentreThumbAcross();
    SizeThumb();
}

int32_t CTavi_BodySliderCtrl::ThumbStartFor(uint32_t value) const
{
    // The thumb's centre sits p pixels past the start margin, measured from X0 or upward from Y1.
    // Example: X0 0, margin 10, step 2, value 25, width 8 gives 10 + 50 - 4 = 56, so the thumb
    // spans 56..63.
    float p = float(value) * step_;
    if (Horizontal())
        return std::max(0, int32_t(float(X0 + startMargin_) + p) - thumbWidth_ / 2);
    return std::max(0, int32_t(float(Y1 - startMargin_) - p) - thumbHeight_ / 2 + 1);
}

int32_t CTavi_BodySliderCtrl::ThumbStartAtFinger(int32_t along) const
{
    // Centres the thumb on the finger's pixel, with the same offsets as ThumbStartFor.
    return Horizontal() ? std::max(0, along - thumbWidth_ / 2) : std::max(0, along - thumbHeight_ / 2 + 1);
}

CTavi_BodySliderCtrl::Travel CTavi_BodySliderCtrl::FingerTravel() const
{
    // A vertical travel runs from its top end down to Y1 less the start margin, because the value
    // grows upward.
    if (Horizontal())
        return {X0 + startMargin_, X1 - endMargin_ + 1};
    return {Y0 + endMargin_ - 1, Y1 - startMargin_};
}

void CTavi_BodySliderCtrl::PlaceFillEnd()
{
    float p = float(value_) * step_;
    // The fill end is clamped to the rectangle, and thumb_ collapses to that single point.
    int32_t end = Horizontal() ? std::clamp(int32_t(float(X0) + p), X0, X1)
                               : std::clamp(int32_t(float(Y1) - p + 1), Y0, Y1);
    thumb_ = {end, end, end, end};
}

int32_t CTavi_BodySliderCtrl::ThumbAcrossStart() const
{
    return Horizontal() ? Centred(Y0, Y1, thumbHeight_) : Centred(X0, X1, thumbWidth_);
}

void CTavi_BodySliderCtrl::CentreThumbAcross()
{
    (Horizontal() ? thumb_.y1 : thumb_.x1) = ThumbAcrossStart();
}

void CTavi_BodySliderCtrl::SizeThumb()
{
    // Example: x1 56 and width 8 give x2 63.
    thumb_.x2 = thumb_.x1 + thumbWidth_ - 1;
    thumb_.y2 = thumb_.y1 + thumbHeight_ - 1;
}

// ---- Draw

void CTavi_BodySliderCtrl::Draw()
{
    // Both flags are cleared even when nothing is drawn.
    dirty_ = 0;
    Updated = 0;
    if (IsHidden() || ScreenRect().empty())
        return;
    // The thumb is placed again from value_ at every full draw.
    PlaceThumb();
    // The pixels are taken before the face covers them, so Update can put them back.
    saved_.Take(*Driver, ScreenRect());
    DrawFace();
    previous_ = thumb_;
    // A full draw ends any press or drag in progress.
    touchState_ = kSliderIdle;
}

bool CTavi_BodySliderCtrl::HasSavedPixels() const
{
    return saved_.Covers(ScreenRect());
}

// A full draw over the last one (a merge-mode control redrawn around the
// slider) puts nothing back under it: what the last drew past the rectangle
// stays kept with what this one draws.
void CTavi_BodySliderCtrl::DrawFace()
{
    const ClippedRect r = ScreenRect();
    // onScreen_ must be set before any draw, because KeepDrawn records only pixels outside it.
    onScreen_ = {r.x1, r.y1, r.x2, r.y2};
    DrawnRegion track;
    const bool trackKnown = TrackPastKnown();
    // The track's parts are worked out only when they are neither kept since the last forget nor
    // known for this screen size and document. The thumb's parts are kept only at a thumb place
    // not seen before, and KeepThumbPlace records that place.
    const Keep keep{.track = trackKept_ || trackKnown ? nullptr : &track,
                    .thumb = KeepThumbPlace() ? &drawnPast_ : nullptr};
    if (kind_ == kSliderColors)
        DrawColorFace(keep);
    else
        DrawPictureFace(keep);
    // Stores the driver's size and document with the boxes, so TrackPastKnown can reuse them at
    // later draws.
    if (keep.track)
        trackPast_ = TrackPast{Driver->Width(), Driver->Height(), Driver->Document(), track.Boxes()};
    // Added once per forget, whether the boxes are fresh or reused.
    if (!trackKept_)
        for (const DrawnBox& box : trackPast_->boxes)
            drawnPast_.Add(box);
    trackKept_ = true;
}

void CTavi_BodySliderCtrl::DrawColorFace(Keep keep)
{
    const DrawnBox& t = track_;
    // Painting order matters: back, fill, frame, thumb and bevel each cover what came before.
    if (trackBackOn_)
        Fill(t.x1, t.y1, t.x2, t.y2, trackColor_, keep.track);
    if (Horizontal())
        Fill(t.x1, t.y1, thumb_.x1, t.y2, fillColor_, keep.thumb);
    else
        Fill(t.x1, thumb_.y1, t.x2, t.y2, fillColor_, keep.thumb);
    if (frameWidth_)
        DrawTrackFrame(keep.track);
    // A thumb with no width or height gets neither a fill nor a bevel.
    if (thumbWidth_ == 0 || thumbHeight_ == 0)
        return;
    Fill(thumb_.x1, thumb_.y1, thumb_.x2, thumb_.y2, thumbColor_, keep.thumb);
    if (bevel_)
        DrawThumbBevel(keep.thumb);
}

void CTavi_BodySliderCtrl::DrawPictureFace(Keep keep)
{
    DrawPicture(track_.x1, track_.y1, trackPicture_, keep.track);
    DrawFillPicture(keep.thumb);
    // Kind 2 draws no thumb picture; its fill stops at the fill end.
    if (kind_ == kSliderPictures)
        DrawPicture(thumb_.x1, thumb_.y1, thumbPicture_, keep.thumb);
}

// The fill picture up to the middle of the thumb (kind 2: up to the fill end).
void CTavi_BodySliderCtrl::DrawFillPicture(DrawnRegion* keep)
{
    int32_t w, h, x = track_.x1, y = track_.y1, sourceY = 0;
    if (Horizontal()) {
        // Example: track x1 10 and thumb 56..63 give c = 59 and w = 50.
        int32_t c = (thumb_.x1 + thumb_.x2) >> 1;
        w = c - track_.x1 + 1;
        h = track_.y2 - track_.y1 + 1;
    } else {
        int32_t c = (thumb_.y1 + thumb_.y2) >> 1;
        w = track_.x2 - track_.x1 + 1;
        h = track_.y2 - c + 1;
        y = c;
        // A vertical fill takes the picture's rows from c down, so it lines up with the track
        // picture.
        sourceY = c - track_.y1;
    }
    // A thumb centre before the track's start draws nothing.
    if (w <= 0 || h <= 0)
        return;
    DrawPictureCrop(x, y, w, h, sourceY, fillPicture_, keep);
}

// ---- Touch

bool CTavi_BodySliderCtrl::Inside(const TouchEvent& touch) const
{
    return touch.x >= X0 && touch.x <= X1 && touch.y >= Y0 && touch.y <= Y1;
}

uint8_t CTavi_BodySliderCtrl::OnTouch(TouchEvent& touch)
{
    // A finger that leaves mid-press is reported as a release, but the touch is still not claimed.
    if (!Inside(touch)) {
        if (touchState_ != kSliderIdle) {
            touchState_ = kSliderIdle;
            touch.reportCode = kReportReleased;
            touch.bodyId = BodyID;
        }
        return kTouchNotMine;
    }
    uint8_t code;
    bool changed;
    if (touchState_ == kSliderIdle) {
        // A release with no press before it is swallowed, and nothing is reported.
        if (touch.kind == kTouchRelease)
            return kTouchConsumed;
        touchState_ = kSliderPressed;
        code = kReportPressed;
        changed = FollowFinger(touch, true);
    } else if (touch.kind == kTouchRelease) {
        touchState_ = kSliderIdle;
        code = kReportReleased;
        changed = false;
    } else {
        // The first move after a press still reports pressed; later moves report dragged.
        code = touchState_ == kSliderPressed ? kReportPressed : kReportDragged;
        touchState_ = kSliderDragging;
        changed = FollowFinger(touch, false);
    }
    // The state code is combined with the value-changed bit.
    touch.reportCode = uint8_t(code | (changed ? kReportValueChanged : 0));
    touch.bodyId = BodyID;
    return kTouchConsumed;
}

// The release reports the value to the MCU; moves hand it to the links only.
BodyEvent CTavi_BodySliderCtrl::TouchResult(uint8_t result, const TouchEvent& touch)
{
    (void)result;
    BodyEvent event;
    uint16_t v = GetValue();
    // This is an exact match: a release never carries the changed bit.
    if (touch.reportCode == kReportReleased)
        event.report = ReportOf(touch.bodyId, Type, uint8_t(v >> 8), uint8_t(v));
    else if (touch.reportCode & kReportValueChanged)
        event.passOn = BodyValue::Integer(v);
    event.followUp = true;
    return event;
}

bool CTavi_BodySliderCtrl::FollowFinger(const TouchEvent& touch, bool firstContact)
{
    // With no step, the value stays at 0.
    if (!HasTravel())
        return false;
    return kind_ == kSliderLevel ? FollowLevel(touch) : FollowThumb(touch, firstContact);
}

bool CTavi_BodySliderCtrl::FollowLevel(const TouchEvent& touch)
{
    lastX_ = touch.x, lastY_ = touch.y;
    uint32_t old = value_;
    // Example: step 2 and a touch 51 pixels in give 51/2 + 0.5 = 26.
    value_ = ValueAt(Horizontal() ? touch.x - X0 : Y1 - touch.y);
    PlaceFillEnd();
    dirty_ = 1;
    return value_ != old;
}

// The thumb follows the finger, clamped to the travel, not the snapped value.
bool CTavi_BodySliderCtrl::FollowThumb(const TouchEvent& touch, bool firstContact)
{
    int32_t x = touch.x, y = touch.y, d;
    // A first touch landing on the thumb (x2 or y2 excluded) moves nothing, so grabbing the thumb
    // does not make it jump.
    if (firstContact && (Horizontal() ? x >= thumb_.x1 && x < thumb_.x2 : y >= thumb_.y1 && y < thumb_.y2))
        return false;
    const Travel travel = FingerTravel();
    if (Horizontal()) {
        x = std::clamp(x, travel.first, travel.last);
        // d counts from the start of the travel, so the start margin maps to value 0.
        d = x - startMargin_ - X0;
        thumb_.x1 = ThumbStartAtFinger(x);
    } else {
        y = std::clamp(y, travel.first, travel.last);
        d = Y1 - startMargin_ - y;
        thumb_.y1 = ThumbStartAtFinger(y);
    }
    lastX_ = x, lastY_ = y;
    CentreThumbAcross();
    SizeThumb();
    dirty_ = 1;
    uint32_t old = value_;
    value_ = ValueAt(d);
    return value_ != old;
}

// trunc(d / step + 0.5), within 0..maximum.
uint32_t CTavi_BodySliderCtrl::ValueAt(int32_t distance) const
{
    // Callers check HasTravel first, so step_ is above 0 here.
    float q = float(distance) / step_ + 0.5f;
    // This also catches a NaN quotient; negative distances give 0.
    if (!(q > 0.0f))
        return 0;
    // Capping before the conversion keeps uint32_t(q) in range.
    if (q >= float(maximum_))
        return maximum_;
    return std::min(uint32_t(q), maximum_);
}

// ---- Update

uint8_t CTavi_BodySliderCtrl::Update()
{
    if (!dirty_)
        return 0;
    dirty_ = 0;
    Updated = 0;
    // A drag that leaves the thumb where it was draws nothing.
    if (thumb_ == previous_ || IsHidden() || ScreenRect().empty())
        return 0;
    if (HasSavedPixels())
        saved_.PutBack(*Driver);
    else
        saved_.Take(*Driver, ScreenRect()); // not drawn on this show: the screen under it is its background
    DrawFace();
    previous_ = thumb_;
    return kUpdateDrawn;
}

// ---- Value operations

uint8_t CTavi_BodySliderCtrl::SetValue(uint32_t value)
{
    // Example: 0x12345 is cut to 0x2345 and then capped at the maximum. An unchanged value leaves
    // the thumb and dirty_ alone.
    uint32_t v = std::min<uint32_t>(value & 0xFFFF, maximum_);
    if (v == value_)
        return 0;
    value_ = v;
    PlaceThumb();
    dirty_ = 1;
    return 1;
}

BodyEvent CTavi_BodySliderCtrl::ApplyOp(uint8_t op, const BodyValue& value)
{
    uint32_t next;
    switch (op) {
    case kOpReset: next = 0; break;
    // Add saturates at 0xFFFF, and SetValue then caps the result at the maximum.
    case kOpAdd: next = SaturatingAdd(value_, value.n, 0xFFFF); break;
    case kOpSubtract: next = FlooredSubtract(value_, value.n); break;
    case kOpSet: next = SetInteger(value) & 0xFFFF; break;
    // An unknown op leaves the value unchanged and returns an empty event.
    default: return {};
    }
    SetValue(next);
    return ValuePassedOn(GetValue());
}

// ---- Line read and write

std::optional<std::vector<uint8_t>> CTavi_BodySliderCtrl::ReadValue() const
{
    // Two bytes, high byte first.
    return std::vector<uint8_t>{uint8_t(value_ >> 8), uint8_t(value_)};
}

BodyEvent CTavi_BodySliderCtrl::WriteValue(const BodyWrite& write)
{
    // An empty write is refused, and the value stays.
    if (write.value.empty())
        return BodyEvent::Refused();
    SetValue(ReadWriteValue(write.value));
    return ValuePassedOn(GetValue());
}

// ---- Panel write

PanelWriteResult CTavi_BodySliderCtrl::WritePanelValue(const PanelWrite& write)
{
    PanelWriteResult result;
    // The packet echoes the written value as given; the event carries it after SetValue's cut and
    // cap.
    result.packet = {uint8_t(write.value >> 8), uint8_t(write.value)};
    SetValue(write.value);
    result.event = ValuePassedOn(GetValue());
    return result;
}

BodyPanelFacts CTavi_BodySliderCtrl::PanelFacts() const
{
    return {.integer = GetValue(), .maximum = maximum_};
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelKind = {"滑动块控件,可设置短整型数", "SliderCtrl,Short integer number can be set"};

PanelKindRow PanelRow(uint8_t)
{
    // The argument is ignored: every slider gets the same integer row.
    return PanelValueRow(kPanelKind, PanelField::Integer, true);
}

} // namespace

// ---- Descriptor

BodyClass SliderClass()
{
    // Registers the slider under kBodySlider with no timer at show, no text, no action trigger, no
    // popup and no mirrored report.
    return {
        .type = kBodySlider,
        .build = BuildWithTail<CTavi_BodySliderCtrl>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = false,
        .actionTrigger = ActionTrigger::None,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::None,
        .logName = {" 滑动条控件", " Slider Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShowInteger, .value = PanelCutToMaximum},
    };
}

} // namespace tavi
