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
constexpr milliseconds kQuiet{3};            // the peer reads until nothing came for this long
constexpr milliseconds kLateBytes{1000};     // ... or this long, before it says bytes are missing
constexpr std::chrono::seconds kPatience{10}; // for what must come soon
const SerialSettings kSettings{115200, 'N', 8, 1};

bool AllZero(std::span<const uint8_t> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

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
    SerialWaitResult Wait(int timeoutMs, SerialWatch watch) override
    {
        const auto deadline = Clock::now() + milliseconds(timeoutMs);
        std::unique_lock lock(s_->mutex);
        for (;;) {
            if (std::exchange(s_->woken, false))
                return {SerialWait::Woken};
            if (watch.device && watch.write && (s_->readsAll || s_->room > 0 || s_->failNext != 0))
                return {SerialWait::Ready, 0, false, true};
            if (timeoutMs < 0)
                s_->changed.wait(lock);
            else if (s_->changed.wait_until(lock, deadline) == std::cv_status::timeout)
                return {SerialWait::TimedOut};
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
            return {0, std::exchange(s_->failNext, 0)};
        }
        const size_t took = s_->readsAll ? bytes.size() : std::min(s_->room, bytes.size());
        s_->room -= s_->readsAll ? 0 : took;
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

private:
    template <class F>
    void Change(F change)
    {
        std::lock_guard lock(s_->mutex);
        change();
        s_->changed.notify_all();
    }

    std::shared_ptr<HeldLineState> s_ = std::make_shared<HeldLineState>();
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
    uint64_t lost = 0; // writes noted as lost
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
    PortPlay(HeldPeer& peer, bool stopAllowed) : peer_(peer), stopAllowed_(stopAllowed), port_(peer.Device()) {}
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
    void Pause(microseconds time);
    void Stop();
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
    void CheckLossesTold();
    void CheckLine();

    HeldPeer& peer_;
    const bool stopAllowed_;
    QuietOwner owner_; // outlives the port, which may call it until it closes
    CComPort port_;
    std::vector<SentWrite> writes_;
    std::vector<Notices> notices_;      // per opening
    std::vector<size_t> refused_;       // per opening
    std::vector<size_t> openingStarts_; // per opening: where its bytes begin in what the peer got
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
    case LineStepKind::Pause: Pause(step.amount * kPauseStep); break;
    case LineStepKind::Stop: Stop(); break;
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

void PortPlay::Pause(microseconds time)
{
    time = std::min(time, pausesLeft_);
    pausesLeft_ -= time;
    std::this_thread::sleep_for(time);
}

// The peer reads nothing for longer than the stall: what waits is lost.
void PortPlay::Stop()
{
    if (!stopAllowed_ || stopped_)
        return;
    stopped_ = true;
    std::this_thread::sleep_for(kWriteStall + kStopBeyondStall);
}

void PortPlay::Open()
{
    openingStarts_.push_back(peer_.LineSize());
    Check(port_.Open(&owner_, peer_.Path(), kSettings) && port_.StartMonitoring());
    opening_ = uint32_t(notices_.size());
    notices_.emplace_back();
    refused_.push_back(0);
    openNow_.store(opening_);
}

// What the opening told is taken first: the close drops it. What the peer
// gets after the close is the next opening's.
void PortPlay::Close()
{
    Drain();
    CheckLossesTold();
    openNow_.store(kOpeningUnknown);
    port_.Close();
    peer_.TakeLeftOver();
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
    if (event.kind == ComEventKind::WritesLost)
        notices.lost += event.count;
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

// Every write lost while the port was open is noted (a refused one too), and
// a box or the device gone tells of it, soon after the loss; a write lost to
// a device that went is noted as gone instead.
void PortPlay::CheckLossesTold()
{
    const size_t lost = LostWhileOpen(Taken());
    const size_t gone = peer_.GoneFailures();
    const size_t expected = lost + refused_[opening_];
    const auto told = [&] {
        const Notices& n = notices_[opening_];
        return n.lost + gone >= expected && (lost == 0 || Told() > 0);
    };
    const auto deadline = Clock::now() + kPatience;
    while (!told() && Clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(1));
        Drain();
    }
    Check(told());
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
