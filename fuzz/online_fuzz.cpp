// On-line debugging and download against a module the input plays: the view
// connects and downloads over a scripted serial line in USB (mode 1) or UART
// (mode 2) debugging, in acknowledged packets or as a raw stream, while the
// module answers the identification with any bytes, acknowledges or not,
// sends stray bytes, frames and 0xEB reports (mirrored over the UART), and
// the line fails: the device goes away, a wait, a read or a write fails, the
// port closes or will not open, the line holds a stream back, the driver is
// slow to send a stream's end, at the step the input says. The receive
// thread and the download thread run as in the program, but each step waits
// until the receive thread has taken everything scripted and a stream has
// ended, so a run is the same every time. The port's time is made up: it
// passes only where the input says and in the download thread's waits for
// the line, which end at once at the time they would have ended (nothing
// else moves the line meanwhile).
//
// Checked: every packet the view writes is one whole frame, what a stream
// writes is the file from its start, and another mode leaves neither a
// connect nor a download behind. A stream the line holds back fails 2 s
// after the line stopped taking it, having sent the blocks before; a
// stream's end over the UART waits for the slow driver and fails, with what
// it has not sent, a second after it last sent a byte, or finishes when it
// has sent all; a close drops what the driver still holds first, so that
// the device's close does not wait for the line. Frames that arrived before the device went still run until
// 3 s after it went, and those left then are dropped and counted; the
// notices queued behind the device's going are not shown.
//
// The input:
//   byte 0   flags: bits 0-1 the mode at the start (soft, USB, UART, USB),
//            bit 2 the log shown, bit 3 the module answers the identification
//            request, bit 4 it acknowledges the erase, bit 5 every data packet,
//            bit 6 the port opened at the start, bit 7 C series (raw stream)
//   u16      the length of the file to download (at most 6000)
//   u8 n, n bytes: the module's identification answer data
//   then steps of an op byte and its operands (Step below), at most 64.
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_rig.h"
#include "platform/byte_reader.h"
#include "resource/module_packet.h"
#include "simulator/serial/com_port_clock.h"
#include "simulator/serial/frame_scanner.h"
#include "simulator/online/online_protocol.h"
#include "simulator/panel_request.h"
#include "simulator/simulate_view.h"
#include "simulator/view_timer_ids.h"
#include "tests/support/fake_clock.h"
#include "tests/support/wake_counter.h"
#include "writers/records/drop_down_list_record.h"
#include "writers/records/number_box_record.h"
#include "writers/records/picture_button_record.h"
#include "writers/records/progress_bar_record.h"
#include "writers/records/string_box_record.h"
#include "writers/records/touch_area_record.h"
#include "writers/picture_items.h"
#include "writers/tvr_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kMaxFile = 6000;
constexpr unsigned kMaxSteps = 64;
constexpr auto kPatience = std::chrono::seconds(10); // a thread that takes longer hangs
constexpr std::array<int, 6> kErrors = {EIO, ENXIO, ENODEV, EPIPE, EAGAIN, EBADF};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// What the module does with what the PC sends.
struct ModuleBehaviour {
    bool answerIdentify = false;
    bool ackErase = false;
    bool ackPackets = false;
    Bytes answer;
};

using std::chrono::milliseconds;

// The port's made-up time: it stands still but where the input passes it,
// and a wait of the download thread for the line ends at once at its end:
// in this line's world nothing moves the line while a stream runs.
class MadeUpTime final : public tavi::ComPortClock {
public:
    Clock::time_point Now() override { return Clock::time_point(Clock::duration(ns_.load())); }
    void WaitUntil(std::condition_variable&, std::unique_lock<std::mutex>&, Clock::time_point until) override
    {
        int64_t now = ns_.load();
        const int64_t to = until.time_since_epoch().count();
        while (now < to && !ns_.compare_exchange_weak(now, to)) {
        }
    }
    void Pass(Clock::duration d) { ns_ += d.count(); }

private:
    std::atomic<int64_t> ns_{int64_t(1) << 40};
};

// The driver's slow end of a stream: it still holds the last bytes bytes
// when the stream's last block is written, sends perLook of them every
// 10 ms, and sends no more once stuckAt are left.
struct SlowEnd {
    size_t bytes = 0;
    size_t perLook = 0;
    size_t stuckAt = 0;
};

// How a stream's download must end, and at what made-up time.
struct StreamEnd {
    bool failed = false;
    uint32_t bytesSent = 0;
    Clock::time_point at;
};

