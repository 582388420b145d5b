#include "fuzz/port_play.h"

#include "fuzz/fuzz_check.h"
#include "fuzz/line_pieces.h"
#include "fuzz/line_script.h"
#include "simulator/serial/com_port.h"
#include "tests/support/pty_pair.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tavi::fuzz {
namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr size_t kMostSteps = 1024;
constexpr size_t kMostOpenings = 16; // each close looks at all the line got
// What an input writes at most: past the outbox's bound over a fake line; over
// a pseudo-terminal, which moves a few KiB a wake-up, what goes in a few
// milliseconds (the bound is the fake line's to reach).
constexpr size_t kMostWrittenFake = kOutboxBound + (size_t(1) << 20);
constexpr size_t kMostWrittenPty = size_t(256) << 10;
using std::chrono::microseconds;
constexpr microseconds kPauseStep{100};
constexpr microseconds kMostPauses{5000};
constexpr milliseconds kStopBeyondStall{150};
constexpr milliseconds kMadeUpPauseStep{50}; // on the fake line's made-up clock
constexpr milliseconds kMadeUpStopStep{25};
constexpr milliseconds kQuiet{3};            // the peer reads until nothing came for this long
constexpr milliseconds kLateBytes{1000};     // ... or this long, before it says bytes are missing
constexpr std::chrono::seconds kPatience{10}; // for what must come soon
const SerialSettings kSettings{115200, 'N', 8, 1};

