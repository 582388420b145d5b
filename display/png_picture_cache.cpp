/*
 * Find scans the entries, comparing the whole encoded bytes, and moves a hit to the front. Keep
 * evicts from the back until the new copy fits the budget, then stores the copy at the front, with
 * bytes_ tracking the total.
 */
#include "display/png_picture_cache.h"

#include <algorithm>

namespace tavi {

std::optional<ArgbPicture> PngPictureCache::Find(std::span<const uint8_t> encoded)
{
    const auto hit = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return std::equal(e.encoded.begin(), e.encoded.end(), encoded.begin(), encoded.end());
    });
    if (hit == entries_.end())
        return std::nullopt;
    // splice relinks the node without copying it, which keeps the front as the most recently used
    // entry.
    entries_.splice(entries_.begin(), entries_, hit);
    return entries_.front().Picture();
}

ArgbPicture PngPictureCache::Keep(std::span<const uint8_t> encoded, const ArgbPicture& decoded)
{
    const size_t size = encoded.size() + decoded.bgra.size();
    if (size > kBudget)
        return decoded;
    // For example, with 7 MiB kept and a 2 MiB picture, entries go until at most 6 MiB remain.
    while (bytes_ + size > kBudget) {
        bytes_ -= entries_.back().Bytes();
        entries_.pop_back();
    }
    entries_.push_front(Entry{{encoded.begin(), encoded.end()},
                              {decoded.bgra.begin(), decoded.bgra.end()},
                              decoded.width,
                              decoded.height});
    bytes_ += size;
    return entries_.front().Picture();
}

} // namespace tavi
