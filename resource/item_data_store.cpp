/*
 * Builds the memory and temporary-file stores and serves reads at absolute file offsets. Each read
 * is translated to a position in the held data area, which begins at kResourceDataStart.
 */
#include "resource/item_data_store.h"

#include <algorithm>

namespace tavi {

ItemDataStore ItemDataStore::InMemory(std::vector<uint8_t> area)
{
    ItemDataStore store;
    store.mode_ = ResourceCacheMode::Memory;
    store.length_ = area.size();
    store.memory_ = std::move(area);
    return store;
}

ItemDataStore ItemDataStore::InFile(TempFile file, uint64_t length)
{
    ItemDataStore store;
    store.mode_ = ResourceCacheMode::TempFile;
    store.length_ = length;
    store.file_ = std::move(file);
    return store;
}

bool ItemDataStore::Holds(uint64_t offset, uint64_t size) const
{
    // Written with subtractions only, so nothing can overflow. With length 100, offset
    // kResourceDataStart + 90 holds at most 10 bytes.
    return offset >= kResourceDataStart && offset - kResourceDataStart <= length_ &&
           size <= length_ - (offset - kResourceDataStart);
}

bool ItemDataStore::Read(uint64_t offset, std::span<uint8_t> dest) const
{
    // A store with no area fails every read, and so does a range outside the area.
    bool ok = mode_ != ResourceCacheMode::None && Holds(offset, dest.size());
    if (ok && mode_ == ResourceCacheMode::Memory)
        std::copy_n(memory_.begin() + ptrdiff_t(offset - kResourceDataStart), dest.size(), dest.begin());
    else if (ok)
        ok = file_.ReadAt(offset - kResourceDataStart, dest.data(), dest.size());
    if (!ok)
        std::fill(dest.begin(), dest.end(), uint8_t(0));
    return ok;
}

} // namespace tavi
