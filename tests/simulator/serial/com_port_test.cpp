#include "simulator/serial/com_port.h"

#include "resource/module_packet.h"
#include "tests/simulator/serial/com_event_collector.h"
#include "tests/simulator/fake_serial_device.h"
#include "tests/simulator/serial/numbered_frames.h"
#include "tests/simulator/serial/queue_waits.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace tavi {
namespace {

// A raw write no test stops.
const std::atomic<bool> kNoStop{false};

using Bytes = std::vector<uint8_t>;
using test::EventCollector;
using test::FakeLine;
using test::FakeSerialDevice;

const std::string kPath = "/dev/fake";

struct PortOnFake : ::testing::Test {
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
    EventCollector owner; // outlives the port, which may call it until it closes
    CComPort port{std::make_unique<FakeSerialDevice>(line)};

    bool Open() { return port.Open(&owner, kPath, SerialSettings{}); }
    std::vector<Bytes> Writes()
    {
        std::lock_guard lock(line->mutex);
        return line->writes;
    }
    std::vector<ComEvent> Drain()
    {
        std::vector<ComEvent> events;
        port.DrainEvents([&](const ComEvent& e) { events.push_back(e); });
        return events;
    }
};

TEST_F(PortOnFake, WritesFramesAndRawBlocks)
{
    ASSERT_TRUE(Open());
    EXPECT_TRUE(port.WritePacket(0xE9, Bytes{0x00, 0x01}));
    EXPECT_TRUE(port.WriteRaw(Bytes{0x01, 0x02, 0x03}, kNoStop));
    EXPECT_EQ(Writes(), (std::vector<Bytes>{{0x55, 0x03, 0xE9, 0x00, 0x01, 0xEA, 0xAA}, {0x01, 0x02, 0x03}}));
}

TEST_F(PortOnFake, LongAnswersUseTheLongForm)
{
    ASSERT_TRUE(Open());
    Bytes data(124);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i);
    ASSERT_TRUE(port.WritePacket(0x81, data));
    Bytes frame = Writes().back();
    ASSERT_EQ(frame.size(), 130u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 4), (Bytes{0x55, 0x80, 0x7D, 0x81}));
    EXPECT_EQ(Bytes(frame.begin() + 4, frame.begin() + 128), data);
    // sum of 0x81 and 0..123 = 0x81 + 7626 = 7755 = 0x1E4B
    EXPECT_EQ(frame[128], 0x4B);
    EXPECT_EQ(frame[129], 0xAA);

    // The largest frame the receiving ring holds is 2047 bytes: 2041 data bytes.
    EXPECT_TRUE(port.WritePacket(0x81, Bytes(2041, 0)));
    EXPECT_EQ(Writes().back().size(), 2047u);
    EXPECT_FALSE(port.WritePacket(0x81, Bytes(2042, 0)));
    EXPECT_EQ(Writes().size(), 2u);
}

// A secret's frame goes out whole; afterwards the buffer the device was handed
// and the caller's data hold zeros, also when nothing could be written.
TEST_F(PortOnFake, ASecretPacketLeavesNoCopyBehind)
{
    const auto allZero = [](std::span<const uint8_t> bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
    };
    const Bytes packet{'U', 'O', 'F', '1', '2', '3', '4', '5', '6', '7', '8'};
    ASSERT_TRUE(Open());
    Bytes data = packet;
    ASSERT_TRUE(port.WriteSecretPacket(0xF8, data));
    EXPECT_TRUE(allZero(data));
    std::span<const uint8_t> handedOut;
    {
        std::lock_guard lock(line->mutex);
        ASSERT_EQ(line->writes.size(), 1u);
        EXPECT_EQ(line->writes[0], EncodeFrame(0xF8, packet));
        handedOut = line->handedOut[0];
    }
    EXPECT_EQ(handedOut.size(), packet.size() + 5);
    EXPECT_TRUE(allZero(handedOut)) << "the port's frame buffer";

    {
        std::lock_guard lock(line->mutex);
        line->writeError = EPIPE;
    }
    data = packet;
    EXPECT_FALSE(port.WriteSecretPacket(0xF9, data));
    EXPECT_TRUE(allZero(data));
    port.Close();
    data = packet;
    EXPECT_FALSE(port.WriteSecretPacket(0xF9, data));
    EXPECT_TRUE(allZero(data)) << "wiped when the port is closed";
    Bytes tooLong(kShortFrameMaxData + 1, 0x31);
    EXPECT_FALSE(port.WriteSecretPacket(0xF9, tooLong));
    EXPECT_TRUE(allZero(tooLong));
    EXPECT_EQ(Writes().size(), 1u);
}

