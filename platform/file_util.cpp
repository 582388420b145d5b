/*
 * File system helpers on POSIX calls: stat queries that give nullopt or empty on failure, a
 * whole-file read through InputFile, and TempFile, which owns a descriptor from mkostemp and,
 * while it has one, the path. TempFile's Reset closes the descriptor and unlinks the path; the
 * destructor and move assignment both go through it, and a moved-from object has both fields
 * cleared, so it removes nothing.
 */
#include "platform/file_util.h"

#include "platform/fd_io.h"
#include "platform/input_file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace tavi {

std::optional<int64_t> ModificationTimeSeconds(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return int64_t(st.st_mtime);
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string FileGroupName(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    // getgrgid_r gives ERANGE when the buffer is too small for the entry; the buffer doubles from
    // 16 KiB and stops at 1 MiB, after which found stays null and the name is empty.
    while (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    return found && found->gr_name ? std::string(found->gr_name) : std::string();
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path)
{
    InputFile file = InputFile::Open(path);
    if (!file.ok())
        return std::nullopt;
    // The size is the one taken at open; a file that shrank since then makes ReadAt fail and gives
    // nullopt.
    std::vector<uint8_t> bytes(file.size());
    if (!file.ReadAt(0, bytes))
        return std::nullopt;
    return bytes;
}

std::string TemporaryFolder()
{
    const char* env = std::getenv("TMPDIR");
    if (env && *env) {
        struct stat st {};
        if (::stat(env, &st) == 0 && S_ISDIR(st.st_mode) && ::access(env, W_OK) == 0)
            return env;
    }
    return "/tmp";
}

TempFile TempFile::Create(const std::string& folder, const std::string& prefix)
{
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    pattern += prefix + "XXXXXX";
    TempFile file;
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return file;
    file.fd_ = fd;
    file.path_ = pattern;
    return file;
}

TempFile TempFile::CreateUnnamed(const std::string& folder, const std::string& prefix)
{
    TempFile file = Create(folder, prefix);
    // On a failed unlink the temporary's destructor closes the descriptor and tries the unlink
    // again, and an empty object is returned.
    if (file.empty() || ::unlink(file.path_.c_str()) != 0)
        return TempFile();
    file.path_.clear();
    return file;
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::exchange(other.path_, {})), fd_(std::exchange(other.fd_, -1))
{
}

TempFile& TempFile::operator=(TempFile&& other) noexcept
{
    if (this != &other) {
        Reset();
        path_ = std::exchange(other.path_, {});
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

TempFile::~TempFile()
{
    Reset();
}

void TempFile::Reset()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!path_.empty())
        ::unlink(path_.c_str());
    fd_ = -1;
    path_.clear();
}

bool TempFile::WriteAll(const uint8_t* data, size_t size)
{
    // Truncating first means a shorter write leaves no tail of the earlier content.
    return fd_ >= 0 && ::ftruncate(fd_, 0) == 0 && WriteExactlyAt(fd_, 0, {data, size});
}

bool TempFile::ReadAt(uint64_t offset, uint8_t* dest, size_t size) const
{
    return fd_ >= 0 && ReadExactlyAt(fd_, offset, {dest, size});
}

} // namespace tavi