// When the port's wait for the driver's last bytes (after a UART stream)
// ends, with what the driver has not sent then: it looks every 10 ms and
// gives up a second after the count last fell.
StreamEnd SlowEndOver(const SlowEnd& end, size_t fileSize, Clock::time_point start)
{
    constexpr milliseconds kLook{10};
    const size_t held = std::min(end.bytes, fileSize);
    const size_t stuck = std::min(end.stuckAt, held);
    if (held == 0)
        return {false, uint32_t(fileSize), start};
    if (end.perLook == 0 || held == stuck)
        return {true, uint32_t(fileSize - held), start + tavi::kWriteStall};
    const size_t looks = (held - stuck + end.perLook - 1) / end.perLook;
    if (stuck == 0)
        return {false, uint32_t(fileSize), start + looks * kLook};
    return {true, uint32_t(fileSize - stuck), start + looks * kLook + tavi::kWriteStall};
}

// One scripted result of the receive thread's wait: bytes to read, a read
// error, a silence, a hang-up or a failed wait.
struct LineEvent {
    enum Kind : uint8_t { Bytes, ReadError, Silence, HungUp, WaitFailed } kind = Bytes;
    std::vector<uint8_t> bytes;
    int error = 0;
};

bool IsWholeFrame(std::span<const uint8_t> bytes)
{
    const tavi::FrameLayout f = tavi::ReadFrameLayout(bytes, 0, tavi::FrameRules::Line);
    return !bytes.empty() && bytes[0] == tavi::kFrameStart && f.status == tavi::FrameStatus::Complete && f.sumOk &&
           f.size == bytes.size();
}

// The serial line to the module. The receive thread blocks in Wait until the
// step scripts something; the user-interface thread waits (Idle) until it has
// taken it. Writes of the user-interface thread are packets the module may
// answer; writes of any other thread are the download stream's.
class ModuleLine final : public tavi::SerialDevice {
public:
    ModuleLine(ModuleBehaviour module, MadeUpTime& time)
        : module_(std::move(module)), time_(time), uiThread_(std::this_thread::get_id())
    {
    }