TEST_F(PortOnFake, WritesNothingWhileClosed)
{
    EXPECT_FALSE(port.WritePacket(0xE9, Bytes{0x00}));
    ASSERT_TRUE(Open());
    port.Close();
    EXPECT_FALSE(port.WriteRaw(Bytes{0x01}, kNoStop));
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(Drain().empty());
}

TEST_F(PortOnFake, TwoWritingThreadsNeverShareAWrite)
{
    ASSERT_TRUE(Open());
    auto writer = [&](uint8_t cmd) {
        Bytes data(40, cmd);
        for (int i = 0; i < 300; ++i)
            port.WritePacket(cmd, data);
    };
    std::thread download(writer, 0x12);
    writer(0xE5);
    download.join();
    std::vector<Bytes> writes = Writes();
    EXPECT_FALSE(line->overlapped);
    ASSERT_EQ(writes.size(), 600u);
    for (const Bytes& w : writes)
        EXPECT_EQ(w, EncodeFrame(w[2], Bytes(40, w[2])));
}

TEST_F(PortOnFake, OpenResults)
{
    line->openResult = {SerialOpenStatus::CannotOpen, "", ENOENT};
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Drain().empty()); // the caller says it could not open the port

    line->openResult = {SerialOpenStatus::RateRefused, "", EINVAL};
    EXPECT_FALSE(port.Open(&owner, kPath, SerialSettings{256000}));
    std::vector<ComEvent> refused = Drain();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].kind, ComEventKind::Error);
    EXPECT_EQ(refused[0].errorKind, ComErrorKind::RateRefused);
    EXPECT_EQ(refused[0].errorText,
              "WARNING:  Setting 256000 baud Failed with the following error: \nInvalid argument\nPort: /dev/fake\n");
    EXPECT_FALSE(port.IsOpen());

    line->openResult = {SerialOpenStatus::ConfigFailed, "tcgetattr()", ENOTTY};
    EXPECT_TRUE(Open());
    EXPECT_TRUE(port.IsOpen());
    std::vector<ComEvent> config = Drain();
    ASSERT_EQ(config.size(), 1u);
    EXPECT_EQ(config[0].errorText, "WARNING:  tcgetattr() Failed with the following error: \n"
                                   "Inappropriate ioctl for device\nPort: /dev/fake\n");
    EXPECT_GE(owner.notices(), 2u);
}

// One box per opening, and a note of every loss: losses that wait to be
// told are told together.
TEST_F(PortOnFake, AWriteFailureIsShownOncePerOpeningAndEveryLossIsNoted)
{
    ASSERT_TRUE(Open());
    line->writeError = ETIMEDOUT; // the line would not take the bytes
    EXPECT_FALSE(port.WritePacket(0xE9, Bytes{0x00}));
    EXPECT_FALSE(port.WriteRaw(Bytes{0x01}, kNoStop));
    std::vector<ComEvent> first = Drain();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, ComEventKind::Error);
    EXPECT_EQ(first[0].errorKind, ComErrorKind::Write);
    EXPECT_EQ(first[0].errorText,
              "WARNING:  write() Failed with the following error: \nConnection timed out\nPort: /dev/fake\n");
    EXPECT_EQ(first[1].kind, ComEventKind::WritesLost);
    EXPECT_EQ(first[1].count, 2u);

    EXPECT_FALSE(port.WritePacket(0xE9, Bytes{0x00}));
    std::vector<ComEvent> later = Drain();
    ASSERT_EQ(later.size(), 1u) << "no second box in the opening";
    EXPECT_EQ(later[0].kind, ComEventKind::WritesLost);
    EXPECT_EQ(later[0].count, 1u);

    ASSERT_TRUE(Open());
    EXPECT_FALSE(port.WriteRaw(Bytes{0x01}, kNoStop));
    std::vector<ComEvent> reopened = Drain();
    ASSERT_EQ(reopened.size(), 2u);
    EXPECT_EQ(reopened[0].kind, ComEventKind::Error);
    EXPECT_EQ(reopened[1].count, 1u);
}

// The errors of a device that went away are told once as the device gone,
// never as a box nor as writes lost; other errors are shown once.
struct FailureCase {
    int error;
    ComEventKind kind;
};

