#include <algorithm>
#include <cstdlib>
#include <utility>

#include "display/frame_strokes.h"
#include "display/painter.h"
#include "display/pixel_rows.h"

namespace tavi {
namespace {

// The walks of a one-pixel line running downwards from (xs, ys); the start
// pixel is already drawn. Each stops at the first pixel off the screen.

void WalkVertical(const FrameCanvas& cv, int xs, int ys, int ye, Bgr c)
{
    const int last = std::min(ye, static_cast<int>(cv.height) - 1);
    if (ys + 1 > last)
        return;
    uint8_t* p = cv.At(cv.ClampX(xs), static_cast<uint32_t>(ys + 1));
    for (int y = ys + 1; y <= last; ++y, p -= cv.stride)
        StoreBgr(p, c);
}

// The pixels after xs up to xe, cut at the edge: one run of the row.
void WalkHorizontal(const FrameCanvas& cv, int xs, int xe, int y, int step, Bgr c)
{
    const int width = static_cast<int>(cv.width);
    const int first = step > 0 ? xs + 1 : xe;
    const int last = step > 0 ? std::min(xe, width - 1) : xs - 1;
    if (first > last || last >= width)
        return;
    FillPixelRun({cv.At(static_cast<uint32_t>(first), cv.ClampY(y)), static_cast<size_t>(last - first + 1) * kBytesPerPixel},
                 c);
}

// The error term is 16 bits wide, as on the module; it starts positive, so the
// first step is diagonal.
void WalkShallow(const FrameCanvas& cv, int x, int y, int xe, int dx, int dy, int step, Bgr c)
{
    auto e = static_cast<int16_t>(dy);
    while (x != xe) {
        if (e > 0) {
            ++y;
            e = static_cast<int16_t>(e + dy - dx);
        } else {
            e = static_cast<int16_t>(e + dy);
        }
        x += step;
        if (x < 0 || x >= static_cast<int>(cv.width) || y >= static_cast<int>(cv.height))
            return;
        cv.PlotClamped(x, y, c);
    }
}

void WalkSteep(const FrameCanvas& cv, int x, int y, int ye, int dx, int dy, int step, Bgr c)
{
    auto e = static_cast<int16_t>(dx);
    while (y != ye) {
        if (e > 0) {
            x += step;
            e = static_cast<int16_t>(e + dx - dy);
        } else {
            e = static_cast<int16_t>(e + dx);
        }
        ++y;
        if (x < 0 || x >= static_cast<int>(cv.width) || y >= static_cast<int>(cv.height))
            return;
        cv.PlotClamped(x, y, c);
    }
}

int Sign(int64_t v)
{
    return v > 0 ? 1 : -1;
}

} // namespace

void Painter::DrawThinLine(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) const
{
    if (cv.empty())
        return;
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const Bgr c = FromColor32(draw_.color32);
    cv.PlotClamped(x1, y1, c);
    const int dy = y2 - y1;
    const int dx = std::abs(x2 - x1);
    const int step = x2 >= x1 ? 1 : -1;
    if (dx == 0)
        WalkVertical(cv, x1, y1, y2, c);
    else if (dy == 0)
        WalkHorizontal(cv, x1, x2, y1, step, c);
    else if (dx > dy)
        WalkShallow(cv, x1, y1, x2, dx, dy, step, c);
    else
        WalkSteep(cv, x1, y1, y2, dx, dy, step, c);
}

// A thin line between computed points; a point below 0 is taken as 0.
void Painter::DrawStroke(const FrameCanvas& cv, const ThinStroke& s) const
{
    DrawThinLine(cv, ToCoord(s.x1), ToCoord(s.y1), ToCoord(s.x2), ToCoord(s.y2));
}

// DrawThinLine's walks along a row or a column, cut where they leave the
// screen: every walk runs to the last column (row) but the leftward one,
// which stops at once when its start lies beyond it.
DrawnBox ThinStrokeBox(const ThinStroke& stroke, uint32_t width, uint32_t height)
{
    int64_t x1 = ToCoord(stroke.x1), y1 = ToCoord(stroke.y1), x2 = ToCoord(stroke.x2), y2 = ToCoord(stroke.y2);
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const auto column = [width](int64_t x) { return int32_t(std::min<int64_t>(x, int64_t{width} - 1)); };
    const auto row = [height](int64_t y) { return int32_t(std::min<int64_t>(y, int64_t{height} - 1)); };
    if (y1 == y2 && x2 < x1 && x1 > int64_t{width})
        return {column(x1), row(y1), column(x1), row(y1)};
    return {column(std::min(x1, x2)), row(y1), column(std::max(x1, x2)), row(y2)};
}

void Painter::DrawLine(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) const
{
    if (cv.empty())
        return;
    DrawWideLine(cv, x1, y1, x2, y2);
}

// A line of the current width w: h = w / 2 pixels on one side of the centre
// line and w - h - 1 on the other, at least one pixel.
void Painter::DrawWideLine(const FrameCanvas& cv, int64_t x1, int64_t y1, int64_t x2, int64_t y2) const
{
    if (x1 != x2 && y1 != y2) {
        DrawSlantedLine(cv, x1, y1, x2, y2);
        return;
    }
    ForEachWideLineStroke(x1, y1, x2, y2, draw_.lineWidth, [&](const ThinStroke& s) { DrawStroke(cv, s); });
}

// Bresenham along the major axis, a cross stroke of the line width at every step.
void Painter::DrawSlantedLine(const FrameCanvas& cv, int64_t x1, int64_t y1, int64_t x2, int64_t y2) const
{
    const int h = draw_.lineWidth >> 1;
    const int l = draw_.lineWidth - h - 1;
    const int sx = Sign(x2 - x1);
    const int sy = Sign(y2 - y1);
    const int64_t ax = std::abs(x2 - x1);
    const int64_t ay = std::abs(y2 - y1);
    int64_t x = x1;
    int64_t y = y1;
    if (ax >= ay) {
        for (int64_t e = 2 * ay - ax; x != x2; x += sx) {
            DrawStroke(cv, {x, y - h, x, y + l});
            if (e < 0) {
                e += 2 * ay;
            } else {
                e += 2 * ay - 2 * ax;
                y += sy;
            }
        }
        DrawStroke(cv, {x2, y - h, x2, y + l});
    } else {
        for (int64_t e = 2 * ax - ay; y != y2; y += sy) {
            DrawStroke(cv, {x - h, y, x + l, y});
            if (e < 0) {
                e += 2 * ax;
            } else {
                e += 2 * ax - 2 * ay;
                x += sx;
            }
        }
        DrawStroke(cv, {x - h, y2, x + l, y2});
    }
}

} // namespace tavi
