#pragma once
// Writing all of a block into a non-blocking descriptor, as fast as it
// takes the bytes. Inline, so that a target which builds a PtyPair from its
// source alone (the serial chain's fuzz target) needs nothing more.

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavi::test {

// Waits for room as long as it takes, or, given a patience, until the line
// took nothing for that long; false on an error, when patience ran out, or
// once stop is set.
inline bool WriteWhole(int fd, const uint8_t* bytes, size_t size, const std::atomic<bool>& stop,
                       std::optional<std::chrono::milliseconds> patience = std::nullopt)
{
    auto lastTaken = std::chrono::steady_clock::now();
    while (size > 0 && !stop.load()) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= size_t(n);
            lastTaken = std::chrono::steady_clock::now();
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (patience && std::chrono::steady_clock::now() - lastTaken > *patience)
            return false;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
    }
    return size == 0;
}

} // namespace tavi::test
