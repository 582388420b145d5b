// The queue between the receiver and the window: notices first, openings
// apart, and the receiver's wait for room.

#include "simulator/serial/com_event_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace tavi {
namespace {

ComEvent Frame(uint32_t generation, uint8_t cmd, size_t size = 4)
{
    ComEvent e;
    e.kind = ComEventKind::Frame;
    e.generation = generation;
    e.cmd = cmd;
    e.bytes.assign(size, cmd);
    return e;
}

using KindAndCmd = std::pair<ComEventKind, uint8_t>;

std::vector<KindAndCmd> PopAll(ComEventQueue& queue)
{
    std::vector<KindAndCmd> popped;
    while (std::optional<ComEvent> e = queue.Pop())
        popped.emplace_back(e->kind, e->cmd);
    return popped;
}

// A window that is behind hears at once that the device went away or that a
// write failed; the frames keep their order.
TEST(ComEventQueue, NoticesGoAheadOfTheReceivedData)
{
    ComEventQueue queue;
    const uint32_t g = queue.Restart(nullptr);
    queue.Push(Frame(g, 1));
    queue.Push(Frame(g, 2));
    queue.PushError(ComErrorKind::Write, "box", g);
    queue.Push(Frame(g, 3));
    queue.PushDeviceGone(g);
    EXPECT_EQ(queue.Size(), 5u);
    EXPECT_EQ(PopAll(queue), (std::vector<KindAndCmd>{{ComEventKind::Error, 0},
                                                      {ComEventKind::DeviceGone, 0},
                                                      {ComEventKind::Frame, 1},
                                                      {ComEventKind::Frame, 2},
                                                      {ComEventKind::Frame, 3}}));
    EXPECT_FALSE(queue.Pop());
    EXPECT_EQ(queue.HeldBytes(), 0u);
}

// Stop ends the opening: nothing of it is popped afterwards, also what its
// threads push late; Restart begins the next.
TEST(ComEventQueue, StopDropsTheOpeningAndRefusesItsLatePushes)
{
    ComEventQueue queue;
    const uint32_t g = queue.Restart(nullptr);
    for (uint8_t cmd = 0; cmd < 100; ++cmd)
        queue.Push(Frame(g, cmd));
    queue.Stop();
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(queue.HeldBytes(), 0u);
    queue.Push(Frame(g, 1));
    std::vector<ComEvent> read{Frame(g, 2), Frame(g, 3)};
    queue.PushAll(read);
    queue.PushError(ComErrorKind::Read, "late", g);
    queue.PushDeviceGone(g);
    EXPECT_TRUE(PopAll(queue).empty());
    EXPECT_TRUE(read.empty());

    const uint32_t next = queue.Restart(nullptr);
    EXPECT_NE(next, g);
    std::vector<ComEvent> nextRead{Frame(next, 7), Frame(next, 8)};
    queue.PushAll(nextRead);
    queue.PushError(ComErrorKind::Read, "box", next);
    EXPECT_EQ(PopAll(queue),
              (std::vector<KindAndCmd>{{ComEventKind::Error, 0}, {ComEventKind::Frame, 7}, {ComEventKind::Frame, 8}}));
}

// The receiver that found no room is woken by the pop that makes room for
// its read, not later; one wait, one wake.
TEST(ComEventQueue, ThePopThatMakesRoomForAReadWakesTheReceiverOnce)
{
    int wakes = 0;
    const size_t perEvent = sizeof(ComEvent) + 100;
    ComEventQueue queue([&] { ++wakes; }, 10 * perEvent);
    const uint32_t g = queue.Restart(nullptr);
    for (int i = 0; i < 10; ++i)
        queue.Push(Frame(g, uint8_t(i), 100));
    EXPECT_EQ(queue.HeldBytes(), 10 * perEvent);
    EXPECT_EQ(queue.RoomOrArmWake(1), 0u);
    queue.Pop();
    EXPECT_EQ(wakes, 1) << "the wait for one byte";
    EXPECT_EQ(queue.RoomOrArmWake(perEvent), perEvent);
    queue.Push(Frame(g, 10, 100));
    EXPECT_EQ(queue.RoomOrArmWake(3 * perEvent), 0u);
    wakes = 0;
    queue.Pop();
    queue.Pop();
    EXPECT_EQ(wakes, 0);
    queue.Pop();
    EXPECT_EQ(wakes, 1) << "room for the read after three pops";
    queue.Pop();
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(queue.RoomOrArmWake(3 * perEvent), 4 * perEvent);
    queue.Stop();
    EXPECT_EQ(wakes, 1);
}

ComEvent Stray(uint32_t generation)
{
    ComEvent e = Frame(generation, 0xFF, 3);
    e.kind = ComEventKind::Skipped;
    return e;
}

// The line went: what was received before the window closed the port runs,
// with no notice of the ended opening after the close (no box once the port
// shows closed); the opening keeps its data for three seconds from when the
// line went, and what is left then is dropped and counted.
TEST(ComEventQueue, WhatCameBeforeTheLineWentRunsForThreeSecondsAfterIt)
{
    ComEventQueue::Clock::time_point now{};
    ComEventQueue queue({}, kComQueueBound, [&] { return now; });
    const uint32_t g = queue.Restart(nullptr);
    for (uint8_t cmd = 1; cmd <= 4; ++cmd)
        queue.Push(Frame(g, cmd));
    queue.Push(Stray(g));
    now += std::chrono::milliseconds(500);
    queue.PushDeviceGone(g);
    std::vector<ComEvent> read{Frame(g, 5)}; // read before the window got to the notice
    queue.PushAll(read);
    queue.PushError(ComErrorKind::Write, "box", g);
    queue.PushWritesLost(3, g);

    now += std::chrono::seconds(1); // the window gets to the notice
    EXPECT_EQ(queue.Pop()->kind, ComEventKind::DeviceGone);
    queue.EndAfterLineGone();
    queue.Push(Frame(g, 11)); // pushed late by a thread of the ended opening
    EXPECT_EQ(queue.Pop()->cmd, 1) << "no box or note after the close";
    now += std::chrono::milliseconds(1999); // 2.999 s after the line went
    EXPECT_EQ(queue.Pop()->cmd, 2);
    EXPECT_EQ(queue.TakeDroppedFrames(), 0u);
    now += std::chrono::milliseconds(1);
    EXPECT_FALSE(queue.Pop()) << "three seconds after the line went";
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(queue.HeldBytes(), 0u);
    EXPECT_EQ(queue.TakeDroppedFrames(), 3u) << "frames 3, 4 and 5; the stray bytes are no frame";
    EXPECT_EQ(queue.TakeDroppedFrames(), 0u);

    const uint32_t next = queue.Restart(nullptr);
    queue.Push(Frame(next, 1));
    now += std::chrono::hours(1);
    EXPECT_EQ(queue.Pop()->cmd, 1) << "a new opening runs at its own pace";
}

// Ended after the line went without being told of it (the presence watch saw
// the device go): the three seconds count from the end. A close or an
// opening drops what is left at once.
TEST(ComEventQueue, TheRunAfterTheLineWentEndsWithACloseOrAnOpening)
{
    ComEventQueue::Clock::time_point now{};
    ComEventQueue queue({}, kComQueueBound, [&] { return now; });
    uint32_t g = queue.Restart(nullptr);
    queue.Push(Frame(g, 1));
    queue.Push(Frame(g, 2));
    now += std::chrono::seconds(10);
    queue.EndAfterLineGone();
    now += std::chrono::milliseconds(2999);
    EXPECT_EQ(queue.Pop()->cmd, 1);
    queue.Stop();
    EXPECT_FALSE(queue.Pop());
    EXPECT_EQ(queue.TakeDroppedFrames(), 1u);

    g = queue.Restart(nullptr);
    for (uint8_t cmd = 1; cmd <= 3; ++cmd)
        queue.Push(Frame(g, cmd));
    queue.PushDeviceGone(g);
    queue.EndAfterLineGone();
    queue.Restart(nullptr);
    EXPECT_FALSE(queue.Pop());
    EXPECT_EQ(queue.TakeDroppedFrames(), 3u);
}

// Writes lost while the window has not taken the notice join it; once it is
// taken, the next loss makes a new one. Losses of another opening are not
// told.
TEST(ComEventQueue, LostWritesJoinTheNoticeThatWaits)
{
    ComEventQueue queue;
    const uint32_t g = queue.Restart(nullptr);
    queue.Push(Frame(g, 1));
    queue.PushWritesLost(3, g);
    queue.PushWritesLost(0, g);
    queue.PushWritesLost(40, g);
    queue.PushWritesLost(5, g + 1);
    std::optional<ComEvent> lost = queue.Pop();
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->kind, ComEventKind::WritesLost);
    EXPECT_EQ(lost->count, 43u);
    queue.PushWritesLost(2, g);
    EXPECT_EQ(queue.Pop()->count, 2u) << "a new notice, ahead of the frame";
    EXPECT_EQ(queue.Pop()->cmd, 1);
    EXPECT_FALSE(queue.Pop());
}

