// The outbox alone, over a fake line that takes as many bytes as the test
// lets it, at points in time the test gives.

#include "simulator/serial/com_outbox.h"

#include "tests/simulator/fake_serial_device.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;
using Clock = ComOutbox::Clock;
using std::chrono::milliseconds;

struct OutboxOnFake : ::testing::Test {
    OutboxOnFake() { line->SetRoom(0); }
    std::vector<Bytes> Writes()
    {
        std::lock_guard lock(line->mutex);
        return line->writes;
    }

    std::shared_ptr<test::FakeLine> line = std::make_shared<test::FakeLine>();
    test::FakeSerialDevice device{line};
    ComOutbox outbox;
    const Clock::time_point t0 = Clock::now();
};

// Kept writes go out in order as the line takes them, cut where it is full.
TEST_F(OutboxOnFake, WritesInOrderAsTheLineTakesThem)
{
    outbox.Keep(Bytes{1, 2, 3, 4, 5}, false, t0);
    outbox.Keep(Bytes{6, 7}, false, t0);
    EXPECT_EQ(outbox.WriteSome(device, t0), 0);
    EXPECT_TRUE(Writes().empty()) << "the line is full";

    line->MakeRoom(3);
    EXPECT_EQ(outbox.WriteSome(device, t0), 0);
    line->MakeRoom(10);
    EXPECT_EQ(outbox.WriteSome(device, t0), 0);
    EXPECT_EQ(Writes(), (std::vector<Bytes>{{1, 2, 3}, {4, 5}, {6, 7}}));
    EXPECT_TRUE(outbox.Empty());
    EXPECT_EQ(outbox.Lost(), 0u);
    EXPECT_FALSE(outbox.UntilStall(t0));
}

// A write's second runs from its arrival, or from the line's last byte taken
// when that came later; once over, the write is lost, and every write behind
// it that has waited as long goes with it; the next one has what is left of
// its own second. The losses count towards the stall until the line takes a
// byte again.
TEST_F(OutboxOnFake, WhenTheLineTakesNothingForASecondTheWritesThatWaitedThatLongAreLost)
{
    int first = 7, second = 7, third = 7;
    outbox.Keep(Bytes{1, 2}, false, t0, &first);
    outbox.Keep(Bytes{3, 4}, false, t0 + milliseconds(200), &second);
    outbox.Keep(Bytes{5, 6}, false, t0 + milliseconds(1300), &third);
    EXPECT_EQ(first, kWriteWaiting);
    EXPECT_EQ(*outbox.UntilStall(t0 + milliseconds(400)), milliseconds(600));
    EXPECT_EQ(outbox.DropStalled(t0 + milliseconds(999)), 0u);

    const uint64_t progress = outbox.Progress();
    EXPECT_EQ(outbox.DropStalled(t0 + milliseconds(1250)), 2u);
    EXPECT_EQ(first, ETIMEDOUT);
    EXPECT_EQ(second, ETIMEDOUT) << "kept at 200 ms, it waited the second too";
    EXPECT_EQ(third, kWriteWaiting);
    EXPECT_GT(outbox.Progress(), progress) << "a waiting writer sees the loss";
    EXPECT_EQ(outbox.Lost(), 2u);
    EXPECT_EQ(outbox.StallLost(), 2u);
    EXPECT_EQ(*outbox.UntilStall(t0 + milliseconds(1250)), milliseconds(1050));

    line->MakeRoom(1);
    EXPECT_EQ(outbox.WriteSome(device, t0 + milliseconds(1500)), 0);
    EXPECT_EQ(outbox.StallLost(), 0u) << "the line took a byte: the stall is over";
    line->MakeRoom(10);
    EXPECT_EQ(outbox.WriteSome(device, t0 + milliseconds(1500)), 0);
    EXPECT_EQ(third, 0);
    EXPECT_EQ(line->Written(), (Bytes{5, 6}));
    EXPECT_TRUE(outbox.Empty());
}

