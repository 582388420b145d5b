/*
 * Maps code pages to their character-map files, recognises font files by extension, finds the
 * first font file in a folder's library, and handles '/'-separated paths.
 */
#include "resource/vector_font_lib.h"

#include <algorithm>
#include <array>

#include "platform/folder_util.h"

namespace tavi {
namespace {

constexpr std::array<uint16_t, 17> kLowPageCodePages = {
    437, 720, 737, 771, 775, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869};

constexpr std::array<const char*, 6> kFontExtensions = {".TTF", ".ttf", ".TTC", ".ttc", ".OTF", ".otf"};

bool IsLowPageCodePage(uint16_t codePage)
{
    return std::find(kLowPageCodePages.begin(), kLowPageCodePages.end(), codePage) != kLowPageCodePages.end();
}

} // namespace

std::optional<std::string> CodePageMapFile(uint16_t codePage)
{
    const std::string charmap = "SysFontLib/charmap/";
    // Example: 936 gives SysFontLib/charmap/oem2uni936.hex. The seventeen low code pages share one
    // file, and any other code page gives nullopt.
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950: return charmap + "oem2uni" + std::to_string(codePage) + ".hex";
    default: break;
    }
    if (IsLowPageCodePage(codePage))
        return charmap + "oem2unilowpage.hex";
    return std::nullopt;
}

bool IsFontFileName(const std::string& name)
{
    // The extension runs from the last dot and must match one listed spelling exactly: "a.ttf"
    // passes, "a.Ttf" and "a.ttf.bak" do not.
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string extension = name.substr(dot);
    return std::find(kFontExtensions.begin(), kFontExtensions.end(), extension) != kFontExtensions.end();
}

std::optional<std::string> FirstFontFile(const std::string& folder)
{
    std::string libFolder = folder + kFontLibFolder;
    for (const FolderEntry& entry : ListFolder(libFolder)) {
        // The first match in ListFolder's order wins; folders and entries that are not regular
        // files are skipped.
        if (entry.kind == FolderEntryKind::Folder || !IsRegularFile(libFolder + entry.name))
            continue;
        if (IsFontFileName(entry.name))
            return kFontLibFolder + entry.name;
    }
    return std::nullopt;
}

std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string FolderOf(const std::string& path)
{
    // The result keeps the slash: "a/b/c.tvr" gives "a/b/", and a path without '/' gives an empty
    // string.
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace tavi
