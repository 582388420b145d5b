#include "fuzz/outbox_play.h"

#include "fuzz/fuzz_check.h"
#include "fuzz/line_script.h"
#include "fuzz/zero_freed_blocks.h"
#include "simulator/serial/com_outbox.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tavi::fuzz {
namespace {

using Clock = ComOutbox::Clock;
using Bytes = std::vector<uint8_t>;
using std::chrono::milliseconds;

constexpr milliseconds kPauseStep{50};
constexpr milliseconds kStopStep{25};
constexpr size_t kMostSteps = 4096;
constexpr size_t kMostWritten = kOutboxBound + (size_t(1) << 20); // past the bound, and an input stays fast
constexpr size_t kBookkeepingMost = 256;           // what a kept write holds beside its bytes, at most
constexpr int kForgotten = 0x5EED;                 // a forgotten writer's outcome, which must stay

// The line the outbox writes to: it takes what the peer has made room for
// (all, once the peer reads all), fails a write when told to, and keeps what
// it took and what each write offered.
class OutboxLine final : public SerialDevice {
public:
    struct Offer {
        const uint8_t* data = nullptr;
        size_t size = 0;
        size_t took = 0;
        int error = 0;
    };

    SerialOpenResult Open(const std::string&, const SerialSettings&) override { return {SerialOpenStatus::Opened}; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool Purge() override { return true; }
    SerialWaitResult Wait(int, SerialWatch) override { return {SerialWait::TimedOut}; }
    void Wake() override {}
    SerialIo Read(std::span<uint8_t>) override { return {}; }
    SerialIo Write(std::span<const uint8_t> bytes) override
    {
        Offer offer{bytes.data(), bytes.size(), 0, std::exchange(failNext, 0)};
        if (offer.error == 0) {
            offer.took = readsAll ? bytes.size() : std::min(room, bytes.size());
            room -= readsAll ? 0 : offer.took;
            taken.insert(taken.end(), bytes.begin(), bytes.begin() + long(offer.took));
        }
        offers.push_back(offer);
        return {offer.took, offer.error};
    }

    size_t room = 0;
    bool readsAll = false;
    int failNext = 0;
    Bytes taken;
    std::vector<Offer> offers;
};

// One write as the model keeps it while it waits.
struct Waiting {
    Bytes bytes; // what the line did not take at once
    bool secret = false;
    Clock::time_point kept;
    size_t sent = 0;
    bool begun = false;            // the line took bytes of it before it was kept
    std::optional<size_t> writer;  // the outcome slot of a writer that waits for it
    const void* storage = nullptr; // where the outbox keeps a secret's bytes, once offered

    bool Begun() const { return begun || sent > 0; }
};

class OutboxPlay {
public:
    void Run(ByteReader& script);

private:
    void Step(const LineStep& step);
    bool Allowed(size_t size) const;
    void Send(const Bytes& bytes, bool secret, bool told);
    void Keep(std::span<const uint8_t> rest, bool secret, std::optional<size_t> writer, bool begun);
    void CheckFits(size_t size);
    void Turn();
    bool TakeOffers(int error);
    void CheckTaken(std::span<const uint8_t> expected);
    size_t NextToStall() const;
    Clock::time_point StallsAt(const Waiting& write) const;
    uint64_t Stalled() const;
    void DropStalled(uint64_t count);
    void Retire(int outcome, size_t at = 0);
    void Close();
    void Forget();
    void CheckState() const;