    tavi::SerialOpenResult Open(const std::string&, const tavi::SerialSettings&) override
    {
        std::lock_guard lock(mutex_);
        tavi::SerialOpenResult result{openResult_};
        openResult_ = tavi::SerialOpenStatus::Opened;
        open_ = result.status == tavi::SerialOpenStatus::Opened || result.status == tavi::SerialOpenStatus::ConfigFailed;
        result.failedCall = "tcsetattr()";
        result.error = EINVAL;
        return result;
    }
    // The close ends a hold. What the driver still holds of a stream's end
    // the port must have dropped before (DiscardOutput): a real driver's
    // close would wait until it has gone out.
    void Close() override
    {
        std::lock_guard lock(mutex_);
        Check(UnsentLocked() == 0);
        open_ = false;
        held_ = false;
        holdAfter_ = kNoHold;
        ending_.reset();
    }
    bool IsOpen() const override
    {
        std::lock_guard lock(mutex_);
        return open_;
    }
    bool Purge() override
    {
        std::lock_guard lock(mutex_);
        std::erase_if(events_, [](const LineEvent& e) { return e.kind == LineEvent::Bytes; });
        return true;
    }
    // While the line holds a stream back, nothing arrives and no wait ends
    // but by a wake-up, so the receive thread never finds room to write.
    tavi::SerialWaitResult Wait(int, tavi::SerialWatch watch) override
    {
        std::unique_lock lock(mutex_);
        if (!watch.device && !woken_ && !held_)
            return {tavi::SerialWait::TimedOut}; // the hold-off after a failure
        waiting_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return woken_ || (!held_ && watch.read && !events_.empty()); });
        waiting_ = false;
        if (woken_) {
            woken_ = false;
            return {tavi::SerialWait::Woken};
        }
        LineEvent& e = events_.front();
        switch (e.kind) {
        case LineEvent::Bytes:
        case LineEvent::ReadError: return {tavi::SerialWait::Ready, 0, true, false};
        case LineEvent::Silence: events_.pop_front(); return {tavi::SerialWait::TimedOut};
        case LineEvent::HungUp: events_.pop_front(); return {tavi::SerialWait::HungUp, EIO};
        default: {
            const int error = e.error;
            events_.pop_front();
            return {tavi::SerialWait::Failed, error};
        }
        }
    }
    void Wake() override
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
        changed_.notify_all();
    }
    tavi::SerialIo Read(std::span<uint8_t> dest) override
    {
        std::lock_guard lock(mutex_);
        if (events_.empty())
            return {};
        LineEvent& e = events_.front();
        if (e.kind == LineEvent::ReadError) {
            const int error = e.error;
            events_.pop_front();
            return {0, error};
        }
        if (e.kind != LineEvent::Bytes)
            return {};
        const size_t n = std::min(dest.size(), e.bytes.size());
        std::copy_n(e.bytes.begin(), n, dest.begin());
        e.bytes.erase(e.bytes.begin(), e.bytes.begin() + long(n));
        if (e.bytes.empty())
            events_.pop_front();
        return {n};
    }
    tavi::SerialIo Write(std::span<const uint8_t> bytes) override
    {
        std::lock_guard lock(mutex_);
        if (held_)
            return {0};
        if (std::this_thread::get_id() != uiThread_)
            return StreamWrite(bytes);
        Check(IsWholeFrame(bytes));
        if (uiWrites_++ == failUiWriteAt_)
            return {0, failError_};
        Answer(bytes[tavi::ReadFrameLayout(bytes, 0, tavi::FrameRules::Line).cmdOffset]);
        return {bytes.size()};
    }

    std::optional<size_t> Unsent() const override
    {
        std::lock_guard lock(mutex_);
        return UnsentLocked();
    }
    void DiscardOutput() override
    {
        std::lock_guard lock(mutex_);
        ending_.reset();
    }

    // ---- The script, from the user-interface thread

    void Arrive(LineEvent event)
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        changed_.notify_all();
    }
    // Until the receive thread waits with nothing left to take.
    void Idle()
    {
        std::unique_lock lock(mutex_);
        Check(changed_.wait_until(lock, Clock::now() + kPatience, [&] { return QuietLocked(); }));
    }
    // The receive thread waits with nothing left to take, so all it read is
    // queued for the view: nothing left on the line is not enough, as the
    // thread may hold bytes it has read but not yet queued.
    bool Quiet() const
    {
        std::lock_guard lock(mutex_);
        return QuietLocked();
    }
    void FailOpen(tavi::SerialOpenStatus status)
    {
        std::lock_guard lock(mutex_);
        openResult_ = status;
    }
    void FailUiWrite(uint8_t after, int error)
    {
        std::lock_guard lock(mutex_);
        failUiWriteAt_ = uiWrites_ + after;
        failError_ = error;
    }
    void FailStreamAt(uint16_t block, int error)
    {
        std::lock_guard lock(mutex_);
        failStreamAt_ = block;
        failError_ = error;
    }
    // The file a download that starts now sends.
    void Downloads(std::span<const uint8_t> file)
    {
        std::lock_guard lock(mutex_);
        file_ = file;
    }
    // The line takes room more bytes of the streams from now on, then holds
    // them back, until the port closes.
    void HoldStream(size_t room)
    {
        std::lock_guard lock(mutex_);
        holdAfter_ = room;
    }
    // The ends of the streams from now on find the driver slow.
    void EndSlowly(SlowEnd end)
    {
        std::lock_guard lock(mutex_);
        slowEnd_ = end;
    }
    // The end that a stream, held back or ended now, must have; none when
    // the line did nothing to it (taken).
    std::optional<StreamEnd> TakeStreamEnd(bool closingAfter)
    {
        std::lock_guard lock(mutex_);
        std::optional<StreamEnd> end = std::exchange(heldEnd_, std::nullopt);
        if (!end && lastBlockAt_)
            end = closingAfter && slowEnd_ ? SlowEndOver(*slowEnd_, file_.size(), *lastBlockAt_)
                                           : StreamEnd{false, uint32_t(file_.size()), *lastBlockAt_};
        lastBlockAt_.reset();
        return end;
    }

