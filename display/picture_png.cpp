/*
 * Draws 32-bit pictures, whole or cropped and blended by alpha, from PNG or raw BGRA items or from
 * PNG files. WithArgbPicture does the load, and the drawing runs inside its callback while the
 * picture lasts. Before a whole draw, a saved rectangle can be restored.
 */
#include "display/argb_picture.h"
#include "display/picture_blit.h"
#include "display/picture_drawer.h"

namespace tavi {

uint8_t PictureDrawer::DrawPng(uint16_t x, uint16_t y, uint16_t item, std::string_view path, uint16_t* width,
                                     uint16_t* height, std::span<const uint8_t> saved)
{
    // A corner off the screen returns kPngRefused before anything is loaded.
    if (OffScreen(x, y))
        return kPngRefused;
    return WithArgbPicture(item, path, [&](const ArgbPicture& picture) {
        // This runs only after a successful load, so a failed load leaves the screen untouched.
        RestoreBeforeDrawing(x, y, width, height, saved);
        const FrameCanvas cv = buffers_.Target();
        const BlitBox box = ClipWhole(cv, x, y, picture.width, picture.height);
        BlitBgra(cv, picture.bgra, picture.width, box);
        StoreDrawnSize(box, width, height);
    });
}

void PictureDrawer::DrawPngCrop(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX,
                                      uint16_t sourceY, uint16_t item, uint8_t /*transparent: alpha decides*/)
{
    if (OffScreen(x, y))
        return;
    WithArgbPicture(item, {}, [&](const ArgbPicture& picture) {
        const FrameCanvas cv = buffers_.Target();
        const BlitBox box = ClipBlit(cv, x, y, width, height, sourceX, sourceY, picture.width, picture.height);
        BlitBgra(cv, picture.bgra, picture.width, box);
    });
}

void PictureDrawer::RestoreBeforeDrawing(uint16_t x, uint16_t y, const uint16_t* right, const uint16_t* bottom,
                                               std::span<const uint8_t> saved)
{
    // Nothing is restored unless both edges are given and non-zero. Saved pixels are written back
    // when present; otherwise the backup buffer's rectangle is copied.
    if (!right || !bottom || *right == 0 || *bottom == 0)
        return;
    if (saved.empty())
        buffers_.RestoreRectFromBackup(x, y, *right, *bottom);
    else
        buffers_.WritePixels(x, y, *right, *bottom, saved);
}

} // namespace tavi
