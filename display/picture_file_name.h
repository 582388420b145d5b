#pragma once
// Names of the numbered picture files beside the resource file. The stem
// comes from the resource file, so it may only name files inside that folder.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tavi {

// "<folder><stem><frame + 1>" (frame + 1 in 16 bits, so 65535 gives 0), the
// GBK stem converted and '\' read as '/'; nothing for an empty folder, a stem
// that is not GBK, absolute, starts with a drive letter or has a ".." part.
// The stem ends at its first zero byte.
std::optional<std::string> NumberedFileBase(const std::string& folder, std::span<const uint8_t> gbkStem,
                                            uint16_t frame);

// The path itself when it exists; else an entry of its folder whose name
// matches the path's file name without regard to ASCII case; else the path.
std::string MatchFileNameCase(const std::string& path);

} // namespace tavi