bool AllZero(std::span<const uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// What happened on a line whose time is made up, in order: the bytes it took
// (where they begin on the line), the writes it failed, the clock's steps,
// and the writes handed to the port.
struct LineEvent {
    enum class Kind : uint8_t { Take, Failure, Advance, Keep };
    Kind kind = Kind::Take;
    Clock::time_point at;
    size_t offset = 0; // Take: where its bytes begin on the line
    size_t count = 0;  // Take: how many; Keep: the write; Advance: 1 when sure
};

// The other end of the line.
class HeldPeer {
public:
    virtual ~HeldPeer() = default;
    virtual std::unique_ptr<SerialDevice> Device() = 0;
    virtual std::string Path() const = 0;
    // How many bytes an input writes at most.
    virtual size_t MostWritten() const = 0;
    // Takes up to count bytes more.
    virtual void Read(size_t count) = 0;
    // Takes all from now on (a pseudo-terminal: all there is now); off: holds
    // the line back again.
    virtual void ReadAll(bool on) = 0;
    virtual void FailNextWrite(int error) = 0;
    // How many writes the line failed as a device that went, since the port
    // last opened it.
    virtual size_t GoneFailures() const = 0;
    // Whether a close may drop what the peer has not read yet.
    virtual bool DiscardsAtClose() const = 0;
    // Takes what comes until nothing came for quiet.
    virtual void Settle(milliseconds quiet) = 0;
    // After a close: takes what of the closed opening is still there to take.
    virtual void TakeLeftOver() = 0;
    virtual Bytes Line() = 0;
    virtual size_t LineSize() = 0;
    // The buffers the device is handed on this thread while watching.
    virtual void WatchHanded(bool on) = 0;
    virtual std::vector<std::span<const uint8_t>> Handed() = 0;

    // The port's clock. On a line whose time is made up it moves only when
    // the play moves it, and the line keeps what happened when.
    // None: the steady clock.
    virtual tavi::ComPortClock* PortClock() = 0;
    virtual bool MadeUpTime() const = 0;
    // sure: nothing but the receive thread can act on the step (no download
    // is under way, which could wake it as the clock moves).
    virtual void Advance(Clock::duration by, bool sure) = 0;
    // Until the receive thread waits for something that has not come.
    virtual void AwaitQuiet() = 0;
    virtual void NoteKept(size_t write) = 0;
    virtual std::vector<LineEvent> Events() = 0;
};

// ---- A fake line

struct HeldLineState {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool woken = false;
    bool readsAll = false;
    size_t room = 0;
    int failNext = 0;
    size_t goneFailures = 0; // since the last opening
    Bytes taken;
    std::optional<std::thread::id> watched;
    std::vector<std::span<const uint8_t>> handed;
    Clock::time_point now = Clock::time_point() + std::chrono::hours(1); // made up
    std::vector<LineEvent> events;
    // The receive thread's wait, while it waits.
    bool waiting = false;
    bool waitsForRoom = false;
    std::optional<Clock::time_point> waitEnds;

    bool Writable() const { return readsAll || room > 0 || failNext != 0; }
    bool WaitOver() const
    {
        return woken || (waitsForRoom && Writable()) || (waitEnds && now >= *waitEnds);
    }
};

// The port's clock on the fake line: the line's made-up time. A wait of the
// download thread looks again every real millisecond, so that it ends once
// the play has moved the time past it.
class HeldLineClock final : public tavi::ComPortClock {
public:
    explicit HeldLineClock(std::shared_ptr<HeldLineState> s) : s_(std::move(s)) {}
    Clock::time_point Now() override
    {
        std::lock_guard lock(s_->mutex);
        return s_->now;
    }
    void WaitUntil(std::condition_variable& moved, std::unique_lock<std::mutex>& lock,
                   Clock::time_point until) override
    {
        if (Now() < until)
            moved.wait_for(lock, milliseconds(1));
    }

private:
    std::shared_ptr<HeldLineState> s_;
};

// Nothing arrives on it; it has room for what the peer let it take, and
// says so at once when the next write is to fail.
class HeldLineDevice final : public SerialDevice {
public:
    explicit HeldLineDevice(std::shared_ptr<HeldLineState> state) : s_(std::move(state)) {}

    SerialOpenResult Open(const std::string&, const SerialSettings&) override
    {
        std::lock_guard lock(s_->mutex);
        s_->open = true;
        s_->goneFailures = 0;
        return {SerialOpenStatus::Opened};
    }
    void Close() override
    {
        std::lock_guard lock(s_->mutex);
        s_->open = false;
    }
    bool IsOpen() const override
    {
        std::lock_guard lock(s_->mutex);
        return s_->open;
    }
    bool Purge() override { return true; }
    // On the made-up clock: the wait ends when the play moves the clock
    // past it.
    SerialWaitResult Wait(int timeoutMs, SerialWatch watch) override
    {
        std::unique_lock lock(s_->mutex);
        s_->waitsForRoom = watch.device && watch.write;
        s_->waitEnds.reset();
        if (timeoutMs >= 0)
            s_->waitEnds = s_->now + milliseconds(timeoutMs);
        for (;;) {
            if (std::exchange(s_->woken, false))
                return {SerialWait::Woken};
            if (s_->waitsForRoom && s_->Writable())
                return {SerialWait::Ready, 0, false, true};
            if (s_->waitEnds && s_->now >= *s_->waitEnds)
                return {SerialWait::TimedOut};
            s_->waiting = true;
            s_->changed.notify_all();
            s_->changed.wait(lock);
            s_->waiting = false;
        }
    }
    void Wake() override
    {
        std::lock_guard lock(s_->mutex);
        s_->woken = true;
        s_->changed.notify_all();
    }
    SerialIo Read(std::span<uint8_t>) override { return {}; }
    SerialIo Write(std::span<const uint8_t> bytes) override
    {
        std::lock_guard lock(s_->mutex);
        if (s_->watched == std::this_thread::get_id())
            s_->handed.push_back(bytes);
        if (s_->failNext != 0) {
            s_->goneFailures += IsDeviceGoneError(s_->failNext);
            s_->events.push_back({LineEvent::Kind::Failure, s_->now, s_->taken.size()});
            return {0, std::exchange(s_->failNext, 0)};
        }
        const size_t took = s_->readsAll ? bytes.size() : std::min(s_->room, bytes.size());
        s_->room -= s_->readsAll ? 0 : took;
        if (took > 0)
            s_->events.push_back({LineEvent::Kind::Take, s_->now, s_->taken.size(), took});
        s_->taken.insert(s_->taken.end(), bytes.begin(), bytes.begin() + long(took));
        return {took};
    }

private:
    std::shared_ptr<HeldLineState> s_;
};

class FakePeer final : public HeldPeer {
public:
    std::unique_ptr<SerialDevice> Device() override { return std::make_unique<HeldLineDevice>(s_); }
    std::string Path() const override { return "held-line"; }
    size_t MostWritten() const override { return kMostWrittenFake; }
    void Read(size_t count) override
    {
        Change([&] { s_->room += count; });
    }
    void ReadAll(bool on) override
    {
        Change([&] {
            s_->readsAll = on;
            s_->room = 0;
        });
    }
    void FailNextWrite(int error) override
    {
        Change([&] { s_->failNext = error; });
    }
    size_t GoneFailures() const override
    {
        std::lock_guard lock(s_->mutex);
        return s_->goneFailures;
    }
    bool DiscardsAtClose() const override { return false; }
    void Settle(milliseconds) override {}
    void TakeLeftOver() override {}
    Bytes Line() override
    {
        std::lock_guard lock(s_->mutex);
        return s_->taken;
    }
    size_t LineSize() override
    {
        std::lock_guard lock(s_->mutex);
        return s_->taken.size();
    }
    void WatchHanded(bool on) override
    {
        std::lock_guard lock(s_->mutex);
        s_->watched = on ? std::optional(std::this_thread::get_id()) : std::nullopt;
        if (on)
            s_->handed.clear();
    }
    std::vector<std::span<const uint8_t>> Handed() override
    {
        std::lock_guard lock(s_->mutex);
        return s_->handed;
    }
    tavi::ComPortClock* PortClock() override { return &clock_; }
    bool MadeUpTime() const override { return true; }
    void Advance(Clock::duration by, bool sure) override
    {
        Change([&] {
            s_->now += by;
            s_->events.push_back({LineEvent::Kind::Advance, s_->now, 0, sure});
        });
    }
    // The port is open, so its receive thread runs and comes back to wait.
    void AwaitQuiet() override
    {
        std::unique_lock lock(s_->mutex);
        Check(s_->changed.wait_for(lock, kPatience, [&] { return !s_->open || (s_->waiting && !s_->WaitOver()); }));
    }
    void NoteKept(size_t write) override
    {
        std::lock_guard lock(s_->mutex);
        s_->events.push_back({LineEvent::Kind::Keep, s_->now, 0, write});
    }
    std::vector<LineEvent> Events() override
    {
        std::lock_guard lock(s_->mutex);
        return s_->events;
    }

private:
    template <class F>
    void Change(F change)
    {
        std::lock_guard lock(s_->mutex);
        change();
        s_->changed.notify_all();
    }

    std::shared_ptr<HeldLineState> s_ = std::make_shared<HeldLineState>();
    HeldLineClock clock_{s_};
};

// ---- The master side of a pseudo-terminal

class PtyPeer final : public HeldPeer {
public:
    bool ok() const { return pty_.ok(); }
    std::unique_ptr<SerialDevice> Device() override { return MakeTermiosSerialDevice(); }
    std::string Path() const override { return pty_.slavePath(); }
    size_t MostWritten() const override { return kMostWrittenPty; }
    void Read(size_t count) override { Take(pty_.Read(count, 0)); }
    void ReadAll(bool on) override
    {
        if (on)
            Read(SIZE_MAX);
    }
    void FailNextWrite(int) override {}
    size_t GoneFailures() const override { return 0; }
    bool DiscardsAtClose() const override { return true; }
    void Settle(milliseconds quiet) override { Take(pty_.Read(SIZE_MAX, int(quiet.count()))); }
    // The close drops what is still on its way to the master; what already
    // reached it stays to be read, at once.
    void TakeLeftOver() override { Read(SIZE_MAX); }
    Bytes Line() override { return line_; }
    size_t LineSize() override { return line_.size(); }
    void WatchHanded(bool) override {}
    std::vector<std::span<const uint8_t>> Handed() override { return {}; }
    tavi::ComPortClock* PortClock() override { return nullptr; }
    bool MadeUpTime() const override { return false; }
    void Advance(Clock::duration by, bool) override { std::this_thread::sleep_for(by); }
    void AwaitQuiet() override {}
    void NoteKept(size_t) override {}
    std::vector<LineEvent> Events() override { return {}; }

private:
    void Take(const Bytes& bytes) { line_.insert(line_.end(), bytes.begin(), bytes.end()); }

    test::PtyPair pty_;
    Bytes line_;
};

// ---- The play

class QuietOwner final : public ComPortListener {
public:
    void OnComEventsQueued() override {}
};

// What one opening of the port told.
struct Notices {
    std::optional<uint32_t> generation; // its events', all the same
    size_t boxes = 0;
    size_t gone = 0;
    uint64_t lost = 0; // writes noted as lost, a stall's with its end
    size_t stalls = 0;
    size_t stallEnds = 0;
};

// What became of a raw block.
struct RawResult {
    size_t write = 0;
    bool written = false;
    bool stopped = false;   // the download stopped waiting: the block may still go
    bool discarded = false; // a close may have dropped it before the peer read it
};

class PortPlay {
public:
    PortPlay(HeldPeer& peer, bool stopAllowed)
        : peer_(peer), stopAllowed_(stopAllowed), port_(peer.Device(), kComQueueBound, peer.PortClock())
    {
    }
    ~PortPlay();
    PortPlay(const PortPlay&) = delete;
    PortPlay& operator=(const PortPlay&) = delete;

    void Run(ByteReader& script);

private:
    void Step(const LineStep& step);
    void Frame(size_t size, bool secret);
    bool SendFrame(const MarkedFrame& frame, bool secret);
    void Raw(size_t size);
    void StopDownload();
    void JoinDownload();
    void Pause(size_t amount);
    void Stop(size_t amount);
    void Open();
    void Close();
    void Reopen();
    void Finish();
    void Drain();
    void Note(const ComEvent& event);
    size_t Told() const { return notices_[opening_].boxes + notices_[opening_].gone; }
    size_t LostWhileOpen(const std::vector<size_t>& taken) const;
    bool WrittenRawsWhole(const std::vector<size_t>& taken, bool thisOpening) const;
    std::vector<size_t> Taken();
    void AwaitWrittenRaws();
    void AwaitLossesShown();
    void CheckLossesTold();
    void CheckNoBegunWriteCut();
    void CheckStallTimes();
    // Whether a later frame of this opening begins with piece too: the line's
    // piece went to the first write it may begin, so it may be that one's.
    bool LaterWriteBegins(size_t i, std::span<const uint8_t> piece) const;
    void CheckLine();

    HeldPeer& peer_;
    const bool stopAllowed_;
    QuietOwner owner_; // outlives the port, which may call it until it closes
    CComPort port_;
    std::vector<SentWrite> writes_;
    std::vector<Notices> notices_;      // per opening
    std::vector<size_t> refused_;       // per opening
    std::vector<size_t> openingStarts_; // per opening: where its bytes begin in what the peer got
    std::vector<size_t> openingEvents_; // per opening: where its events begin on a line of made-up time
    uint32_t opening_ = 0;
    std::atomic<uint32_t> openNow_{kOpeningUnknown}; // the opening, while the port is open
    uint32_t next_ = 0;
    size_t written_ = 0;
    microseconds pausesLeft_ = kMostPauses;
    bool stopped_ = false;
    std::thread download_;
    std::atomic<bool> downloadDone_{true};
    std::atomic<bool> downloadStop_{false};
    size_t downloadWrite_ = 0;
    bool downloadWritten_ = false;
    uint32_t downloadOpening_ = kOpeningUnknown;
    std::vector<RawResult> rawResults_;
};

PortPlay::~PortPlay()
{
    if (download_.joinable()) {
        port_.Close();
        download_.join();
    }
}

void PortPlay::Run(ByteReader& script)
{
    Open();
    for (size_t steps = 0; steps < kMostSteps; ++steps) {
        LineStep step = ReadLineStep(script);
        if (step.kind == LineStepKind::End)
            break;
        Step(step);
        peer_.AwaitQuiet();
        Drain();
    }
    Finish();
}

void PortPlay::Step(const LineStep& step)
{
    switch (step.kind) {
    case LineStepKind::Frame:
    case LineStepKind::Burst:
    case LineStepKind::SecretFrame:
        for (size_t i = 0; i < step.count; ++i)
            Frame(step.size, step.kind == LineStepKind::SecretFrame);
        break;
    case LineStepKind::Raw: Raw(step.size); break;
    case LineStepKind::Read: peer_.Read(step.size); break;
    case LineStepKind::Pause: Pause(step.amount); break;
    case LineStepKind::Stop: Stop(step.amount); break;
    case LineStepKind::Fail: peer_.FailNextWrite(step.error); break;
    case LineStepKind::Close:
        if (notices_.size() < kMostOpenings)
            Reopen();
        break;
    case LineStepKind::Forget: StopDownload(); break;
    case LineStepKind::ReadAll: peer_.ReadAll(true); break;
    case LineStepKind::Hold: peer_.ReadAll(false); break;
    case LineStepKind::Turn: // the receive thread takes its own turns
    case LineStepKind::End: break;
    }
}

// A refused frame is told at once, and noted as lost unless the device went.
void PortPlay::Frame(size_t size, bool secret)
{
    if (written_ + size > peer_.MostWritten())
        return;
    written_ += size;
    const MarkedFrame frame = FrameOfWrite(next_++, size);
    peer_.NoteKept(writes_.size());
    const bool accepted = SendFrame(frame, secret);
    writes_.push_back({LineBytes(frame), false, !accepted, opening_});
    if (!accepted) {
        ++refused_[opening_];
        Drain();
        Check(Told() > 0);
    }
}

// A secret's data, and the port's buffer the line was handed it in, hold
// zeros once it is written.
bool PortPlay::SendFrame(const MarkedFrame& frame, bool secret)
{
    if (!secret)
        return port_.WritePacket(frame.cmd, frame.data);
    Bytes data = frame.data;
    peer_.WatchHanded(true);
    const bool accepted = port_.WriteSecretPacket(frame.cmd, data);
    peer_.WatchHanded(false);
    Check(AllZero(data));
    for (std::span<const uint8_t> handed : peer_.Handed())
        Check(AllZero(handed));
    return accepted;
}

// The download writes one block at a time: while one waits, the next is not
// made. Its opening is known when the port stayed open while it was written.
void PortPlay::Raw(size_t size)
{
    if (!downloadDone_.load())
        return;
    JoinDownload();
    if (written_ + size > peer_.MostWritten())
        return;
    written_ += size;
    downloadWrite_ = writes_.size();
    peer_.NoteKept(downloadWrite_); // the block is kept at this time or later
    writes_.push_back({RawOfWrite(next_++, size), true});
    downloadStop_.store(false);
    downloadDone_.store(false);
    download_ = std::thread([this, block = writes_.back().bytes] {
        const uint32_t before = openNow_.load();
        downloadWritten_ = port_.WriteRaw(block, downloadStop_);
        downloadOpening_ = openNow_.load() == before ? before : kOpeningUnknown;
        downloadDone_.store(true);
    });
}

// The download stops: its write returns soon, its block may still go.
void PortPlay::StopDownload()
{
    if (downloadDone_.load())
        return;
    downloadStop_.store(true);
    port_.WakeRawWriters();
}

void PortPlay::JoinDownload()
{
    if (!download_.joinable())
        return;
    download_.join();
    rawResults_.push_back({downloadWrite_, downloadWritten_, downloadStop_.load()});
    writes_[downloadWrite_].opening = downloadOpening_;
}

// Made-up time costs nothing; real time is spared.
void PortPlay::Pause(size_t amount)
{
    if (peer_.MadeUpTime())
        return peer_.Advance(amount * kMadeUpPauseStep, downloadDone_.load());
    const microseconds time = std::min<microseconds>(amount * kPauseStep, pausesLeft_);
    pausesLeft_ -= time;
    std::this_thread::sleep_for(time);
}

// The peer reads nothing for longer than the stall: what waits is lost.
void PortPlay::Stop(size_t amount)
{
    if (peer_.MadeUpTime())
        return peer_.Advance(kWriteStall + amount * kMadeUpStopStep, downloadDone_.load());
    if (!stopAllowed_ || stopped_)
        return;
    stopped_ = true;
    std::this_thread::sleep_for(kWriteStall + kStopBeyondStall);
}

void PortPlay::Open()
{
    openingStarts_.push_back(peer_.LineSize());
    openingEvents_.push_back(peer_.Events().size());
    Check(port_.Open(&owner_, peer_.Path(), kSettings) && port_.StartMonitoring());
    opening_ = uint32_t(notices_.size());
    notices_.emplace_back();
    refused_.push_back(0);
    openNow_.store(opening_);
}

// What the opening told is taken first; what the close dropped of it, with
// the end of a stall, is told after it. What the peer gets after the close is
// the next opening's.
void PortPlay::Close()
{
    Drain();
    AwaitLossesShown();
    openNow_.store(kOpeningUnknown);
    port_.Close();
    for (const ComEvent& e : port_.TakeUntoldLosses())
        Note(e);
    peer_.TakeLeftOver();
    CheckLossesTold();
    CheckNoBegunWriteCut();
    CheckStallTimes();
}

// The close ends a raw write that waits; on a line whose close drops what
// the peer has not read, a block said to be written may not reach it.
void PortPlay::Reopen()
{
    const uint32_t closing = opening_;
    Close();
    JoinDownload();
    for (RawResult& r : rawResults_) {
        const uint32_t opening = writes_[r.write].opening;
        r.discarded = r.discarded || (peer_.DiscardsAtClose() && (opening == closing || opening == kOpeningUnknown));
    }
    Open();
}

// The peer takes everything; the raw write in flight must then end soon.
void PortPlay::Finish()
{
    peer_.ReadAll(true);
    const auto deadline = Clock::now() + kPatience;
    while (!downloadDone_.load() && Clock::now() < deadline) {
        peer_.ReadAll(true);
        std::this_thread::sleep_for(milliseconds(1));
    }
    Check(downloadDone_.load());
    JoinDownload();
    peer_.Settle(kQuiet);
    AwaitWrittenRaws();
    Close();
    peer_.Settle(kQuiet);
    CheckLine();
}

void PortPlay::Drain()
{
    while (port_.DrainEvents([this](const ComEvent& e) { Note(e); }) > 0) {
    }
}

// Nothing arrives on the line: the only events are what the writes tell,
// all of the opening.
void PortPlay::Note(const ComEvent& event)
{
    Notices& notices = notices_[opening_];
    Check(notices.generation.value_or(event.generation) == event.generation);
    notices.generation = event.generation;
    if (event.kind == ComEventKind::DeviceGone)
        ++notices.gone;
    if (event.kind == ComEventKind::WritesLost || event.kind == ComEventKind::StallEnded)
        notices.lost += event.count;
    notices.stalls += event.kind == ComEventKind::LineStalled;
    notices.stallEnds += event.kind == ComEventKind::StallEnded;
    Check(notices.stallEnds <= notices.stalls && notices.stalls <= notices.stallEnds + 1);
    if (event.kind == ComEventKind::Error) {
        Check(event.errorKind == ComErrorKind::Write);
        ++notices.boxes;
    }
}

// The writes of the opening the line did not take whole, with a later one of
// their writer taken: they were lost while the port was open. A block whose
// download stopped may never have been written.
size_t PortPlay::LostWhileOpen(const std::vector<size_t>& taken) const
{
    std::vector<bool> stopped(writes_.size());
    for (const RawResult& r : rawResults_)
        stopped[r.write] = r.stopped;
    size_t lost = 0;
    for (bool raw : {false, true}) {
        size_t cut = 0;
        for (size_t i = 0; i < writes_.size(); ++i) {
            const SentWrite& w = writes_[i];
            if (w.raw != raw || w.refused || w.opening != opening_ || stopped[i])
                continue;
            if (taken[i] > 0) {
                lost += cut;
                cut = 0;
            }
            cut += taken[i] < w.bytes.size();
        }
    }
    return lost;
}

// A raw write said it was written exactly when its block came out whole; a
// stopped one may have gone after it said no, a dropped one never have come
// out after it said yes. thisOpening: only that those of the opening that
// said yes came out.
bool PortPlay::WrittenRawsWhole(const std::vector<size_t>& taken, bool thisOpening) const
{
    return std::all_of(rawResults_.begin(), rawResults_.end(), [&](const RawResult& r) {
        const SentWrite& w = writes_[r.write];
        const bool whole = taken[r.write] == w.bytes.size();
        if (thisOpening)
            return w.opening != opening_ || !r.written || whole;
        return (r.written || !whole || r.stopped) && (!r.written || whole || r.discarded);
    });
}

std::vector<size_t> PortPlay::Taken()
{
    return TakenPerWrite(writes_, peer_.Line(), openingStarts_);
}

// Before the close, which drops what the line has not sent: the peer reads
// what the raw writes of the opening say was written.
void PortPlay::AwaitWrittenRaws()
{
    const auto deadline = Clock::now() + kLateBytes;
    while (!WrittenRawsWhole(Taken(), true) && Clock::now() < deadline)
        peer_.Settle(kQuiet);
}

// A write lost while the port is open is shown (a box, or the device gone)
// soon after the loss, before the port closes.
void PortPlay::AwaitLossesShown()
{
    const auto shown = [&] { return LostWhileOpen(Taken()) == 0 || Told() > 0; };
    const auto deadline = Clock::now() + kPatience;
    while (!shown() && Clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(1));
        Drain();
    }
    Check(shown());
}

