#pragma once
// A regular file opened read-only for positioned reads, with its size and
// modification time taken when it was opened.

#include <cstdint>
#include <span>
#include <string>

namespace tavi {

class InputFile {
public:
    // Opens a regular file; ok() is false when it is missing, unreadable or not a regular file.
    static InputFile Open(const std::string& path);

    InputFile() = default;
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    bool ok() const { return fd_ >= 0; }
    uint64_t size() const { return size_; }
    int64_t modificationTime() const { return mtime_; }  // whole seconds

    // Reads exactly dest.size() bytes at offset; false when fewer are there.
    bool ReadAt(uint64_t offset, std::span<uint8_t> dest) const;

private:
    void Close();

    int fd_ = -1;
    uint64_t size_ = 0;
    int64_t mtime_ = 0;
};

} // namespace tavi
