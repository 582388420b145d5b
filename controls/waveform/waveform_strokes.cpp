// The waveform's pixel operations: thick segments and columns, and erasing
// them back to the chart's background and grid, pixel by pixel.

#include <cstdlib>

#include "controls/waveform/waveform.h"
#include "display/back_bmp_driver.h"

namespace tavi {

// Bresenham along the main direction; each step a run of LineThickness
// pixels across it, from position - thickness / 2. Pixels outside the chart
// are skipped.
template <class Plot>
void CTavi_BodyWaveForm::WalkSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot plot)
{
    ClippedRect r = ScreenRect();
    if (r.empty())
        return;
    auto put = [&](int32_t x, int32_t y) {
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2)
            plot(x, y);
    };
    int32_t before = LineThickness / 2, after = LineThickness - LineThickness / 2 - 1;
    int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    int32_t sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    bool alongX = dx >= dy;
    int32_t steps = alongX ? dx : dy, minor = alongX ? dy : dx;
    int32_t error = steps / 2, x = x1, y = y1;
    for (int32_t i = 0; i <= steps; ++i) {
        for (int32_t t = -before; t <= after; ++t)
            alongX ? put(x, y + t) : put(x + t, y);
        if (alongX)
            x += sx;
        else
            y += sy;
        error -= minor;
        if (error < 0) {
            error += steps;
            alongX ? y += sy : x += sx;
        }
    }
}

void CTavi_BodyWaveForm::DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t color)
{
    WalkSegment(x1, y1, x2, y2, [&](int32_t x, int32_t y) { Driver->PutPixel565(uint16_t(x), uint16_t(y), color); });
}

void CTavi_BodyWaveForm::EraseSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    WalkSegment(x1, y1, x2, y2, [&](int32_t x, int32_t y) { PutBackgroundPixel(x, y); });
}

void CTavi_BodyWaveForm::FillColumn(int32_t x1, int32_t yTop, int32_t x2, int32_t yEnd, uint16_t color)
{
    ClippedRect r = ScreenRect();
    int32_t left = std::max<int32_t>(x1, r.x1), right = std::min<int32_t>(x2 - 1, r.x2);
    int32_t top = std::max<int32_t>(yTop, r.y1), bottom = std::min<int32_t>(yEnd - 1, r.y2);
    if (r.empty() || right < left || bottom < top)
        return;
    Driver->FillRect565(uint16_t(left), uint16_t(top), uint16_t(right), uint16_t(bottom), color);
}

void CTavi_BodyWaveForm::EraseColumn(int32_t x1, int32_t yTop, int32_t x2, int32_t yEnd)
{
    ClippedRect r = ScreenRect();
    if (r.empty())
        return;
    for (int32_t y = std::max<int32_t>(yTop, r.y1); y < yEnd && y <= r.y2; ++y)
        for (int32_t x = std::max<int32_t>(x1, r.x1); x < x2 && x <= r.x2; ++x)
            PutBackgroundPixel(x, y);
}

bool CTavi_BodyWaveForm::OnGrid(int32_t x, int32_t y) const
{
    return (GridX && (x - X0) % GridX == 0) || (GridY && (Y1 - y) % GridY == 0);
}

// The grid colour on a grid line, else the background colour, or the page
// under see-through columns.
void CTavi_BodyWaveForm::PutBackgroundPixel(int32_t x, int32_t y)
{
    if (OnGrid(x, y))
        Driver->PutPixel565(uint16_t(x), uint16_t(y), GridColor);
    else if (IsSeeThrough())
        Driver->RestorePixelFromBackup(uint16_t(x), uint16_t(y));
    else
        Driver->PutPixel565(uint16_t(x), uint16_t(y), BackColor);
}

} // namespace tavi
