/*
 * Joins two pty pairs with a single thread. Run polls both masters, reads up to 8192 bytes from
 * whichever is ready, and writes them whole into the other side before reading again. The
 * constructor starts the thread only once the MCU slave is open. The destructor stops and joins
 * the thread before it closes that slave.
 */
#include "tests/support/one_thread_relay.h"

#include "tests/support/write_whole.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace tavi::test {
namespace {

int OpenRawSlave(const std::string& path)
{
    // The slave is opened non-blocking, so the test's reads on mcuFd return at once when nothing
    // waits.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    SetRaw(fd);
    return fd;
}

} // namespace

OneThreadRelay::OneThreadRelay()
{
    if (program_.ok() && mcu_.ok())
        mcuSlave_ = OpenRawSlave(mcu_.slavePath());
    if (mcuSlave_ >= 0)
        thread_ = std::thread([this] { Run(); });
}

OneThreadRelay::~OneThreadRelay()
{
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
    if (mcuSlave_ >= 0)
        ::close(mcuSlave_);
}

bool OneThreadRelay::StuckWritingToProgram(std::chrono::milliseconds atLeast) const
{
    const int64_t since = toProgramSince_.load();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // For example, a block begun 300 ms ago checked with atLeast of 200 ms gives true; a since of
    // 0 means no block is waiting.
    return since != 0 && now - std::chrono::steady_clock::duration(since) >= atLeast;
}

void OneThreadRelay::Run()
{
    const int ends[2] = {mcu_.masterFd(), program_.masterFd()};
    uint8_t buffer[8192];
    while (!stop_.load()) {
        pollfd fds[2] = {{ends[0], POLLIN, 0}, {ends[1], POLLIN, 0}};
        // The 100 ms poll timeout lets the loop notice stop_ even when no bytes are moving.
        if (poll(fds, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            ssize_t n = ::read(ends[i], buffer, sizeof buffer);
            if (n <= 0)
                continue;
            // Index 0 is the MCU master, so bytes read there are headed for the program.
            const bool toProgram = i == 0;
            // The start time is set before the write and cleared after it, so
            // StuckWritingToProgram sees a block only while WriteWhole is inside it.
            if (toProgram)
                toProgramSince_.store(std::chrono::steady_clock::now().time_since_epoch().count());
            WriteWhole(ends[1 - i], buffer, size_t(n), stop_);
            if (toProgram)
                toProgramSince_.store(0);
        }
    }
}

} // namespace tavi::test
