#include "controls/slider/ring_band.h"

#include <algorithm>

namespace tavi {
namespace {

bool Empty(const DrawnBox& b)
{
    return b.x1 > b.x2 || b.y1 > b.y2;
}

DrawnBox Common(const DrawnBox& a, const DrawnBox& b)
{
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

bool Within(const DrawnBox& inner, const DrawnBox& outer)
{
    return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 && inner.y2 <= outer.y2;
}

// Each side of inner at most one pixel inside outer's (inner within outer).
bool OneStepIn(const DrawnBox& inner, const DrawnBox& outer)
{
    return Within(inner, outer) && inner.x1 - outer.x1 <= 1 && inner.y1 - outer.y1 <= 1 &&
           outer.x2 - inner.x2 <= 1 && outer.y2 - inner.y2 <= 1;
}

DrawnBox Inside(const DrawnBox& b)
{
    return {b.x1 + 1, b.y1 + 1, b.x2 - 1, b.y2 - 1};
}

// The frame of a box: its top and bottom rows, its left and right columns.
std::array<DrawnBox, 4> Sides(const DrawnBox& b)
{
    return {DrawnBox{b.x1, b.y1, b.x2, b.y1}, DrawnBox{b.x1, b.y2, b.x2, b.y2}, DrawnBox{b.x1, b.y1, b.x1, b.y2},
            DrawnBox{b.x2, b.y1, b.x2, b.y2}};
}

// A part within the frame's box lies on the frame.
bool OnFrame(const DrawnBox& part, const DrawnBox& frame)
{
    return (part.y1 == part.y2 && (part.y1 == frame.y1 || part.y1 == frame.y2)) ||
           (part.x1 == part.x2 && (part.x1 == frame.x1 || part.x1 == frame.x2));
}

// Whether the parts (on the frame) cover the side, a row or a column.
bool Covers(const std::array<DrawnBox, 4>& parts, const DrawnBox& side)
{
    const bool row = side.y1 == side.y2;
    std::array<std::pair<int32_t, int32_t>, 4> spans{};
    size_t n = 0;
    for (const DrawnBox& p : parts) {
        const DrawnBox c = Common(p, side);
        if (!Empty(c))
            spans[n++] = row ? std::pair{c.x1, c.x2} : std::pair{c.y1, c.y2};
    }
    // At most four spans: each pass takes one that goes on from the covered start.
    int64_t next = row ? side.x1 : side.y1;
    const int64_t end = row ? side.x2 : side.y2;
    for (bool grown = true; grown && next <= end;) {
        grown = false;
        for (size_t i = 0; i < n; ++i)
            if (spans[i].first <= next && spans[i].second >= next) {
                next = int64_t(spans[i].second) + 1;
                grown = true;
            }
    }
    return next > end;
}

// The part of b outside frame: above it, below it, left and right of it in its rows.
std::array<DrawnBox, 4> Beyond(const DrawnBox& b, const DrawnBox& f)
{
    const int32_t top = std::max(b.y1, f.y1), bottom = std::min(b.y2, f.y2);
    return {DrawnBox{b.x1, b.y1, b.x2, std::min(b.y2, f.y1 - 1)}, DrawnBox{b.x1, std::max(b.y1, f.y2 + 1), b.x2, b.y2},
            DrawnBox{b.x1, top, std::min(b.x2, f.x1 - 1), bottom}, DrawnBox{std::max(b.x1, f.x2 + 1), top, b.x2, bottom}};
}

// The common ring, quickly: the top stroke a whole row of the ring's box and
// the left one a whole column, the bottom one on the other row and the right
// one on the other column, each reaching the other's end (or past it).
bool WholeFrame(const std::array<DrawnBox, 4>& s, const DrawnBox& r)
{
    const DrawnBox &t = s[0], &l = s[1], &b = s[2], &c = s[3];
    if (r.x1 == r.x2 || r.y1 == r.y2 || t.y1 != t.y2 || l.x1 != l.x2 || t.x1 != r.x1 || t.x2 != r.x2 ||
        l.y1 != r.y1 || l.y2 != r.y2 || (t.y1 != r.y1 && t.y1 != r.y2) || (l.x1 != r.x1 && l.x1 != r.x2))
        return false;
    const int32_t row = t.y1 == r.y1 ? r.y2 : r.y1, column = l.x1 == r.x1 ? r.x2 : r.x1;
    return b.y1 == row && b.y2 == row && b.x1 <= (l.x1 == r.x1 ? r.x1 + 1 : r.x1) &&
           b.x2 >= (l.x1 == r.x2 ? r.x2 - 1 : r.x2) && c.x1 == column && c.x2 == column &&
           c.y1 <= (t.y1 == r.y1 ? r.y1 + 1 : r.y1) && c.y2 >= (t.y1 == r.y2 ? r.y2 - 1 : r.y2);
}

} // namespace

bool RingBand::Take(const std::array<DrawnBox, 4>& strokes)
{
    const DrawnBox& t = strokes[0];
    const DrawnBox& l = strokes[1];
    const DrawnBox ring{std::min(t.x1, l.x1), std::min(t.y1, l.y1), std::max(t.x2, l.x2), std::max(t.y2, l.y2)};
    if (!WholeFrame(strokes, ring) && !CoversFrame(strokes, ring))
        return false;
    if (!Absorb(ring))
        return false;
    for (const DrawnBox& s : strokes)
        if (!Within(s, ring))
            for (const DrawnBox& part : Beyond(s, ring))
                if (!Empty(part))
                    aside_.push_back(part);
    return true;
}

// Whether the strokes within the ring's box lie on its frame and cover it.
bool RingBand::CoversFrame(const std::array<DrawnBox, 4>& strokes, const DrawnBox& ring)
{
    std::array<DrawnBox, 4> parts{};
    for (size_t i = 0; i < 4; ++i) {
        parts[i] = Common(strokes[i], ring);
        if (!Empty(parts[i]) && !OnFrame(parts[i], ring))
            return false;
    }
    for (const DrawnBox& side : Sides(ring))
        if (!Covers(parts, side))
            return false;
    return true;
}

// The band stays the outer box but the inside of the inner one.
bool RingBand::Absorb(const DrawnBox& ring)
{
    if (!any_) {
        any_ = true;
        outer_ = inner_ = ring;
    } else if (OneStepIn(outer_, ring)) {
        outer_ = ring;
    } else if (OneStepIn(ring, inner_)) {
        inner_ = ring;
    } else if (!Holds(ring)) {
        return false;
    }
    return true;
}

bool RingBand::Holds(const DrawnBox& b) const
{
    if (!Within(b, outer_))
        return false;
    const DrawnBox hole = Inside(inner_);
    if (Empty(hole) || Within(hole, Inside(b)))
        return true;
    for (const DrawnBox& side : Sides(b))
        if (!Empty(Common(side, hole)))
            return false;
    return true;
}

std::vector<DrawnBox> RingBand::Boxes() const
{
    std::vector<DrawnBox> boxes;
    if (!any_)
        return boxes;
    const DrawnBox hole = Inside(inner_);
    if (Empty(hole))
        boxes.push_back(outer_);
    else
        for (const DrawnBox& part : Beyond(outer_, hole))
            if (!Empty(part))
                boxes.push_back(part);
    for (const DrawnBox& b : aside_)
        if (!Holds(b))
            boxes.push_back(b);
    return boxes;
}

} // namespace tavi
