// The serial chain from the MCU's bytes to the view's answers, and the way
// back out over a line that holds the writes back.
//
// The chain: the bytes go through the receiver (ComReceiver: reads,
// silences, a failing read), the event queue and the frame scanner into the
// simulation view in one of the simulator modes; every frame the view writes
// back must be one whole frame. With a small queue the receiver pauses while
// the queue is full, and the window's drain must wake it as soon as it has
// made room for a read. With bits 3 and 5 set the same bytes also go over a
// real pseudo-terminal into a CComPort with its receive thread, whose events
// the view handles too, in drains that end with their slice of time after
// every event when bit 7 is set. The queue's time is made up: when the line
// goes after the bytes, the window closes the port at its notice, comes
// back late and takes time for each event; what came before runs until 3 s
// after the line went, and the frames left then (a run of the receiver
// alone counts them) are the ones dropped; the failed wait's box after the
// line went is never taken. Or the window closes the port in the
// receiver's first pause, and nothing the receiver queues after reaches it.
//
// The line held back: a script of writes, the peer's reads, pauses, stops,
// failing writes and closes (fuzz/line_script.h) played into an outbox alone
// on a made-up clock beside a model of its rule (fuzz/outbox_play.h), or into
// a port over a fake line on a made-up clock or a pseudo-terminal whose peer
// the script holds back (fuzz/port_play.h): writes come out whole and in
// order, or are lost only as the stall rule says (over the fake line, at its
// times), and are told.
//
// The input:
//   byte 0   the line: bits 0-1 0 the chain (it takes every write at once),
//            1 an outbox alone, 2 a port over a fake line, 3 a port over a
//            pseudo-terminal; bit 2 the peer may stop for longer than the
//            stall (a real second, once; a port over the pseudo-terminal
//            only: the fake line's stops are made-up time), when bits 3-7 hold
//            the sum of (k + 1) times script byte k (modulo 32), which few
//            mutations keep: such slow inputs stay rare; the chain: bits
//            2-4 the window back 500 ms times that after the line went,
//            bits 5-6 what it takes an event (0, 1 ms, 100 ms, 1 s), bit 7
//            the port closed in the receiver's first pause
//   the chain:
//   byte 1   flags: bits 0-1 mode (soft, USB debug, UART debug, or on-line
//            debug chosen from soft), bit 2 fast poll, bits 3 and 5 pseudo-terminal,
//            bit 4 the line goes after the bytes (a hang-up, then a failed
//            wait), bit 6 a small queue,
//            bit 7 drains of no time
//   byte 2   how the bytes are cut into reads and silences
//   the rest: the bytes from the MCU (frames of up to 2046 data bytes).
//   the line held back:
//   the rest: the script.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "fuzz/fuzz_rig.h"
#include "fuzz/outbox_play.h"
#include "fuzz/port_play.h"
#include "platform/byte_reader.h"
#include "resource/module_packet.h"
#include "simulator/serial/com_port.h"
#include "simulator/serial/com_receiver.h"
#include "simulator/serial/frame_scanner.h"
#include "simulator/simulator_modes.h"
#include "tests/support/pty_pair.h"
#include "writers/tvr_writer.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Each write the view makes must scan as exactly one whole frame.
class OneFrameSink final : public tavi::ScanSink {
public:
    void OnScanEvent(const tavi::ScanEvent& e) override
    {
        ++events;
        whole = whole && e.kind == tavi::ScanEventKind::Frame;
        consumed += e.consumed;
    }
    size_t events = 0, consumed = 0;
    bool whole = true;
};

void CheckAnswer(std::span<const uint8_t> bytes)
{
    tavi::FrameScanner scanner;
    OneFrameSink sink;
    scanner.Feed(bytes, sink);
    Check(sink.events == 1 && sink.whole && sink.consumed == bytes.size() && scanner.Pending() == 0);
}

// The smallest queue the receiver works with.
constexpr size_t kSmallQueue = tavi::kComLeastQueueBound;

