#pragma once
// Where the resource data area is kept after a load: in memory, in a private
// temporary file without a name (read through its open descriptor), or nowhere
// (a file without items). Reads are checked against the area actually held.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/file_util.h"
#include "resource/resource_format.h"

namespace tavi {

class ItemDataStore {
public:
    ItemDataStore() = default;
    static ItemDataStore InMemory(std::vector<uint8_t> area);
    static ItemDataStore InFile(TempFile file, uint64_t length);

    ResourceCacheMode mode() const { return mode_; }
    uint64_t length() const { return length_; }
    // Copies dest.size() bytes from the absolute file offset; on failure dest is zero-filled.
    bool Read(uint64_t offset, std::span<uint8_t> dest) const;

private:
    bool Holds(uint64_t offset, uint64_t size) const;

    ResourceCacheMode mode_ = ResourceCacheMode::None;
    uint64_t length_ = 0;
    std::vector<uint8_t> memory_;
    TempFile file_;
};

} // namespace tavi
