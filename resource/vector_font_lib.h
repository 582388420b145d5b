#pragma once
// The vector-font library "SysFontLib" below a folder: one TrueType or
// OpenType font file, and the code-page map of the document's code page in
// "SysFontLib/charmap". Names are matched exactly as written.

#include <cstdint>
#include <optional>
#include <string>

namespace tavi {

inline constexpr const char* kFontLibFolder = "SysFontLib/";

// The map file of a code page relative to the library's parent folder, or
// nullopt for a code page without one.
std::optional<std::string> CodePageMapFile(uint16_t codePage);

// True when the name ends in one of ".TTF", ".ttf", ".TTC", ".ttc", ".OTF", ".otf".
bool IsFontFileName(const std::string& name);

// "SysFontLib/<name>" of the first font file in the sorted listing of
// folder + "SysFontLib/", or nullopt when there is none.
std::optional<std::string> FirstFontFile(const std::string& folder);

// A folder path ending in '/' (an empty one stays empty: the current folder).
std::string WithTrailingSlash(std::string folder);

// The path up to and including its last '/', or empty.
std::string FolderOf(const std::string& path);

} // namespace tavi
