/*
 * Opens a pseudo-terminal pair and sets the master raw, non-blocking and close-on-exec. The slave
 * descriptor is kept open. The class offers bounded whole writes and reads on the master.
 */
#include "tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "tests/support/write_whole.h"

namespace tavi::test {

void SetRaw(int fd)
{
    termios tio{};
    // The current settings are read first, so cfmakeraw changes only the raw-mode flags and leaves
    // the rest, such as the speeds, as they were.
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
}

PtyPair::PtyPair()
{
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    SetRaw(master_);
    // The master is non-blocking, so a read after a poll never blocks.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Close-on-exec keeps both ends out of any program the test starts.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slavePath_ = name;
}

PtyPair::~PtyPair()
{
    if (slave_ >= 0)
        close(slave_);
    if (master_ >= 0)
        close(master_);
}

void PtyPair::HangUp()
{
    if (master_ >= 0)
        close(master_);
    master_ = -1;
}

bool PtyPair::Write(std::span<const uint8_t> bytes)
{
    // This stop flag is never set, so only the five-second limit can end a write that stalls.
    const std::atomic<bool> never{false};
    return WriteWhole(master_, bytes.data(), bytes.size(), never, std::chrono::seconds(5));
}

std::vector<uint8_t> PtyPair::Read(size_t count, int timeoutMs)
{
    std::vector<uint8_t> got;
    while (got.size() < count) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            break;
        uint8_t buffer[4096];
        // Reads no more than is still wanted, so the result never exceeds count bytes.
        ssize_t n = read(master_, buffer, std::min(sizeof buffer, count - got.size()));
        if (n > 0)
            got.insert(got.end(), buffer, buffer + n);
        else if (n == 0 || (errno != EAGAIN && errno != EINTR))
            break;
    }
    return got;
}

} // namespace tavi::test
