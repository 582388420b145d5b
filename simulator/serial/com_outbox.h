#pragma once
// What the line did not take when it was written: the rest of each write, in
// order, kept until the line takes it, so that no writer waits on the line.
// The receive thread writes it out as the line takes it. A write whose first
// byte waits here makes no progress for a second: it fails, and the rest of
// it is lost, as a write the line did not take within a second always has
// (the writes behind it then get their own second). A write that does not fit
// under the bound is refused. Secret bytes are wiped once they are gone.
// Not thread-safe: the port keeps it under its write lock.

#include "platform/serial_device.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace tavi {

// How much may wait for the line. Behind a relay that moves both ways in
// one thread (socat), the answers to a flood go out only as fast as the
// requests come in, which are shorter: what the window answers in the
// meantime waits here.
inline constexpr size_t kOutboxBound = size_t(1) << 20;
inline constexpr std::chrono::milliseconds kWriteStall{1000};

class ComOutbox {
public:
    using Clock = std::chrono::steady_clock;

    ComOutbox() = default;
    ComOutbox(const ComOutbox&) = delete;
    ComOutbox& operator=(const ComOutbox&) = delete;

    bool Empty() const { return writes_.empty(); }
    // Whether size more bytes fit under the bound.
    bool Fits(size_t size) const { return held_ + size <= kOutboxBound; }
    // Keeps the bytes as one write, behind those kept already.
    void Keep(std::span<const uint8_t> bytes, bool secret, Clock::time_point now);
    // Writes what the line takes now, in order. A failed write is lost whole;
    // its error is returned (0: none).
    int WriteSome(SerialDevice& device, Clock::time_point now);
    // How long until the first write has stalled; none when nothing waits.
    std::optional<Clock::duration> UntilStall(Clock::time_point now) const;
    // Drops the first write when it has stalled; true when it did.
    bool DropStalled(Clock::time_point now);
    // Drops everything (the port closes).
    void Clear();
    // Grows with every byte written and every write dropped: a waiting writer
    // sees from it that the outbox moves.
    uint64_t Progress() const { return progress_; }
    // How many writes were lost (failed or stalled; the close's drop not counted).
    uint64_t Lost() const { return lost_; }

private:
    struct Pending {
        Pending(std::span<const uint8_t> bytes, bool secret);
        Pending(Pending&&) = default;
        Pending& operator=(Pending&&) = default;
        ~Pending();
        std::span<const uint8_t> Rest() const { return std::span(bytes).subspan(sent); }

        std::vector<uint8_t> bytes;
        size_t sent = 0;
        bool secret = false;
    };

    void DropFirst(Clock::time_point now);

    std::deque<Pending> writes_;
    size_t held_ = 0; // bytes not yet written
    Clock::time_point lastProgress_; // of the first write: its last byte written, or its arrival at the front
    uint64_t progress_ = 0;
    uint64_t lost_ = 0;
};

} // namespace tavi
