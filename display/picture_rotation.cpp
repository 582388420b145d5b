#include "display/argb_picture.h"
#include "display/back_bmp_driver.h"
#include "display/picture_item.h"
#include "display/sine_table.h"

namespace tavi {
namespace {

inline constexpr uint32_t kMaxRotatedSide = 0xFFFF;

bool HoldsPixels(uint64_t size, uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    const uint64_t pixels = uint64_t{width} * height;
    return pixels != 0 && width <= kMaxRotatedSide && height <= kMaxRotatedSide &&
           size >= pixels * bytesPerPixel;
}

} // namespace

void CTavi_BackBMPDriver::DrawPictureRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item,
                                             uint16_t angle)
{
    const ResourceItemEntry* entry = FindItem(doc_, item);
    std::vector<uint8_t> bytes;
    if (!entry || entry->type != kFormatRgb565 || !ReadItemBytes(*doc_, *entry, bytes) ||
        !HoldsPixels(bytes.size(), entry->width, entry->height, 2))
        return;
    rot_ = RotationState{};
    rot_.pixels = bytes;
    rot_.width = entry->width;
    rot_.height = entry->height;
    rot_.keyColor = static_cast<uint32_t>(bytes[0] | bytes[1] << 8);
    RotSetUp(x, y, pivotX, pivotY, angle);
    RotWalkRows(false);
    rot_.pixels = {};
}

void CTavi_BackBMPDriver::DrawPngRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item,
                                         uint16_t angle)
{
    DroppedPngMessages dropped;
    CPngImage png(pngSink_ ? *pngSink_ : dropped, &pngArena_);
    std::vector<uint8_t> itemBytes;
    ArgbPicture picture;
    if (LoadArgbItem(doc_, item, png, itemBytes, picture) != kPictureDrawn ||
        !HoldsPixels(picture.bgra.size(), picture.width, picture.height, 4))
        return;
    rot_ = RotationState{};
    rot_.pixels = picture.bgra;
    rot_.width = picture.width;
    rot_.height = picture.height;
    RotSetUp(x, y, pivotX, pivotY, angle);
    RotWalkRows(true);
    rot_.pixels = {};
}

void CTavi_BackBMPDriver::RotSetUp(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t angle)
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
void CTavi_BackBMPDriver::RotWalkRows(bool argb)
{
    if (Canvas(kBufferCurrent).empty())
        return;
    const int64_t toScreen = rot_.screenY - rot_.pivotY;
    RotBeginRows(rot_.pivotX, rot_.pivotY);
    RotDrawRow(rot_.pivotY, argb);
    while (RotNextRowDown()) {
        if (toScreen + rot_.rowDown >= height_)
            break;
        RotDrawRow(rot_.rowDown, argb);
    }
    while (RotNextRowUp()) {
        if (toScreen + rot_.rowUp < 0)
            break;
        RotDrawRow(rot_.rowUp, argb);
    }
}

// Rows off the screen are skipped here, so no write can leave it.
void CTavi_BackBMPDriver::RotDrawRow(int64_t row, bool argb)
{
    const int64_t screenRow = rot_.screenY + row - rot_.pivotY;
    if (screenRow < 0 || screenRow >= height_)
        return;
    const FrameCanvas cv = Canvas(kBufferCurrent);
    if (argb)
        DrawRotatedRowArgb(row, cv.pixels);
    else
        DrawRotatedRow565(row, cv.pixels);
}

} // namespace tavi
