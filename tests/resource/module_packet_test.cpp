/*
 * Pins down the frame format through EncodeFrame, EncodeFrameInto, FrameSum, ReadFrameLayout and
 * FrameWalker. A frame is 0x55, a length byte (or 0x80 plus a high bits byte, then a low byte),
 * the command, the data, an 8-bit sum of command and data, and 0xAA. The length counts the command
 * plus the data. ReadFrameLayout classifies bytes under Line or PageData rules, from a span or
 * from an index accessor. FrameWalker scans a page for frames, skipping noise and optionally
 * filtering by command.
 */
#include "resource/module_packet.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(ModulePacket, EncodesShortForm)
{
    const Bytes data{0x00, 0x01};
    // LEN 3 is the command plus two data bytes; the sum is 0xE9 + 0x00 + 0x01 = 0xEA.
    EXPECT_EQ(EncodeFrame(0xE9, data), (Bytes{0x55, 0x03, 0xE9, 0x00, 0x01, 0xEA, 0xAA}));
    EXPECT_EQ(EncodeFrame(0xC0, {}), (Bytes{0x55, 0x01, 0xC0, 0xC0, 0xAA}));
}

TEST(ModulePacket, SwitchesToLongFormAbove123Bytes)
{
    // 123 data bytes give LEN 124 = 0x7C, the largest short length: 1 + 1 + 1 + 123 + 1 + 1 = 128
    // bytes.
    Bytes data(123, 1);
    auto shortFrame = EncodeFrame(0x10, data);
    EXPECT_EQ(shortFrame.size(), 128u);
    EXPECT_EQ(shortFrame[1], 0x7C);

    data.push_back(1);
    // 124 data bytes give LEN 125, which needs the two-byte form: 0x80 0x7D, making the frame one
    // byte longer (130). The sum at index 3 + 125 = 128 is 0x10 + 124 × 1.
    auto longFrame = EncodeFrame(0x10, data);
    ASSERT_EQ(longFrame.size(), 130u);
    EXPECT_EQ(longFrame[1], 0x80);
    EXPECT_EQ(longFrame[2], 0x7D);
    EXPECT_EQ(longFrame[3], 0x10);
    EXPECT_EQ(longFrame[128], uint8_t(0x10 + 124));
    EXPECT_EQ(longFrame.back(), 0xAA);

    // The long form carries six bytes of overhead; one byte more than kMaxFrameData yields an
    // empty vector rather than a frame.
    EXPECT_EQ(EncodeFrame(0x10, Bytes(kMaxFrameData, 0)).size(), kMaxFrameData + 6);
    EXPECT_TRUE(EncodeFrame(0x10, Bytes(kMaxFrameData + 1, 0)).empty());
}

// Into a buffer of the caller's: the same bytes when they fit, nothing written when not.
TEST(ModulePacket, EncodesIntoTheCallersBuffer)
{
    // Sizes 0 and 11, and both sides of the short/long boundary. Each is checked with a buffer one
    // byte too large, whose 0xEE sentinel shows nothing is written past the frame, and one byte
    // too small, where the result is 0 and the buffer is untouched.
    for (size_t n : {size_t(0), size_t(11), kShortFrameMaxData, kShortFrameMaxData + 1}) {
        const Bytes data(n, 0x5A);
        const Bytes frame = EncodeFrame(0xF8, data);
        Bytes out(frame.size() + 1, 0xEE);
        EXPECT_EQ(EncodeFrameInto(0xF8, data, out), frame.size()) << n;
        EXPECT_EQ(Bytes(out.begin(), out.end() - 1), frame) << n;
        EXPECT_EQ(out.back(), 0xEE) << n;

        Bytes small(frame.size() - 1, 0xEE);
        EXPECT_EQ(EncodeFrameInto(0xF8, data, small), 0u) << n;
        EXPECT_EQ(small, Bytes(frame.size() - 1, 0xEE)) << n;
    }
}

