// Picture items drawn turned: the item read or decoded, then handed to a
// PictureRotation for the one draw.
#include "display/argb_picture.h"
#include "display/picture_drawer.h"
#include "display/picture_item.h"
#include "display/picture_rotation.h"

namespace tavi {
namespace {

// The largest width or height accepted for a turned picture.
inline constexpr uint32_t kMaxRotatedSide = 0xFFFF;

// True when the data holds width x height pixels of the given size, no side is zero and neither
// side passes the limit.
bool HoldsPixels(uint64_t size, uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    // Taken in 64 bits: even 65535 x 65535 x 4 bytes fits without wrapping.
    const uint64_t pixels = uint64_t{width} * height;
    return pixels != 0 && width <= kMaxRotatedSide && height <= kMaxRotatedSide &&
           size >= pixels * bytesPerPixel;
}

} // namespace

void PictureDrawer::DrawPictureRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item,
                                       uint16_t angle)
{
    // Only items whose type equals the RGB565 format are turned. They are read into a vector for
    // this call, not into the shared block.
    const ResourceItemEntry* entry = FindItem(doc_, item);
    std::vector<uint8_t> bytes;
    if (!entry || entry->type != kFormatRgb565 || !ReadItemBytes(*doc_, *entry, bytes) ||
        !HoldsPixels(bytes.size(), entry->width, entry->height, 2))
        return;
    // The first pixel, little-endian, becomes the skipped key colour. HoldsPixels has already
    // ensured at least two bytes.
    const auto keyColor = static_cast<uint32_t>(bytes[0] | bytes[1] << 8);
    PictureRotation(bytes, entry->width, entry->height, false, keyColor)
        .Draw(buffers_.Target(), x, y, pivotX, pivotY, angle);
}

void PictureDrawer::DrawPngRotated(uint16_t x, uint16_t y, uint16_t pivotX, uint16_t pivotY, uint16_t item,
                                   uint16_t angle)
{
    // The BGRA picture lasts only inside the callback, so the rotation is built and drawn there. A
    // picture failing HoldsPixels draws nothing.
    WithArgbPicture(item, {}, [&](const ArgbPicture& picture) {
        if (HoldsPixels(picture.bgra.size(), picture.width, picture.height, 4))
            PictureRotation(picture.bgra, picture.width, picture.height, true)
                .Draw(buffers_.Target(), x, y, pivotX, pivotY, angle);
    });
}

} // namespace tavi
