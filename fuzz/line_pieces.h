#pragma once
// What a port's line took, held to what its writers wrote: split at the marks
// (fuzz/line_script.h), the bytes are pieces, each the start of one write, or
// all of it, of the opening of the port the line took it in; the writes of
// one writer come out in the order it made them, never mixed with another's.
// Those of the two writers (the window's frames and the download's raw
// blocks) may come in any order between each other.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavi::fuzz {

inline constexpr uint32_t kOpeningUnknown = UINT32_MAX;

struct SentWrite {
    std::vector<uint8_t> bytes;         // as they must come out on the line
    bool raw = false;                   // the download's block; the window's frame otherwise
    bool refused = false;               // the write said at once that it failed
    uint32_t opening = kOpeningUnknown; // the port's opening it was made in, when sure
};

// How many bytes of each write the line took (none of a refused one);
// opening k's bytes begin at openings[k]. starts, when given, gets where each
// write's piece begins on the line (SIZE_MAX: nowhere). Aborts when the bytes
// are not such pieces.
std::vector<size_t> TakenPerWrite(std::span<const SentWrite> writes, std::span<const uint8_t> line,
                                  std::span<const size_t> openings, std::vector<size_t>* starts = nullptr);

} // namespace tavi::fuzz