using KindAndCount = std::pair<ComEventKind, uint64_t>;

std::vector<KindAndCount> Counts(const std::vector<ComEvent>& events)
{
    std::vector<KindAndCount> counts;
    for (const ComEvent& e : events)
        counts.emplace_back(e.kind, e.count);
    return counts;
}

std::vector<KindAndCount> PopCounts(ComEventQueue& queue)
{
    std::vector<ComEvent> popped;
    while (std::optional<ComEvent> e = queue.Pop())
        popped.push_back(std::move(*e));
    return Counts(popped);
}

// A stall is told twice however many writes it loses: as it first loses
// writes, and when the line takes bytes again, with how many it lost in all.
// The next stall is told anew; another opening's are not told.
TEST(ComEventQueue, AStallIsToldAsItBeginsAndWhenItEndsWithItsTotal)
{
    ComEventQueue queue;
    const uint32_t g = queue.Restart(nullptr);
    queue.PushStallEnded(g);
    EXPECT_EQ(queue.Size(), 0u) << "no stall to end";
    queue.PushStallLoss(2, g);
    queue.PushStallLoss(0, g);
    EXPECT_EQ(PopCounts(queue), (std::vector<KindAndCount>{{ComEventKind::LineStalled, 0}}));
    for (int i = 0; i < 37; ++i)
        queue.PushStallLoss(1, g);
    queue.PushStallLoss(9, g + 1);
    queue.PushStallEnded(g + 1);
    EXPECT_EQ(queue.Size(), 0u) << "later losses are counted, not told";
    queue.PushStallEnded(g);
    queue.PushStallEnded(g);
    queue.PushStallLoss(4, g);
    queue.PushStallEnded(g);
    EXPECT_EQ(PopCounts(queue), (std::vector<KindAndCount>{{ComEventKind::StallEnded, 39},
                                                           {ComEventKind::LineStalled, 0},
                                                           {ComEventKind::StallEnded, 4}}));
}