TEST(ModulePacket, SumWrapsAt8Bits)
{
    const Bytes data{0xFF, 0xFF, 0x03};
    // 0xE0 + 0xFF + 0xFF + 0x03 = 0x2E1, which keeps only 0xE1.
    EXPECT_EQ(FrameSum(0xE0, data), uint8_t(0xE0 + 0xFF + 0xFF + 0x03));
}

struct LayoutCase {
    const char* name;
    Bytes bytes;
    FrameRules rules;
    FrameStatus status;
    bool sumOk;
};

TEST(ModulePacket, ReadsLayoutsAndRefusals)
{
    // Under Line rules, short lengths 0x7D to 0x7F and long lengths above the given maximum (2042
    // here) are refused at once. Under PageData rules, the same headers only wait for more bytes.
    // A zero length is refused in both forms.
    const LayoutCase cases[] = {
        {"short", {0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA}, FrameRules::Line, FrameStatus::Complete, true},
        {"long", {0x55, 0x80, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA}, FrameRules::Line, FrameStatus::Complete, true},
        {"bad sum", {0x55, 0x03, 0xE0, 0x00, 0x64, 0x45, 0xAA}, FrameRules::Line, FrameStatus::Complete, false},
        {"bad end", {0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAB}, FrameRules::Line, FrameStatus::BadEnd, false},
        {"LEN 0", {0x55, 0x00, 0xE0, 0xE0, 0xAA}, FrameRules::Line, FrameStatus::BadLength, false},
        {"long LEN 0", {0x55, 0x80, 0x00, 0xE0, 0xAA}, FrameRules::Line, FrameStatus::BadLength, false},
        {"0x7D on the line", {0x55, 0x7D, 0xE0}, FrameRules::Line, FrameStatus::BadLength, false},
        {"0x7F on the line", {0x55, 0x7F, 0xE0}, FrameRules::Line, FrameStatus::BadLength, false},
        {"long LEN 0x800", {0x55, 0x88, 0x00, 0xE0}, FrameRules::Line, FrameStatus::BadLength, false},
        {"long LEN 2043 on the line", {0x55, 0x87, 0xFB, 0xE0}, FrameRules::Line, FrameStatus::BadLength, false},
        {"long LEN 2042 waits", {0x55, 0x87, 0xFA, 0xE0}, FrameRules::Line, FrameStatus::Incomplete, false},
        {"short waits", {0x55, 0x03, 0xE0, 0x00}, FrameRules::Line, FrameStatus::Incomplete, false},
        {"0x7D in page data", {0x55, 0x7D, 0xE0}, FrameRules::PageData, FrameStatus::Incomplete, false},
        {"long LEN 0x800 in page data", {0x55, 0x88, 0x00, 0xE0}, FrameRules::PageData, FrameStatus::Incomplete, false},
    };
    for (const auto& c : cases) {
        FrameLayout f = ReadFrameLayout(c.bytes, 0, c.rules, kLineLongLenMax);
        EXPECT_EQ(f.status, c.status) << c.name;
        // The sum is compared only when the layout was read through to its end byte.
        if (c.status == FrameStatus::Complete || c.status == FrameStatus::BadEnd) {
            EXPECT_EQ(f.sumOk, c.sumOk) << c.name;
        }
    }
}

TEST(ModulePacket, LongFormLayout)
{
    const Bytes bytes{0x55, 0x80, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA};
    // Called without the maximum argument, unlike the table above.
    FrameLayout f = ReadFrameLayout(bytes, 0, FrameRules::Line);
    EXPECT_TRUE(f.longForm);
    EXPECT_EQ(f.len, 3);
    EXPECT_EQ(f.cmdOffset, 3u);
    EXPECT_EQ(f.dataOffset(), 4u);
    EXPECT_EQ(f.dataLength(), 2u);
    EXPECT_EQ(f.size, 8u);
    // The resync point is the second length byte, so a walk can restart just after the first one.
    EXPECT_EQ(f.resyncOffset, 2u);
}

