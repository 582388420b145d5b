#include <algorithm>
#include <cstring>

#include "display/frame_strokes.h"
#include "display/painter.h"
#include "display/pixel_rows.h"

namespace tavi {

void Painter::FillRect565(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                          uint16_t color) const
{
    if (cv.empty())
        return;
    const PixelRect r = ClipRect(cv, x1, y1, x2, y2);
    const size_t rowBytes = r.Width() * kBytesPerPixel;
    if (rowBytes <= kShortRunBytes) {
        const PixelPattern pattern(Widen565(color));
        for (uint32_t y = r.y1; y <= r.y2; ++y)
            FillShortPixelRun(cv.At(r.x1, y), rowBytes, pattern);
        return;
    }
    // Fill the top row, then copy it down: the rows below are plain memcpy.
    uint8_t* top = cv.At(r.x1, r.y1);
    FillPixelRun({top, rowBytes}, Widen565(color));
    for (uint32_t y = r.y1 + 1; y <= r.y2; ++y)
        std::memcpy(cv.At(r.x1, y), top, rowBytes);
}

void Painter::XorRect(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                      uint16_t color) const
{
    if (!cv.empty())
        tavi::XorRect(cv, ClipRect(cv, x1, y1, x2, y2), Widen565(color));
}

void Painter::DrawRectangle(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                            bool filled) const
{
    if (filled)
        FillRect565(cv, x1, y1, x2, y2, draw_.color565);
    else
        ForEachFrameStroke(x1, y1, x2, y2, draw_.lineWidth, [&](const ThinStroke& s) { DrawStroke(cv, s); });
}

void Painter::XorBand(const FrameCanvas& cv, int64_t x1, int64_t y1, int64_t x2, int64_t y2) const
{
    XorRect(cv, ToCoord(x1), ToCoord(y1), ToCoord(x2), ToCoord(y2), 0xFFE0);
}

// Four XOR bands of width s around the rectangle; drawing it again removes it.
// The right side is cut at W - 1 when x2 + s reaches W, the bottom only when
// y2 + s passes H (the rectangle clip then takes row H to H - 1).
void Painter::DrawSelectFrame(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                              uint8_t s) const
{
    if (s == 0 || cv.empty())
        return;
    const int64_t width = cv.width;
    const int64_t height = cv.height;
    const int64_t left = x1 < s ? 0 : x1 - s;
    const int64_t right = x2 + s >= width ? width - 1 : x2 + s;
    const int64_t top = y1 < s ? 0 : y1 - s;
    const int64_t bottom = y2 + s > height ? height - 1 : y2 + s;
    XorBand(cv, left, top, right, top + s - 1);
    XorBand(cv, left, bottom - s + 1, right, bottom);
    XorBand(cv, left, y1, left + s - 1, y2);
    XorBand(cv, right - s + 1, y1, right, y2);
}

// n nested rings of thin lines: top and left in the first shade, bottom and
// right in the second. It saves the drawing state in the one saved slot.
void Painter::DrawBevelFrame(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                             uint8_t lines, uint8_t sunken, uint16_t color)
{
    const uint16_t light = AdjustColor565(color, 3);
    const uint16_t dark = AdjustColor565(color, -3);
    const uint16_t first = sunken ? dark : light;
    const uint16_t second = sunken ? light : dark;
    PushDrawState();
    ForEachBevelStroke(x1, y1, x2, y2, lines, [&](const ThinStroke& s, bool lit) {
        SetDrawMode(1, lit ? first : second);
        DrawStroke(cv, s);
    });
    PopDrawState();
}

} // namespace tavi
