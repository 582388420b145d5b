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
constexpr size_t kMostWritten = kOutboxBound + (size_t(1) << 20); // past the bound, and an input stays fast
constexpr milliseconds kMostPauses{20};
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
    // Takes up to count bytes more.
    virtual void Read(size_t count) = 0;
    // Takes all from now on (a pseudo-terminal: all there is now); off: holds
    // the line back again.
    virtual void ReadAll(bool on) = 0;
    virtual void FailNextWrite(int error) = 0;
    // Takes what comes until nothing came for quiet.
    virtual void Settle(milliseconds quiet) = 0;
    virtual Bytes Line() = 0;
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
        if (s_->failNext != 0)
            return {0, std::exchange(s_->failNext, 0)};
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
    void Settle(milliseconds) override {}
    Bytes Line() override
    {
        std::lock_guard lock(s_->mutex);
        return s_->taken;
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
    void Read(size_t count) override { Take(pty_.Read(count, 0)); }
    void ReadAll(bool on) override
    {
        if (on)
            Read(SIZE_MAX);
    }
    void FailNextWrite(int) override {}
    void Settle(milliseconds quiet) override { Take(pty_.Read(SIZE_MAX, int(quiet.count()))); }
    Bytes Line() override { return line_; }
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

class PortPlay {
public:
    PortPlay(HeldPeer& peer, bool stopAllowed) : peer_(peer), stopAllowed_(stopAllowed), port_(peer.Device()) {}
    ~PortPlay();
    PortPlay(const PortPlay&) = delete;
    PortPlay& operator=(const PortPlay&) = delete;

    void Run(ByteReader& script);

private:
    struct Notices {
        uint32_t generation = 0;
        size_t boxes = 0;
        size_t gone = 0;
    };
    struct RawResult {
        size_t write = 0;
        bool written = false;
    };

    void Step(const LineStep& step);
    void Frame(size_t size, bool secret);
    bool SendFrame(const MarkedFrame& frame, bool secret);
    void Raw(size_t size);
    void JoinDownload();
    void Pause(milliseconds time);
    void Stop();
    void Open();
    void Reopen();
    void Finish();
    void Drain();
    void Note(const ComEvent& event);
    uint32_t OpeningOf(uint32_t generation) const;
    size_t Told(uint32_t opening) const { return notices_[opening].boxes + notices_[opening].gone; }
    bool LostWhileOpen(const std::vector<size_t>& taken, uint32_t opening) const;
    bool CutOrRefused(const std::vector<size_t>& taken, uint32_t opening) const;
    bool RawResultsHold(const std::vector<size_t>& taken) const;
    void CheckLossesTold();
    void CheckLine();

    HeldPeer& peer_;
    const bool stopAllowed_;
    QuietOwner owner_; // outlives the port, which may call it until it closes
    CComPort port_;
    std::vector<SentWrite> writes_;
    std::vector<Notices> notices_; // per opening
    uint32_t opening_ = 0;
    uint32_t next_ = 0;
    size_t written_ = 0;
    milliseconds pausesLeft_ = kMostPauses;
    bool stopped_ = false;
    std::thread download_;
    std::atomic<bool> downloadDone_{true};
    size_t downloadWrite_ = 0;
    bool downloadWritten_ = false;
    bool downloadInOneOpening_ = false;
    uint32_t downloadGeneration_ = 0;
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
    case LineStepKind::Pause: Pause(milliseconds(step.amount)); break;
    case LineStepKind::Stop: Stop(); break;
    case LineStepKind::Fail: peer_.FailNextWrite(step.error); break;
    case LineStepKind::Close: Reopen(); break;
    case LineStepKind::ReadAll: peer_.ReadAll(true); break;
    case LineStepKind::Hold: peer_.ReadAll(false); break;
    case LineStepKind::Turn:   // the receive thread takes its own turns
    case LineStepKind::Forget: // the port's raw writer never stops waiting early
    case LineStepKind::End: break;
    }
}