private:
    static constexpr size_t kNoHold = size_t(-1);
    struct Ending {
        SlowEnd end;
        Clock::time_point start;
    };

    bool QuietLocked() const { return waiting_ && (events_.empty() || held_) && !woken_; }
    // What the driver still holds of a stream's end: it sends perLook bytes
    // every 10 ms of the made-up time, until stuckAt are left.
    size_t UnsentLocked() const
    {
        if (!ending_)
            return 0;
        const auto looks = size_t((time_.Now() - ending_->start) / milliseconds(10));
        const SlowEnd& end = ending_->end;
        const size_t held = std::min(end.bytes, file_.size());
        const size_t stuck = std::min(end.stuckAt, held);
        return held - std::min(held - stuck, looks * end.perLook);
    }
    // The bytes of a block the line holds back wait in the port, which gives
    // the block up 2 s later; what the blocks before made is sent. The last
    // block leaves the driver slow when told so.
    tavi::SerialIo StreamWrite(std::span<const uint8_t> bytes)
    {
        if (streamWrites_++ == failStreamAt_)
            return {0, failError_};
        Check(streamed_ + bytes.size() <= file_.size() &&
              std::equal(bytes.begin(), bytes.end(), file_.begin() + long(streamed_)));
        const size_t took = std::min(bytes.size(), holdAfter_);
        holdAfter_ -= holdAfter_ == kNoHold ? 0 : took;
        if (took < bytes.size()) {
            held_ = true;
            heldEnd_ = StreamEnd{true, uint32_t(streamed_), time_.Now() + 2 * tavi::kWriteStall};
        }
        streamed_ += took;
        if (streamed_ == file_.size()) {
            lastBlockAt_ = time_.Now();
            if (slowEnd_)
                ending_ = Ending{*slowEnd_, time_.Now()};
        }
        return {took};
    }
    // An erase starts a new stream from the file's first byte.
    void Answer(uint8_t cmd)
    {
        if (cmd == tavi::kCmdErase) {
            streamed_ = 0, streamWrites_ = 0;
            heldEnd_.reset(), lastBlockAt_.reset();
        }
        const bool answers = (cmd == tavi::kCmdIdentify && module_.answerIdentify) ||
                             (cmd == tavi::kCmdErase && module_.ackErase) ||
                             (cmd == tavi::kCmdDataPacket && module_.ackPackets);
        if (!answers)
            return;
        const Bytes data = cmd == tavi::kCmdIdentify ? module_.answer : Bytes{0};
        events_.push_back({LineEvent::Bytes, tavi::EncodeFrame(cmd, data)});
        changed_.notify_all();
    }

    ModuleBehaviour module_;
    MadeUpTime& time_;
    std::span<const uint8_t> file_;
    std::thread::id uiThread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<LineEvent> events_;
    bool open_ = false;
    bool woken_ = false;
    bool waiting_ = false;
    tavi::SerialOpenStatus openResult_ = tavi::SerialOpenStatus::Opened;
    size_t uiWrites_ = 0, failUiWriteAt_ = size_t(-1);
    size_t streamWrites_ = 0, failStreamAt_ = size_t(-1);
    size_t streamed_ = 0;
    int failError_ = 0;
    size_t holdAfter_ = kNoHold;
    bool held_ = false; // the port keeps what the line held back
    std::optional<StreamEnd> heldEnd_;
    std::optional<SlowEnd> slowEnd_;
    std::optional<Ending> ending_; // the driver sends the stream's end
    std::optional<Clock::time_point> lastBlockAt_;
};

// Which device the port's path names now: the one opened, none, or another.
struct Presence {
    uint8_t state = 1; // 0 none, 1 the same, 2 another device
};

class FakeIdentity final : public tavi::SerialIdentitySource {
public:
    explicit FakeIdentity(const Presence& presence) : presence_(presence) {}
    std::optional<tavi::SerialIdentity> Identify(const std::string&) const override
    {
        if (presence_.state % 3 == 0)
            return std::nullopt;
        tavi::SerialIdentity id{188, presence_.state % 3 == 1 ? 0u : 7u, false, "0403", "6001", "A1"};
        if (presence_.state % 3 == 2)
            id.usbSerial = "B2";
        return id;
    }

private:
    const Presence& presence_;
};

// The user-interface thread's host: wake-ups from the receive and download
// threads, the running timers, the serial dialog answered with the module's
// line, and boxes whose event loop drains the port again, as Qt's does.
class OnlineHost final : public tavi::fuzz::QuietViewHost {
public:
    explicit OnlineHost(bool logShown) : QuietViewHost(logShown) {}
    void WakeForSerialEvents() override { wakes.Wake(); }
    void StartTimer(uint32_t id, uint32_t) override { timers.insert(id); }
    void StopTimer(uint32_t id) override { timers.erase(id); }
    bool RunSerialConfigDialog(std::string& device, uint32_t& baud) override
    {
        device = "module";
        baud = 115200;
        return true;
    }
    void ShowMessage(const std::string&) override { RunBoxLoop(); }
    // The programming page shows the module's series and model.
    void PanelOnHandshakeAnswer(const tavi::HandshakeAnswer& answer) override
    {
        shownModels += size_t(answer.Series()) + answer.ModelNumber();
    }
    void ShowErrorBox(const std::string&, const std::string&) override
    {
        ++errorBoxes;
        RunBoxLoop();
    }
    // A download's end as the programming page shows it, at the port's time.
    void PanelShowWriteProgress(uint32_t bytesSent) override { shownEnd = StreamEnd{false, bytesSent, time.Now()}; }
    void PanelShowDownloadFailed(uint32_t bytesSent) override { shownEnd = StreamEnd{true, bytesSent, time.Now()}; }
    void LogNote(const std::string& text) override
    {
        unsigned long long n = 0;
        if (std::sscanf(text.c_str(), "Serial port: received frames dropped before they ran: %llu", &n) == 1)
            droppedFrames += n;
    }
    // The log window takes perFrame to show each frame from the MCU.
    void LogReceivedPacket(uint8_t, std::span<const uint8_t>, bool fromMcu) override
    {
        if (fromMcu)
            time.Pass(perFrame);
    }

