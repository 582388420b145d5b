#include "simulator/page_walk.h"

#include <optional>

namespace tavi {
namespace {

// An action record whose end byte is not 0xAA is not taken by the walker, yet
// it still ends the drawing elements: look for one among the bytes the walker
// passed over. A frame cut by the page's end ends the search, as it ends the walk.
std::optional<size_t> FindUntakenActionRecord(std::span<const uint8_t> page, size_t from, size_t to)
{
    for (size_t pos = from; pos < to; ++pos) {
        if (page[pos] != kFrameStart)
            continue;
        FrameLayout f = ReadFrameLayout(page, pos, FrameRules::PageData);
        if (f.status == FrameStatus::Incomplete)
            return std::nullopt;
        if (f.status == FrameStatus::BadEnd && page[pos + f.cmdOffset] == kActionRecordCommand)
            return pos;
    }
    return std::nullopt;
}

} // namespace

size_t WalkPageDrawing(std::span<const uint8_t> page, const std::function<bool(const WalkedFrame&)>& visit)
{
    FrameWalker walker(page, kPageFramesStart);
    size_t passedFrom = kPageFramesStart;
    while (true) {
        std::optional<WalkedFrame> frame = walker.Next();
        size_t passedTo = frame ? frame->start : page.size();
        if (auto untaken = FindUntakenActionRecord(page, passedFrom, passedTo))
            return *untaken;
        if (!frame)
            return kNoActions;
        if (frame->cmd == kActionRecordCommand)
            return frame->start;
        if (!visit(*frame))
            return kNoActions;
        passedFrom = frame->end;
    }
}

void WalkPageFrames(std::span<const uint8_t> page, const std::function<void(const WalkedFrame&)>& visit)
{
    FrameWalker walker(page, kPageFramesStart);
    while (std::optional<WalkedFrame> frame = walker.Next())
        visit(*frame);
}

} // namespace tavi
