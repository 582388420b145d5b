#include "display/argb_picture.h"

#include <string>

#include "display/module_picture.h"
#include "display/picture_item.h"
#include "platform/file_util.h"
#include "platform/folder_util.h"

namespace tavi {
namespace {

inline constexpr uint8_t kTypePng = 0x21;
inline constexpr uint8_t kTypeBgra = 0x22;

ArgbPicture DecodedPicture(const CPngImage& png)
{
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

uint8_t LoadArgbItem(const CTavi_SimulateDoc* doc, uint16_t index, CPngImage& png, std::vector<uint8_t>& itemBytes,
                     ArgbPicture& picture)
{
    const ResourceItemEntry* entry = FindItem(doc, index);
    if (!entry)
        return kPngRefused;
    if ((entry->type != kTypePng && entry->type != kTypeBgra) || !ReadItemBytes(*doc, *entry, itemBytes))
        return kPngNotDrawn;
    if (entry->type == kTypeBgra) {
        picture = ArgbPicture{itemBytes, entry->width, entry->height};
        return kPictureDrawn;
    }
    const bool decoded = png.LoadFromMemory(itemBytes);
    itemBytes = {};
    if (!decoded)
        return kPngNotDrawn;
    picture = DecodedPicture(png);
    return kPictureDrawn;
}

uint8_t LoadPngFile(std::string_view path, CPngImage& png, ArgbPicture& picture)
{
    std::vector<uint8_t> bytes;
    if (!ReadPictureFile(path, bytes) || !png.LoadFromMemory(bytes))
        return kPngNotDrawn;
    picture = DecodedPicture(png);
    return kPictureDrawn;
}

} // namespace tavi
