/*
 * Draws picture files from disk. A BMP file is read whole, checked and converted to a module
 * picture, then blitted. A numbered file is tried as BMP, then JPEG, then PNG, stopping at the
 * first that draws. The drawn width and rows go back through the size pointers.
 */
#include "display/argb_picture.h"
#include "display/bmp_file.h"
#include "display/picture_blit.h"
#include "display/picture_drawer.h"
#include "display/picture_file_name.h"
#include "resource/simulate_doc.h"

namespace tavi {

uint8_t PictureDrawer::DrawBmpFile(uint16_t x, uint16_t y, std::string_view path, uint8_t transparent,
                                         uint16_t* width, uint16_t* height, std::span<const uint8_t> saved)
{
    if (OffScreen(x, y))
        return kBmpOffScreen;
    std::vector<uint8_t> file;
    if (!ReadPictureFile(path, file))
        return kBmpNotRead;
    BmpLayout layout;
    // AnalyseBmp gives zero for an accepted file; any other value is a refusal code, returned
    // unchanged.
    if (const uint8_t refused = AnalyseBmp(file, layout))
        return refused;
    const ModulePicture picture = ConvertBmp(file, layout);
    // The file bytes are released before drawing, because the draw uses only the converted
    // picture.
    file = {};
    // Only flag 1 restores the area first, using the in/out sizes as the rectangle's right and
    // bottom edges.
    if (transparent == 1)
        RestoreBeforeDrawing(x, y, width, height, saved);
    return DrawBmpPicture(x, y, picture, transparent, width, height);
}

// Flag 1 skips the top-left pixel's colour; 2-bit pictures draw nothing.
uint8_t PictureDrawer::DrawBmpPicture(uint16_t x, uint16_t y, const ModulePicture& picture,
                                            uint8_t transparent, uint16_t* width, uint16_t* height)
{
    const PictureView view = picture.View();
    const FrameCanvas cv = buffers_.Target();
    // Flag 1 takes the top-left pixel's colour as the key; any other flag draws every pixel.
    BlitModulePicture(cv, view, x, y, transparent == 1 ? TopLeftColor(view) : std::nullopt);
    // The sizes stored are the ones clipped to the canvas, not the picture's full size.
    StoreDrawnSize(ClipWhole(cv, x, y, picture.width, picture.height), width, height);
    return kPictureDrawn;
}

uint8_t PictureDrawer::DrawNumberedPictureFile(uint16_t x, uint16_t y, uint16_t frame,
                                                     std::span<const uint8_t> stem, uint8_t transparent,
                                                     uint16_t* width, uint16_t* height,
                                                     std::span<const uint8_t> saved)
{
    // With no document the folder is empty, so no name is built and kPngNotDrawn is returned.
    const auto base = NumberedFileBase(doc_ ? doc_->ResourceFolder() : std::string(), stem, frame);
    if (!base)
        return kPngNotDrawn;
    if (DrawBmpFile(x, y, MatchFileNameCase(*base + ".bmp"), transparent, width, height, saved) == kPictureDrawn)
        return kPictureDrawn;
    // Item 0 is passed, but the non-empty path means the file is read instead.
    if (DrawJpeg(x, y, 0, MatchFileNameCase(*base + ".jpg"), width, height) == kPictureDrawn)
        return kPictureDrawn;
    // The PNG attempt's result is returned as it is, so when all three fail the caller sees the
    // PNG code.
    return DrawPng(x, y, 0, MatchFileNameCase(*base + ".png"), width, height, saved);
}

} // namespace tavi