// After the close: every write lost while the port was open is noted (a
// refused one too; a stall's with its end, which the close is at the
// latest), and a box or the device gone told of it before the close; a
// write lost to a device that went is noted as gone instead. Every stall
// told has ended.
void PortPlay::CheckLossesTold()
{
    const Notices& n = notices_[opening_];
    Check(n.lost + peer_.GoneFailures() >= LostWhileOpen(Taken()) + refused_[opening_]);
    Check(n.stalls == n.stallEnds);
}

// A write the line has begun is never cut while the port stays open: when
// any write came out after it, it came out whole, unless the line failed
// it where it was cut.
void PortPlay::CheckNoBegunWriteCut()
{
    std::vector<size_t> starts;
    const Bytes lineBytes = peer_.Line();
    const std::span<const uint8_t> line(lineBytes);
    const std::vector<size_t> taken = TakenPerWrite(writes_, line, openingStarts_, &starts);
    std::vector<size_t> failedAt;
    const std::vector<LineEvent> events = peer_.Events();
    for (size_t e = openingEvents_[opening_]; e < events.size(); ++e)
        if (events[e].kind == LineEvent::Kind::Failure)
            failedAt.push_back(events[e].offset);
    size_t last = 0; // where the opening's last piece begins
    for (size_t i = 0; i < writes_.size(); ++i)
        if (writes_[i].opening == opening_ && starts[i] != SIZE_MAX)
            last = std::max(last, starts[i]);
    for (size_t i = 0; i < writes_.size(); ++i) {
        const SentWrite& w = writes_[i];
        if (w.opening != opening_ || taken[i] == 0 || taken[i] == w.bytes.size() || starts[i] == last)
            continue;
        Check(std::find(failedAt.begin(), failedAt.end(), starts[i] + taken[i]) != failedAt.end());
    }
}

