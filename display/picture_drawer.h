#pragma once
// PictureDrawer: picture items of every kind, picture files (BMP, JPEG, PNG) and rotated pictures.
// Owns the item block and the PNG decode arena, warm from one picture to the next, the pictures
// decoded lately (png_picture_cache.h) and the PNG message sink.
//
// x, y is the picture's top-left corner; what lies beyond the right or bottom
// edge is clipped. Results are the codes of module_picture.h. The in/out
// sizes of the file operations: on entry the right and bottom edge of the
// rectangle to restore first (when both are non-zero), from the saved pixels
// or, with none, from the backup buffer; on return the drawn width and rows.

#include <cstdint>
#include <span>
#include <string_view>

#include "display/argb_picture.h"
#include "display/frame_buffers.h"
#include "display/module_picture.h"
#include "display/picture_item.h"
#include "display/png/png_arena.h"
#include "display/png_picture_cache.h"

namespace tavi {

class CTavi_SimulateDoc;
class PngMessageSink;

class PictureDrawer {
public:
    explicit PictureDrawer(FrameBuffers& buffers) : buffers_(buffers) {}

    // The document whose items are drawn; none draws no item.
    void SetDocument(const CTavi_SimulateDoc* doc) { doc_ = doc; }
    // Where PNG failure messages go; none drops them.
    void SetPngMessageSink(PngMessageSink* sink) { pngSink_ = sink; }

    // Items of type 1, 4, 8, 0x10 and 0x11. A non-zero flag skips the key
    // colour; flag 1 on an RGB565 item takes four equal corners as the key.
    uint8_t DrawPicture(uint16_t x, uint16_t y, uint16_t item, uint8_t transparent);
    // At most width x height pixels of an RGB565 item from (sourceX, sourceY).
    void DrawPictureCrop(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX,
                         uint16_t sourceY, uint16_t item, uint8_t transparent);
    // Part of packed B, G, R pixels, rows of sourceWidth, top row first.
    void BlitRgb24(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX, uint16_t sourceY,
                   uint16_t sourceWidth, uint16_t sourceHeight, std::span<const uint8_t> pixels);
    // A PNG (0x21) or raw BGRA (0x22) item, or a PNG file when a path is given.
    uint8_t DrawPng(uint16_t x, uint16_t y, uint16_t item, std::string_view path, uint16_t* width,
                    uint16_t* height, std::span<const uint8_t> saved = {});
    void DrawPngCrop(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint16_t sourceX, uint16_t sourceY,
                     uint16_t item, uint8_t transparent);
    // A JPEG item (0x20), or a JPEG file when a path is given.
    uint8_t DrawJpeg(uint16_t x, uint16_t y, uint16_t item, std::string_view path, uint16_t* width,
                     uint16_t* height);
    // size bytes at offset of the resource data area as a picture of format 8
    // (palette), 16 (RGB565) or 17 (run-length), opaque.
    void DrawRawPicture(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint32_t offset, uint32_t size,
                        uint8_t format);
    // The file "<stem><frame + 1>" with ".bmp", ".jpg" or ".png" in the resource
    // file's folder; the stem is GBK text and names nothing outside that folder.
    uint8_t DrawNumberedPictureFile(uint16_t x, uint16_t y, uint16_t frame, std::span<const uint8_t> stem,
                                    uint8_t transparent, uint16_t* width, uint16_t* height,
                                    std::span<const uint8_t> saved = {});
    // Flag 1 skips the colour of the top-left pixel.
    uint8_t DrawBmpFile(uint16_t x, uint16_t y, std::string_view path, uint8_t transparent, uint16_t* width,
                        uint16_t* height, std::span<const uint8_t> saved = {});

    // Rotated (picture_rotation.h): an RGB565 item, its top-left pixel's
    // colour transparent; a PNG or raw BGRA item, blended by its alpha.
    void DrawPictureRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item,
                            uint16_t angle);
    void DrawPngRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item, uint16_t angle);

private:
    void RestoreBeforeDrawing(uint16_t x, uint16_t y, const uint16_t* right, const uint16_t* bottom,
                              std::span<const uint8_t> saved);
    uint8_t DrawBmpPicture(uint16_t x, uint16_t y, const ModulePicture& picture, uint8_t transparent,
                           uint16_t* width, uint16_t* height);
    bool OffScreen(uint16_t x, uint16_t y) const { return x >= buffers_.Width() || y >= buffers_.Height(); }
    template <typename Draw> uint8_t WithArgbPicture(uint16_t item, std::string_view path, Draw draw);

    FrameBuffers& buffers_;
    const CTavi_SimulateDoc* doc_ = nullptr;
    PngMessageSink* pngSink_ = nullptr;
    ItemBuffer itemBuffer_; // the item bytes of DrawPicture, DrawPictureCrop and the PNG and BGRA items
    PngDecodeArena pngArena_;
    PngPictureCache pngCache_;
};

// Item `item`, or the PNG file at `path` when one is given, loaded as a 32-bit
// picture (argb_picture.h) into the item block and the decode arena, and
// handed to draw(picture) when it loaded; the picture lasts until draw returns.
// The load's result code. A PNG message shown while the load fails may run
// other draws, which reuse the block: nothing reads it after a failure.
template <typename Draw> uint8_t PictureDrawer::WithArgbPicture(uint16_t item, std::string_view path, Draw draw)
{
    DroppedPngMessages dropped;
    CPngImage png(pngSink_ ? *pngSink_ : dropped, &pngArena_);
    ArgbPicture picture;
    const uint8_t loaded = path.empty() ? LoadArgbItem(doc_, item, png, pngCache_, itemBuffer_, picture)
                                        : LoadPngFile(path, png, pngCache_, picture);
    if (loaded == kPictureDrawn)
        draw(picture);
    return loaded;
}

} // namespace tavi
