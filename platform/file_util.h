#pragma once
// Small file helpers: modification times, whole-file reads and private temporary files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavi {

// Modification time in whole seconds since the epoch, following links; nullopt
// when the path cannot be examined.
std::optional<int64_t> ModificationTimeSeconds(const std::string& path);

// The whole file, or nullopt when it cannot be opened or read (or is not a regular file).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);

// True when the path names an existing file system entry, following links.
bool PathExists(const std::string& path);

// The name of the group that owns the file, following links; empty when the
// file cannot be examined or its group has no name.
std::string FileGroupName(const std::string& path);

// A temporary file created exclusively with a unique name in a folder, readable
// by its owner only; it is removed when the object is destroyed. Never follows
// a planted link.
class TempFile {
public:
    // Creates "<folder>/<prefix>XXXXXX"; empty() tells whether it failed.
    static TempFile Create(const std::string& folder, const std::string& prefix);
    // As Create, then removes the name at once: only this object's descriptor
    // reaches the file, so no end of the program (a kill, a crash, a lost
    // display) leaves it behind. Its path() is empty.
    static TempFile CreateUnnamed(const std::string& folder, const std::string& prefix);

    TempFile() = default;
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    bool empty() const { return fd_ < 0; }
    const std::string& path() const { return path_; }

    // Replaces the content with the bytes; false on a write failure.
    bool WriteAll(const uint8_t* data, size_t size);
    // Reads exactly size bytes at offset; false when fewer are there.
    bool ReadAt(uint64_t offset, uint8_t* dest, size_t size) const;

private:
    void Reset();

    std::string path_;
    int fd_ = -1;
};

// The folder for temporary files: $TMPDIR when it is a writable folder, else /tmp.
std::string TemporaryFolder();

} // namespace tavi
