#pragma once
// The pages shown by page switches, newest at the top: a ring of 256 entries
// in which the oldest are overwritten. 0xFFFF marks an empty entry.

#include <array>
#include <cstdint>
#include <optional>

namespace tavi {

inline constexpr uint16_t kNoPage = 0xFFFF;

class PageHistory {
public:
    static constexpr size_t kEntries = 256;

    PageHistory() { Clear(); }

    // Every entry empty, nothing shown yet.
    void Clear();
    // The top moves on one entry (from 255 to 0) and holds the page.
    void Push(uint16_t page);
    // Moves the top back one entry and gives its page; when that entry is
    // empty or not below pageCount, the top stays where it was and none.
    std::optional<uint16_t> Back(uint16_t pageCount);

    uint16_t Top() const { return top_; }
    uint16_t At(size_t index) const { return entries_[index % kEntries]; }

private:
    std::array<uint16_t, kEntries> entries_{};
    uint16_t top_ = kNoPage;
};

} // namespace tavi
