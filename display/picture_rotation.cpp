#include "display/picture_rotation.h"

#include "display/sine_table.h"

namespace tavi {

PictureRotation::PictureRotation(std::span<const uint8_t> pixels, int64_t width, int64_t height, bool argb,
                                 uint32_t keyColor)
    : argb_(argb)
{
    rot_.pixels = pixels;
    rot_.width = width;
    rot_.height = height;
    rot_.keyColor = keyColor;
}

void PictureRotation::Draw(const FrameCanvas& cv, uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY,
                           uint16_t angle)
{
    SetUp(x, y, pivotX, pivotY, angle);
    WalkRows(cv);
}

void PictureRotation::SetUp(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t angle)
{
    rot_.cos = CosineOf(angle);
    rot_.sin = SineOf(angle);
    rot_.maxSourceX = (rot_.width - 1) * kRotOne;
    rot_.maxSourceY = (rot_.height - 1) * kRotOne;
    rot_.originX = (kRotOne - rot_.cos) * pivotX + rot_.sin * pivotY;
    rot_.originY = (kRotOne - rot_.cos) * pivotY - rot_.sin * pivotX;
    rot_.pivotX = pivotX;
    rot_.pivotY = pivotY;
    rot_.screenX = x;
    rot_.screenY = y;
}

// The pivot's row, then the rows below it down to the screen's last row, then
// the rows above it up to the screen's first row.
void PictureRotation::WalkRows(const FrameCanvas& cv)
{
    if (cv.empty())
        return;
    const int64_t toScreen = rot_.screenY - rot_.pivotY;
    const int64_t height = cv.height;
    BeginRows(rot_.pivotX, rot_.pivotY);
    DrawRow(cv, rot_.pivotY);
    while (NextRowDown()) {
        if (toScreen + rot_.rowDown >= height)
            break;
        DrawRow(cv, rot_.rowDown);
    }
    while (NextRowUp()) {
        if (toScreen + rot_.rowUp < 0)
            break;
        DrawRow(cv, rot_.rowUp);
    }
}

// Rows off the screen are skipped here, so no write can leave it.
void PictureRotation::DrawRow(const FrameCanvas& cv, int64_t row)
{
    const int64_t screenRow = rot_.screenY + row - rot_.pivotY;
    if (screenRow < 0 || screenRow >= static_cast<int64_t>(cv.height))
        return;
    if (argb_)
        DrawRotatedRowArgb(cv, row);
    else
        DrawRotatedRow565(cv, row);
}

} // namespace tavi