TEST(ModulePacket, ReadsThroughAnAccessor)
{
    // A frame wrapping the end of a 16-byte ring.
    std::array<uint8_t, 16> ring{};
    const Bytes frame{0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA};
    // Byte k lies at (13 + k) & 15, so bytes 3 to 6 wrap to ring indexes 0 to 3; the accessor
    // hides the wrap.
    for (size_t k = 0; k < frame.size(); ++k)
        ring[(13 + k) & 15] = frame[k];
    FrameLayout f = ReadFrameLayout([&](size_t k) { return ring[(13 + k) & 15]; }, frame.size(),
                                    FrameRules::Line);
    EXPECT_EQ(f.status, FrameStatus::Complete);
    EXPECT_TRUE(f.sumOk);
}

TEST(ModulePacket, WalkerTakesFramesAndSkipsNoise)
{
    Bytes page{0x00, 0x11};
    auto a = EncodeFrame(0x01, Bytes{0x00, 0x10});
    auto b = EncodeFrame(0x02, Bytes(200, 7)); // long form
    page.insert(page.end(), a.begin(), a.end());
    // LEN 2, command 3 and data 0 need sum 3 and end 0xAA; this one has sum 0 and end 0xAB, so the
    // walk rejects it and moves on to b.
    page.insert(page.end(), {0x55, 0x02, 0x03, 0x00, 0x00, 0xAB}); // bad end byte: not taken
    page.insert(page.end(), b.begin(), b.end());
    // page.size() - 2 is b's sum byte; the walk still returns the frame, with sumOk false.
    page[page.size() - 2] ^= 1; // a wrong sum is ignored by the page walk

    FrameWalker walk(page);
    auto first = walk.Next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cmd, 0x01);
    EXPECT_EQ(first->start, 2u);
    EXPECT_EQ(first->data.size(), 2u);
    auto second = walk.Next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cmd, 0x02);
    EXPECT_EQ(second->data.size(), 200u);
    EXPECT_FALSE(second->sumOk);
    EXPECT_EQ(second->end, page.size());
    EXPECT_FALSE(walk.Next());
}

TEST(ModulePacket, WalkerStopsAtAFrameRunningPastTheEnd)
{
    // LEN 0x20 claims more bytes than the page holds; the walk ends instead of resyncing, so the
    // valid frame a inside the claimed span is never reported.
    Bytes page{0x55, 0x20, 0x01, 0x00};
    auto a = EncodeFrame(0x01, Bytes{0x00});
    page.insert(page.end(), a.begin(), a.end()); // swallowed by the claimed length
    FrameWalker walk(page);
    EXPECT_FALSE(walk.Next());
}

TEST(ModulePacket, WalkerFilterAndResyncAfterLongLength)
{
    // A long frame of another command: with AfterLength the walk resumes after
    // its first length byte, so a frame hidden at that point is found.
    auto c0 = EncodeFrame(0xC0, Bytes{0x01});
    Bytes page{0x55, 0x80};
    page.insert(page.end(), c0.begin(), c0.end());
    // 0x55 0x80 0x55 ... : long LEN 0x0055 claims more bytes than there are.
    FrameWalker strict(page, 0, FrameWalker::Resync::AfterLength, 0xC0);
    EXPECT_FALSE(strict.Next()); // the long header runs past the end: the walk ends

    // 130 data bytes force the long form. The 0xC0 filter passes over this frame, and rescanning
    // from its second length byte meets no 0x55 in the zero data, its sum 0xE0 or its end 0xAA.
    auto e0 = EncodeFrame(0xE0, Bytes(130, 0));
    Bytes page2 = e0;
    page2.insert(page2.end(), c0.begin(), c0.end());
    FrameWalker actions(page2, 0, FrameWalker::Resync::AfterLength, 0xC0);
    auto found = actions.Next();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cmd, 0xC0);
    EXPECT_EQ(found->start, e0.size());
}

} // namespace
} // namespace tavi
