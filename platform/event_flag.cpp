/*
 * Wraps a nonblocking eventfd: Raise adds 1 to its counter, making it readable, and Lower reads
 * the counter, which resets it to zero, and fails with EAGAIN when nothing was raised.
 */
#include "platform/event_flag.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tavi {

EventFlag::EventFlag() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

EventFlag::~EventFlag()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void EventFlag::Raise()
{
    const uint64_t one = 1;
    if (fd_ < 0)
        return;
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool EventFlag::Lower()
{
    if (fd_ < 0)
        return false;
    uint64_t count = 0;
    ssize_t got = 0;
    do {
        got = ::read(fd_, &count, sizeof count);
    } while (got < 0 && errno == EINTR);
    return got == ssize_t(sizeof count);
}

} // namespace tavi