void PortPlay::Frame(size_t size, bool secret)
{
    if (written_ + size > kMostWritten)
        return;
    written_ += size;
    const MarkedFrame frame = FrameOfWrite(next_++, size);
    const bool accepted = SendFrame(frame, secret);
    writes_.push_back({LineBytes(frame), false, !accepted, opening_});
    if (!accepted) {
        Drain();
        Check(Told(opening_) > 0);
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
// made. Its opening is known when no opening began while it was written.
void PortPlay::Raw(size_t size)
{
    if (!downloadDone_.load())
        return;
    JoinDownload();
    if (written_ + size > kMostWritten)
        return;
    written_ += size;
    downloadWrite_ = writes_.size();
    writes_.push_back({RawOfWrite(next_++, size), true});
    downloadDone_.store(false);
    download_ = std::thread([this, block = writes_.back().bytes] {
        const uint32_t before = port_.Generation();
        downloadWritten_ = port_.WriteRaw(block);
        downloadGeneration_ = port_.Generation();
        downloadInOneOpening_ = downloadGeneration_ == before;
        downloadDone_.store(true);
    });
}

void PortPlay::JoinDownload()
{
    if (!download_.joinable())
        return;
    download_.join();
    rawResults_.push_back({downloadWrite_, downloadWritten_});
    if (downloadInOneOpening_)
        writes_[downloadWrite_].opening = OpeningOf(downloadGeneration_);
}

void PortPlay::Pause(milliseconds time)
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
    Check(port_.Open(&owner_, peer_.Path(), kSettings) && port_.StartMonitoring());
    opening_ = uint32_t(notices_.size());
    notices_.push_back({port_.Generation()});
}

// The close ends a raw write that waits.
void PortPlay::Reopen()
{
    CheckLossesTold();
    port_.Close();
    JoinDownload();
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
    Drain();
    CheckLossesTold();
    port_.Close();
    peer_.Settle(kQuiet);
    CheckLine();
}

void PortPlay::Drain()
{
    while (port_.DrainEvents([this](const ComEvent& e) { Note(e); }) > 0) {
    }
}

// Nothing arrives on the line: the only events are what the writes tell.
void PortPlay::Note(const ComEvent& event)
{
    const uint32_t opening = OpeningOf(event.generation);
    Check(opening != kOpeningUnknown);
    if (event.kind == ComEventKind::DeviceGone)
        ++notices_[opening].gone;
    if (event.kind == ComEventKind::Error) {
        Check(event.errorKind == ComErrorKind::Write);
        ++notices_[opening].boxes;
    }
}

uint32_t PortPlay::OpeningOf(uint32_t generation) const
{
    for (size_t k = 0; k < notices_.size(); ++k)
        if (notices_[k].generation == generation)
            return uint32_t(k);
    return kOpeningUnknown;
}

// A write of the opening the line did not take whole, with a later one of
// its writer taken: it was lost while the port was open.
bool PortPlay::LostWhileOpen(const std::vector<size_t>& taken, uint32_t opening) const
{
    for (bool raw : {false, true}) {
        bool cut = false;
        for (size_t i = 0; i < writes_.size(); ++i) {
            const SentWrite& w = writes_[i];
            if (w.raw != raw || w.refused || w.opening != opening)
                continue;
            if (cut && taken[i] > 0)
                return true;
            cut = cut || taken[i] < w.bytes.size();
        }
    }
    return false;
}

// A write of the opening (or of an opening not known) refused, or not taken whole.
bool PortPlay::CutOrRefused(const std::vector<size_t>& taken, uint32_t opening) const
{
    for (size_t i = 0; i < writes_.size(); ++i) {
        const SentWrite& w = writes_[i];
        if ((w.opening == opening || w.opening == kOpeningUnknown) && (w.refused || taken[i] < w.bytes.size()))
            return true;
    }
    return false;
}

bool PortPlay::RawResultsHold(const std::vector<size_t>& taken) const
{
    return std::all_of(rawResults_.begin(), rawResults_.end(), [&](const RawResult& r) {
        return r.written == (taken[r.write] == writes_[r.write].bytes.size());
    });
}

// Before the close drops what is queued: the box of a lost write comes
// right after the loss.
void PortPlay::CheckLossesTold()
{
    if (!LostWhileOpen(TakenPerWrite(writes_, peer_.Line()), opening_))
        return;
    const auto deadline = Clock::now() + kPatience;
    while (Told(opening_) == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(1));
        Drain();
    }
    Check(Told(opening_) > 0);
}

void PortPlay::CheckLine()
{
    std::vector<size_t> taken = TakenPerWrite(writes_, peer_.Line());
    if (!RawResultsHold(taken)) { // a pseudo-terminal's last bytes may come late
        peer_.Settle(kLateBytes);
        taken = TakenPerWrite(writes_, peer_.Line());
    }
    Check(RawResultsHold(taken));
    for (uint32_t k = 0; k < notices_.size(); ++k) {
        Check(notices_[k].boxes <= 1);
        Check(Told(k) == 0 || CutOrRefused(taken, k));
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
