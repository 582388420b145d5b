/*
 * Draws cropped parts of pictures into the current target buffer, clipped by ClipBlit.
 * DrawPictureCrop takes an RGB565 resource item and honours its key colour; BlitRgb24 takes a
 * caller's packed buffer of 3-byte pixels in BGR order.
 */
#include "display/picture_blit.h"
#include "display/picture_drawer.h"
#include "display/picture_item.h"
#include "resource/simulate_doc.h"

namespace tavi {

void PictureDrawer::DrawPictureCrop(uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                                          uint16_t sourceX, uint16_t sourceY, uint16_t item, uint8_t transparent)
{
    const FrameCanvas cv = buffers_.Target();
    const ResourceItemEntry* entry = FindItem(doc_, item);
    ItemBuffer& bytes = itemBuffer_;
    // The item's bytes go into the shared itemBuffer_, reused each call. An off-screen position, a
    // missing item or unreadable bytes draw nothing.
    if (OffScreen(x, y) || !entry || !ReadItemBytes(*doc_, *entry, bytes))
        return;
    // Only RGB565 items can be cropped; every other format draws nothing.
    if (entry->type != kFormatRgb565)
        return;
    const PictureView picture{entry->type, entry->width, entry->height, bytes};
    const BlitBox box = ClipBlit(cv, x, y, width, height, sourceX, sourceY, picture.width, picture.height);
    Blit565(cv, picture, box, ItemKeyColor(picture, entry->keyColor, transparent));
}

void PictureDrawer::BlitRgb24(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX,
                                    uint16_t sourceY, uint16_t sourceWidth, uint16_t sourceHeight,
                                    std::span<const uint8_t> pixels)
{
    const FrameCanvas cv = buffers_.Target();
    const BlitBox box = ClipBlit(cv, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight);
    // Rows are sourceWidth pixels long, and the bytes are copied in BGR order without reordering.
    BlitPacked24(cv, pixels, sourceWidth, PackedOrder::Bgr, box);
}

} // namespace tavi
