#pragma once
// Conversion of unfiltered, non-interlaced PNG scanlines into 0xAARRGGBB pixels.

#include <cstdint>
#include <span>

#include "display/png/png_format.h"
#include "display/png/png_image.h"

namespace tavi {

// `raw` holds layout.height rows of layout.rowBytes bytes (filter byte first);
// `pixels` takes width x height pixels.
void PngConvertRows(std::span<const uint8_t> raw, const PngRawLayout& layout, const PngPalette& palette,
                    std::span<uint32_t> pixels);

} // namespace tavi