// What a close or an opening drops of the notices of lost writes is kept for
// the window to tell after it, the end of the stall in progress with it, in
// order, also over several closes; it stays small however many go by
// untold. Other notices go.
TEST(ComEventQueue, LossesWaitingAtACloseAreKeptUntoldAndTheCloseEndsTheStall)
{
    struct Case {
        const char* name;
        void (*close)(ComEventQueue&);
    };
    for (const Case& c : {Case{"stop", [](ComEventQueue& q) { q.Stop(); }},
                          Case{"reopen", [](ComEventQueue& q) { q.Restart(nullptr); }},
                          Case{"line gone", [](ComEventQueue& q) { q.EndAfterLineGone(); }}}) {
        ComEventQueue queue;
        uint32_t g = queue.Restart(nullptr);
        queue.PushError(ComErrorKind::Write, "box", g);
        queue.PushWritesLost(2, g);
        queue.PushStallLoss(3, g);
        queue.PushStallLoss(4, g);
        c.close(queue);
        EXPECT_EQ(queue.Size(), 0u) << c.name;
        EXPECT_EQ(Counts(queue.TakeUntoldLosses()), (std::vector<KindAndCount>{{ComEventKind::WritesLost, 2},
                                                                                {ComEventKind::LineStalled, 0},
                                                                                {ComEventKind::StallEnded, 7}}))
            << c.name;
        EXPECT_TRUE(queue.TakeUntoldLosses().empty()) << c.name;

        g = queue.Restart(nullptr);
        queue.PushStallLoss(1, g);
        ASSERT_EQ(queue.Pop()->kind, ComEventKind::LineStalled) << c.name;
        queue.PushStallLoss(5, g);
        c.close(queue);
        g = queue.Restart(nullptr);
        queue.PushWritesLost(1, g);
        queue.PushStallLoss(2, g);
        queue.Stop();
        EXPECT_EQ(Counts(queue.TakeUntoldLosses()), (std::vector<KindAndCount>{{ComEventKind::StallEnded, 6},
                                                                                {ComEventKind::WritesLost, 1},
                                                                                {ComEventKind::LineStalled, 0},
                                                                                {ComEventKind::StallEnded, 2}}))
            << c.name;
        queue.Stop();
        EXPECT_TRUE(queue.TakeUntoldLosses().empty()) << c.name << ": nothing is told twice";
    }

    ComEventQueue queue;
    for (int close = 0; close < 100; ++close) {
        queue.PushStallLoss(1, queue.Restart(nullptr));
        queue.Stop();
    }
    const std::vector<ComEvent> untold = queue.TakeUntoldLosses();
    EXPECT_LE(untold.size(), 16u);
    uint64_t total = 0;
    for (const ComEvent& e : untold)
        total += e.kind == ComEventKind::StallEnded ? e.count : 0;
    EXPECT_EQ(total, 100u) << "none lost from the count";
}

} // namespace
} // namespace tavi
