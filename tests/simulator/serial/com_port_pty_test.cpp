// The port end to end over a pseudo-terminal: the test plays the MCU on the
// master side, byte for byte.

#include "simulator/serial/com_port.h"

#include "simulator/serial/frame_scanner.h"

#include "resource/module_packet.h"
#include "tests/simulator/serial/com_event_collector.h"
#include "tests/simulator/serial/numbered_frames.h"
#include "tests/simulator/serial/queue_waits.h"
#include "tests/support/line_writer.h"
#include "tests/support/one_thread_relay.h"
#include "tests/support/pty_pair.h"
#include "tests/support/wait_for.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <span>
#include <thread>

namespace tavi {
namespace {

// A raw write no test stops.
const std::atomic<bool> kNoStop{false};

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
using test::EventCollector;
using test::HeldBack;
using test::QueuedMore;
using test::PtyPair;

const SerialSettings kLine{115200, 'N', 8, 1};

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct PortOnPty : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(pty.ok()); }
    bool OpenAndMonitor() { return port.Open(&owner, pty.slavePath(), kLine) && port.StartMonitoring(); }
    size_t FrameCount() const
    {
        size_t n = 0;
        for (const ComEvent& e : owner.events)
            n += e.kind == ComEventKind::Frame;
        return n;
    }

    PtyPair pty;
    EventCollector owner; // outlives the port, which may call it until it closes
    CComPort port;
};

TEST_F(PortOnPty, FramesAndNoiseArriveInOrder)
{
    ASSERT_TRUE(OpenAndMonitor());
    const Bytes first{0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA};
    const Bytes noise{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
    Bytes longData(300);
    for (size_t i = 0; i < longData.size(); ++i)
        longData[i] = uint8_t(i * 3);
    Bytes stream = first;
    stream.insert(stream.end(), noise.begin(), noise.end());
    for (const Bytes& frame : {EncodeFrame(0x81, longData), EncodeFrame(0x70, Bytes{0x12, 0x34})})
        stream.insert(stream.end(), frame.begin(), frame.end());
    ASSERT_TRUE(pty.Write(stream));

    ASSERT_TRUE(owner.CollectUntil(port, [&] { return FrameCount() == 3; }));
    std::vector<const ComEvent*> frames;
    Bytes skipped;
    for (const ComEvent& e : owner.events) {
        if (e.kind == ComEventKind::Frame)
            frames.push_back(&e);
        else if (e.kind == ComEventKind::Skipped) {
            EXPECT_EQ(frames.size(), 1u) << "stray bytes out of order";
            skipped.insert(skipped.end(), e.bytes.begin(), e.bytes.end());
        }
    }
    EXPECT_EQ(skipped, noise);
    for (const ComEvent& e : owner.events)
        EXPECT_NE(e.kind, ComEventKind::Error) << e.errorText;
    EXPECT_EQ(frames[0]->cmd, 0xE0);
    EXPECT_EQ(frames[0]->position, 3);
    EXPECT_EQ(frames[0]->bytes, (Bytes{0x00, 0x64}));
    EXPECT_EQ(frames[1]->cmd, 0x81);
    EXPECT_EQ(frames[1]->length, 301);
    EXPECT_EQ(frames[1]->position, 7 + 10 + 4);
    EXPECT_EQ(frames[1]->bytes, longData);
    uint16_t pos = frames[2]->position;
    EXPECT_EQ(frames[2]->ReadU16(pos), 0x1234);
}

TEST_F(PortOnPty, AnswersArriveOnTheMaster)
{
    ASSERT_TRUE(OpenAndMonitor());
    ASSERT_TRUE(port.WritePacket(0xE9, Bytes{0x00, 0x01}));
    EXPECT_EQ(pty.Read(7), (Bytes{0x55, 0x03, 0xE9, 0x00, 0x01, 0xEA, 0xAA}));

    const Bytes block(32, 0x5A);
    ASSERT_TRUE(port.WriteRaw(block, kNoStop));
    EXPECT_EQ(pty.Read(32), block);

    const Bytes answer(200, 0x11);
    ASSERT_TRUE(port.WritePacket(0x72, answer));
    EXPECT_EQ(pty.Read(206), EncodeFrame(0x72, answer));
}

// A pseudo-terminal's driver holds nothing back: what it took is its other
// end's, and the close leaves it there, however slowly that end reads: the
// tail of a download, and an answer written just before the close.
TEST_F(PortOnPty, TheCloseLeavesThePeerWhatTheLineTook)
{
    ASSERT_TRUE(OpenAndMonitor());
    Bytes file(8192);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = uint8_t(i * 7 + 3);
    for (size_t at = 0; at < file.size(); at += 1024)
        ASSERT_TRUE(port.WriteRaw(std::span(file).subspan(at, 1024), kNoStop)) << at;
    EXPECT_EQ(port.WaitSent(kNoStop), 0u);
    port.Close();
    EXPECT_EQ(pty.Read(file.size(), 500), file);

    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(port.Open(&owner, pty.slavePath(), kLine));
        ASSERT_TRUE(port.WritePacket(0xE9, Bytes{0x00, 0x01}));
        port.Close();
        EXPECT_EQ(pty.Read(7, 500), EncodeFrame(0xE9, Bytes{0x00, 0x01})) << round;
    }
}