TEST_F(PortOnFake, AFailedWriteTellsAGoneDeviceApart)
{
    for (FailureCase c : {FailureCase{EIO, ComEventKind::DeviceGone}, FailureCase{ENXIO, ComEventKind::DeviceGone},
                          FailureCase{ENODEV, ComEventKind::DeviceGone}, FailureCase{EPERM, ComEventKind::Error}}) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(Open());
        line->writeError = c.error;
        EXPECT_FALSE(port.WritePacket(0xE9, Bytes{0x00}));
        EXPECT_FALSE(port.WriteRaw(Bytes{0x01}, kNoStop));
        std::vector<ComEvent> events = Drain();
        const bool gone = c.kind == ComEventKind::DeviceGone;
        ASSERT_EQ(events.size(), gone ? 1u : 2u);
        EXPECT_EQ(events[0].kind, c.kind);
        if (!gone) {
            EXPECT_EQ(events[1].count, 2u);
        }
    }
}

TEST_F(PortOnFake, AFailedReadInTheReceiveThreadIsToldOnce)
{
    for (FailureCase c : {FailureCase{EIO, ComEventKind::DeviceGone}, FailureCase{ENXIO, ComEventKind::DeviceGone},
                          FailureCase{EINVAL, ComEventKind::Error}}) {
        SCOPED_TRACE(c.error);
        ASSERT_TRUE(Open());
        {
            std::lock_guard lock(line->mutex);
            line->readError = c.error;
            line->reads = 0;
        }
        ASSERT_TRUE(port.StartMonitoring());
        {
            std::unique_lock lock(line->mutex);
            ASSERT_TRUE(line->changed.wait_for(lock, std::chrono::seconds(5), [&] { return line->reads >= 5; }));
        }
        std::vector<ComEvent> events = Drain();
        port.Close();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, c.kind);
        if (c.kind == ComEventKind::Error) {
            EXPECT_EQ(events[0].errorText,
                      "WARNING:  read() Failed with the following error: \nInvalid argument\nPort: /dev/fake\n");
        }
    }
}

TEST_F(PortOnFake, DeliversFramesRunsAndLinearFramesInOrder)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    line->Arrive({0x55, 0x03, 0xE0});
    line->Arrive({0x00, 0x64, 0x44, 0xAA, 0x01, 0x02});
    line->Arrive({0x55});
    line->FallSilent();
    ASSERT_TRUE(owner.CollectCount(port, 3));
    ASSERT_EQ(owner.events.size(), 3u);
    const ComEvent& frame = owner.events[0];
    EXPECT_EQ(frame.kind, ComEventKind::Frame);
    EXPECT_EQ(frame.cmd, 0xE0);
    EXPECT_EQ(frame.position, 3);
    EXPECT_EQ(frame.length, 3);
    EXPECT_EQ(frame.bytes, (Bytes{0x00, 0x64}));
    EXPECT_EQ(owner.events[1].kind, ComEventKind::Skipped);
    EXPECT_EQ(owner.events[1].bytes, (Bytes{0x01, 0x02}));
    EXPECT_EQ(owner.events[1].position, 7);
    EXPECT_EQ(owner.events[2].bytes, (Bytes{0x55}));

    port.SetReceiveMode(1);
    line->Arrive({0x55, 0x03, 0x00, 0x01, 0x02, 0x03, 0xAA});
    ASSERT_TRUE(owner.CollectCount(port, 4));
    const ComEvent& linear = owner.events[3];
    EXPECT_EQ(linear.kind, ComEventKind::LinearFrame);
    EXPECT_EQ(linear.cmd, 0x00);
    EXPECT_EQ(linear.length, 2);
    EXPECT_EQ(linear.bytes, (Bytes{0x01, 0x02}));
}