    tavi::test::WakeCounter wakes;
    MadeUpTime time;
    std::optional<StreamEnd> shownEnd;
    size_t errorBoxes = 0;
    uint64_t droppedFrames = 0;
    Clock::duration perFrame{};
    tavi::CTavi_SimulateView* view = nullptr;
    std::set<uint32_t> timers;
    size_t shownModels = 0;

private:
    void RunBoxLoop()
    {
        if (!view || inBox_)
            return;
        inBox_ = true;
        view->DrainSerialEvents();
        inBox_ = false;
    }

    bool inBox_ = false;
};

// A page with a control of every kind the UART mirror acts on.
constexpr uint16_t kIds[] = {200, 201, 202, 203, 204, 205};

std::vector<uint8_t> Resource()
{
    tavi::test::TvrWriter w;
    w.header.width = 96;
    w.header.height = 64;
    w.header.startPage = 0;
    w.header.touchEnabled = 1;
    w.AddItem(tavi::test::Rgb565Item(20, 10, std::vector<uint16_t>(200, 0x07E0)));
    w.AddItem(tavi::test::Rgb565Item(20, 10, std::vector<uint16_t>(200, 0x07FF)));
    tavi::test::TvrPage page;
    tavi::test::ProgressBarRecord bar{.id = kIds[0], .rect = {0, 0, 39, 9}};
    bar.max = 100;
    page.frames.push_back(tavi::test::ProgressBarRecordFrame(bar));
    tavi::test::PictureButtonRecord button{.id = kIds[1], .rect = {10, 20, 29, 29}};
    button.kind = 0, button.upPicture = 0, button.downPicture = 1;
    page.frames.push_back(tavi::test::PictureButtonRecordFrame(button));
    page.frames.push_back(tavi::test::NumberBoxRecordFrame({.id = kIds[2], .rect = {40, 0, 90, 15}, .maxValue = 999}));
    page.frames.push_back(tavi::test::StringBoxRecordFrame({.id = kIds[3], .rect = {40, 20, 90, 35}}));
    tavi::test::DropDownListRecord list{.id = kIds[4], .rect = {0, 40, 40, 55}};
    list.items = {"one", "two", "three"};
    page.frames.push_back(tavi::test::DropDownListRecordFrame(list));
    page.frames.push_back(tavi::test::TouchAreaRecordFrame({.id = kIds[5], .rect = {50, 40, 90, 60}}));
    w.AddPage(page);
    w.AddPage({});
    return w.Build();
}

class Session {
public:
    Session(tavi::CTavi_SimulateView& view, OnlineHost& host, ModuleLine& line, Presence& presence,
            const std::string& filePath, std::span<const uint8_t> file, std::span<const uint8_t> resource,
            bool cSeries)
        : view_(view), host_(host), line_(line), presence_(presence), filePath_(filePath), file_(file),
          resource_(resource), cSeries_(cSeries)
    {
    }

    void Step(tavi::ByteReader& in);
    // Until the receive thread has taken all that is scripted, its events are
    // handled and a stream the events started has ended.
    void Settle();
    void CheckStreamEnd();

private:
    bool Streaming() const
    {
        return view_.Online().State() == tavi::DownloadState::RawStream &&
               view_.Online().Phase() == tavi::ConnectPhase::Transfer;
    }
    void Deliver(LineEvent event)
    {
        if (view_.PortOpen())
            line_.Arrive(std::move(event));
    }
    void Panel(tavi::ByteReader& in);
    void WriteValue(uint16_t id, tavi::ByteReader& in);
    void SetMode(uint8_t mode);
    void TickTimers(uint8_t n);
    void LineGoneLate(tavi::ByteReader& in);

    tavi::CTavi_SimulateView& view_;
    OnlineHost& host_;
    ModuleLine& line_;
    Presence& presence_;
    const std::string& filePath_;
    std::span<const uint8_t> file_;
    std::span<const uint8_t> resource_; // the open document's file
    bool cSeries_;
};

