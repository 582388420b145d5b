#include "tests/support/line_writer.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include <utility>

namespace tavi::test {

bool WriteWhole(int fd, const uint8_t* bytes, size_t size, const std::atomic<bool>& stop)
{
    while (size > 0 && !stop.load()) {
        ssize_t n = ::write(fd, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= size_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd p{fd, POLLOUT, 0};
        poll(&p, 1, 100);
    }
    return size == 0;
}

LineWriter::LineWriter(int fd, std::vector<uint8_t> bytes, Times times)
    : bytes_(std::move(bytes)), thread_([this, fd, times] {
          while (WriteWhole(fd, bytes_.data(), bytes_.size(), stop_) && times == OverAndOver) {
          }
      })
{
}

void LineWriter::Stop()
{
    stop_.store(true);
    if (thread_.joinable())
        thread_.join();
}

} // namespace tavi::test