// A write passed over for a later one that begins the same leaves the same
// line, so only a piece no later write begins is surely write i's.
bool PortPlay::LaterWriteBegins(size_t i, std::span<const uint8_t> piece) const
{
    for (size_t k = i + 1; k < writes_.size(); ++k) {
        const SentWrite& w = writes_[k];
        if (!w.raw && !w.refused && w.opening == opening_ && w.bytes.size() >= piece.size() &&
            std::equal(piece.begin(), piece.end(), w.bytes.begin()))
            return true;
    }
    return false;
}

// On a line of made-up time the stall rule is held to its times. The
// receive thread has its turn at each step of the clock before the play goes
// on, and the line takes nothing at that turn (the play waited until the
// thread wrote what the line had room for). So a write that the line had
// not begun stalls at a step when the step's time is a stall time after it
// was kept, and after the line last took a byte or failed a write: a frame
// whose bytes came out after such a step is wrong, and a write lost while
// the port was open with no such step after it was lost too early (unless a
// write failed in the opening: that one is lost with its error). A raw
// block's time is only known from below, so only its loss is held to it;
// and while a download is under way, it may wake the receive thread as the
// clock moves, so such a step only excuses a loss.
void PortPlay::CheckStallTimes()
{
    if (!peer_.MadeUpTime())
        return;
    const std::vector<LineEvent> events = peer_.Events();
    const size_t from = openingEvents_[opening_];
    // Before event e: how many steps the line had stalled at, surely and maybe.
    std::vector<size_t> sure(events.size() + 1, 0), maybe(events.size() + 1, 0);
    std::vector<size_t> keptAt(writes_.size(), SIZE_MAX);
    std::optional<Clock::time_point> silentSince;
    size_t failures = 0;
    for (size_t e = from; e < events.size(); ++e) {
        const LineEvent& ev = events[e];
        bool stall = false;
        if (ev.kind == LineEvent::Kind::Take || ev.kind == LineEvent::Kind::Failure)
            silentSince = ev.at;
        failures += ev.kind == LineEvent::Kind::Failure;
        if (ev.kind == LineEvent::Kind::Advance)
            stall = !silentSince || ev.at - *silentSince >= kWriteStall;
        if (ev.kind == LineEvent::Kind::Keep && ev.count < writes_.size())
            keptAt[ev.count] = e;
        sure[e + 1] = sure[e] + (stall && ev.count == 1);
        maybe[e + 1] = maybe[e] + stall;
    }
    // Whether the line stalled for write i after it was kept, before event end.
    const auto stalledFor = [&](const std::vector<size_t>& steps, size_t i, size_t end) {
        const Clock::time_point due = events[keptAt[i]].at + kWriteStall;
        size_t e = keptAt[i] + 1;
        while (e < end && !(events[e].kind == LineEvent::Kind::Advance && events[e].at >= due))
            ++e;
        return e < end && steps[end] > steps[e];
    };
    const auto firstTakeOf = [&](size_t start, size_t e) {
        while (e < events.size() && !(events[e].kind == LineEvent::Kind::Take && events[e].offset <= start &&
                                      start < events[e].offset + events[e].count))
            ++e;
        return e;
    };
    std::vector<size_t> starts;
    const Bytes lineBytes = peer_.Line();
    const std::span<const uint8_t> line(lineBytes);
    const std::vector<size_t> taken = TakenPerWrite(writes_, line, openingStarts_, &starts);
    std::vector<bool> stopped(writes_.size());
    for (const RawResult& r : rawResults_)
        stopped[r.write] = r.stopped;
    size_t unexcused = 0;
    size_t later[2] = {0, 0}; // per writer: writes after the one looked at that came out
    for (size_t i = writes_.size(); i-- > 0;) {
        const SentWrite& w = writes_[i];
        if (w.opening != opening_ || w.refused || keptAt[i] == SIZE_MAX)
            continue;
        if (taken[i] > 0 && !w.raw && !LaterWriteBegins(i, line.subspan(starts[i], taken[i])))
            Check(!stalledFor(sure, i, firstTakeOf(starts[i], keptAt[i])));
        if (taken[i] == 0 && later[w.raw] > 0 && !stopped[i] && !stalledFor(maybe, i, events.size()))
            ++unexcused;
        later[w.raw] += taken[i] > 0;
    }
    Check(unexcused <= failures);
}

