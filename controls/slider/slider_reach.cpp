// What the slider's face can draw, over every value and every finger
// position: the page engine puts the page back that far past the rectangle
// when it hides the slider, and no further. The track runs the rectangle's
// length and is centred across it, so only its frame, a track or thumb
// thicker than the rectangle, a thumb whose margins let it pass the track's
// ends (or its bevel, with more rings than the thumb has pixels) and a
// colour fill without a thumb reach outside. The picture kinds' pictures are
// taken at the size their boxes have (the track's, the fill's, the record's
// thumb size).

#include <algorithm>

#include "controls/slider/slider.h"
#include "display/back_bmp_driver.h"
#include "display/frame_canvas.h"

namespace tavi {
namespace {

DrawnBox Ordered(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void Take(DrawnBox& box, const DrawnBox& more)
{
    box.x1 = std::min(box.x1, more.x1);
    box.x2 = std::max(box.x2, more.x2);
    box.y1 = std::min(box.y1, more.y1);
    box.y2 = std::max(box.y2, more.y2);
}

// How many pixels `to` lies past `from`; 0 when it does not.
uint32_t Beyond(int32_t from, int32_t to)
{
    return uint32_t(std::max<int64_t>(0, int64_t(to) - from));
}

// A raised frame of `lines` rings drawn inside a thumb `size` pixels long
// runs its rings past the far side when it has more rings than pixels.
int32_t BevelBeforeStart(uint8_t lines, uint16_t size)
{
    return std::max(0, lines - size);
}
int32_t BevelAfterEnd(uint8_t lines, uint16_t size)
{
    return std::max(0, lines - size + 1);
}

} // namespace

SideReach CTavi_BodySliderCtrl::DrawingReach() const
{
    const Travel starts = ThumbStartTravel();
    DrawnBox drawn = TrackWithFill(starts);
    if (kind_ != kSliderLevel)
        Take(drawn, ThumbReach(starts));
    if (kind_ == kSliderColors && frameWidth_)
        Take(drawn, RectangleFrameBox(ToCoord(track_.x1), ToCoord(track_.y1), ToCoord(track_.x2),
                                      ToCoord(track_.y2), frameWidth_));
    return {Beyond(drawn.x1, X0), Beyond(drawn.y1, Y0), Beyond(X1, drawn.x2), Beyond(Y1, drawn.y2)};
}

// The thumb's first column (row) over its whole travel: placed for 0 and for
// the maximum, and under the finger at both ends of the finger's travel.
CTavi_BodySliderCtrl::Travel CTavi_BodySliderCtrl::ThumbStartTravel() const
{
    const int32_t atZero = ThumbStartFor(0), atMaximum = ThumbStartFor(maximum_);
    Travel starts{std::min(atZero, atMaximum), std::max(atZero, atMaximum)};
    if (HasTravel()) {
        const Travel finger = FingerTravel();
        starts.first = std::min(starts.first, ThumbStartAtFinger(finger.first));
        starts.last = std::max(starts.last, ThumbStartAtFinger(finger.last));
    }
    return starts;
}

// The track, and the fill from the track's start to the fill's end wherever
// the thumb puts it: a colour fill ends at the thumb's start, a picture fill
// at the thumb's middle, the level's within the track.
DrawnBox CTavi_BodySliderCtrl::TrackWithFill(const Travel& thumbStarts) const
{
    DrawnBox box = Ordered(track_.x1, track_.y1, track_.x2, track_.y2);
    if (kind_ != kSliderColors) {
        // The pictures are drawn from the track's corner as the screen takes
        // it: a centred track that starts before column (row) 0 has them
        // start there, as far past its other side.
        const int32_t dx = std::max(0, -track_.x1), dy = std::max(0, -track_.y1);
        box = {box.x1 + dx, box.y1 + dy, box.x2 + dx, box.y2 + dy};
    }
    if (kind_ == kSliderLevel)
        return box;
    const uint16_t size = Horizontal() ? thumbWidth_ : thumbHeight_;
    auto fillEnd = [&](int32_t start) { return kind_ == kSliderColors ? start : (2 * start + size - 1) >> 1; };
    const int32_t fillStart = Horizontal() ? track_.x1 : track_.y2;
    const int32_t first = std::min(fillStart, fillEnd(thumbStarts.first));
    const int32_t last = std::max(fillStart, fillEnd(thumbStarts.last));
    if (Horizontal())
        Take(box, {first, box.y1, last, box.y2});
    else
        Take(box, {box.x1, first, box.x2, last});
    return box;
}

// The thumb at every start of its travel, with a raised frame of more rings
// than it has pixels; a thumb without a size adds nothing (a colour one is
// not drawn).
DrawnBox CTavi_BodySliderCtrl::ThumbReach(const Travel& thumbStarts) const
{
    if (thumbWidth_ == 0 || thumbHeight_ == 0)
        return Ordered(X0, Y0, X1, Y1);
    const uint8_t lines = kind_ == kSliderColors ? bevel_ : 0;
    const uint16_t along = Horizontal() ? thumbWidth_ : thumbHeight_;
    const uint16_t across = Horizontal() ? thumbHeight_ : thumbWidth_;
    const int32_t acrossStart = ThumbAcrossStart();
    const int32_t a1 = thumbStarts.first - BevelBeforeStart(lines, along);
    const int32_t a2 = thumbStarts.last + along - 1 + BevelAfterEnd(lines, along);
    const int32_t c1 = acrossStart - BevelBeforeStart(lines, across);
    const int32_t c2 = acrossStart + across - 1 + BevelAfterEnd(lines, across);
    return Horizontal() ? DrawnBox{a1, c1, a2, c2} : DrawnBox{c1, a1, c2, a2};
}

} // namespace tavi
