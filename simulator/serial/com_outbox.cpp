#include "simulator/serial/com_outbox.h"

#include "platform/secure_wipe.h"

#include <algorithm>
#include <cerrno>

namespace tavi {

ComOutbox::Pending::Pending(std::span<const uint8_t> rest, bool isSecret, Clock::time_point keptAt, int* told)
    : bytes(rest.begin(), rest.end()), secret(isSecret), kept(keptAt), outcome(told)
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

void ComOutbox::Keep(std::span<const uint8_t> bytes, bool secret, Clock::time_point now, int* outcome)
{
    if (outcome)
        *outcome = bytes.empty() ? 0 : kWriteWaiting;
    if (bytes.empty())
        return;
    if (writes_.empty())
        lastProgress_ = now;
    held_ += writes_.emplace_back(bytes, secret, now, outcome).Held();
}

int ComOutbox::WriteSome(SerialDevice& device, Clock::time_point now)
{
    while (!writes_.empty()) {
        Pending& first = writes_.front();
        SerialIo io = device.Write(first.Rest());
        first.sent += io.count;
        progress_ += io.count;
        if (io.count > 0)
            lastProgress_ = now;
        if (io.error != 0) {
            ++lost_;
            Retire(io.error);
            lastProgress_ = now; // the next write gets a second of its own
            return io.error;
        }
        if (!first.Rest().empty())
            return 0; // the line is full
        Retire(0);
    }
    return 0;
}

std::optional<ComOutbox::Clock::duration> ComOutbox::UntilStall(Clock::time_point now) const
{
    if (writes_.empty())
        return std::nullopt;
    return std::max(Clock::duration::zero(), lastProgress_ + kWriteStall - now);
}

// A write kept more than the stall time ago has made no progress since: the
// line has taken nothing for longer. The first one kept since then gets what
// is left of its own second.
bool ComOutbox::DropStalled(Clock::time_point now)
{
    if (writes_.empty() || now - lastProgress_ < kWriteStall)
        return false;
    const Clock::time_point waitedTooLong = now - kWriteStall;
    do {
        ++lost_;
        Retire(ETIMEDOUT);
    } while (!writes_.empty() && writes_.front().kept <= waitedTooLong);
    if (!writes_.empty())
        lastProgress_ = writes_.front().kept;
    return true;
}

void ComOutbox::Retire(int outcome)
{
    Pending& first = writes_.front();
    if (first.outcome)
        *first.outcome = outcome;
    held_ -= first.Held();
    writes_.pop_front();
    ++progress_;
}

void ComOutbox::Clear()
{
    for (Pending& write : writes_)
        if (write.outcome)
            *write.outcome = ECANCELED;
    writes_.clear();
    held_ = 0;
    ++progress_;
}

void ComOutbox::Forget(const int* outcome)
{
    for (Pending& write : writes_)
        if (write.outcome == outcome)
            write.outcome = nullptr;
}

} // namespace tavi