TEST_F(PortOnFake, FastPollKeepsAnIncompleteFrameOverASilence)
{
    ASSERT_TRUE(Open());
    port.SetFastPoll(true);
    ASSERT_TRUE(port.StartMonitoring());
    line->Arrive({0x55, 0x03, 0xE0, 0x00});
    line->FallSilent();
    ASSERT_TRUE(line->WaitTaken());
    line->Arrive({0x64, 0x44, 0xAA});
    ASSERT_TRUE(owner.CollectCount(port, 1));
    EXPECT_EQ(owner.events[0].kind, ComEventKind::Frame);

    // Opening clears fast poll: the same split frame is now dropped at the silence.
    owner.events.clear();
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    line->Arrive({0x55, 0x03, 0xE0, 0x00});
    line->FallSilent();
    ASSERT_TRUE(line->WaitTaken());
    line->Arrive({0x64, 0x44, 0xAA});
    ASSERT_TRUE(owner.CollectUntil(port, [&] {
        return !owner.events.empty() && owner.events.back().bytes.back() == 0xAA;
    }));
    EXPECT_EQ(owner.events[0].kind, ComEventKind::Skipped);
    EXPECT_EQ(owner.events[0].bytes, (Bytes{0x55, 0x03, 0xE0, 0x00}));
}

TEST_F(PortOnFake, ReopeningDropsEventsOfTheEarlierOpening)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    line->Arrive({0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA});
    {
        std::unique_lock lock(line->mutex);
        ASSERT_TRUE(line->changed.wait_for(lock, std::chrono::seconds(5), [&] { return line->inbound.empty(); }));
    }
    port.Close(); // the frame is queued by now, not yet drained
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(port.TakeDroppedFrames(), 1u);
}

// The window falls behind: the receiver leaves the bytes with the driver, so
// the queue stays within its bound; the pause is no silence (the frame it
// cuts survives it); the drain lets the receiver read on; and a close in the
// pause still ends the thread.
TEST_F(PortOnFake, AFullQueueHoldsTheReadsBackAndThePauseIsNoSilence)
{
    const auto heldBack = [&] {
        line->FallSilent(); // taken only by a receiver that does not watch the device
        std::unique_lock lock(line->mutex);
        return line->changed.wait_for(lock, std::chrono::seconds(5), [&] { return line->silences == 0; }) &&
               !line->inbound.empty();
    };
    const auto arriveInReads = [&](const Bytes& bytes) {
        for (size_t at = 0; at < bytes.size(); at += 4096)
            line->Arrive(Bytes(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + 4096)));
    };
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    const uint32_t count = 2 * kComQueueBound / test::kNumberedFrameSize;
    Bytes stream = test::NumberedFrames(0, count);
    const Bytes last = test::NumberedFrames(count, 1);
    stream.insert(stream.end(), last.begin(), last.begin() + 100); // cut by the pause
    arriveInReads(stream);
    ASSERT_TRUE(heldBack());
    EXPECT_LE(port.PeakQueuedBytes(), kComQueueBound);

    test::NumberedArrivals arrivals;
    const auto take = [&](const ComEvent& e) { arrivals.Take(e); };
    ASSERT_TRUE(owner.DrainUntil(port, take, [&] { return arrivals.next == count || arrivals.wrong; }));
    line->Arrive(Bytes(last.begin() + 100, last.end()));
    ASSERT_TRUE(owner.DrainUntil(port, take, [&] { return arrivals.next == count + 1 || arrivals.wrong; }));
    EXPECT_EQ(arrivals.wrong, 0u);
    EXPECT_LE(port.PeakQueuedBytes(), kComQueueBound);

    arriveInReads(test::NumberedFrames(0, count / 2)); // more than the queue takes
    ASSERT_TRUE(heldBack());
    port.Close();
    EXPECT_FALSE(port.IsOpen());
}

// A line faster than the window: one drain takes what was queued when it
// began, for one slice of time at most, so the window gets back to its own
// events in between, and the listener is told again of what is left.
TEST_F(PortOnFake, ADrainTakesWhatWasQueuedWhenItBeganForASliceAndTellsOfTheRest)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    const size_t notices = owner.notices();
    line->Arrive(test::NumberedFrames(0, 3));
    ASSERT_TRUE(owner.WaitForNotice(notices));
    const auto queued = [&](size_t frames) { // each frame's event holds at least its object and data
        const size_t bytes = frames * (sizeof(ComEvent) + test::kNumberedDataSize);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (port.QueuedBytes() < bytes && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        return port.QueuedBytes() >= bytes;
    };
    ASSERT_TRUE(queued(3));

    test::NumberedArrivals arrivals;
    size_t noticesInDrain = 0;
    const size_t handled = port.DrainEvents([&](const ComEvent& e) {
        if (arrivals.next == 0) {
            line->Arrive(test::NumberedFrames(3, 2)); // the MCU goes on while the window works
            EXPECT_TRUE(queued(4));
            noticesInDrain = owner.notices();
        }
        arrivals.Take(e);
    });
    EXPECT_EQ(handled, 3u);
    EXPECT_EQ(arrivals.next, 3u);
    EXPECT_GT(owner.notices(), noticesInDrain) << "the listener hears of the two frames left";

    port.DrainEvents([&](const ComEvent& e) { arrivals.Take(e); });
    EXPECT_EQ(arrivals.next, 5u);
    EXPECT_EQ(arrivals.wrong, 0u);

    // Frames slower to run than the line brings them: a drain ends with its
    // slice of time, here after the first frame, and tells of the rest.
    line->Arrive(test::NumberedFrames(5, 3));
    ASSERT_TRUE(queued(3));
    for (uint32_t next = 6; next <= 8; ++next) {
        const size_t before = owner.notices();
        EXPECT_EQ(port.DrainEvents([&](const ComEvent& e) { arrivals.Take(e); }, std::chrono::milliseconds(0)), 1u);
        EXPECT_EQ(arrivals.next, next);
        EXPECT_EQ(owner.notices() > before, next < 8) << "told again only while frames wait";
    }
    EXPECT_EQ(arrivals.wrong, 0u);
}