// What no write can explain is never told: a box, or writes noted lost,
// only where writes were refused or did not come out whole.
void PortPlay::CheckLine()
{
    std::vector<size_t> taken = Taken();
    if (!WrittenRawsWhole(taken, false)) { // a pseudo-terminal's last bytes may come late
        peer_.Settle(kLateBytes);
        taken = Taken();
    }
    Check(WrittenRawsWhole(taken, false));
    for (uint32_t k = 0; k < notices_.size(); ++k) {
        size_t unexplained = 0;
        for (size_t i = 0; i < writes_.size(); ++i) {
            const SentWrite& w = writes_[i];
            if ((w.opening == k || w.opening == kOpeningUnknown) && (w.refused || taken[i] < w.bytes.size()))
                ++unexplained;
        }
        const Notices& n = notices_[k];
        Check(n.boxes <= 1);
        Check(n.lost <= unexplained);
        Check(n.boxes + n.gone == 0 || unexplained > 0);
    }
}

} // namespace

void PlayOnPort(ByteReader& script, HeldLineKind kind, bool stopAllowed)
{
    if (kind == HeldLineKind::Fake) {
        FakePeer peer;
        PortPlay(peer, stopAllowed).Run(script);
        return;
    }
    PtyPeer peer;
    Check(peer.ok());
    PortPlay(peer, stopAllowed).Run(script);
}

} // namespace tavi::fuzz
