/*
 * Draws one picture item of the open document at a point. The entry is looked up and its bytes are
 * read into the drawer's reused item block. The picture is then blitted with a key colour chosen
 * from the entry and the transparency flag.
 */
#include "display/picture_blit.h"
#include "display/picture_drawer.h"
#include "display/picture_item.h"
#include "resource/simulate_doc.h"

namespace tavi {

uint8_t PictureDrawer::DrawPicture(uint16_t x, uint16_t y, uint16_t item, uint8_t transparent)
{
    if (OffScreen(x, y))
        return kPictureOffScreen;
    const ResourceItemEntry* entry = FindItem(doc_, item);
    ItemBuffer& bytes = itemBuffer_;
    if (!entry || !ReadItemBytes(*doc_, *entry, bytes))
        return kPictureNoItem;
    // Item types that are not drawn pictures still return the drawn code, but they leave the
    // screen unchanged.
    if (!IsDrawnPictureItem(entry->type))
        return kPictureDrawn;
    const PictureView picture{entry->type, entry->width, entry->height, bytes};
    BlitModulePicture(buffers_.Target(), picture, x, y, ItemKeyColor(picture, entry->keyColor, transparent));
    return kPictureDrawn;
}

} // namespace tavi
