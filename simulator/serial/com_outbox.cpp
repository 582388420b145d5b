#include "simulator/serial/com_outbox.h"

#include "platform/secure_wipe.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace tavi {

ComOutbox::Pending::Pending(std::span<const uint8_t> rest, bool isSecret, Clock::time_point keptAt, int* told,
                            bool wasBegun)
    : bytes(rest.begin(), rest.end()), begun(wasBegun), secret(isSecret), kept(keptAt), outcome(told)
{
}

ComOutbox::Pending::~Pending()
{
    if (secret)
        SecureWipe(std::span(bytes));
}

bool ComOutbox::Fits(size_t size) const
{
    return held_ + sizeof(Pending) + size <= kOutboxBound;
}

void ComOutbox::Keep(std::span<const uint8_t> bytes, bool secret, Clock::time_point now, int* outcome, bool begun)
{
    if (outcome)
        *outcome = bytes.empty() ? 0 : kWriteWaiting;
    if (bytes.empty())
        return;
    if (writes_.empty())
        silentSince_ = now;
    held_ += writes_.emplace_back(bytes, secret, now, outcome, begun).Held();
}

int ComOutbox::WriteSome(SerialDevice& device, Clock::time_point now)
{
    while (!writes_.empty()) {
        Pending& first = writes_.front();
        SerialIo io = device.Write(first.Rest());
        first.sent += io.count;
        progress_ += io.count;
        if (io.count > 0)
            LineTook(now);
        if (io.error != 0) {
            ++lost_;
            Retire(io.error);
            silentSince_ = now; // the next write gets a second of its own
            return io.error;
        }
        if (!first.Rest().empty())
            return 0; // the line is full
        Retire(0);
    }
    return 0;
}

void ComOutbox::LineTook(Clock::time_point now)
{
    silentSince_ = now;
    stallLost_ = 0;
}

// A write has its own second from its arrival, and none while the line
// takes bytes.
ComOutbox::Clock::time_point ComOutbox::StallsAt(const Pending& write) const
{
    return std::max(silentSince_, write.kept) + kWriteStall;
}

// Only the first write can have begun: the next one the line has not begun
// stalls first, as the writes are kept in order.
std::optional<ComOutbox::Clock::duration> ComOutbox::UntilStall(Clock::time_point now) const
{
    const size_t next = FrontBegun() ? 1 : 0;
    if (writes_.size() <= next)
        return std::nullopt;
    return std::max(Clock::duration::zero(), StallsAt(writes_[next]) - now);
}

// A begun write stays first, and the stalled writes behind it go.
uint64_t ComOutbox::DropStalled(Clock::time_point now)
{
    const size_t next = FrontBegun() ? 1 : 0;
    if (writes_.size() <= next || StallsAt(writes_[next]) > now)
        return 0;
    std::optional<Pending> begun;
    if (next == 1) {
        begun.emplace(std::move(writes_.front()));
        writes_.pop_front();
    }
    uint64_t dropped = 0;
    do {
        ++dropped;
        Retire(ETIMEDOUT);
    } while (!writes_.empty() && StallsAt(writes_.front()) <= now);
    if (begun)
        writes_.push_front(std::move(*begun));
    lost_ += dropped;
    stallLost_ += dropped;
    return dropped;
}

void ComOutbox::Tell(Pending& write, int outcome)
{
    if (write.outcome)
        *write.outcome = outcome;
}

void ComOutbox::Retire(int outcome)
{
    Pending& first = writes_.front();
    Tell(first, outcome);
    held_ -= first.Held();
    writes_.pop_front();
    ++progress_;
}

void ComOutbox::Clear()
{
    for (Pending& write : writes_)
        Tell(write, ECANCELED);
    writes_.clear();
    held_ = 0;
    stallLost_ = 0;
    ++progress_;
}

void ComOutbox::Forget(const int* outcome)
{
    for (Pending& write : writes_)
        if (write.outcome == outcome)
            write.outcome = nullptr;
}

} // namespace tavi
