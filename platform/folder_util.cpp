/*
 * Lists folders and copies trees without following links. ListFolder classifies each entry with
 * lstat and sorts by name; CopyFolderTree makes the destination folder, then hands each entry to
 * CopyEntry, which recurses for folders, streams files between descriptors and recreates links
 * from their target text. No step replaces or writes through what exists: files open with O_EXCL
 * and O_NOFOLLOW, symlink fails on an existing name, and mkdir accepts only a real folder.
 */
#include "platform/folder_util.h"

#include "platform/fd_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <span>

namespace tavi {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

FolderEntryKind KindOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return FolderEntryKind::Other;
    if (S_ISLNK(st.st_mode))
        return FolderEntryKind::Link;
    if (S_ISDIR(st.st_mode))
        return FolderEntryKind::Folder;
    return S_ISREG(st.st_mode) ? FolderEntryKind::File : FolderEntryKind::Other;
}

bool IsRealFolder(const std::string& path)
{
    return KindOf(path) == FolderEntryKind::Folder;
}

// The destination folder, made when missing; an existing one must be a real folder.
bool MakeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0755) == 0)
        return true;
    // An existing destination counts only when lstat shows a folder, so a link to a folder, or a
    // file, makes the copy of that subtree fail.
    return errno == EEXIST && IsRealFolder(path);
}

bool CopyContents(int from, int to)
{
    std::vector<uint8_t> chunk(65536);
    while (true) {
        ssize_t n = ::read(from, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // WriteAll keeps writing until all n bytes of the chunk have gone, so a short write cannot
        // drop part of it.
        if (!WriteAll(to, std::span<const uint8_t>(chunk).first(size_t(n))))
            return false;
    }
}

// A file already at the destination is kept, and counts as copied.
bool CopyFile(const std::string& from, const std::string& to)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO standing in place of the file, and
    // O_NOFOLLOW makes it fail on a link.
    FdCloser source{::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (source.fd < 0)
        return false;
    FdCloser target{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (target.fd < 0)
        return errno == EEXIST;
    return CopyContents(source.fd, target.fd);
}

bool CopyLink(const std::string& from, const std::string& to)
{
    std::string target(4096, '\0');
    ssize_t n = ::readlink(from.c_str(), target.data(), target.size());
    // readlink neither terminates the text nor reports truncation, so a result filling the whole
    // buffer may be cut short and is refused.
    if (n < 0 || size_t(n) >= target.size())
        return false;
    target.resize(size_t(n));
    return ::symlink(target.c_str(), to.c_str()) == 0 || errno == EEXIST;
}

bool CopyEntry(const FolderEntry& entry, const std::string& from, const std::string& to)
{
    std::string source = Join(from, entry.name);
    std::string target = Join(to, entry.name);
    switch (entry.kind) {
    case FolderEntryKind::Folder: return CopyFolderTree(source, target);
    case FolderEntryKind::File: return CopyFile(source, target);
    case FolderEntryKind::Link: return CopyLink(source, target);
    case FolderEntryKind::Other: return true;
    }
    return true;
}

} // namespace

std::vector<FolderEntry> ListFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    // An empty folder name lists the current folder, and Join then yields bare names for KindOf.
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir)
        return entries;
    while (const dirent* e = ::readdir(dir.get())) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        entries.push_back({name, KindOf(Join(folder, name))});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CopyFolderTree(const std::string& from, const std::string& to)
{
    if (!IsRealFolder(from) || !MakeFolder(to))
        return false;
    bool ok = true;
    for (const FolderEntry& entry : ListFolder(from))
        ok = CopyEntry(entry, from, to) && ok;
    return ok;
}

} // namespace tavi
