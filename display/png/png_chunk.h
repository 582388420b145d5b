#pragma once
// PNG chunks: length (big-endian), four-letter type, data, CRC. CRCs are read
// but never verified.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace tavi {

enum class PngChunkKind : uint8_t {
    Ancillary = 0, // skipped
    Ihdr = 1,
    Plte = 2,
    Idat = 3,
    Iend = 4,
    UnknownCritical = 5,
};

using PngChunkType = std::array<uint8_t, 4>;

struct PngChunk {
    PngChunkKind kind = PngChunkKind::Ancillary;
    PngChunkType type{};
    uint32_t length = 0;
    uint32_t crc = 0;
    uint64_t start = 0; // offset of the length field
    uint64_t DataOffset() const { return start + 8; }
    uint64_t End() const { return start + 12 + uint64_t(length); }
};

// IHDR, PLTE, IDAT and IEND with any case of the first letter; other types are
// ancillary when their first letter is lower case, unknown critical otherwise.
PngChunkKind PngClassifyChunk(const PngChunkType& type);

// The chunk that starts at `cursor`, if all of it (12 bytes plus its data) lies
// within `data`.
std::optional<PngChunk> PngNextChunk(std::span<const uint8_t> data, uint64_t cursor);

// True for "IDAT" with any case of the fourth letter: the chunks that continue
// the image data after the first one.
bool PngIsIdatContinuation(const PngChunkType& type);

} // namespace tavi