// A drain ends after its slice of time, which a slow (sanitizer) build may
// use up: the loop drains until nothing is queued.
void Session::Settle()
{
    const auto deadline = Clock::now() + kPatience;
    for (;;) {
        Check(Clock::now() < deadline);
        const size_t seen = host_.wakes.Count();
        if (view_.PortOpen())
            line_.Idle();
        view_.DrainSerialEvents();
        if (view_.ComPort().QueuedBytes() != 0)
            continue;
        const bool more = view_.PortOpen() && !line_.Quiet();
        if (!more && !Streaming())
            return;
        if (!more) {
            (void)view_.Online().BytesSent(); // the programming page's count
            Check(host_.wakes.WaitAfter(seen, kPatience));
        }
    }
}

// A stream that ended in the last settling ended as the line made it end,
// at that time.
void Session::CheckStreamEnd()
{
    const std::optional<StreamEnd> expected = line_.TakeStreamEnd(view_.SimulatorMode() == tavi::kSimulatorUartDebug);
    const std::optional<StreamEnd> shown = std::exchange(host_.shownEnd, std::nullopt);
    if (!expected)
        return;
    Check(shown && shown->failed == expected->failed && shown->bytesSent == expected->bytesSent &&
          shown->at == expected->at);
}

// Frames arrive on a port opened afresh, the device goes (a wait may fail
// after it), and the window comes back late. What came before the line went
// runs until 3 s after it went: with a log that takes time for each frame,
// the frames shown before then; the rest is dropped and counted. A box
// queued behind the line's going is never shown.
void Session::LineGoneLate(tavi::ByteReader& in)
{
    const size_t frames = 1 + in.U8() % 16;
    const uint8_t cmd = 0x20 | in.U8(); // none that the on-line connection acts on
    const auto late = milliseconds(50) * in.U8();
    const auto perFrame = milliseconds(10) * in.U8();
    const bool waitFails = in.U8() & 1;
    if (view_.PortOpen())
        view_.OnOpenClosePort();
    view_.OnOpenClosePort();
    Settle(); // what the line still had for the port
    if (!view_.PortOpen())
        return;
    for (size_t k = 0; k < frames; ++k)
        line_.Arrive({LineEvent::Bytes, tavi::EncodeFrame(cmd, Bytes{uint8_t(k), 0x5A})});
    line_.Arrive({LineEvent::HungUp});
    if (waitFails)
        line_.Arrive({LineEvent::WaitFailed, {}, EIO});
    line_.Idle();
    const bool timed = view_.SimulatorMode() == tavi::kSimulatorSoft && host_.IsLogShown();
    size_t ran = 0;
    while (ran < frames && late + (timed ? perFrame * ran : Clock::duration{}) < tavi::kRunAfterLineGone)
        ++ran;
    const uint64_t dropped = host_.droppedFrames;
    const size_t boxes = host_.errorBoxes;
    host_.time.Pass(late);
    host_.perFrame = timed ? Clock::duration(perFrame) : Clock::duration{};
    Settle();
    host_.perFrame = {};
    Check(!view_.PortOpen() && host_.droppedFrames - dropped == frames - ran && host_.errorBoxes == boxes);
}

void Session::SetMode(uint8_t mode)
{
    const uint8_t before = view_.SimulatorMode();
    switch (mode % 4) {
    case 0: view_.OnSoftSimulateMode(); break;
    case 1: view_.OnModuleUsbMode(); break;
    case 2: view_.OnModuleUartMode(); break;
    default: view_.OnOnlineDebugMode(); break;
    }
    if (view_.SimulatorMode() != before)
        Check(view_.Online().Phase() == tavi::ConnectPhase::Idle && view_.Online().State() == tavi::DownloadState::Idle);
}

// The second before a reopening ends, then timer 2 ticks while it runs.
void Session::TickTimers(uint8_t n)
{
    if (host_.timers.count(tavi::kTimerPortReopen))
        view_.OnTimer(tavi::kTimerPortReopen);
    for (unsigned k = n * 7u; k > 0 && host_.timers.count(tavi::kTimerHandshake); --k)
        view_.OnTimer(tavi::kTimerHandshake);
}

// The control-data page's value write to the control it shows, with its
// value, float, text and data fields.
void Session::WriteValue(uint16_t id, tavi::ByteReader& in)
{
    tavi::panel::WriteValue write{in.U32Be(), {}};
    write.fields.selectedId = id;
    write.fields.floatValue = std::bit_cast<float>(in.U32Be());
    auto text = in.Bytes(in.U8());
    write.fields.text.assign(text.begin(), text.end());
    for (uint16_t& d : write.fields.data)
        d = in.U16Be();
    view_.OnPanelCmd(write);
}