// The line as the receiver and the view's port see it: reads come from the
// input in pieces, with silences between some; writes are checked and dropped.
// A wait that leaves the bytes alone is the receiver's pause: the window
// drains until its drain wakes the receiver.
class ScriptedLine final : public tavi::SerialDevice {
public:
    ScriptedLine(std::span<const uint8_t> bytes, uint8_t cut, bool failAtEnd, tavi::ComReceiveControl& control)
        : bytes_(bytes), state_(cut | 1u), failAtEnd_(failAtEnd), control_(control)
    {
    }
    // Drains one event into the view; false when none was queued.
    std::function<bool()> drainOne;
    tavi::SerialOpenResult Open(const std::string&, const tavi::SerialSettings&) override
    {
        open_ = true;
        return {tavi::SerialOpenStatus::Opened};
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool Purge() override { return true; }
    void Wake() override { woken_ = true; }
    tavi::SerialWaitResult Wait(int, tavi::SerialWatch watch) override
    {
        served_ = false;
        if (watch.device && !watch.read)
            return Pause();
        if (!watch.device || pos_ >= bytes_.size())
            return Finish();
        if (Next() % 8 == 0)
            return {tavi::SerialWait::TimedOut};
        return {tavi::SerialWait::Ready, 0, true, false};
    }
    // One piece a wait, then nothing until the next wait.
    tavi::SerialIo Read(std::span<uint8_t> dest) override
    {
        if (served_)
            return {};
        served_ = true;
        const size_t n = std::min({dest.size(), size_t{1} + Next() % 600, bytes_.size() - pos_});
        std::copy_n(bytes_.begin() + long(pos_), n, dest.begin());
        pos_ += n;
        return {n};
    }
    tavi::SerialIo Write(std::span<const uint8_t> bytes) override
    {
        CheckAnswer(bytes);
        return {bytes.size()};
    }

private:
    uint32_t Next()
    {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 16;
    }
    // An empty queue has room for a read, so the drain must have woken the
    // receiver by then.
    tavi::SerialWaitResult Pause()
    {
        woken_ = false;
        while (!woken_ && drainOne && drainOne()) {
        }
        Check(woken_);
        woken_ = false;
        return {tavi::SerialWait::Woken};
    }
    // The line hangs up, and a wait fails after it.
    tavi::SerialWaitResult Finish()
    {
        if (failAtEnd_) {
            failAtEnd_ = false;
            waitFailsNext_ = true;
            return {tavi::SerialWait::HungUp, 5};
        }
        if (std::exchange(waitFailsNext_, false))
            return {tavi::SerialWait::Failed, 5};
        if (silencesAtEnd_-- > 0)
            return {tavi::SerialWait::TimedOut};
        control_.stop = true;
        return {tavi::SerialWait::Woken};
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool served_ = false;
    bool woken_ = false;
    uint32_t state_;
    bool failAtEnd_;
    bool waitFailsNext_ = false;
    int silencesAtEnd_ = 2;
    bool open_ = false;
    tavi::ComReceiveControl& control_;
};

std::vector<uint8_t> Resource()
{
    tavi::test::TvrWriter w;
    w.header.width = 96;
    w.header.height = 64;
    w.header.startPage = 0;
    w.AddItem({0xF1, 8, 16, 0, std::vector<uint8_t>(128 * 16, 0x81)});
    w.AddItem({0x10, 8, 8, 0, std::vector<uint8_t>(128, 0x5A)});
    w.AddPage({});
    w.AddPage({});
    return w.Build();
}

void SetMode(tavi::CTavi_SimulateView& view, uint8_t mode)
{
    switch (mode) {
    case 1: view.OnModuleUsbMode(); break;
    case 2: view.OnModuleUartMode(); break;
    case 3: view.OnOnlineDebugMode(); break;
    default: view.OnSoftSimulateMode(); break;
    }
}


class Wakes final : public tavi::ComPortListener {
public:
    void OnComEventsQueued() override {}
};

// The scripted line takes every write at once: nothing waits to be written.
class NoOutput final : public tavi::ComLineOutput {
public:
    int MsUntilWriteStall() override { return -1; }
    bool WritePending() override { return false; }
};

// How many frames the receiver queues from the line: a run of its own whose
// window takes every event at once.
size_t FramesQueued(std::span<const uint8_t> bytes, uint8_t cut, bool failAtEnd, uint8_t mode, bool fastPoll,
                    size_t bound)
{
    tavi::ComReceiveControl control;
    ScriptedLine line(bytes, cut, failAtEnd, control);
    tavi::ComEventQueue queue([&line] { line.Wake(); }, bound);
    const uint32_t generation = queue.Restart(nullptr);
    size_t frames = 0;
    line.drainOne = [&] {
        std::optional<tavi::ComEvent> event = queue.Pop();
        frames += event && tavi::IsReceivedFrame(event->kind);
        return event.has_value();
    };
    control.mode = mode;
    control.fastPoll = fastPoll;
    NoOutput output;
    tavi::ComReceiver receiver(line, queue, control, output, "scripted", generation);
    receiver.Run();
    while (line.drainOne()) {
    }
    return frames;
}

// The queue's made-up time, which passes only where the window says.
struct WindowTime {
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

// The window takes what the receiver queued, each event taking perEvent
// once the line went. The line's going is the first it takes (a notice);
// its close ends the opening, which drops the notices behind it, and what
// came before still runs until kRunAfterLineGone after the line went, the
// window back late after it. Then the frames left are dropped and counted:
// all that were queued but did not run. frames: those queued in all (the
// line going), ran: those run already.
void RunAfterLine(tavi::ComEventQueue& queue, tavi::CTavi_SimulateView& view, WindowTime& time,
                  std::chrono::milliseconds late, std::chrono::milliseconds perEvent,
                  std::optional<size_t> frames, size_t ran)
{
    std::optional<std::chrono::steady_clock::time_point> runUntil;
    for (;;) {
        const bool over = runUntil && time.now >= *runUntil;
        const size_t queued = queue.Size();
        std::optional<tavi::ComEvent> event = queue.Pop();
        if (over) {
            Check(!event && queue.Size() == 0 && frames && queue.TakeDroppedFrames() == *frames - ran);
            return;
        }
        Check(event.has_value() == (queued > 0));
        if (!event)
            break;
        if (event->kind == tavi::ComEventKind::DeviceGone) {
            Check(!runUntil);
            queue.EndAfterLineGone();
            runUntil = time.now + tavi::kRunAfterLineGone;
            time.now += late;
            continue;
        }
        Check(!tavi::IsPortNotice(event->kind)); // the failed wait's box went with the line
        view.OnCommRx(*event);
        ran += tavi::IsReceivedFrame(event->kind);
        if (runUntil)
            time.now += perEvent;
    }
    Check(queue.TakeDroppedFrames() == 0 && (!frames || *frames == ran));
}

// The bytes over a pseudo-terminal into a port with its receive thread; the
// view handles what arrives until nothing more comes for 20 ms.
void OverPseudoTerminal(std::span<const uint8_t> bytes, uint8_t mode, tavi::CTavi_SimulateView& view, size_t bound,
                        std::chrono::milliseconds slice)
{
    tavi::test::PtyPair pty;
    Check(pty.ok());
    Wakes wakes;
    tavi::CComPort port(tavi::MakeTermiosSerialDevice(), bound);
    Check(port.Open(&wakes, pty.slavePath(), tavi::SerialSettings{115200, 'N', 8, 1}));
    port.SetReceiveMode(mode);
    port.SetFastPoll(true);
    Check(port.StartMonitoring());
    std::thread writer([&] { pty.Write(bytes); });
    const auto handle = [&](const tavi::ComEvent& e) { view.OnCommRx(e); };
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(20)) {
        if (port.DrainEvents(handle, slice) > 0)
            last = std::chrono::steady_clock::now();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    writer.join();
    port.Close();
}

// The chain: the flags, the cut, then the bytes from the MCU; window: byte 0,
// the window's times after the line went, and whether the opening ends in
// the receiver's pause.
void PlayChain(uint8_t window, const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    using std::chrono::milliseconds;
    constexpr milliseconds kPerEvent[] = {milliseconds(0), milliseconds(1), milliseconds(100), milliseconds(1000)};
    const milliseconds late = milliseconds(500) * ((window >> 2) & 7);
    const milliseconds perEvent = kPerEvent[(window >> 5) & 3];
    const bool endInPause = window & 0x80;
    const uint8_t flags = data[0];
    const std::span<const uint8_t> bytes(data + 2, size - 2);
    static const std::vector<uint8_t> resource = Resource();
    tavi::fuzz::ScratchDoc scratch(resource, "fuzz_serial_");
    Check(scratch.opened());

    tavi::ComReceiveControl control;
    auto line = std::make_unique<ScriptedLine>(bytes, data[1], flags & 16, control);
    ScriptedLine& lineRef = *line;
    tavi::ViewOptions options;
    options.serialDevice = std::move(line);
    Wakes wakes; // outlives the view's port
    tavi::fuzz::QuietView quiet(scratch.doc(), std::move(options), true);
    tavi::CTavi_SimulateView& view = quiet.view();
    view.OnInitialUpdate();
    view.ComPort().Open(&wakes, "scripted", tavi::SerialSettings{115200, 'N', 8, 1});
    SetMode(view, flags & 3);

    const size_t bound = (flags & 64) ? kSmallQueue : tavi::kComQueueBound;
    WindowTime time;
    tavi::ComEventQueue queue([&lineRef] { lineRef.Wake(); }, bound, [&time] { return time.now; });
    const uint32_t generation = queue.Restart(nullptr);
    // The window's drain in the receiver's pause; with endInPause its first
    // closes the port, whose receiver (here) goes on: nothing it queues from
    // then on may reach the window. The close wakes it, as the port's does.
    bool ended = false;
    size_t ran = 0;
    lineRef.drainOne = [&] {
        if (endInPause && !ended) {
            ended = true;
            queue.Stop();
            lineRef.Wake();
        }
        std::optional<tavi::ComEvent> event = queue.Pop();
        Check(!ended || !event);
        if (event) {
            view.OnCommRx(*event);
            ran += tavi::IsReceivedFrame(event->kind);
        }
        return event.has_value();
    };
    control.mode = view.SimulatorMode();
    control.fastPoll = (flags & 4) != 0;
    NoOutput output;
    tavi::ComReceiver receiver(lineRef, queue, control, output, "scripted", generation);
    receiver.Run();
    Check(queue.PeakHeldBytes() <= bound);
    if (ended) {
        queue.PushWritesLost(1, generation); // a writer of the closed opening, late
        Check(queue.Size() == 0 && !queue.Pop());
    } else {
        const bool lineGoes = flags & 16;
        const std::optional<size_t> frames =
            lineGoes ? std::optional(FramesQueued(bytes, data[1], true, view.SimulatorMode(), flags & 4, bound))
                     : std::nullopt;
        RunAfterLine(queue, view, time, late, perEvent, frames, ran);
    }
    if ((flags & 0x28) == 0x28 && bytes.size() <= 8192)
        OverPseudoTerminal(bytes, view.SimulatorMode(), view, bound,
                           std::chrono::milliseconds((flags & 128) ? 0 : 50));
    view.ComPort().Close();
}

// A stop of the peer takes a real second: allowed only where byte 0 says so
// and carries the script's key, which a shuffle of its bytes changes too.
bool StopAllowed(const uint8_t* data, size_t size)
{
    if (!(data[0] & 4))
        return false;
    unsigned key = 0;
    for (size_t k = 1; k < size; ++k)
        key += unsigned(k) * data[k];
    return (data[0] >> 3) == key % 32;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    tavi::ByteReader script({data + 1, size - 1});
    const bool stopAllowed = StopAllowed(data, size);
    switch (data[0] & 3) {
    case 1: tavi::fuzz::PlayOnOutbox(script); break;
    case 2: tavi::fuzz::PlayOnPort(script, tavi::fuzz::HeldLineKind::Fake, stopAllowed); break;
    case 3: tavi::fuzz::PlayOnPort(script, tavi::fuzz::HeldLineKind::PseudoTerminal, stopAllowed); break;
    default: PlayChain(data[0], data + 1, size - 1); break;
    }
    return 0;
}