// A line that takes only part of a write: the writer does not wait, the
// receive thread writes the rest once the line has room, and the writes
// behind it follow in order, never mixed.
TEST_F(PortOnFake, WhatTheLineDoesNotTakeGoesOutWhenItHasRoomWithoutTheWriterWaiting)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    line->SetRoom(10);
    const struct {
        uint8_t cmd;
        Bytes data;
    } packets[] = {
        {0xE9, {0x00, 0x01}},       // a frame of 7 bytes
        {0xEB, Bytes(6, 0x22)},     // 11
        {0xE0, {0x01, 0x02, 0x03}}, // 8
    };
    std::vector<Bytes> frames;
    Bytes expected;
    for (const auto& [cmd, data] : packets) {
        EXPECT_TRUE(port.WritePacket(cmd, data));
        frames.push_back(EncodeFrame(cmd, data));
        expected.insert(expected.end(), frames.back().begin(), frames.back().end());
    }
    EXPECT_EQ(Writes(), (std::vector<Bytes>{frames[0], Bytes(frames[1].begin(), frames[1].begin() + 3)}));

    line->MakeRoom(100);
    std::unique_lock lock(line->mutex);
    ASSERT_TRUE(line->changed.wait_for(lock, std::chrono::seconds(5),
                                       [&] { return line->WrittenLocked().size() == expected.size(); }));
    EXPECT_EQ(line->WrittenLocked(), expected);
    EXPECT_FALSE(line->overlapped);
}

// A write that makes no progress for a second fails: its box goes ahead of
// the frames the window has not taken yet, and a write kept later, that has
// not waited as long, still goes out once the line takes bytes again.
TEST_F(PortOnFake, AStalledWriteIsShownAheadOfTheReceivedFramesAndTheNextGoesOn)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    line->SetRoom(0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(port.WritePacket(0xE9, Bytes{0x00, 0x01}));
    line->Arrive(test::NumberedFrames(0, 50));
    // The second is kept half a stall after the first: when the first fails,
    // the second has waited half a stall, and its own stall leaves the line
    // half a stall to take bytes again.
    std::this_thread::sleep_for(kWriteStall / 2);
    ASSERT_TRUE(port.WritePacket(0xEB, Bytes(6, 0x22)));
    ASSERT_LT(std::chrono::steady_clock::now() - start, kWriteStall) << "kept before the first could fail";
    ASSERT_TRUE(test::QueuedMore(port, 50 * (sizeof(ComEvent) + test::kNumberedDataSize) - 1));
    ASSERT_TRUE(test::QueuedMore(port, port.QueuedBytes())) << "the failed write is told";
    EXPECT_GE(std::chrono::steady_clock::now() - start, kWriteStall);

    std::vector<ComEvent> events;
    for (int drain = 0; drain < 2; ++drain)
        port.DrainEvents([&](const ComEvent& event) { events.push_back(event); }, std::chrono::milliseconds(0));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, ComEventKind::Error) << "the box comes before the frames";
    EXPECT_EQ(events[0].errorText,
              "WARNING:  write() Failed with the following error: \nConnection timed out\nPort: /dev/fake\n");
    EXPECT_EQ(events[1].kind, ComEventKind::LineStalled) << "and so does the note of the stall";

    line->MakeRoom(100);
    std::unique_lock lock(line->mutex);
    ASSERT_TRUE(line->changed.wait_for(lock, std::chrono::seconds(5), [&] { return !line->writes.empty(); }));
    EXPECT_EQ(line->writes[0], EncodeFrame(0xEB, Bytes(6, 0x22))) << "the stalled frame is lost, the next goes";
}