TEST_F(PortOnPty, ReopeningWithFramesInFlightNeverHangs)
{
    std::atomic<bool> stop{false};
    std::thread mcu([&] {
        const Bytes frame{0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA};
        while (!stop.load())
            pty.Write(frame);
    });
    std::optional<uint32_t> earlier; // the generation of the round before
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(OpenAndMonitor()) << round;
        owner.events.clear();
        ASSERT_TRUE(owner.CollectUntil(port, [&] { return FrameCount() >= 2; })) << round;
        const uint32_t generation = owner.events.front().generation;
        for (const ComEvent& e : owner.events)
            EXPECT_EQ(e.generation, generation) << "one opening's events only";
        EXPECT_NE(earlier, generation) << "nothing of the opening before";
        earlier = generation;
        if (round % 2)
            port.Close();
    }
    stop.store(true);
    mcu.join();
    port.Close();
}

TEST_F(PortOnPty, ClosingFromInsideAHandlerDoesNotHang)
{
    size_t notices = owner.notices();
    ASSERT_TRUE(OpenAndMonitor());
    const Bytes frames = [] {
        Bytes all;
        for (int i = 0; i < 50; ++i) {
            Bytes f = EncodeFrame(uint8_t(i), Bytes{uint8_t(i)});
            all.insert(all.end(), f.begin(), f.end());
        }
        return all;
    }();
    ASSERT_TRUE(pty.Write(frames));
    ASSERT_TRUE(owner.WaitForNotice(notices));
    EXPECT_GE(port.DrainEvents([&](const ComEvent&) { port.Close(); }), 1u);
    EXPECT_FALSE(port.IsOpen());

    // And reopening from inside a handler drops what the old opening left queued.
    notices = owner.notices();
    ASSERT_TRUE(OpenAndMonitor());
    ASSERT_TRUE(pty.Write(frames));
    ASSERT_TRUE(owner.WaitForNotice(notices));
    std::optional<uint32_t> reopenedFrom;
    port.DrainEvents([&](const ComEvent& e) {
        if (reopenedFrom) {
            EXPECT_NE(e.generation, *reopenedFrom) << "an event of the opening before the reopening";
            return;
        }
        reopenedFrom = e.generation;
        ASSERT_TRUE(OpenAndMonitor());
    });
    EXPECT_TRUE(reopenedFrom);
}

