#include "fuzz/line_pieces.h"

#include "fuzz/fuzz_check.h"
#include "fuzz/line_script.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tavi::fuzz {
namespace {

bool IsMark(uint8_t b)
{
    return b == kFrameMark || b == kRawMark;
}

// Where the next mark lies from a position on: found with memchr, each
// mark's place kept until passed, since a line holds megabytes.
class MarkFinder {
public:
    explicit MarkFinder(std::span<const uint8_t> line) : line_(line) {}
    size_t NextFrom(size_t from)
    {
        return std::min(Next(frames_, kFrameMark, from), Next(raws_, kRawMark, from));
    }

private:
    size_t Next(size_t& kept, uint8_t mark, size_t from) const
    {
        if (kept < from) {
            const void* at = std::memchr(line_.data() + from, mark, line_.size() - from);
            kept = at ? size_t(static_cast<const uint8_t*>(at) - line_.data()) : line_.size();
        }
        return kept;
    }

    std::span<const uint8_t> line_;
    size_t frames_ = 0;
    size_t raws_ = 0;
};

// Whether the piece, taken in the opening, may be the start of the write.
bool Begins(const SentWrite& write, std::span<const uint8_t> piece, uint32_t opening)
{
    return !write.refused && (write.opening == opening || write.opening == kOpeningUnknown) &&
           piece.size() <= write.bytes.size() && std::memcmp(piece.data(), write.bytes.data(), piece.size()) == 0;
}

} // namespace

// Each piece goes to the first write of its writer, after the one the last
// piece went to, that it may begin: a write it passes over left nothing on
// the line. Taking the first that fits never costs a later piece its write.
std::vector<size_t> TakenPerWrite(std::span<const SentWrite> writes, std::span<const uint8_t> line,
                                  std::span<const size_t> openings, std::vector<size_t>* starts)
{
    std::vector<size_t> taken(writes.size(), 0);
    if (starts)
        starts->assign(writes.size(), SIZE_MAX);
    size_t next[2] = {0, 0}; // per writer: frames, raw blocks
    MarkFinder marks(line);
    uint32_t opening = 0;
    for (size_t start = 0; start < line.size();) {
        while (opening + 1 < openings.size() && openings[opening + 1] <= start)
            ++opening;
        const size_t openingEnd = opening + 1 < openings.size() ? openings[opening + 1] : line.size();
        Check(IsMark(line[start]));
        const size_t end = std::min(marks.NextFrom(start + 1), openingEnd);
        const std::span<const uint8_t> piece = line.subspan(start, end - start);
        const bool raw = piece[0] == kRawMark;
        size_t& i = next[raw];
        while (i < writes.size() && (writes[i].raw != raw || !Begins(writes[i], piece, opening)))
            ++i;
        Check(i < writes.size());
        if (starts)
            (*starts)[i] = start;
        taken[i++] = piece.size();
        start = end;
    }
    return taken;
}

} // namespace tavi::fuzz
