#pragma once
// The compressed image data of a PNG file: the data of the first IDAT chunk and
// of every IDAT chunk that directly follows it, zero-length ones skipped. Any
// other chunk, or the end of the file, ends it.

#include <cstdint>
#include <span>

#include "display/png/inflate.h"

namespace tavi {

class PngIdatSource final : public InflateSource {
public:
    // `firstIdat` is the offset of the first IDAT chunk, which lies wholly in `file`.
    PngIdatSource(std::span<const uint8_t> file, uint64_t firstIdat);

    std::span<const uint8_t> NextSegment() override;

private:
    std::span<const uint8_t> ReadChunkData();

    std::span<const uint8_t> file_;
    uint64_t next_;
    bool first_ = true;
};

} // namespace tavi