    OutboxLine line_;
    ComOutbox outbox_;
    ZeroFreedBlocks wiped_;
    Clock::time_point now_ = Clock::time_point() + std::chrono::hours(1);
    std::deque<Waiting> waiting_;
    std::deque<int> outcomes_; // the writers' slots, where the outbox tells them
    std::vector<int> expected_;
    size_t checkedTaken_ = 0; // the line's bytes held to the model so far
    Clock::time_point lastTaken_;
    Clock::time_point lastFailure_;
    size_t held_ = 0; // the bytes the waiting writes keep
    uint64_t lost_ = 0;
    uint64_t stallLost_ = 0; // lost to the stall in progress
    size_t written_ = 0;
    uint32_t next_ = 0;
};

void OutboxPlay::Run(ByteReader& script)
{
    for (size_t steps = 0; steps < kMostSteps; ++steps) {
        LineStep step = ReadLineStep(script);
        if (step.kind == LineStepKind::End)
            break;
        Step(step);
        CheckState();
    }
    // The peer reads all, and the line fails no more: nothing is left waiting.
    line_.failNext = 0;
    line_.readsAll = true;
    Turn();
    Check(waiting_.empty() && outbox_.Empty());
    Close();
    CheckState();
    for (int outcome : expected_)
        Check(outcome != kWriteWaiting);
}

void OutboxPlay::Step(const LineStep& step)
{
    switch (step.kind) {
    case LineStepKind::Frame:
    case LineStepKind::Burst:
    case LineStepKind::SecretFrame:
        for (size_t i = 0; i < step.count && Allowed(step.size); ++i)
            Send(LineBytes(FrameOfWrite(next_++, step.size)), step.kind == LineStepKind::SecretFrame, false);
        break;
    case LineStepKind::Raw:
        if (Allowed(step.size))
            Send(RawOfWrite(next_++, step.size), false, true);
        break;
    case LineStepKind::Read:
        line_.room += step.size;
        Turn();
        break;
    case LineStepKind::Pause:
        now_ += step.amount * kPauseStep;
        Turn();
        break;
    case LineStepKind::Stop:
        now_ += kWriteStall + step.amount * kStopStep;
        Turn();
        break;
    case LineStepKind::Fail: line_.failNext = step.error; break;
    case LineStepKind::Close: Close(); break;
    case LineStepKind::Turn: Turn(); break;
    case LineStepKind::Forget: Forget(); break;
    case LineStepKind::ReadAll:
        line_.readsAll = true;
        Turn();
        break;
    case LineStepKind::Hold:
        line_.readsAll = false;
        line_.room = 0;
        break;
    case LineStepKind::End: break;
    }
}

// Whether a write of about size bytes stays within what an input writes.
bool OutboxPlay::Allowed(size_t size) const
{
    return written_ + size <= kMostWritten;
}

// As the port writes: to the line first when nothing waits, the rest into the
// outbox; behind waiting writes only when it fits. A writer that waits for
// its write is told what became of it.
void OutboxPlay::Send(const Bytes& bytes, bool secret, bool told)
{
    written_ += bytes.size();
    std::optional<size_t> writer;
    if (told) {
        writer = outcomes_.size();
        outcomes_.push_back(kWriteWaiting);
        expected_.push_back(kWriteWaiting);
    }
    const auto refuse = [&](int error) {
        if (writer)
            outcomes_[*writer] = expected_[*writer] = error;
    };
    if (!outbox_.Empty()) {
        CheckFits(bytes.size());
        if (!outbox_.Fits(bytes.size()))
            return refuse(ENOBUFS);
        return Keep(bytes, secret, writer, false);
    }
    line_.offers.clear();
    const SerialIo io = line_.Write(bytes);
    line_.offers.clear();
    CheckTaken(std::span(bytes).first(io.count));
    if (io.count > 0 && outbox_.StallLost() > 0) {
        outbox_.LineTook(now_);
        lastTaken_ = now_;
        stallLost_ = 0;
    }
    if (io.error != 0)
        return refuse(io.error);
    Keep(std::span(bytes).subspan(io.count), secret, writer, io.count > 0);
}

void OutboxPlay::Keep(std::span<const uint8_t> rest, bool secret, std::optional<size_t> writer, bool begun)
{
    outbox_.Keep(rest, secret, now_, writer ? &outcomes_[*writer] : nullptr, begun);
    if (rest.empty()) {
        if (writer)
            expected_[*writer] = 0;
        return;
    }
    waiting_.push_back({Bytes(rest.begin(), rest.end()), secret, now_, 0, begun, writer});
    held_ += rest.size();
}

// Refused only when what waits and the write come near the bound; never
// taken beyond it.
void OutboxPlay::CheckFits(size_t size)
{
    const bool fits = outbox_.Fits(size);
    Check(!fits || held_ + size <= kOutboxBound);
    Check(fits || held_ + size + (waiting_.size() + 1) * kBookkeepingMost > kOutboxBound);
}

// The receive thread's turn: what the line takes, then, unless a write
// failed, what has stalled. The progress moves exactly when something did.
void OutboxPlay::Turn()
{
    const uint64_t progress = outbox_.Progress();
    line_.offers.clear();
    wiped_.Reset();
    const int error = outbox_.WriteSome(line_, now_);
    bool moved = TakeOffers(error);
    if (error == 0) {
        const uint64_t stalled = Stalled();
        wiped_.Reset();
        Check(outbox_.DropStalled(now_) == stalled);
        DropStalled(stalled);
        moved = moved || stalled > 0;
    }
    Check(outbox_.Progress() >= progress);
    Check((outbox_.Progress() != progress) == moved);
}

// Each offer is the rest of the first waiting write; the outbox goes on to
// the next write while the line takes all, and stops at the first it does
// not, or that fails.
bool OutboxPlay::TakeOffers(int error)
{
    bool moved = false;
    for (size_t k = 0; k < line_.offers.size(); ++k) {
        const OutboxLine::Offer& offer = line_.offers[k];
        const bool last = k + 1 == line_.offers.size();
        Check(!waiting_.empty());
        Waiting& first = waiting_.front();
        Check(offer.size == first.bytes.size() - first.sent);
        if (first.secret && !first.storage)
            first.storage = offer.data - first.sent;
        CheckTaken(std::span(first.bytes).subspan(first.sent, offer.took));
        first.sent += offer.took;
        if (offer.took > 0) {
            lastTaken_ = now_;
            stallLost_ = 0;
            moved = true;
        }
        if (offer.error != 0) {
            Check(last && error == offer.error);
            lastFailure_ = now_;
            ++lost_;
            Retire(offer.error);
            return true;
        }
        if (first.sent < first.bytes.size()) {
            Check(last && error == 0);
            return moved;
        }
        Retire(0);
        moved = true;
    }
    Check(error == 0 && waiting_.empty());
    return moved;
}

void OutboxPlay::CheckTaken(std::span<const uint8_t> expected)
{
    Check(line_.taken.size() >= checkedTaken_ + expected.size());
    Check(expected.empty() || std::memcmp(expected.data(), line_.taken.data() + checkedTaken_, expected.size()) == 0);
    checkedTaken_ += expected.size();
}

// The first waiting write the line has not begun: the first, or the one
// behind it when the line has begun the first. A begun write never stalls.
size_t OutboxPlay::NextToStall() const
{
    return !waiting_.empty() && waiting_.front().Begun() ? 1 : 0;
}

// A write stalls when the line has been silent for the stall time since it
// last took a byte or a write last failed, or since the write was kept,
// whichever came last: a write has a stall time of its own.
Clock::time_point OutboxPlay::StallsAt(const Waiting& write) const
{
    return std::max({lastTaken_, lastFailure_, write.kept}) + kWriteStall;
}

// How many writes stall now: those from the next to stall on whose time has
// come.
uint64_t OutboxPlay::Stalled() const
{
    uint64_t count = 0;
    for (size_t k = NextToStall(); k < waiting_.size() && StallsAt(waiting_[k]) <= now_; ++k)
        ++count;
    return count;
}

void OutboxPlay::DropStalled(uint64_t count)
{
    const size_t at = NextToStall();
    for (uint64_t k = 0; k < count; ++k) {
        ++lost_;
        ++stallLost_;
        Retire(ETIMEDOUT, at);
    }
}

void OutboxPlay::Retire(int outcome, size_t at)
{
    const Waiting& write = waiting_[at];
    if (write.writer && expected_[*write.writer] != kForgotten)
        expected_[*write.writer] = outcome;
    if (write.storage)
        Check(wiped_.Saw(write.storage));
    held_ -= write.bytes.size();
    waiting_.erase(waiting_.begin() + long(at));
}

// The port's close: what waits is dropped, its writers told, and nothing
// counts as lost; the bound is free again.
void OutboxPlay::Close()
{
    const uint64_t progress = outbox_.Progress();
    wiped_.Reset();
    outbox_.Clear();
    stallLost_ = 0;
    while (!waiting_.empty())
        Retire(ECANCELED);
    Check(outbox_.Progress() != progress);
    Check(outbox_.Fits(kOutboxBound - kBookkeepingMost));
}

// The oldest writer still waiting stops waiting; the outbox must not tell it.
void OutboxPlay::Forget()
{
    for (const Waiting& write : waiting_) {
        if (write.writer && expected_[*write.writer] == kWriteWaiting) {
            outbox_.Forget(&outcomes_[*write.writer]);
            outcomes_[*write.writer] = expected_[*write.writer] = kForgotten;
            return;
        }
    }
}

void OutboxPlay::CheckState() const
{
    Check(outbox_.Empty() == waiting_.empty());
    Check(outbox_.Lost() == lost_);
    Check(outbox_.StallLost() == stallLost_);
    Check(held_ <= kOutboxBound);
    const std::optional<Clock::duration> until = outbox_.UntilStall(now_);
    const size_t next = NextToStall();
    Check(until.has_value() == (next < waiting_.size()));
    if (until)
        Check(*until == std::max(Clock::duration::zero(), StallsAt(waiting_[next]) - now_));
    Check(std::equal(outcomes_.begin(), outcomes_.end(), expected_.begin(), expected_.end()));
}

} // namespace

void PlayOnOutbox(ByteReader& script)
{
    OutboxPlay().Run(script);
}

} // namespace tavi::fuzz
