/*
 * Keeps the pages reached by page switches in a 256-entry ring for page back: Push overwrites the
 * oldest entry and Back steps the top back.
 */
#include "simulator/page_history.h"

namespace tavi {

void PageHistory::Clear()
{
    entries_.fill(kNoPage);
    top_ = kNoPage;
}

void PageHistory::Push(uint16_t page)
{
    // The first push after Clear lands at entry 0; a push from entry 255 wraps to 0.
    top_ = top_ == kNoPage ? 0 : uint16_t((top_ + 1) % kEntries);
    entries_[top_] = page;
}

std::optional<uint16_t> PageHistory::Back(uint16_t pageCount)
{
    if (top_ == kNoPage)
        return std::nullopt;
    uint16_t previous = uint16_t((top_ + kEntries - 1) % kEntries);
    uint16_t page = entries_[previous];
    if (page == kNoPage || page >= pageCount)
        return std::nullopt;
    top_ = previous;
    return page;
}

} // namespace tavi
