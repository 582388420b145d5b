#pragma once
// PNG pictures decoded lately, found again by their encoded bytes: a page
// whose controls show one picture many times decodes it once, and a page
// shown again decodes nothing it showed before. The bytes are compared whole,
// so a changed item or file is decoded anew. Only pictures that decoded are
// kept, and no more than a budget of bytes, the least recently used going first.

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <span>
#include <vector>

#include "display/argb_picture.h"

namespace tavi {

class PngPictureCache {
public:
    // Encoded and decoded bytes kept at most.
    static constexpr size_t kBudget = size_t{8} << 20;

    // The picture decoded from exactly these bytes, if it is kept.
    std::optional<ArgbPicture> Find(std::span<const uint8_t> encoded);
    // Keeps a copy of a decoded picture and hands back the copy; a picture
    // larger than the budget is handed back as it is. The picture stays valid
    // until the next Keep.
    ArgbPicture Keep(std::span<const uint8_t> encoded, const ArgbPicture& decoded);

private:
    struct Entry {
        std::vector<uint8_t> encoded;
        std::vector<uint8_t> bgra;
        uint32_t width = 0, height = 0;
        size_t Bytes() const { return encoded.size() + bgra.size(); }
        ArgbPicture Picture() const { return {bgra, width, height}; }
    };

    std::list<Entry> entries_; // the most recently used first
    size_t bytes_ = 0;
};

} // namespace tavi
