/*
 * Turns document items and PNG files into ArgbPicture views for drawing. Items are looked up by
 * index and split by type: raw BGRA bytes are used as read, and PNG bytes go through DecodePng,
 * which asks the cache first and decodes only bytes it has not kept. File loading reads the whole
 * regular file and then takes the same decode path.
 */
#include "display/argb_picture.h"

#include <string>

#include "display/module_picture.h"
#include "display/picture_item.h"
#include "display/png_picture_cache.h"
#include "platform/file_util.h"
#include "platform/folder_util.h"

namespace tavi {
namespace {

// Item type codes: a BGRA item's size comes from its entry, and a PNG's size from decoding.
inline constexpr uint8_t kTypePng = 0x21;
inline constexpr uint8_t kTypeBgra = 0x22;

ArgbPicture DecodedPicture(const CPngImage& png)
{
    // A view of the decoder's own pixels, not a copy.
    const auto pixels = std::as_bytes(png.Pixels());
    return ArgbPicture{{reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size()}, png.Width(), png.Height()};
}

} // namespace

bool ReadPictureFile(std::string_view path, std::vector<uint8_t>& bytes)
{
    const std::string name(path);
    if (!IsRegularFile(name))
        return false;
    auto file = ReadWholeFile(name);
    if (!file)
        return false;
    bytes = std::move(*file);
    return true;
}

// A picture decoded from these bytes before is taken as it was kept.
bool DecodePng(std::span<const uint8_t> bytes, CPngImage& png, PngPictureCache& cache, ArgbPicture& picture)
{
    if (const std::optional<ArgbPicture> kept = cache.Find(bytes)) {
        picture = *kept;
        return true;
    }
    if (!png.LoadFromMemory(bytes))
        return false;
    // The picture returned is the one the cache keeps, so equal bytes later take the branch above.
    picture = cache.Keep(bytes, DecodedPicture(png));
    return true;
}

uint8_t LoadArgbItem(const CTavi_SimulateDoc* doc, uint16_t index, CPngImage& png, PngPictureCache& cache,
                     ItemBuffer& itemBytes, ArgbPicture& picture)
{
    const ResourceItemEntry* entry = FindItem(doc, index);
    // A missing entry gives kPngRefused, unlike the other failures.
    if (!entry)
        return kPngRefused;
    if ((entry->type != kTypePng && entry->type != kTypeBgra) || !ReadItemBytes(*doc, *entry, itemBytes))
        return kPngNotDrawn;
    if (entry->type == kTypeBgra) {
        picture = ArgbPicture{itemBytes, entry->width, entry->height};
        return kPictureDrawn;
    }
    return DecodePng(itemBytes, png, cache, picture) ? kPictureDrawn : kPngNotDrawn;
}

uint8_t LoadPngFile(std::string_view path, CPngImage& png, PngPictureCache& cache, ArgbPicture& picture)
{
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(path, bytes) || !DecodePng(bytes, png, cache, picture))
        return kPngNotDrawn;
    return kPictureDrawn;
}

} // namespace tavi