// The control panel's requests, as its pages send them; a and b name the
// control of a select, a read and a value write (one of the page's when a
// has bit 7 set).
void Session::Panel(tavi::ByteReader& in)
{
    namespace panel = tavi::panel;
    const uint8_t what = in.U8();
    const uint8_t a = in.U8(), b = in.U8();
    const uint16_t id = a & 0x80 ? kIds[b % std::size(kIds)] : uint16_t(a << 8 | b);
    switch (what % 12) {
    case 0: view_.OnPanelCmd(panel::Key{a, tavi::KeyAction(b % 3)}); break;
    case 1: view_.OnPanelCmd(panel::NumberKeys{bool(a & 1)}); break;
    case 2: view_.OnPanelCmd(panel::Select{id}); break;
    case 3: view_.OnPanelCmd(panel::SwitchPage{uint16_t(b % 3)}); break;
    case 4: view_.OnPanelCmd(panel::ReadValue{id}); break;
    case 5: view_.OnPanelCmd(panel::SyncClock{}); break;
    case 6: view_.OnPanelCmd(panel::ResetGui{}); break;
    case 7: view_.OnPanelCmd(panel::UDisk{bool(a & 1), {'1', '2', '3', '4', a, b, '7', '8'}}); break;
    case 8: // the open document's file
        if (view_.OnPanelCmd(panel::Erase{bool(a & 1)}).sent)
            line_.Downloads(resource_);
        break;
    case 9: WriteValue(id, in); break;
    case 10: view_.OnPanelCmd(panel::Download{bool(a & 1)}); break;
    default: view_.OnPanelCmd(panel::Select{tavi::kNoBody}); break;
    }
}

