#include "simulator/serial/com_outbox.h"

#include "platform/secure_wipe.h"

#include <algorithm>

namespace tavi {

ComOutbox::Pending::Pending(std::span<const uint8_t> rest, bool isSecret)
    : bytes(rest.begin(), rest.end()), secret(isSecret)
{
}

ComOutbox::Pending::~Pending()
{
    if (secret)
        SecureWipe(std::span(bytes));
}

void ComOutbox::Keep(std::span<const uint8_t> bytes, bool secret, Clock::time_point now)
{
    if (bytes.empty())
        return;
    if (writes_.empty())
        lastProgress_ = now;
    writes_.emplace_back(bytes, secret);
    held_ += bytes.size();
}

int ComOutbox::WriteSome(SerialDevice& device, Clock::time_point now)
{
    while (!writes_.empty()) {
        Pending& first = writes_.front();
        SerialIo io = device.Write(first.Rest());
        first.sent += io.count;
        held_ -= io.count;
        progress_ += io.count;
        if (io.count > 0)
            lastProgress_ = now;
        if (io.error != 0) {
            ++lost_;
            DropFirst(now);
            return io.error;
        }
        if (!first.Rest().empty())
            return 0; // the line is full
        DropFirst(now);
    }
    return 0;
}

std::optional<ComOutbox::Clock::duration> ComOutbox::UntilStall(Clock::time_point now) const
{
    if (writes_.empty())
        return std::nullopt;
    return std::max(Clock::duration::zero(), lastProgress_ + kWriteStall - now);
}

bool ComOutbox::DropStalled(Clock::time_point now)
{
    if (writes_.empty() || now - lastProgress_ < kWriteStall)
        return false;
    ++lost_;
    DropFirst(now);
    return true;
}

void ComOutbox::DropFirst(Clock::time_point now)
{
    held_ -= writes_.front().Rest().size();
    writes_.pop_front();
    ++progress_;
    lastProgress_ = now; // the next write's second starts now
}

void ComOutbox::Clear()
{
    writes_.clear();
    held_ = 0;
    ++progress_;
}

} // namespace tavi