// The line takes the first bytes of a frame and then nothing: the frames
// behind it are lost as their seconds end, with one box, one note as the
// stall first loses writes and one with the stall's total when the line takes
// bytes again; the begun frame waits however long and goes out whole.
TEST_F(PortOnFake, AStallNeverCutsTheFrameTheLineHasBegunAndIsToldTwice)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    line->SetRoom(3);
    const Bytes begun = EncodeFrame(0xE9, Bytes{0x00, 0x01});
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(port.WritePacket(0xE9, Bytes{0x00, 0x01}));
    for (uint8_t k = 0; k < 3; ++k)
        ASSERT_TRUE(port.WritePacket(0xE0, Bytes{k}));
    std::vector<ComEvent> stalled;
    ASSERT_TRUE(test::WaitFor([&] {
        for (const ComEvent& e : Drain())
            stalled.push_back(e);
        return stalled.size() >= 2;
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, kWriteStall);
    ASSERT_EQ(stalled.size(), 2u);
    EXPECT_EQ(stalled[0].errorText,
              "WARNING:  write() Failed with the following error: \nConnection timed out\nPort: /dev/fake\n");
    EXPECT_EQ(stalled[1].kind, ComEventKind::LineStalled);

    // A frame written in the stall is lost in its turn, and only counted.
    ASSERT_TRUE(port.WritePacket(0xE0, Bytes{3}));
    std::this_thread::sleep_for(kWriteStall + std::chrono::milliseconds(200));
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(Writes(), (std::vector<Bytes>{Bytes(begun.begin(), begun.begin() + 3)}));

    line->MakeRoom(100);
    std::vector<ComEvent> ended;
    ASSERT_TRUE(test::WaitFor([&] {
        for (const ComEvent& e : Drain())
            ended.push_back(e);
        return !ended.empty();
    }));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].kind, ComEventKind::StallEnded);
    EXPECT_EQ(ended[0].count, 4u);
    EXPECT_EQ(line->Written(), begun) << "the begun frame whole, nothing after it";
    ASSERT_TRUE(port.WritePacket(0xE0, Bytes{4}));
    EXPECT_TRUE(Drain().empty()) << "the stall is over";
}

// What waits for the line is bounded: a write beyond it is refused and shown;
// the close drops what waits, and a writer waiting for its bytes hears it at
// once.
TEST_F(PortOnFake, TheOutboxIsBoundedAndTheCloseDropsItAndEndsAWaitingWriter)
{
    ASSERT_TRUE(Open());
    line->SetRoom(0);
    const Bytes data(2000, 0x33);
    const size_t frameSize = EncodeFrame(0x81, data).size();
    size_t accepted = 0;
    while (port.WritePacket(0x81, data) && accepted < 10000)
        ++accepted;
    EXPECT_LE(accepted * frameSize, kOutboxBound);
    EXPECT_GE(accepted * (frameSize + 256), kOutboxBound);
    std::vector<ComEvent> refused = Drain();
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].errorText,
              "WARNING:  write() Failed with the following error: \nNo buffer space available\nPort: /dev/fake\n");
    EXPECT_EQ(refused[1].count, 1u) << "the refused write is noted as lost";

    // No receive thread runs, so the raw writer waits until the close (or
    // two stall periods). Its block is the first write, so the device is
    // asked for it: the writer then holds the write lock until it waits, and
    // the close takes that lock.
    port.Close();
    ASSERT_TRUE(Open());
    std::atomic<bool> written{true};
    std::atomic<std::chrono::steady_clock::time_point> returned{};
    const int writeCalls = [&] {
        std::lock_guard lock(line->mutex);
        return line->writeCalls;
    }();
    std::thread download([&] {
        written = port.WriteRaw(Bytes(32, 0x44), kNoStop);
        returned = std::chrono::steady_clock::now();
    });
    EXPECT_TRUE(line->WaitWriteCalls(writeCalls));
    const auto closed = std::chrono::steady_clock::now();
    port.Close();
    download.join();
    EXPECT_GE(returned.load(), closed) << "the writer waited until the close";
    EXPECT_LT(returned.load() - closed, kWriteStall) << "the close ends the wait";
    EXPECT_FALSE(written.load());
    EXPECT_TRUE(Writes().empty());
    ASSERT_TRUE(Open());
    EXPECT_TRUE(port.WritePacket(0x81, data)) << "the new opening's outbox starts empty";
}

