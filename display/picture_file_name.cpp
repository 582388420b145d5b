/*
 * Builds and resolves the names of numbered picture files beside the resource file. The GBK stem
 * is converted, checked to stay inside the folder and joined with the frame number. A name that is
 * missing on disk is matched against its folder's entries without regard to ASCII case.
 */
#include "display/picture_file_name.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/file_util.h"
#include "platform/folder_util.h"
#include "platform/text_codec.h"

namespace tavi {
namespace {

// Splits on '/' and reports any part that is exactly "..". The loop also visits the last part:
// "a/.." checks "a", then "..".
bool HasParentPart(std::string_view stem)
{
    size_t start = 0;
    while (start <= stem.size()) {
        const size_t end = std::min(stem.find('/', start), stem.size());
        if (stem.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

bool StaysInFolder(std::string_view stem)
{
    const bool absolute = !stem.empty() && stem.front() == '/';
    // A letter followed by ':' counts as a drive, so "c:pic" is refused as well as "c:/pic".
    const bool drive = stem.size() >= 2 && std::isalpha(static_cast<unsigned char>(stem[0])) && stem[1] == ':';
    return !absolute && !drive && !HasParentPart(stem);
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::string> NumberedFileBase(const std::string& folder, std::span<const uint8_t> gbkStem,
                                            uint16_t frame)
{
    // The stem stops at its first zero byte, or at the span's end when there is none.
    const auto end = std::find(gbkStem.begin(), gbkStem.end(), uint8_t{0});
    auto stem = GbkToUtf8(gbkStem.first(static_cast<size_t>(end - gbkStem.begin())));
    if (folder.empty() || !stem)
        return std::nullopt;
    // Backslashes become '/' before the checks, so a "..\" part is caught as well.
    std::replace(stem->begin(), stem->end(), '\\', '/');
    if (!StaysInFolder(*stem))
        return std::nullopt;
    // With stem "run" and frame 4, this gives folder + "run5". Frame 65535 wraps to "0".
    return folder + *stem + std::to_string(static_cast<uint16_t>(frame + 1));
}

std::string MatchFileNameCase(const std::string& path)
{
    if (PathExists(path))
        return path;
    const size_t slash = path.rfind('/');
    // With no slash, "." is listed and a match comes back as a bare name. Otherwise the folder
    // keeps its trailing slash, so folder + entry name is a full path.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string_view name = slash == std::string::npos ? path : std::string_view(path).substr(slash + 1);
    for (const FolderEntry& entry : ListFolder(folder)) {
        // Folders are skipped, and the first matching entry in listing order wins.
        if (entry.kind != FolderEntryKind::Folder && SameIgnoringCase(entry.name, name))
            return slash == std::string::npos ? entry.name : folder + entry.name;
    }
    return path;
}

} // namespace tavi
