#include "platform/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace tavi {
namespace {

// Calls step(done) until count bytes have moved; an interrupted call is
// repeated, a failed or empty one ends the transfer.
template <typename Step>
bool MoveAll(size_t count, Step step)
{
    size_t done = 0;
    while (done < count) {
        ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

bool ReadExactlyAt(int fd, uint64_t offset, std::span<uint8_t> dest)
{
    return MoveAll(dest.size(), [&](size_t done) {
        return ::pread(fd, dest.data() + done, dest.size() - done, off_t(offset + done));
    });
}

bool WriteExactlyAt(int fd, uint64_t offset, std::span<const uint8_t> source)
{
    return MoveAll(source.size(), [&](size_t done) {
        return ::pwrite(fd, source.data() + done, source.size() - done, off_t(offset + done));
    });
}

bool WriteAll(int fd, std::span<const uint8_t> source)
{
    return MoveAll(source.size(),
                   [&](size_t done) { return ::write(fd, source.data() + done, source.size() - done); });
}

} // namespace tavi