// The download's writer waits for its own bytes alone: a window's write
// behind them that the line never takes does not fail them.
TEST_F(PortOnFake, ARawWriteWaitsForItsOwnBytesAlone)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    line->SetRoom(0);
    std::atomic<bool> written{false};
    std::thread download([&] { written = port.WriteRaw(Bytes{1, 2, 3, 4}, kNoStop); });
    EXPECT_TRUE(line->WaitWriteCalls(0)); // the block waits in the outbox first
    EXPECT_TRUE(port.WritePacket(0xE9, Bytes{0x00}));
    line->MakeRoom(4);
    download.join();
    EXPECT_TRUE(written.load());
    EXPECT_EQ(Writes(), (std::vector<Bytes>{{1, 2, 3, 4}}));
}

// The download's writer returns once the line took its block, not before.
TEST_F(PortOnFake, ARawWriteReturnsOnceTheLineTookItsBytes)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(port.StartMonitoring());
    line->SetRoom(10);
    std::atomic<bool> done{false};
    std::thread download([&] {
        EXPECT_TRUE(port.WriteRaw(Bytes(32, 0x44), kNoStop));
        done = true;
    });
    EXPECT_TRUE(line->WaitWriteCalls(0)); // the line took the block's first 10 bytes
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load());
    line->MakeRoom(22);
    download.join();
    EXPECT_EQ(line->Written(), Bytes(32, 0x44));
}

// A serial driver's close waits until its output has gone, half a minute
// at a low rate: every way the port closes the device first drops what the
// line has not sent, after the outbox's last write. A driver that holds
// nothing is left alone: a pseudo-terminal's other end would lose what it
// has not read yet.
TEST_F(PortOnFake, EveryCloseDropsWhatTheLineHasNotSentFirst)
{
    const struct {
        const char* name;
        std::function<void(CComPort&)> close;
    } closes[] = {
        {"close", [](CComPort& p) { p.Close(); }},
        {"line gone", [](CComPort& p) { p.CloseAfterLineGone(); }},
        {"opening again", [this](CComPort&) { Open(); }},
    };
    for (const auto& c : closes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open());
        line->SetRoom(0);
        ASSERT_TRUE(port.WritePacket(0xE9, Bytes{0x00}));
        line->SetRoom(SIZE_MAX);
        line->SetUnsent(4000);
        const int discards = line->discards;
        const size_t written = line->Written().size();
        c.close(port);
        EXPECT_EQ(line->discards, discards + 1);
        EXPECT_EQ(line->unsentAtClose, 0u);
        EXPECT_EQ(line->Written().size(), written + EncodeFrame(0xE9, Bytes{0x00}).size()) << "the outbox's last write went first";
        port.Close();
    }
    ASSERT_TRUE(Open());
    line->SetUnsent(0);
    const int discards = line->discards;
    port.Close();
    EXPECT_EQ(line->discards, discards) << "nothing held, nothing dropped";
}

// A serial driver may hold the device's last close until its output has
// gone: no close of the port waits for that, and the same device does not
// open again until that close is done, while another device opens at once.
TEST_F(PortOnFake, NoCloseWaitsForTheDevicesLastCloseAndTheDeviceOpensOnceItIsDone)
{
    const std::string other = "/dev/fake-other";
    const struct {
        const char* name;
        std::function<void()> close;
    } closes[] = {
        {"close", [this] { port.Close(); }},
        {"line gone", [this] { port.CloseAfterLineGone(); }},
        {"opening another device", [&] { EXPECT_TRUE(port.Open(&owner, other, SerialSettings{})); }},
    };
    for (const auto& c : closes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open());
        line->HoldCloses();
        c.close();
        EXPECT_EQ(line->ClosesHeld(), 1) << "returned while the device's close goes on";
        EXPECT_TRUE(port.DeviceClosing(kPath));
        EXPECT_FALSE(port.DeviceClosing(other));
        if (port.IsOpen()) {
            EXPECT_EQ(port.DevicePath(), other) << "another device opens at once";
            port.Close();
        }
        const int opens = line->opens;
        EXPECT_FALSE(Open());
        EXPECT_EQ(port.LastOpenAttempt().result.error, EBUSY);
        EXPECT_EQ(line->opens, opens) << "the device is not tried while its close goes on";

        line->ReleaseCloses();
        EXPECT_TRUE(test::WaitFor([&] { return !port.DeviceClosing(kPath) && !port.DeviceClosing(other); }));
        EXPECT_EQ(line->ClosesHeld(), 0);
        EXPECT_TRUE(Open());
        port.Close();
    }
}

