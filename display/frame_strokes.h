#pragma once
// The thin strokes the painter draws a wide line along a row or a column, a
// rectangle's frame and a bevelled frame of, walked one at a time. The
// painter draws each stroke it is handed; a control that must know which
// pixels its frame set takes the box of each (ThinStrokeBox).

#include <algorithm>
#include <cstdint>

#include "display/drawn_box.h"

namespace tavi {

// A one-pixel line from (x1, y1) to (x2, y2), its points as computed.
struct ThinStroke {
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The pixels a stroke along a row or a column sets on a screen of width x
// height (both at least 1), once its points are taken as coordinates (below
// 0 as 0): the box between its ends with every coordinate moved onto the
// screen, except that a stroke along a row drawn leftwards from beyond the
// last column sets only that column's pixel.
DrawnBox ThinStrokeBox(const ThinStroke& stroke, uint32_t width, uint32_t height);

// A line of lineWidth along a column (x1 == x2) or a row (y1 == y2):
// lineWidth / 2 strokes on one side of the centre line and the rest on the
// other, never starting before column (row) 0, at least one stroke.
template <typename Each>
void ForEachWideLineStroke(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int lineWidth, Each each)
{
    const int h = lineWidth >> 1;
    const int l = lineWidth - h - 1;
    if (x1 == x2) {
        const int64_t first = std::max<int64_t>(0, x1 - h);
        for (int64_t x = first; x <= std::max(first, x1 + l); ++x)
            each(ThinStroke{x, y1, x, y2});
    } else {
        const int64_t first = std::max<int64_t>(0, y1 - h);
        for (int64_t y = first; y <= std::max(first, y1 + l); ++y)
            each(ThinStroke{x1, y, x2, y});
    }
}

// DrawRectangle's frame (not filled) in lineWidth. Thin: the four edges.
// Wider: the sides inset by k = lineWidth / 2 at their ends, the top and
// bottom widened by k on both sides (one less on the right for an even
// width); computed points below 0 are taken as 0, so a frame at the left or
// top edge keeps all four sides.
template <typename Each>
void ForEachFrameStroke(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, int lineWidth, Each each)
{
    if (lineWidth <= 1) {
        each(ThinStroke{x1, y1, x1, y2});
        each(ThinStroke{x1, y1, x2, y1});
        each(ThinStroke{x2, y2, x1, y2});
        each(ThinStroke{x2, y2, x2, y1});
        return;
    }
    const int k = lineWidth / 2;
    const int64_t a = std::max<int64_t>(0, x1 - k);
    const int64_t m = int64_t{x2} + k - (lineWidth % 2 == 0 ? 1 : 0);
    const int64_t top = y1 + k;
    const int64_t bottom = std::max<int64_t>(0, y2 - k);
    ForEachWideLineStroke(x1, top, x1, bottom, lineWidth, each);
    ForEachWideLineStroke(a, y1, m, y1, lineWidth, each);
    ForEachWideLineStroke(m, y2, a, y2, lineWidth, each);
    ForEachWideLineStroke(x2, bottom, x2, top, lineWidth, each);
}

// DrawBevelFrame's rings of thin strokes, each(stroke, lit): lit for the top
// and left of a ring, drawn in its first shade; the bottom and right in the
// second. A ring past the middle of the box runs its strokes the other way,
// outwards.
template <typename Each>
void ForEachBevelStroke(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t lines, Each each)
{
    for (int64_t i = 0; i < lines; ++i) {
        each(ThinStroke{x1 + i, y1 + i, x2 - i, y1 + i}, true);
        each(ThinStroke{x1 + i, y1 + i, x1 + i, y2 - i}, true);
        each(ThinStroke{x1 + i + 1, y2 - i, x2 - i, y2 - i}, false);
        each(ThinStroke{x2 - i, y1 + i + 1, x2 - i, y2 - i}, false);
    }
}

} // namespace tavi
