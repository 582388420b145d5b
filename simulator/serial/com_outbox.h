#pragma once
// What the line did not take when it was written: the rest of each write, in
// order, kept until the line takes it, so that no writer waits on the line.
// The receive thread writes it out as the line takes it. When the line has
// taken nothing for a second, the writes that have waited that long and that
// the line has not begun fail and are lost, as a write the line did not take
// within a second always has; a write the line has begun is never cut (a
// peer that reads again gets it whole), its rest waits until the outbox is
// cleared. A write that does not fit under the bound is refused. A writer
// that waits for its write learns what became of it. Secret bytes are wiped
// once they are gone. Not thread-safe: the port keeps it under its write
// lock.

#include "platform/serial_device.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace tavi {

// What may wait for the line, counted as the kept writes hold it. Behind a
// relay that moves both ways in one thread (socat), the answers to a flood
// go out only as fast as the requests come in, which are shorter: what the
// window answers in the meantime waits here.
inline constexpr size_t kOutboxBound = size_t(4) << 20;
inline constexpr std::chrono::milliseconds kWriteStall{1000};

// What became of a kept write, for a writer that waits for it: still
// waiting, written whole (0), or lost (the error; ECANCELED when the port
// closed or opened again first).
inline constexpr int kWriteWaiting = -1;

class ComOutbox {
public:
    using Clock = std::chrono::steady_clock;

    ComOutbox() = default;
    ComOutbox(const ComOutbox&) = delete;
    ComOutbox& operator=(const ComOutbox&) = delete;

    bool Empty() const { return writes_.empty(); }
    // Whether a write of size more bytes fits under the bound.
    bool Fits(size_t size) const;
    // Keeps the bytes as one write, behind those kept already; begun: the
    // line has taken its first bytes already (they are not given). outcome,
    // when given, is set to what becomes of it (kWriteWaiting until then);
    // the writer keeps it alive until then, or Forgets it.
    void Keep(std::span<const uint8_t> bytes, bool secret, Clock::time_point now, int* outcome = nullptr,
              bool begun = false);
    // Writes what the line takes now, in order. A failed write is lost whole;
    // its error is returned (0: none).
    int WriteSome(SerialDevice& device, Clock::time_point now);
    // The line took bytes of a write given to it before it came here: a
    // stall in progress ends.
    void LineTook(Clock::time_point now);
    // How long until the first write the line has not begun has stalled;
    // none when no such write waits.
    std::optional<Clock::duration> UntilStall(Clock::time_point now) const;
    // Every write the line has not begun that has waited the stall time,
    // while the line took nothing for as long, is lost; returns how many.
    uint64_t DropStalled(Clock::time_point now);
    // Drops everything (the port closes or opens again); a stall ends.
    void Clear();
    // A writer stops waiting for its write: it is no longer told.
    void Forget(const int* outcome);
    // Grows with every byte written and every write that goes: a waiting
    // writer sees from it that the outbox moves.
    uint64_t Progress() const { return progress_; }
    // How many writes were lost (failed or stalled; the close's drop not counted).
    uint64_t Lost() const { return lost_; }
    // How many writes the stall in progress lost: those DropStalled lost
    // since the line last took a byte or the outbox was cleared (0: no stall).
    uint64_t StallLost() const { return stallLost_; }

private:
    struct Pending {
        Pending(std::span<const uint8_t> rest, bool secret, Clock::time_point kept, int* outcome, bool begun);
        Pending(Pending&&) = default;
        Pending& operator=(Pending&&) = delete; // would free a secret unwiped
        ~Pending();
        std::span<const uint8_t> Rest() const { return std::span(bytes).subspan(sent); }
        size_t Held() const { return sizeof(Pending) + bytes.capacity(); }
        bool Begun() const { return begun || sent > 0; }

        std::vector<uint8_t> bytes;
        size_t sent = 0;
        bool begun = false; // the line took bytes of it before it was kept
        bool secret = false;
        Clock::time_point kept;
        int* outcome = nullptr;
    };

    void Retire(int outcome);
    void Tell(Pending& write, int outcome);
    Clock::time_point StallsAt(const Pending& write) const;
    bool FrontBegun() const { return !writes_.empty() && writes_.front().Begun(); }

    std::deque<Pending> writes_;
    size_t held_ = 0; // what the kept writes hold
    // The line's last byte taken, its last failed write, or the first
    // write's arrival since, whichever came last.
    Clock::time_point silentSince_;
    uint64_t progress_ = 0;
    uint64_t lost_ = 0;
    uint64_t stallLost_ = 0;
};

} // namespace tavi