TEST(PortEnd, ThePortsEndLeavesItsDevicesCloseToFinishOnItsOwn)
{
    auto line = std::make_shared<FakeLine>();
    EventCollector owner;
    auto port = std::make_unique<CComPort>(std::make_unique<FakeSerialDevice>(line));
    ASSERT_TRUE(port->Open(&owner, kPath, SerialSettings{}));
    ASSERT_TRUE(port->StartMonitoring());
    line->HoldCloses();
    port.reset();
    EXPECT_EQ(line->ClosesHeld(), 1) << "the port ended while its device's close goes on";
    line->ReleaseCloses();
    EXPECT_TRUE(test::WaitFor([&] { return line->ClosesHeld() == 0; }));
}

// The download thread's waits, for its block and for the line to send it,
// end at once when it is stopped: the line may take a byte now and then,
// so a wait for it has no bound.
TEST_F(PortOnFake, ADownloadsWaitsEndWhenItIsStopped)
{
    ASSERT_TRUE(Open());
    line->SetRoom(0);
    std::atomic<bool> stop{false};
    std::atomic<bool> written{true};
    std::thread download([&] { written = port.WriteRaw(Bytes(32, 0x44), stop); });
    EXPECT_TRUE(line->WaitWriteCalls(0));
    auto stopped = std::chrono::steady_clock::now();
    stop = true;
    port.WakeRawWriters();
    download.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, kWriteStall) << "no wait for the line";
    EXPECT_FALSE(written.load());
    EXPECT_FALSE(port.WriteRaw(Bytes{0x01}, stop)) << "a stopped download writes no more";

    stop = false;
    line->SetUnsent(100);
    std::optional<size_t> unsent;
    std::thread end([&] { unsent = port.WaitSent(stop); });
    EXPECT_TRUE(line->WaitNextUnsentLook());
    stopped = std::chrono::steady_clock::now();
    stop = true;
    port.WakeRawWriters();
    end.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, kWriteStall) << "no wait for the line";
    EXPECT_EQ(unsent, 100u);
}

// The end of a download waits while the line sends what the driver holds,
// gives up when it sends nothing for a second, and cannot tell what went
// when the port closed or the device went away.
TEST_F(PortOnFake, TheWaitForTheLineToSendEndsWhenItIsSentOrStops)
{
    ASSERT_TRUE(Open());
    const std::atomic<bool> stop{false};
    EXPECT_EQ(port.WaitSent(stop), 0u) << "nothing held";

    line->SetUnsent(300);
    std::optional<size_t> unsent;
    std::thread end([&] { unsent = port.WaitSent(stop); });
    for (size_t left : {200, 100, 0}) {
        EXPECT_TRUE(line->WaitNextUnsentLook());
        line->SetUnsent(left);
    }
    end.join();
    EXPECT_EQ(unsent, 0u);

    line->SetUnsent(50);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.WaitSent(stop), 50u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, kWriteStall);

    std::thread gone([&] { unsent = port.WaitSent(stop); });
    EXPECT_TRUE(line->WaitNextUnsentLook());
    {
        std::lock_guard lock(line->mutex);
        line->readError = EIO; // a pulled adapter: the driver's count is lost with it
    }
    gone.join();
    EXPECT_FALSE(unsent) << "what went is not known";
    port.Close();
    EXPECT_FALSE(port.WaitSent(stop)) << "closed";
}

TEST(ComEventReaders, ReadBigEndianAtRingPositionsAcrossTheEnd)
{
    ComEvent e;
    e.position = 2046;
    e.bytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    uint16_t pos = 2046;
    EXPECT_EQ(e.ReadByte(pos), 0x01);
    EXPECT_EQ(pos, 2047);
    EXPECT_EQ(e.ReadU16(pos), 0x0203);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(e.ReadU32(pos), 0x04050600u); // past the data reads zeros
    EXPECT_EQ(pos, 5);
}

} // namespace
} // namespace tavi
