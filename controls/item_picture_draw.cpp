/*
 * Sends resource pictures to the driver's two drawing paths and works out the screen box each draw
 * covers. Every entry point first looks the index up in the driver's document and does nothing, or
 * returns no box, when the lookup fails. IsArgbItem then picks the PNG path for PNG and BGRA items
 * and the picture path for the rest. Both box helpers share CoveredBox, which clips against the
 * driver's size.
 */
#include "controls/item_picture_draw.h"

#include <string_view>

#include "display/back_bmp_driver.h"
#include "display/module_picture.h"
#include "display/picture_blit.h"
#include "display/picture_item.h"
#include "resource/resource_format.h"

namespace tavi {
namespace {

// Clips the requested rectangle and its source offset against both the screen and the item's own
// width and height. The result's x2 and y2 are inclusive, so 10 columns starting at x 4 end at 13.
// An empty clip gives no box.
std::optional<DrawnBox> CoveredBox(const CTavi_BackBMPDriver& driver, uint16_t x, uint16_t y, uint16_t width,
                                   uint16_t height, uint16_t sourceX, uint16_t sourceY,
                                   const ResourceItemEntry& item)
{
    const BlitBox box = ClipBlit(driver.Width(), driver.Height(), x, y, width, height, sourceX, sourceY, item.width,
                                 item.height);
    if (box.empty())
        return std::nullopt;
    return DrawnBox{int32_t(box.x), int32_t(box.y), int32_t(box.x + box.columns - 1), int32_t(box.y + box.rows - 1)};
}

} // namespace

bool IsArgbItem(const CTavi_BackBMPDriver& driver, uint16_t index)
{
    const ResourceItemEntry* item = FindItem(driver.Document(), index);
    // The type byte is compared with the enum's raw values, so any other type, including an
    // unknown one, takes the picture path.
    return item && (item->type == uint8_t(ResourceItemType::Png) || item->type == uint8_t(ResourceItemType::Bgra32));
}

void DrawItemPicture(CTavi_BackBMPDriver& driver, uint16_t x, uint16_t y, uint16_t index, uint8_t transparent)
{
    if (!FindItem(driver.Document(), index))
        return;
    // The PNG path takes transparency from the image's alpha, so transparent is passed only to the
    // picture path.
    if (IsArgbItem(driver, index))
        driver.DrawPng(x, y, index, std::string_view(), nullptr, nullptr);
    else
        driver.DrawPicture(x, y, index, transparent);
}

void DrawItemCrop(CTavi_BackBMPDriver& driver, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                  uint16_t sourceX, uint16_t sourceY, uint16_t index, uint8_t transparent)
{
    if (!FindItem(driver.Document(), index))
        return;
    if (IsArgbItem(driver, index))
        driver.DrawPngCrop(x, y, width, height, sourceX, sourceY, index, transparent);
    else
        driver.DrawPictureCrop(x, y, width, height, sourceX, sourceY, index, transparent);
}

std::optional<DrawnBox> ItemPictureBox(const CTavi_BackBMPDriver& driver, uint16_t x, uint16_t y, uint16_t index)
{
    const ResourceItemEntry* item = FindItem(driver.Document(), index);
    // Only ARGB items and types that IsDrawnPictureItem accepts get a box; the source offset is
    // zero and the size is the entry's own.
    if (!item || !(IsArgbItem(driver, index) || IsDrawnPictureItem(item->type)))
        return std::nullopt;
    return CoveredBox(driver, x, y, item->width, item->height, 0, 0, *item);
}

std::optional<DrawnBox> ItemCropBox(const CTavi_BackBMPDriver& driver, uint16_t x, uint16_t y, uint16_t width,
                                    uint16_t height, uint16_t sourceX, uint16_t sourceY, uint16_t index)
{
    const ResourceItemEntry* item = FindItem(driver.Document(), index);
    // Crop boxes are given only for ARGB items and items of type kFormatRgb565; the requested size
    // is clipped by both the screen and the item.
    if (!item || !(IsArgbItem(driver, index) || item->type == kFormatRgb565))
        return std::nullopt;
    return CoveredBox(driver, x, y, width, height, sourceX, sourceY, *item);
}

} // namespace tavi
