// What the slider's face can draw, over every value and every finger
// position, as a few boxes: the page engine puts the page back in them when
// it hides the slider, and nowhere else, so a neighbour beside a box keeps
// its pixels. Besides the rectangle: the track, which runs the rectangle's
// length and is centred across it (so it passes it only when thicker), its
// frame, the fill from the track's start to wherever the thumb ends it, and
// the thumb over its whole travel (with a bevel of more rings than the thumb
// has pixels). The picture kinds' pictures are taken at the size their boxes
// have (the track's, the fill's, the record's thumb size).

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

std::vector<DrawnBox> CTavi_BodySliderCtrl::DrawingReach() const
{
    std::vector<DrawnBox> boxes{{X0, Y0, X1, Y1}};
    if (kind_ != kSliderColors || trackBackOn_)
        boxes.push_back(TrackBox());
    if (kind_ == kSliderColors && frameWidth_)
        boxes.push_back(RectangleFrameBox(ToCoord(track_.x1), ToCoord(track_.y1), ToCoord(track_.x2),
                                          ToCoord(track_.y2), frameWidth_));
    if (kind_ == kSliderLevel)
        return boxes; // its fill ends within the track
    const Travel starts = ThumbStartTravel();
    boxes.push_back(FillReach(starts));
    if (thumbWidth_ != 0 && thumbHeight_ != 0) // a colour one without a size is not drawn
        boxes.push_back(ThumbReach(starts));
    return boxes;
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

// The pictures are drawn from the track's corner as the screen takes it: a
// centred track that starts before column (row) 0 has them start there, as
// far past its other side.
DrawnBox CTavi_BodySliderCtrl::TrackBox() const
{
    const DrawnBox box = Ordered(track_.x1, track_.y1, track_.x2, track_.y2);
    if (kind_ == kSliderColors)
        return box;
    const int32_t dx = std::max(0, -track_.x1), dy = std::max(0, -track_.y1);
    return {box.x1 + dx, box.y1 + dy, box.x2 + dx, box.y2 + dy};
}

// The fill across the track, from the track's start to the fill's end
// wherever the thumb puts it: a colour fill ends at the thumb's start, a
// picture fill at the thumb's middle.
DrawnBox CTavi_BodySliderCtrl::FillReach(const Travel& thumbStarts) const
{
    const uint16_t size = Horizontal() ? thumbWidth_ : thumbHeight_;
    auto fillEnd = [&](int32_t start) { return kind_ == kSliderColors ? start : (2 * start + size - 1) >> 1; };
    const int32_t fillStart = Horizontal() ? track_.x1 : track_.y2;
    const int32_t first = std::min(fillStart, fillEnd(thumbStarts.first));
    const int32_t last = std::max(fillStart, fillEnd(thumbStarts.last));
    const DrawnBox track = TrackBox();
    return Horizontal() ? DrawnBox{first, track.y1, last, track.y2} : DrawnBox{track.x1, first, track.x2, last};
}

// The thumb at every start of its travel, with a raised frame of more rings
// than it has pixels.
DrawnBox CTavi_BodySliderCtrl::ThumbReach(const Travel& thumbStarts) const
{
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