// A write the line has begun is never cut, however long the line takes
// nothing: the writes behind it are lost as their seconds end, one stall
// counting them all, and its rest goes out once the line takes bytes again.
// A write whose first bytes the port gave the line itself has begun too.
TEST_F(OutboxOnFake, AWriteTheLineHasBegunIsNeverCut)
{
    int first = 7, second = 7, third = 7;
    outbox.Keep(Bytes{1, 2, 3, 4}, false, t0, &first);
    outbox.Keep(Bytes{5, 6}, false, t0 + milliseconds(300), &second);
    line->MakeRoom(1);
    EXPECT_EQ(outbox.WriteSome(device, t0 + milliseconds(500)), 0);
    outbox.Keep(Bytes{7, 8}, false, t0 + milliseconds(1300), &third);

    EXPECT_EQ(*outbox.UntilStall(t0 + milliseconds(1400)), milliseconds(100)) << "the second's, from 500 ms";
    EXPECT_EQ(outbox.DropStalled(t0 + milliseconds(1499)), 0u);
    EXPECT_EQ(outbox.DropStalled(t0 + milliseconds(1500)), 1u);
    EXPECT_EQ(first, kWriteWaiting);
    EXPECT_EQ(second, ETIMEDOUT);
    EXPECT_EQ(*outbox.UntilStall(t0 + milliseconds(1500)), milliseconds(800));
    EXPECT_EQ(outbox.DropStalled(t0 + milliseconds(2300)), 1u);
    EXPECT_EQ(third, ETIMEDOUT);
    EXPECT_EQ(outbox.StallLost(), 2u) << "one stall lost both";
    EXPECT_FALSE(outbox.UntilStall(t0 + milliseconds(2300))) << "what waits now never stalls";
    EXPECT_EQ(outbox.DropStalled(t0 + std::chrono::minutes(10)), 0u);
    EXPECT_EQ(first, kWriteWaiting);

    line->MakeRoom(10);
    EXPECT_EQ(outbox.WriteSome(device, t0 + std::chrono::minutes(10)), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(line->Written(), (Bytes{1, 2, 3, 4})) << "whole";
    EXPECT_EQ(outbox.StallLost(), 0u);
    EXPECT_EQ(outbox.Lost(), 2u);

    const Clock::time_point later = t0 + std::chrono::minutes(20);
    int begun = 7;
    outbox.Keep(Bytes{9}, false, later, &begun, true);
    outbox.Keep(Bytes{10}, false, later);
    EXPECT_EQ(*outbox.UntilStall(later), kWriteStall);
    EXPECT_EQ(outbox.DropStalled(later + kWriteStall), 1u);
    EXPECT_EQ(begun, kWriteWaiting);
    EXPECT_EQ(outbox.StallLost(), 1u);
    outbox.Clear();
    EXPECT_EQ(begun, ECANCELED);
    EXPECT_EQ(outbox.StallLost(), 0u) << "the close ends the stall";
}

TEST_F(OutboxOnFake, AFailedWriteIsLostWholeAndTold)
{
    int failed = 0;
    outbox.Keep(Bytes{1, 2, 3}, false, t0, &failed);
    outbox.Keep(Bytes{4}, false, t0);
    {
        std::lock_guard lock(line->mutex);
        line->room = SIZE_MAX;
        line->writeError = EPERM;
    }
    EXPECT_EQ(outbox.WriteSome(device, t0), EPERM);
    EXPECT_EQ(failed, EPERM);
    EXPECT_EQ(outbox.Lost(), 1u);
    line->writeError = 0;
    EXPECT_EQ(outbox.WriteSome(device, t0), 0);
    EXPECT_EQ(line->Written(), (Bytes{4}));
}

// The bound counts what the kept writes hold, their own bookkeeping with
// their bytes, until each is gone; the close's drop tells a waiting writer
// and counts as no failed write; a writer that stops waiting is not told.
TEST_F(OutboxOnFake, TheBoundCountsWhatTheWritesHoldAndClearTellsTheirWriters)
{
    EXPECT_TRUE(outbox.Fits(kOutboxBound / 2));
    EXPECT_FALSE(outbox.Fits(kOutboxBound));
    size_t kept = 0;
    while (outbox.Fits(100)) {
        outbox.Keep(Bytes(100, 0x11), false, t0);
        ++kept;
    }
    EXPECT_LT(kept, kOutboxBound / 100) << "each write's own cost counts";
    EXPECT_GT(kept, kOutboxBound / 300);
    line->MakeRoom(100);
    outbox.WriteSome(device, t0);
    EXPECT_TRUE(outbox.Fits(100)) << "a write that went frees its share";

    int waiting = 0, forgotten = 0;
    outbox.Keep(Bytes{1}, false, t0, &waiting);
    outbox.Keep(Bytes{2}, false, t0, &forgotten);
    outbox.Forget(&forgotten);
    const uint64_t progress = outbox.Progress();
    outbox.Clear();
    EXPECT_TRUE(outbox.Empty());
    EXPECT_TRUE(outbox.Fits(kOutboxBound / 2));
    EXPECT_EQ(waiting, ECANCELED);
    EXPECT_EQ(forgotten, kWriteWaiting);
    EXPECT_EQ(outbox.Lost(), 0u);
    EXPECT_GT(outbox.Progress(), progress) << "a waiting writer sees the drop";
}

} // namespace
} // namespace tavi
