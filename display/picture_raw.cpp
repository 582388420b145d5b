/*
 * Draws an opaque picture from any span of the resource data area, in palette, RGB565 or
 * run-length format, after checking that the span lies within the file.
 */
#include <limits>

#include "display/picture_blit.h"
#include "display/picture_drawer.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

bool IsRawFormat(uint8_t format)
{
    return format == 8 || format == kFormatRgb565 || format == kFormatRunLength;
}

} // namespace

void PictureDrawer::DrawRawPicture(uint16_t x, uint16_t y, uint16_t width, uint16_t height, uint32_t offset,
                                         uint32_t size, uint8_t format)
{
    if (!doc_ || OffScreen(x, y) || !IsRawFormat(format))
        return;
    // In 64 bits, so that a large offset or size cannot wrap back into the data.
    const uint64_t start = uint64_t{kResourceDataStart} + offset;
    // The start must fit the 32-bit read offset, and start + size must not pass the file's length.
    if (start > std::numeric_limits<uint32_t>::max() || start + size > doc_->FileLength())
        return;
    std::vector<uint8_t> bytes(size);
    if (!doc_->ReadResourceData(static_cast<uint32_t>(start), bytes))
        return;
    // No key colour is passed, so every pixel is drawn.
    BlitModulePicture(buffers_.Target(), PictureView{format, width, height, bytes}, x, y, std::nullopt);
}

} // namespace tavi
