#pragma once
// What the line did not take when it was written: the rest of each write, in
// order, kept until the line takes it, so that no writer waits on the line.
// The receive thread writes it out as the line takes it. When the line has
// taken nothing for a second, the writes that have waited that long fail and
// are lost, as a write the line did not take within a second always has; a
// write that does not fit under the bound is refused. A writer that waits for
// its write learns what became of it. Secret bytes are wiped once they are
// gone. Not thread-safe: the port keeps it under its write lock.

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
    // Keeps the bytes as one write, behind those kept already. outcome, when
    // given, is set to what becomes of it (kWriteWaiting until then); the
    // writer keeps it alive until then, or Forgets it.
    void Keep(std::span<const uint8_t> bytes, bool secret, Clock::time_point now, int* outcome = nullptr);
    // Writes what the line takes now, in order. A failed write is lost whole;
    // its error is returned (0: none).
    int WriteSome(SerialDevice& device, Clock::time_point now);
    // How long until the first write has stalled; none when nothing waits.
    std::optional<Clock::duration> UntilStall(Clock::time_point now) const;
    // When the line has taken nothing for the stall time: the first write is
    // lost, with every write behind it that has waited that long; true when
    // any was.
    bool DropStalled(Clock::time_point now);
    // Drops everything (the port closes or opens again).
    void Clear();
    // A writer stops waiting for its write: it is no longer told.
    void Forget(const int* outcome);
    // Grows with every byte written and every write that goes: a waiting
    // writer sees from it that the outbox moves.
    uint64_t Progress() const { return progress_; }
    // How many writes were lost (failed or stalled; the close's drop not counted).
    uint64_t Lost() const { return lost_; }

private:
    struct Pending {
        Pending(std::span<const uint8_t> rest, bool secret, Clock::time_point kept, int* outcome);
        Pending(Pending&&) = default;
        Pending& operator=(Pending&&) = delete; // would free a secret unwiped
        ~Pending();
        std::span<const uint8_t> Rest() const { return std::span(bytes).subspan(sent); }
        size_t Held() const { return sizeof(Pending) + bytes.capacity(); }

        std::vector<uint8_t> bytes;
        size_t sent = 0;
        bool secret = false;
        Clock::time_point kept;
        int* outcome = nullptr;
    };

    void Retire(int outcome);

    std::deque<Pending> writes_;
    size_t held_ = 0;                // what the kept writes hold
    Clock::time_point lastProgress_; // the line's last byte taken, or the first write's arrival since
    uint64_t progress_ = 0;
    uint64_t lost_ = 0;
};

} // namespace tavi
