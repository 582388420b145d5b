/*
 * Finds and names the chunks of a PNG file held in memory. PngNextChunk checks that a whole chunk
 * fits before it reads the chunk's length, type and CRC, and PngClassifyChunk compares the type
 * with the four critical chunks the decoder knows. One matcher, told which single letter to fold
 * to upper case, serves both the classification (first letter) and the IDAT-continuation test
 * (fourth letter).
 */
#include "display/png/png_chunk.h"

#include "platform/byte_reader.h"

namespace tavi {
namespace {

struct KnownChunk {
    PngChunkType type;
    PngChunkKind kind;
};

constexpr KnownChunk kKnownChunks[] = {
    {{'I', 'H', 'D', 'R'}, PngChunkKind::Ihdr},
    {{'P', 'L', 'T', 'E'}, PngChunkKind::Plte},
    {{'I', 'D', 'A', 'T'}, PngChunkKind::Idat},
    {{'I', 'E', 'N', 'D'}, PngChunkKind::Iend},
};

// Only ASCII 'a' to 'z' are folded; every other byte passes unchanged.
constexpr uint8_t FoldCase(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

bool MatchesIgnoringCaseOf(const PngChunkType& type, const PngChunkType& known, size_t foldedLetter)
{
    for (size_t i = 0; i < 4; i++) {
        uint8_t c = i == foldedLetter ? FoldCase(type[i]) : type[i];
        if (c != known[i])
            return false;
    }
    return true;
}

} // namespace

PngChunkKind PngClassifyChunk(const PngChunkType& type)
{
    for (const KnownChunk& known : kKnownChunks) {
        if (MatchesIgnoringCaseOf(type, known.type, 0))
            return known.kind;
    }
    bool lowerCase = type[0] >= 'a' && type[0] <= 'z';
    return lowerCase ? PngChunkKind::Ancillary : PngChunkKind::UnknownCritical;
}

std::optional<PngChunk> PngNextChunk(std::span<const uint8_t> data, uint64_t cursor)
{
    // The first test keeps the subtraction from wrapping; 12 bytes is a chunk with empty data.
    // Example: 20 bytes of data and cursor 10 leave 10 bytes, so there is no chunk.
    if (cursor >= data.size() || data.size() - cursor < 12)
        return std::nullopt;
    ByteReader reader(data);
    PngChunk chunk;
    chunk.start = cursor;
    chunk.length = reader.U32BeAt(cursor);
    // The length is compared with the room left after the 12 fixed bytes instead of being added to
    // the cursor, so a length near 2^32 cannot overflow.
    if (chunk.length > data.size() - cursor - 12)
        return std::nullopt;
    for (size_t i = 0; i < 4; i++)
        chunk.type[i] = reader.U8At(cursor + 4 + i);
    chunk.kind = PngClassifyChunk(chunk.type);
    chunk.crc = reader.U32BeAt(chunk.DataOffset() + chunk.length);
    return chunk;
}

bool PngIsIdatContinuation(const PngChunkType& type)
{
    // Index 2 of kKnownChunks is IDAT, so the table's order matters here.
    return MatchesIgnoringCaseOf(type, kKnownChunks[2].type, 3);
}

} // namespace tavi