// The MCU writes at full speed, several times the queue's bound, while the
// window is busy for a while and drains nothing: what the queue holds stays
// within the bound (the bytes wait in the line, and the writer with them),
// and once the window drains, every frame arrives once, in order.
TEST_F(PortOnPty, AWindowThatFallsBehindHoldsTheLineBackAndLosesNothing)
{
    ASSERT_TRUE(OpenAndMonitor());
    const uint32_t count = 3 * kComQueueBound / test::kNumberedFrameSize;
    constexpr uint32_t kBatch = 64;
    std::atomic<uint32_t> written{0};
    std::atomic<bool> writeFailed{false};
    std::thread mcu([&] {
        for (uint32_t first = 0; first < count && !writeFailed.load(); first += kBatch) {
            uint32_t n = std::min(kBatch, count - first);
            if (pty.Write(test::NumberedFrames(first, n)))
                written.fetch_add(n);
            else
                writeFailed.store(true);
        }
    });

    // The window is busy: it waits a while and drains nothing.
    const auto start = std::chrono::steady_clock::now();
    while (port.QueuedBytes() < kComQueueBound / 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // longer than the silence of the slow poll
    EXPECT_LE(port.PeakQueuedBytes(), kComQueueBound);
    EXPECT_LT(written.load(), count) << "the line held the writer back";

    test::NumberedArrivals arrivals;
    EXPECT_TRUE(owner.DrainUntil(
        port, [&](const ComEvent& e) { arrivals.Take(e); }, [&] { return arrivals.next == count || arrivals.wrong; }));
    mcu.join();
    EXPECT_FALSE(writeFailed.load());
    EXPECT_EQ(arrivals.next, count);
    EXPECT_EQ(arrivals.wrong, 0u);
    EXPECT_LE(port.PeakQueuedBytes(), kComQueueBound);
}

// A hung-up line is a device that went away: told once, never as an error box.
TEST_F(PortOnPty, AHungUpLineIsToldOnceAsGoneAndStillCloses)
{
    ASSERT_TRUE(OpenAndMonitor());
    ASSERT_TRUE(pty.Write(Bytes{0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA}));
    ASSERT_TRUE(owner.CollectUntil(port, [&] { return FrameCount() == 1; }));
    pty.HangUp();
    ASSERT_TRUE(owner.CollectUntil(port, [&] { return owner.events.back().kind == ComEventKind::DeviceGone; }));
    EXPECT_FALSE(port.WritePacket(0xE9, Bytes{0x00}));
    port.Close();
    size_t gone = 0, errors = 0;
    for (const ComEvent& e : owner.events) {
        gone += e.kind == ComEventKind::DeviceGone;
        errors += e.kind == ComEventKind::Error;
    }
    port.DrainEvents([&](const ComEvent& e) {
        gone += e.kind == ComEventKind::DeviceGone;
        errors += e.kind == ComEventKind::Error;
    });
    EXPECT_EQ(gone, 1u);
    EXPECT_EQ(errors, 0u);
}

// The MCU floods the line while the window is busy, then the window drains:
// the device going away is heard while the port holds the line back, and
// it is told before the frames that wait.
TEST_F(PortOnPty, ADeviceThatGoesAwayWhileTheWindowIsBehindIsToldFirst)
{
    ASSERT_TRUE(OpenAndMonitor());
    test::LineWriter mcu(pty.masterFd(), test::NumberedFrames(0, 2 * kComQueueBound / test::kNumberedFrameSize));
    ASSERT_TRUE(HeldBack(port));
    mcu.Stop();
    const size_t held = port.QueuedBytes();
    pty.HangUp();
    ASSERT_TRUE(QueuedMore(port, held)) << "the hang-up is heard without reading";
    std::vector<ComEventKind> kinds;
    port.DrainEvents([&](const ComEvent& e) { kinds.push_back(e.kind); }, std::chrono::milliseconds(0));
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], ComEventKind::DeviceGone);

    const auto start = Clock::now();
    port.Close();
    EXPECT_EQ(port.QueuedBytes(), 0u) << "the close drops what the window did not take";
    EXPECT_EQ(port.DrainEvents([](const ComEvent&) {}), 0u);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

