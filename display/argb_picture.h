#pragma once
// 32-bit pictures (PNG and raw BGRA items, PNG files) ready to draw: bytes
// blue, green, red, alpha, rows of `width` pixels, top row first.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "display/picture_item.h"
#include "display/png/png_image.h"

namespace tavi {

class CTavi_SimulateDoc;

struct ArgbPicture {
    std::span<const uint8_t> bgra;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Where PNG messages go when the driver has no sink.
class DroppedPngMessages final : public PngMessageSink {
public:
    void ShowPngMessage(std::string_view) override {}
};

class PngPictureCache;

// Item `index` as a picture: 0x21 decoded into `png` (or found in `cache`,
// where it is kept), 0x22 read into `itemBytes`, where a PNG item is read to
// be decoded too. kPngRefused for no such item; kPngNotDrawn for another type,
// unreadable data or a PNG that does not decode.
uint8_t LoadArgbItem(const CTavi_SimulateDoc* doc, uint16_t index, CPngImage& png, PngPictureCache& cache,
                     ItemBuffer& itemBytes, ArgbPicture& picture);
// A PNG file (regular files only); kPngNotDrawn when it cannot be read or decoded.
uint8_t LoadPngFile(std::string_view path, CPngImage& png, PngPictureCache& cache, ArgbPicture& picture);

// The whole file when it is a regular file that can be read.
bool ReadPictureFile(std::string_view path, std::vector<uint8_t>& bytes);

} // namespace tavi
