/*
 * Chooses the key colour, the pixel value left undrawn. It comes from a picture's top-left pixel,
 * from the four equal corners of an RGB565 picture, or from the item entry, depending on the
 * transparency flag.
 */
#include "display/module_picture.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

// The four corner pixels of an RGB565 picture when the data holds them all.
std::optional<uint16_t> EqualCorners(const PictureView& picture)
{
    const ByteReader in(picture.bytes);
    const uint64_t w = picture.width;
    // Taken in 64 bits so width x height cannot overflow. The corner offsets are 2 x index: for a
    // 4 x 3 picture they are 0, 6, 16 and 22.
    const uint64_t pixels = w * picture.height;
    if (pixels == 0 || in.size() < 2 * pixels)
        return std::nullopt;
    const uint16_t first = in.U16LeAt(0);
    const bool equal = in.U16LeAt(2 * (w - 1)) == first && in.U16LeAt(2 * (pixels - w)) == first &&
                       in.U16LeAt(2 * (pixels - 1)) == first;
    return equal ? std::optional<uint16_t>(first) : std::nullopt;
}

} // namespace

std::optional<uint16_t> TopLeftColor(const PictureView& picture)
{
    const ByteReader in(picture.bytes);
    if (picture.width == 0 || picture.height == 0)
        return std::nullopt;
    if (picture.format == kFormatRgb565)
        return in.size() >= 2 ? std::optional<uint16_t>(in.U16LeAt(0)) : std::nullopt;
    // Palette formats need data past the palette; the first byte after it holds the first pixel's
    // index.
    if (!IsPaletteFormat(picture.format) || in.size() <= PaletteBytes(picture.format))
        return std::nullopt;
    const uint8_t first = in.U8At(PaletteBytes(picture.format));
    // The shift 8 - format keeps the top format bits: format 8 uses the whole byte, while format 4
    // turns 0x3A into entry 3 at byte 6.
    return in.U16LeAt(2 * (first >> (8 - picture.format)));
}

std::optional<uint16_t> ItemKeyColor(const PictureView& picture, uint16_t entryKey, uint8_t transparent)
{
    if (transparent == 0)
        return std::nullopt;
    // Flag 1 on RGB565 prefers the shared corner colour. When the corners differ, or for other
    // flags and formats, the entry's key is used.
    if (transparent == 1 && picture.format == kFormatRgb565) {
        if (const auto corners = EqualCorners(picture))
            return corners;
    }
    return entryKey;
}

} // namespace tavi