// A peer that never reads: no write waits for it. Once the line is full the
// writes wait in the outbox, which refuses what goes beyond its bound with
// one box; the receive thread waiting for room in the line does not spin.
// When the peer reads at last, what waited comes out whole and in order,
// where writes were lost too: the stall never cuts a write the line has
// begun.
TEST_F(PortOnPty, APeerThatNeverReadsNeverHoldsTheWriterAndCostsBoundedMemory)
{
    ASSERT_TRUE(OpenAndMonitor());
    const size_t frameSize = test::kNumberedFrameSize;
    std::vector<Bytes> writes;
    for (uint32_t i = 0; i < 60000; ++i)
        writes.push_back(test::NumberedData(i));
    const size_t mostHeld = kOutboxBound + (size_t(1) << 20); // the outbox and the line's buffer
    size_t accepted = 0;
    std::optional<size_t> beforeRefusal;
    Clock::duration untilRefusal{};
    const auto start = Clock::now();
    for (const Bytes& data : writes) {
        if (port.WritePacket(0x70, data)) {
            ++accepted;
        } else if (!beforeRefusal) {
            beforeRefusal = accepted;
            untilRefusal = Clock::now() - start;
        }
    }
    const auto took = Clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(10)) << "no write waited for the line";
    ASSERT_TRUE(beforeRefusal);
    EXPECT_GT(*beforeRefusal * (frameSize + 256), kOutboxBound) << "refused before the outbox was full";
    // Within a stall time of the first write no write can have been lost to
    // make room, so what was accepted is all held.
    if (untilRefusal < kWriteStall) {
        EXPECT_LT(*beforeRefusal * frameSize, mostHeld);
    }
    if (took < kWriteStall) {
        EXPECT_LT(accepted * frameSize, mostHeld);
    }

    const double cpu = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_LT(ProcessCpuSeconds() - cpu, 0.3) << "waiting for room in the line";

    std::vector<ComEvent> boxes;
    uint64_t noted = 0;
    port.DrainEvents([&](const ComEvent& e) {
        if (e.kind == ComEventKind::WritesLost)
            noted += e.count;
        else if (!IsLossNotice(e.kind))
            boxes.push_back(e);
    });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, ComEventKind::Error);
    EXPECT_NE(boxes[0].errorText.find("write() Failed"), std::string::npos) << boxes[0].errorText;
    EXPECT_GE(noted, writes.size() - accepted) << "every refused write is noted as lost";

    FrameScanner scanner;
    struct Frames final : ScanSink {
        void OnScanEvent(const ScanEvent& e) override
        {
            if (e.kind != ScanEventKind::Frame) {
                cutBefore = true;
                return;
            }
            Bytes data(e.first.begin(), e.first.end());
            data.insert(data.end(), e.second.begin(), e.second.end());
            const uint32_t n = test::NumberOf(data);
            const bool inOrder = whole == 0 ? n == 0 && !cutBefore : n > last;
            wrong += e.cmd != 0x70 || data != test::NumberedData(n) || !inOrder || cutBefore;
            ++whole;
            last = n;
            cutBefore = false;
        }
        size_t whole = 0, wrong = 0;
        uint32_t last = 0;
        bool cutBefore = false;
    } frames;
    scanner.Feed(pty.Read(accepted * frameSize, 2000), frames);
    EXPECT_GT(frames.whole, 0u);
    EXPECT_EQ(frames.wrong, 0u);
}

// The MCU stops reading in the middle of an answer, for longer than the
// stall, and then reads again: it gets whole frames only, the one the line
// had begun among them; the answers written meanwhile that waited a second
// are lost, told once as the stall begins and once with their number when
// the line takes bytes again.
TEST_F(PortOnPty, APeerThatStopsReadingMidFrameGetsNoCutFrameWhenItReadsAgain)
{
    ASSERT_TRUE(OpenAndMonitor());
    uint32_t written = 0;
    const auto writeSome = [&](uint32_t count) {
        for (uint32_t end = written + count; written < end; ++written)
            ASSERT_TRUE(port.WritePacket(0x70, test::NumberedData(written)));
    };
    // Far more than a pseudo-terminal holds: the line fills in the middle of
    // a frame (205 bytes), and the rest waits.
    writeSome(1000);
    std::this_thread::sleep_for(kWriteStall + std::chrono::milliseconds(300));
    writeSome(5); // not a second old when the peer reads

    struct Frames final : ScanSink {
        void OnScanEvent(const ScanEvent& e) override
        {
            if (e.kind != ScanEventKind::Frame) {
                ++cut;
                return;
            }
            Bytes data(e.first.begin(), e.first.end());
            data.insert(data.end(), e.second.begin(), e.second.end());
            const uint32_t n = test::NumberOf(data);
            wrong += e.cmd != 0x70 || data != test::NumberedData(n) || (whole > 0 && n <= last);
            ++whole;
            last = n;
        }
        size_t whole = 0, wrong = 0, cut = 0;
        uint32_t last = 0;
    } frames;
    FrameScanner scanner;
    scanner.Feed(pty.Read(SIZE_MAX, 1000), frames);
    EXPECT_EQ(frames.cut, 0u) << "no frame cut short";
    EXPECT_EQ(frames.wrong, 0u);
    EXPECT_GT(frames.whole, 5u);
    EXPECT_LT(frames.whole, 1000u) << "the line held only some of them";
    EXPECT_EQ(frames.last, written - 1) << "what was written after the stall came out";

    std::vector<ComEvent> notes;
    ASSERT_TRUE(test::WaitFor([&] {
        port.DrainEvents([&](const ComEvent& e) { notes.push_back(e); });
        return !notes.empty() && notes.back().kind == ComEventKind::StallEnded;
    }));
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].kind, ComEventKind::Error);
    EXPECT_EQ(notes[1].kind, ComEventKind::LineStalled);
    EXPECT_EQ(notes[2].count, written - frames.whole) << "every lost answer counted in the stall's total";
}

