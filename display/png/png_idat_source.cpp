#include "display/png/png_idat_source.h"

#include "display/png/png_chunk.h"
#include "platform/byte_reader.h"

namespace tavi {

PngIdatSource::PngIdatSource(std::span<const uint8_t> file, uint64_t firstIdat)
    : file_(file), next_(firstIdat)
{
}

std::span<const uint8_t> PngIdatSource::NextSegment()
{
    while (next_ < file_.size() && file_.size() - next_ >= 8) {
        std::span<const uint8_t> data = ReadChunkData();
        if (!data.empty())
            return data;
    }
    next_ = file_.size();
    return {};
}

// The data of the chunk at next_ (as much of it as the file holds), or nothing
// when the chunk does not continue the image data; moves on past the chunk.
std::span<const uint8_t> PngIdatSource::ReadChunkData()
{
    ByteReader reader(file_);
    PngChunkType type;
    for (size_t i = 0; i < 4; i++)
        type[i] = reader.U8At(next_ + 4 + i);
    if (!first_ && !PngIsIdatContinuation(type)) {
        next_ = file_.size();
        return {};
    }
    first_ = false;
    uint64_t length = reader.U32BeAt(next_);
    std::span<const uint8_t> data = reader.BytesAt(next_ + 8, length);
    next_ += 12 + length;
    return data;
}

} // namespace tavi
