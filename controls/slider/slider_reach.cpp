// What the page engine puts back when it hides the slider: its rectangle,
// and past it only the pixels the face drew there since the slider was
// shown. The face's draws past the rectangle are kept as they are made: a
// thumb at each place it took, never where it could only have gone; a
// frame's strokes, never the empty inside of an unfilled track; a picture at
// its own size. Each is cut at the screen's edges the way the driver cuts it.
// The record lasts until the page is back there: the slider's hide puts
// it back, a page show draws the page anew. The track's back, frame and
// picture are the same at every draw: what they draw past the rectangle is
// worked out once and kept at the first draw after each hide or release;
// the fill and the thumb are the same at every draw with the thumb at one
// place: they are kept at the first draw at each place.

#include <algorithm>
#include <array>
#include <tuple>

#include "controls/item_picture_draw.h"
#include "controls/slider/ring_band.h"
#include "controls/slider/slider.h"
#include "display/back_bmp_driver.h"
#include "display/frame_canvas.h"
#include "display/frame_strokes.h"

namespace tavi {
namespace {

bool Within(const DrawnBox& inner, const DrawnBox& outer)
{
    return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 && inner.y2 <= outer.y2;
}

} // namespace

std::vector<DrawnBox> CTavi_BodySliderCtrl::DrawingReach() const
{
    const ClippedRect r = ScreenRect();
    if (r.empty())
        return {};
    std::vector<DrawnBox> boxes = drawnPast_.Boxes();
    boxes.push_back({r.x1, r.y1, r.x2, r.y2});
    return boxes;
}

void CTavi_BodySliderCtrl::ForgetDrawn()
{
    drawnPast_.Clear();
    trackKept_ = false;
    thumbPlaces_.clear();
}

bool CTavi_BodySliderCtrl::TrackPastKnown() const
{
    return trackPast_ && trackPast_->width == Driver->Width() && trackPast_->height == Driver->Height() &&
           trackPast_->document == Driver->Document();
}

bool CTavi_BodySliderCtrl::KeepThumbPlace()
{
    const auto before = [](const DrawnBox& a, const DrawnBox& b) {
        return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
    };
    const auto at = std::lower_bound(thumbPlaces_.begin(), thumbPlaces_.end(), thumb_, before);
    if (at != thumbPlaces_.end() && *at == thumb_)
        return false;
    thumbPlaces_.insert(at, thumb_);
    return true;
}

void CTavi_BodySliderCtrl::KeepDrawn(DrawnRegion& into, const DrawnBox& box) const
{
    into.AddOutside(box, onScreen_);
}

// FillRect565 puts the corners in order and moves them onto the screen.
DrawnBox CTavi_BodySliderCtrl::FilledBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const
{
    const auto column = [this](int32_t x) { return std::min<int32_t>(ToCoord(x), Driver->Width() - 1); };
    const auto row = [this](int32_t y) { return std::min<int32_t>(ToCoord(y), Driver->Height() - 1); };
    return {std::min(column(x1), column(x2)), std::min(row(y1), row(y2)), std::max(column(x1), column(x2)),
            std::max(row(y1), row(y2))};
}

void CTavi_BodySliderCtrl::Fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t color, DrawnRegion* keep)
{
    Driver->FillRect565(ToCoord(x1), ToCoord(y1), ToCoord(x2), ToCoord(y2), color);
    if (keep)
        KeepDrawn(*keep, FilledBox(x1, y1, x2, y2));
}

// The frame's draw mode stays set on the driver after the slider has drawn.
void CTavi_BodySliderCtrl::DrawTrackFrame(DrawnRegion* keep)
{
    CTavi_BackBMPDriver& d = *Driver;
    const uint16_t x1 = ToCoord(track_.x1), y1 = ToCoord(track_.y1);
    const uint16_t x2 = ToCoord(track_.x2), y2 = ToCoord(track_.y2);
    d.SetDrawMode(frameWidth_, frameColor_);
    d.DrawRectangle(x1, y1, x2, y2, false);
    if (keep)
        ForEachFrameStroke(x1, y1, x2, y2, d.LineWidth(), [this, keep](const ThinStroke& s) {
            KeepDrawn(*keep, ThinStrokeBox(s, Driver->Width(), Driver->Height()));
        });
}

// A raised frame of more rings than the thumb has pixels runs its rings
// past the thumb, whose box (drawn just before) holds the others.
void CTavi_BodySliderCtrl::DrawThumbBevel(DrawnRegion* keep)
{
    const uint16_t x1 = ToCoord(thumb_.x1), y1 = ToCoord(thumb_.y1);
    const uint16_t x2 = ToCoord(thumb_.x2), y2 = ToCoord(thumb_.y2);
    Driver->DrawBevelFrame(x1, y1, x2, y2, bevel_, 0, thumbColor_);
    if (!keep)
        return;
    const DrawnBox thumb = FilledBox(thumb_.x1, thumb_.y1, thumb_.x2, thumb_.y2);
    const auto keepStroke = [&](const DrawnBox& box) {
        if (!Within(box, thumb))
            KeepDrawn(*keep, box);
    };
    // A ring's strokes come four by four: top, left, bottom, right.
    RingBand band;
    std::array<DrawnBox, 4> ring{};
    std::vector<DrawnBox> rest; // of the rings the band did not take
    size_t n = 0;
    ForEachBevelStroke(x1, y1, x2, y2, bevel_, [&](const ThinStroke& s, bool) {
        ring[n++] = ThinStrokeBox(s, Driver->Width(), Driver->Height());
        if (n < ring.size())
            return;
        n = 0;
        if (!band.Take(ring))
            rest.insert(rest.end(), ring.begin(), ring.end());
    });
    // The thumb's box is kept already: the band's pixels within it add nothing.
    for (const DrawnBox& box : band.Boxes())
        keepStroke(box);
    // Rings cut at the screen's edge run many strokes down the same columns.
    std::sort(rest.begin(), rest.end(), [](const DrawnBox& a, const DrawnBox& b) {
        return std::tie(a.x1, a.x2, a.y1, a.y2) < std::tie(b.x1, b.x2, b.y1, b.y2);
    });
    for (size_t i = 0; i < rest.size();) {
        DrawnBox column = rest[i];
        for (++i; i < rest.size() && rest[i].x1 == column.x1 && rest[i].x2 == column.x2 &&
                  int64_t(rest[i].y1) <= int64_t(column.y2) + 1;
             ++i)
            column.y2 = std::max(column.y2, rest[i].y2);
        keepStroke(column);
    }
}

void CTavi_BodySliderCtrl::DrawPicture(int32_t x, int32_t y, uint16_t item, DrawnRegion* keep)
{
    DrawItemPicture(*Driver, ToCoord(x), ToCoord(y), item, 1);
    if (!keep)
        return;
    if (const std::optional<DrawnBox> box = ItemPictureBox(*Driver, ToCoord(x), ToCoord(y), item))
        KeepDrawn(*keep, *box);
}

void CTavi_BodySliderCtrl::DrawPictureCrop(int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceY,
                                           uint16_t item, DrawnRegion* keep)
{
    const uint16_t px = ToCoord(x), py = ToCoord(y), w = ToCoord(width), h = ToCoord(height), sy = ToCoord(sourceY);
    DrawItemCrop(*Driver, px, py, w, h, 0, sy, item, 1);
    if (!keep)
        return;
    if (const std::optional<DrawnBox> box = ItemCropBox(*Driver, px, py, w, h, 0, sy, item))
        KeepDrawn(*keep, *box);
}

} // namespace tavi
