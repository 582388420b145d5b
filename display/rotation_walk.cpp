// The span walk of a rotated picture: each row's run of columns whose source
// points fall inside the picture, searched next to the previous row's run
// (enough for a rotated rectangle), and its split into border and interior.

#include <algorithm>

#include "display/back_bmp_driver.h"

namespace tavi {

int64_t CTavi_BackBMPDriver::RotSourceX(int64_t column, int64_t row) const
{
    return column * rot_.cos - row * rot_.sin + rot_.originX;
}

int64_t CTavi_BackBMPDriver::RotSourceY(int64_t column, int64_t row) const
{
    return column * rot_.sin + row * rot_.cos + rot_.originY;
}

bool CTavi_BackBMPDriver::RotInside(int64_t sx, int64_t sy) const
{
    return sx >= 0 && sx <= rot_.maxSourceX && sy >= 0 && sy <= rot_.maxSourceY;
}

bool CTavi_BackBMPDriver::RotInterior(int64_t sx, int64_t sy) const
{
    return sx >= rot_.margin && sx < rot_.maxSourceX - rot_.margin && sy >= rot_.margin &&
           sy < rot_.maxSourceY - rot_.margin;
}

void CTavi_BackBMPDriver::RotBeginRows(uint32_t pivotX, uint32_t pivotY)
{
    rot_.rowDown = rot_.rowUp = pivotY;
    rot_.margin = kRotOne;
    rot_.spanStart = rot_.spanEnd = pivotX;
    if (RotFindSpanStart(pivotY, pivotX, pivotX))
        RotFindSpanEnd(pivotY, rot_.spanStart, pivotX);
    rot_.down = RotationSpan{rot_.spanStart, rot_.spanEnd};
    RotClipSpanUp(pivotY);
}

bool CTavi_BackBMPDriver::RotNextRowDown()
{
    ++rot_.rowDown;
    if (!RotFindSpanStart(rot_.rowDown, rot_.down.start, rot_.down.end))
        return false;
    RotFindSpanEnd(rot_.rowDown, rot_.spanStart, rot_.down.end);
    RotClipSpanDown(rot_.rowDown);
    return true;
}

bool CTavi_BackBMPDriver::RotNextRowUp()
{
    --rot_.rowUp;
    if (!RotFindSpanStart(rot_.rowUp, rot_.up.start, rot_.up.end))
        return false;
    RotFindSpanEnd(rot_.rowUp, rot_.spanStart, rot_.up.end);
    RotClipSpanUp(rot_.rowUp);
    return true;
}

// The first column from start - 1 to limit whose point is inside; found at
// start - 1, the run may reach further left.
bool CTavi_BackBMPDriver::RotFindSpanStart(int64_t row, int64_t start, int64_t limit)
{
    for (int64_t column = start - 1; column <= limit; ++column) {
        const int64_t sx = RotSourceX(column, row);
        const int64_t sy = RotSourceY(column, row);
        if (!RotInside(sx, sy))
            continue;
        rot_.spanStart = column;
        rot_.sourceX = sx;
        rot_.sourceY = sy;
        if (column == start - 1)
            RotAdjustSpanStart();
        return true;
    }
    return false;
}

void CTavi_BackBMPDriver::RotAdjustSpanStart()
{
    while (RotInside(rot_.sourceX - rot_.cos, rot_.sourceY - rot_.sin)) {
        rot_.sourceX -= rot_.cos;
        rot_.sourceY -= rot_.sin;
        --rot_.spanStart;
    }
}

void CTavi_BackBMPDriver::RotFindSpanEnd(int64_t row, int64_t start, int64_t endGuess)
{
    int64_t column = std::max(endGuess, start);
    if (RotInside(RotSourceX(column, row), RotSourceY(column, row))) {
        while (RotInside(RotSourceX(column + 1, row), RotSourceY(column + 1, row)))
            ++column;
        rot_.spanEnd = column + 1;
        return;
    }
    // The start is inside, so this stops at start + 1 at the latest.
    while (!RotInside(RotSourceX(column - 1, row), RotSourceY(column - 1, row)))
        --column;
    rot_.spanEnd = column;
}

void CTavi_BackBMPDriver::RotClipSpanBorder(int64_t row)
{
    rot_.sourceX = RotSourceX(rot_.spanStart, row);
    rot_.sourceY = RotSourceY(rot_.spanStart, row);
    int64_t column = rot_.spanStart;
    while (column < rot_.spanEnd && !RotInterior(RotSourceX(column, row), RotSourceY(column, row)))
        ++column;
    rot_.interiorStart = column;
    column = rot_.spanEnd;
    while (column > rot_.interiorStart && !RotInterior(RotSourceX(column - 1, row), RotSourceY(column - 1, row)))
        --column;
    rot_.interiorEnd = column;
}

void CTavi_BackBMPDriver::RotClipSpanUp(int64_t row)
{
    rot_.up = RotationSpan{rot_.spanStart, rot_.spanEnd};
    RotClipSpanBorder(row);
}

void CTavi_BackBMPDriver::RotClipSpanDown(int64_t row)
{
    rot_.down = RotationSpan{rot_.spanStart, rot_.spanEnd};
    RotClipSpanBorder(row);
}

} // namespace tavi
