/*
 * Draws a JPEG from a document item or a file. The bytes are read into a vector and the size is
 * found first. The output is allocated within a limit and decoded. The rows are then blitted as
 * packed RGB or RGB565, depending on the component count.
 */
#include <new>

#include "display/argb_picture.h"
#include "display/jpeg_decoder.h"
#include "display/picture_blit.h"
#include "display/picture_drawer.h"
#include "display/picture_item.h"

namespace tavi {
namespace {

inline constexpr uint8_t kTypeJpeg = 0x20;

// A missing item or a failed read gives kJpegNoSource. An item of another type gives
// kJpegWrongType. Success gives kPictureDrawn.
uint8_t ReadJpegItem(const CTavi_SimulateDoc* doc, uint16_t index, std::vector<uint8_t>& bytes)
{
    const ResourceItemEntry* entry = FindItem(doc, index);
    if (!entry)
        return kJpegNoSource;
    if (entry->type != kTypeJpeg)
        return kJpegWrongType;
    return ReadItemBytes(*doc, *entry, bytes) ? kPictureDrawn : kJpegNoSource;
}

// The decoded rows, or false when the picture is broken or too large.
bool DecodeJpeg(CTavi_JpegDecoder& decoder, std::span<const uint8_t> jpeg, std::vector<uint8_t>& pixels)
{
    // The size is read before allocating, so an empty or oversized output is refused without any
    // memory taken.
    if (!decoder.GetSize(jpeg) || decoder.OutputBytes() == 0 || decoder.OutputBytes() > kMaxJpegOutputBytes)
        return false;
    try {
        pixels.assign(decoder.OutputBytes(), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Only a decoder result of 1 counts as success.
    return decoder.Decode(jpeg, pixels) == 1;
}

} // namespace

uint8_t PictureDrawer::DrawJpeg(uint16_t x, uint16_t y, uint16_t item, std::string_view path,
                                      uint16_t* width, uint16_t* height)
{
    if (OffScreen(x, y))
        return kJpegOffScreen;
    std::vector<uint8_t> bytes;
    const uint8_t read = path.empty() ? ReadJpegItem(doc_, item, bytes)
                                      : (ReadPictureFile(path, bytes) ? kPictureDrawn : kJpegNoSource);
    if (read != kPictureDrawn)
        return read;
    CTavi_JpegDecoder decoder;
    std::vector<uint8_t> pixels;
    if (!DecodeJpeg(decoder, bytes, pixels))
        return kJpegNotDecoded;
    const FrameCanvas cv = buffers_.Target();
    const BlitBox box = ClipWhole(cv, x, y, decoder.width, decoder.height);
    // Three components blit as R, G, B bytes and two as RGB565 words. Any other count draws
    // nothing but still returns drawn with the clipped size.
    if (decoder.components == 3)
        BlitPacked24(cv, pixels, decoder.width, PackedOrder::Rgb, box);
    else if (decoder.components == 2)
        BlitPacked565(cv, pixels, decoder.width, box);
    StoreDrawnSize(box, width, height);
    return kPictureDrawn;
}

} // namespace tavi
