#include "display/round_rect_mask.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "display/same_bytes.h"

namespace tavi {
namespace {

// One outline pass: the first traces the outer edge; for frames of width 2 or
// more a second traces the inner edge with softer arcs.
struct OutlinePass {
    int64_t left, top, right, bottom, radius;
    uint8_t arc;  // value of arc pixels
    uint8_t edge; // value of straight edges and their ends
    bool inner;
};

using Points = std::initializer_list<std::pair<int64_t, int64_t>>;

void SetPoints(MaskGrid& g, Points points, uint8_t value)
{
    for (const auto& [c, r] : points)
        g.Set(c, r, value);
}

uint8_t InnerArcValue(int64_t frame)
{
    return frame == 2 ? 190 : frame == 3 ? 160 : 128;
}

void DrawArcs(MaskGrid& g, const OutlinePass& p, int64_t cl, int64_t cr, int64_t ct, int64_t cb)
{
    int64_t k = 0;
    int64_t y = p.radius;
    int64_t d = 3 - 2 * p.radius;
    while (k < y) {
        SetPoints(g, {{cr + k, cb + y}, {cl - k, cb + y}, {cr + k, ct - y}, {cl - k, ct - y}}, p.arc);
        if (d < 0) {
            d += 4 * k + 6;
        } else {
            d += 4 * (k - y) + 10;
            --y;
        }
        ++k;
        SetPoints(g, {{cr + y, cb + k}, {cl - y, cb + k}, {cr + y, ct - k}, {cl - y, ct - k}}, p.arc);
    }
}

// Top and bottom edges; the inner pass first takes in the arc pixels of its top row.
void DrawHorizontalEdges(MaskGrid& g, const OutlinePass& p, int64_t cl, int64_t cr)
{
    int64_t xs = cl;
    int64_t xe = cr;
    if (p.inner) {
        while (g.At(xs, p.top) <= p.arc)
            --xs;
        while (g.At(xe, p.top) <= p.arc)
            ++xe;
    }
    for (int64_t x = xs; x < xe; ++x) {
        g.Set(x, p.top, p.edge);
        g.Set(x, p.bottom, p.edge);
    }
}

void DrawVerticalEdges(MaskGrid& g, const OutlinePass& p, int64_t ct, int64_t cb)
{
    int64_t ys = ct;
    int64_t ye = cb;
    if (p.inner) {
        for (ys = ct - 1; g.At(p.left, ys) <= p.arc; --ys) {
        }
        for (ye = cb + 1; g.At(p.left, ye) <= p.arc; ++ye) {
        }
    }
    for (int64_t y = ys; y < ye; ++y) {
        g.Set(p.left, y, p.edge);
        g.Set(p.right, y, p.edge);
    }
}

void DrawOutline(MaskGrid& g, const OutlinePass& p)
{
    const int64_t cl = p.left + p.radius;
    const int64_t cr = p.right - p.radius;
    const int64_t ct = p.top + p.radius;
    const int64_t cb = p.bottom - p.radius;
    if (p.radius > 0)
        DrawArcs(g, p, cl, cr, ct, cb);
    SetPoints(g, {{p.right, cb}, {p.left, cb}, {p.right, ct}, {p.left, ct}}, p.edge);
    DrawHorizontalEdges(g, p, cl, cr);
    DrawVerticalEdges(g, p, ct, cb);
}

// In one row: the first run of bytes equal to `from` that follows a byte
// accepted by `after` becomes `to`, up to the next byte `stop` accepts.
// The run ends where `stop` accepts the byte it reads before the refill
// writes there, so it is found first and then filled at once; a stretch of
// bytes equal to `from`, which never stops it, is passed eight at a time.
template <typename After, typename Stop>
void RefillFirstRun(std::span<uint8_t> row, uint8_t from, uint8_t to, After after, Stop stop)
{
    size_t j = 1;
    while (j < row.size() && !(row[j] == from && after(row[j - 1])))
        ++j;
    const size_t first = j;
    if (!stop(from))
        j = SkipEqualEights(row, j, from);
    while (j < row.size() && !stop(row[j]))
        ++j;
    std::fill(row.begin() + static_cast<std::ptrdiff_t>(first), row.begin() + static_cast<std::ptrdiff_t>(j), to);
}

bool IsInnerEdge(uint8_t v)
{
    return v == 128 || v == 160 || v == 190 || v == 254;
}

void FillOutline(MaskGrid& g)
{
    for (int64_t r = 1; r < g.height() - 1; ++r)
        RefillFirstRun(g.Row(r), 0, 255, [](uint8_t v) { return v != 0; }, [](uint8_t v) { return v != 0; });
}

// Marks the inside of a frame with 1: transparent, and left alone by the smoothing.
void MarkFrameInside(MaskGrid& g, const OutlinePass& inner, int64_t frame)
{
    if (frame == 1) {
        for (int64_t r = 1; r < g.height() - 1; ++r)
            RefillFirstRun(g.Row(r), 0, 1, [](uint8_t v) { return v == 255; }, [](uint8_t v) { return v == 255; });
        return;
    }
    for (int64_t r = std::max<int64_t>(inner.top + 1, 0); r < std::min(inner.bottom, g.height()); ++r)
        RefillFirstRun(g.Row(r), 255, 1, IsInnerEdge, IsInnerEdge);
}

} // namespace

bool BuildRoundRectMask(MaskGrid& g, int64_t radius, int64_t frame)
{
    if (2 * (radius + frame) > g.width() || 2 * (radius + frame) > g.height())
        return false;
    for (int64_t r = 0; r < g.height(); ++r)
        std::fill(g.Row(r).begin(), g.Row(r).end(), uint8_t{0});
    OutlinePass pass{0, 0, g.width() - 1, g.height() - 1, radius, 255, 255, false};
    DrawOutline(g, pass);
    if (frame == 1) {
        MarkFrameInside(g, pass, frame);
        return true;
    }
    FillOutline(g);
    if (frame == 0)
        return true;
    const int64_t inset = frame - 1;
    pass = OutlinePass{inset, inset, g.width() - 1 - inset, g.height() - 1 - inset, radius - frame,
                       InnerArcValue(frame), 254, true};
    DrawOutline(g, pass);
    MarkFrameInside(g, pass, frame);
    return true;
}

} // namespace tavi
