#include "platform/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace tavi {

bool ReadExactlyAt(int fd, uint64_t offset, std::span<uint8_t> dest)
{
    size_t done = 0;
    while (done < dest.size()) {
        ssize_t n = ::pread(fd, dest.data() + done, dest.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool WriteExactlyAt(int fd, uint64_t offset, std::span<const uint8_t> source)
{
    size_t done = 0;
    while (done < source.size()) {
        ssize_t n = ::pwrite(fd, source.data() + done, source.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace tavi
