#pragma once
// Whole positioned reads and writes on a file descriptor, retrying short
// transfers and interrupted calls.

#include <cstdint>
#include <span>

namespace tavi {

// False when fewer than dest.size() bytes are there or the read fails.
bool ReadExactlyAt(int fd, uint64_t offset, std::span<uint8_t> dest);
bool WriteExactlyAt(int fd, uint64_t offset, std::span<const uint8_t> source);
// Writes all the bytes at the descriptor's position.
bool WriteAll(int fd, std::span<const uint8_t> source);

} // namespace tavi