// One step of the script:
//   0 connect                        1 erase and download the file
//   2 [n][n bytes] arrive in one read  3 [n][n bytes] an identification answer
//   4 [cmd] an acknowledgement frame   5 [pick][type][4 bytes] a report (0xEB)
//   6 [n] timer 3 ends the second before a reopening (when it runs), then
//         n * 7 ticks of timer 2 (while it runs)
//   7 a silence
//   8 [kind][e] the device hangs up, the wait or a read fails with error e
//   9 [k][e] the k-th next packet's write fails with error e
//  10 [k] the port opens or closes; k % 4 > 0: the next open fails so
//  11 [what][a][b] a panel request (Panel); a value write (what % 12 = 9)
//     then [u32 value][u32 float][n][n bytes of text][4 x u16 data]
//  12 [mode] the simulator mode
//  13 [p] the presence watch ticks with the device p (0 gone, 1 same, 2 another)
//  14 [u16][e] the stream's write of that block fails with error e
//  15 [cmd][n][n bytes] any frame of the module
//  16 [u16 r] the line takes r more bytes of the streams, then holds them
//         back until the port closes
//  17 [b][s][k] the driver ends the streams from now on slowly: it still
//         holds 8 b bytes at the last block, sends s % 64 every 10 ms, and
//         stops with 8 k left (when fewer than 8 b)
//  18 [n][c][t][d][w] the line goes late (LineGoneLate): 1 + n % 16 frames
//         of command 0x20 | c, the window back 50 ms * t after the line went,
//         the log 10 ms * d a frame (soft simulation), a failed wait (w & 1)
void Session::Step(tavi::ByteReader& in)
{
    switch (in.U8() % 19) {
    case 0: view_.OnPanelCmd(tavi::panel::Connect{view_.SimulatorMode()}); break;
    case 1:
        if (view_.Online().StartDownload(filePath_, uint32_t(file_.size()), cSeries_))
            line_.Downloads(file_);
        break;
    case 2: {
        auto bytes = in.Bytes(in.U8());
        Deliver({LineEvent::Bytes, Bytes(bytes.begin(), bytes.end())});
        break;
    }
    case 3: {
        auto data = in.Bytes(in.U8());
        Deliver({LineEvent::Bytes, tavi::EncodeFrame(tavi::kCmdIdentify, data)});
        break;
    }
    case 4: Deliver({LineEvent::Bytes, tavi::EncodeFrame(in.U8(), Bytes{0})}); break;
    case 5: {
        const uint8_t pick = in.U8();
        const uint16_t id = pick < 0xF0 ? kIds[pick % std::size(kIds)] : uint16_t(pick << 8 | in.U8());
        Bytes data{uint8_t(id >> 8), uint8_t(id), in.U8()};
        auto rest = in.Bytes(4);
        data.insert(data.end(), rest.begin(), rest.end());
        Deliver({LineEvent::Bytes, tavi::EncodeFrame(tavi::kCmdReport, data)});
        break;
    }
    case 6: TickTimers(in.U8()); break;
    case 7: Deliver({LineEvent::Silence}); break;
    case 8: {
        const uint8_t kind = in.U8() % 3;
        const int error = kErrors[in.U8() % kErrors.size()];
        const LineEvent::Kind kinds[] = {LineEvent::HungUp, LineEvent::WaitFailed, LineEvent::ReadError};
        Deliver({kinds[kind], {}, error});
        break;
    }
    case 9: {
        const uint8_t after = in.U8() % 8;
        line_.FailUiWrite(after, kErrors[in.U8() % kErrors.size()]);
        break;
    }
    case 10: {
        const uint8_t k = in.U8() % 4;
        const tavi::SerialOpenStatus fails[] = {tavi::SerialOpenStatus::Opened, tavi::SerialOpenStatus::CannotOpen,
                                                tavi::SerialOpenStatus::RateRefused,
                                                tavi::SerialOpenStatus::ConfigFailed};
        line_.FailOpen(fails[k]);
        view_.OnPanelCmd(tavi::panel::OpenClosePort{});
        break;
    }
    case 11: Panel(in); break;
    case 12: SetMode(in.U8()); break;
    case 13:
        presence_.state = in.U8();
        if (host_.timers.count(tavi::kTimerPortWatch))
            view_.OnTimer(tavi::kTimerPortWatch);
        break;
    case 14: {
        const uint16_t block = in.U16Be();
        line_.FailStreamAt(block, kErrors[in.U8() % kErrors.size()]);
        break;
    }
    case 15: {
        const uint8_t cmd = in.U8();
        auto data = in.Bytes(in.U8());
        Deliver({LineEvent::Bytes, tavi::EncodeFrame(cmd, data)});
        break;
    }
    case 16: line_.HoldStream(in.U16Be()); break;
    case 17: {
        const size_t bytes = size_t(in.U8()) * 8, perLook = in.U8() % 64, stuckAt = size_t(in.U8()) * 8;
        line_.EndSlowly({bytes, perLook, stuckAt});
        break;
    }
    default: LineGoneLate(in); break;
    }
    Settle();
    CheckStreamEnd();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const tavi::fuzz::ScratchFolder scratch("fuzz_online_");
    static const std::vector<uint8_t> resource = Resource();
    Check(!scratch.path().empty());
    tavi::ByteReader in({data, size});
    const uint8_t flags = in.U8();
    const uint32_t fileLength = in.U16Be() % (kMaxFile + 1);
    ModuleBehaviour module{bool(flags & 8), bool(flags & 16), bool(flags & 32), {}};
    auto answer = in.Bytes(in.U8());
    module.answer.assign(answer.begin(), answer.end());

    std::vector<uint8_t> file(fileLength);
    for (size_t k = 0; k < file.size(); ++k)
        file[k] = uint8_t(k * 7 + 3);
    const std::string filePath = scratch.path() + "download.bin";
    Check(tavi::fuzz::ScratchFolder::WriteFile(filePath, file));
    tavi::fuzz::ScratchDoc doc(resource, "fuzz_online_doc_");
    Check(doc.opened());

    Presence presence;
    OnlineHost host(flags & 4);
    auto line = std::make_unique<ModuleLine>(std::move(module), host.time);
    ModuleLine& lineRef = *line;
    tavi::fuzz::NoWait sleeper;
    tavi::ViewOptions options;
    options.sleeper = &sleeper;
    options.serialDevice = std::move(line);
    options.serialClock = &host.time;
    options.clock = std::make_unique<tavi::test::FakeClock>();
    options.serialIdentity = std::make_unique<FakeIdentity>(presence);
    {
        tavi::CTavi_SimulateView view(host, std::move(options));
        view.SetDocument(&doc.doc(), tavi::CTavi_SimulateView::DocWatch::Yes);
        host.view = &view;
        view.OnInitialUpdate();
        view.OnSerialConfig();
        Session session(view, host, lineRef, presence, filePath, file, resource, flags & 0x80);
        if (flags & 3)
            view.OnModuleUsbMode();
        if ((flags & 3) == 2)
            view.OnModuleUartMode();
        if (flags & 0x40)
            view.OnOpenClosePort();
        session.Settle();
        session.CheckStreamEnd();
        for (unsigned step = 0; step < kMaxSteps && in.remaining() > 0; ++step)
            session.Step(in);
        host.view = nullptr;
    } // the view joins the download and receive threads before the line goes
    return 0;
}