// What goes out does not end a silence: while the window's answers go out
// for seconds (the peer takes some 200 KB a second), a lone start byte from
// the MCU is still given up after one period without bytes received.
TEST_F(PortOnPty, WritingDoesNotPostponeTheSilence)
{
    ASSERT_TRUE(OpenAndMonitor());
    const Bytes data(100, 0x66);
    for (int i = 0; i < 20000; ++i) // far more than the line's buffer takes
        ASSERT_TRUE(port.WritePacket(0x72, data));
    std::jthread peer([&](std::stop_token done) {
        while (!done.stop_requested()) {
            pty.Read(4096, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto sent = Clock::now();
    ASSERT_TRUE(pty.Write(Bytes{0x55}));
    ASSERT_TRUE(owner.CollectUntil(port, [&] {
        return !owner.events.empty() && owner.events.back().kind == ComEventKind::Skipped;
    }));
    EXPECT_EQ(owner.events.back().bytes, Bytes{0x55});
    EXPECT_LT(Clock::now() - sent, std::chrono::milliseconds(kSlowPollMs + 1500));
}

// The MCU sits behind a relay that moves the bytes both ways in one thread
// and floods the line while the window is busy. While the port holds the
// line back, the relay, stuck writing into it, reads none of the window's
// answers; the window answers every frame anyway, so no write may wait for
// the line: every answer arrives.
TEST(PortBehindARelay, EveryFrameIsAnsweredWhileTheRelayIsStuck)
{
    test::OneThreadRelay relay;
    ASSERT_TRUE(relay.ok());
    EventCollector owner;
    constexpr size_t kRelayQueueBound = size_t(1) << 20;
    CComPort port(MakeTermiosSerialDevice(), kRelayQueueBound);
    ASSERT_TRUE(port.Open(&owner, relay.programPath(), kLine) && port.StartMonitoring());

    constexpr uint32_t kFrames = 60000;
    const Bytes frame = EncodeFrame(0xE8, Bytes{0x00, 0x01});
    Bytes flood;
    for (uint32_t i = 0; i < kFrames; ++i)
        flood.insert(flood.end(), frame.begin(), frame.end());
    const Bytes answer = EncodeFrame(0xEB, Bytes(6, 0x5A));
    std::atomic<size_t> answered{0};
    test::LineWriter mcuWriter(relay.mcuFd(), flood);
    std::jthread mcuReader([&](std::stop_token done) {
        uint8_t buffer[4096];
        while (!done.stop_requested()) {
            pollfd p{relay.mcuFd(), POLLIN, 0};
            if (poll(&p, 1, 50) > 0) {
                ssize_t n = ::read(relay.mcuFd(), buffer, sizeof buffer);
                if (n > 0)
                    answered.fetch_add(size_t(n));
            }
        }
    });

    ASSERT_TRUE(HeldBack(port, kRelayQueueBound));
    ASSERT_TRUE(test::WaitFor([&] { return relay.StuckWritingToProgram(std::chrono::milliseconds(200)); }))
        << "the port holds the line back, so the relay reads no answers";
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (answered.load() < kFrames * answer.size() && Clock::now() < deadline) {
        const size_t handled = port.DrainEvents([&](const ComEvent& e) {
            if (e.kind == ComEventKind::Frame)
                port.WritePacket(0xEB, Bytes(6, 0x5A));
        });
        if (handled == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    mcuReader.request_stop();
    mcuReader.join();
    EXPECT_EQ(answered.load(), kFrames * answer.size());
    EXPECT_LE(port.PeakQueuedBytes(), kRelayQueueBound);
}

} // namespace
} // namespace tavi
