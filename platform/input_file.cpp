/*
 * Opens a file read-only and keeps it only when fstat on the same descriptor shows a regular file,
 * taking size and modification time from that fstat; reads then go through pread at given offsets.
 */
#include "platform/input_file.h"

#include "platform/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tavi {

InputFile InputFile::Open(const std::string& path)
{
    InputFile file;
    // O_NONBLOCK stops the open from blocking on a FIFO before fstat can reject it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return file;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return file;
    }
    file.fd_ = fd;
    file.size_ = uint64_t(st.st_size);
    file.mtime_ = int64_t(st.st_mtime);
    return file;
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_), mtime_(other.mtime_)
{
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        // This object's own descriptor is released before the other's is taken.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
        mtime_ = other.mtime_;
    }
    return *this;
}

InputFile::~InputFile()
{
    Close();
}

void InputFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool InputFile::ReadAt(uint64_t offset, std::span<uint8_t> dest) const
{
    return fd_ >= 0 && ReadExactlyAt(fd_, offset, dest);
}

} // namespace tavi
