// The span walk of a rotated picture: each row's run of columns whose source
// points fall inside the picture, searched next to the previous row's run
// (enough for a rotated rectangle), and its split into border and interior.

#include <algorithm>

#include "display/picture_rotation.h"

namespace tavi {

int64_t PictureRotation::SourceX(int64_t column, int64_t row) const
{
    return column * rot_.cos - row * rot_.sin + rot_.originX;
}

int64_t PictureRotation::SourceY(int64_t column, int64_t row) const
{
    return column * rot_.sin + row * rot_.cos + rot_.originY;
}

bool PictureRotation::Inside(int64_t sx, int64_t sy) const
{
    return sx >= 0 && sx <= rot_.maxSourceX && sy >= 0 && sy <= rot_.maxSourceY;
}

bool PictureRotation::Interior(int64_t sx, int64_t sy) const
{
    return sx >= rot_.margin && sx < rot_.maxSourceX - rot_.margin && sy >= rot_.margin &&
           sy < rot_.maxSourceY - rot_.margin;
}

void PictureRotation::BeginRows(uint32_t pivotX, uint32_t pivotY)
{
    rot_.rowDown = rot_.rowUp = pivotY;
    rot_.margin = kRotOne;
    rot_.spanStart = rot_.spanEnd = pivotX;
    if (FindSpanStart(pivotY, pivotX, pivotX))
        FindSpanEnd(pivotY, rot_.spanStart, pivotX);
    rot_.down = RotationSpan{rot_.spanStart, rot_.spanEnd};
    ClipSpanUp(pivotY);
}

bool PictureRotation::NextRowDown()
{
    ++rot_.rowDown;
    if (!FindSpanStart(rot_.rowDown, rot_.down.start, rot_.down.end))
        return false;
    FindSpanEnd(rot_.rowDown, rot_.spanStart, rot_.down.end);
    ClipSpanDown(rot_.rowDown);
    return true;
}

bool PictureRotation::NextRowUp()
{
    --rot_.rowUp;
    if (!FindSpanStart(rot_.rowUp, rot_.up.start, rot_.up.end))
        return false;
    FindSpanEnd(rot_.rowUp, rot_.spanStart, rot_.up.end);
    ClipSpanUp(rot_.rowUp);
    return true;
}

// The first column from start - 1 to limit whose point is inside; found at
// start - 1, the run may reach further left.
bool PictureRotation::FindSpanStart(int64_t row, int64_t start, int64_t limit)
{
    for (int64_t column = start - 1; column <= limit; ++column) {
        const int64_t sx = SourceX(column, row);
        const int64_t sy = SourceY(column, row);
        if (!Inside(sx, sy))
            continue;
        rot_.spanStart = column;
        rot_.sourceX = sx;
        rot_.sourceY = sy;
        if (column == start - 1)
            AdjustSpanStart();
        return true;
    }
    return false;
}

void PictureRotation::AdjustSpanStart()
{
    while (Inside(rot_.sourceX - rot_.cos, rot_.sourceY - rot_.sin)) {
        rot_.sourceX -= rot_.cos;
        rot_.sourceY -= rot_.sin;
        --rot_.spanStart;
    }
}

void PictureRotation::FindSpanEnd(int64_t row, int64_t start, int64_t endGuess)
{
    int64_t column = std::max(endGuess, start);
    if (Inside(SourceX(column, row), SourceY(column, row))) {
        while (Inside(SourceX(column + 1, row), SourceY(column + 1, row)))
            ++column;
        rot_.spanEnd = column + 1;
        return;
    }
    // The start is inside, so this stops at start + 1 at the latest.
    while (!Inside(SourceX(column - 1, row), SourceY(column - 1, row)))
        --column;
    rot_.spanEnd = column;
}

void PictureRotation::ClipSpanBorder(int64_t row)
{
    rot_.sourceX = SourceX(rot_.spanStart, row);
    rot_.sourceY = SourceY(rot_.spanStart, row);
    int64_t column = rot_.spanStart;
    while (column < rot_.spanEnd && !Interior(SourceX(column, row), SourceY(column, row)))
        ++column;
    rot_.interiorStart = column;
    column = rot_.spanEnd;
    while (column > rot_.interiorStart && !Interior(SourceX(column - 1, row), SourceY(column - 1, row)))
        --column;
    rot_.interiorEnd = column;
}

void PictureRotation::ClipSpanUp(int64_t row)
{
    rot_.up = RotationSpan{rot_.spanStart, rot_.spanEnd};
    ClipSpanBorder(row);
}

void PictureRotation::ClipSpanDown(int64_t row)
{
    rot_.down = RotationSpan{rot_.spanStart, rot_.spanEnd};
    ClipSpanBorder(row);
}

} // namespace tavi
