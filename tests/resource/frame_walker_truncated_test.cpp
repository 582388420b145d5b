#include "resource/module_packet.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;

std::vector<size_t> Starts(const Bytes& bytes, FrameWalker::Truncated truncated)
{
    FrameWalker walker(bytes, 0, FrameWalker::Resync::AfterLength, 0xE0, truncated);
    std::vector<size_t> starts;
    while (auto frame = walker.Next())
        starts.push_back(frame->start);
    return starts;
}

TEST(FrameWalkerTruncated, ResyncPassesOverAFrameThatRunsPastTheEnd)
{
    Bytes record = EncodeFrame(0xE0, Bytes{0x10, 1, 2});
    const struct {
        const char* name;
        Bytes prefix;
        std::vector<size_t> endWalk;  // starts found by the default walk
        std::vector<size_t> resync;   // with Truncated::Resync
    } cases[] = {
        {"long length past the end", {0x55, 0xFF, 0xFF}, {}, {3}},
        {"short length past the end", {0x55, 0x7F}, {}, {2}},
        // The record's own 0x55 is the long length's second byte: after the
        // first length byte the walk lands on it.
        {"second length byte is a start", {0x55, 0x80}, {}, {2}},
        {"nothing truncated", {0x00}, {1}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.prefix;
        bytes.insert(bytes.end(), record.begin(), record.end());
        EXPECT_EQ(Starts(bytes, FrameWalker::Truncated::EndWalk), c.endWalk);
        EXPECT_EQ(Starts(bytes, FrameWalker::Truncated::Resync), c.resync);
    }
}

} // namespace
} // namespace tavi
