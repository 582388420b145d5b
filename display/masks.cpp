/*
 * Builds rounded-rectangle masks and draws them. The mask overload orders the corners, wraps the
 * caller's buffer in a MaskGrid for BuildRoundRectMask to fill, clears the whole buffer on failure
 * and can then soften edges with SmoothMask. The canvas overload checks that radius and frame fit,
 * allocates a mask of the box's size, fills it through the mask overload and blends it onto the
 * canvas in the current colour.
 */
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "display/painter.h"
#include "display/round_rect_mask.h"
#include "display/same_bytes.h"

namespace tavi {
namespace {

struct MaskSize {
    uint32_t width, height;
    uint64_t bytes() const { return static_cast<uint64_t>(width) * height; }
};

// Swaps the corners in place, so callers go on with the ordered ones; sizes are inclusive, e.g. x
// 10 to 13 gives width 4.
MaskSize OrderedMaskSize(uint16_t& x1, uint16_t& y1, uint16_t& x2, uint16_t& y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return MaskSize{static_cast<uint32_t>(x2 - x1 + 1), static_cast<uint32_t>(y2 - y1 + 1)};
}

bool FitsRoundRect(const MaskSize& size, uint16_t radius, uint16_t frame)
{
    // In 64 bits so doubling cannot wrap; e.g. radius 5 with frame 2 needs a box at least 14 by
    // 14.
    const uint64_t span = 2 * (static_cast<uint64_t>(radius) + frame);
    return span <= size.width && span <= size.height;
}

// Reach of the smoothing: the frame width, at least 2 and at most 5.
int SmoothingReach(uint16_t width)
{
    return width <= 1 ? 2 : std::min<int>(width, 5);
}

// Where the neighbour rows show a soft edge (one side empty, the other over
// 60), the byte takes their sum, halved once more with each step away.
void SoftenAt(std::span<uint8_t> row, const uint8_t* above, const uint8_t* below, size_t j, int k)
{
    const int a = above ? above[j] : 0;
    const int b = below ? below[j] : 0;
    // E.g. above 0, below 200: the byte becomes 100 at step 0, 50 at step 1.
    if ((a == 0 && b > 60) || (b == 0 && a > 60))
        row[j] = static_cast<uint8_t>((a + b) >> (k + 1));
}

void SmoothRow(std::span<uint8_t> row, const uint8_t* above, const uint8_t* below, int reach)
{
    uint8_t prev = 0;
    for (size_t j = 0; j < row.size(); ++j) {
        j = SkipEqualEights(row, j, prev); // no edge starts among bytes equal to prev
        if (j >= row.size())
            break;
        const uint8_t c = row[j];
        // A full-to-empty step softens this byte and up to reach - 1 bytes to its right; an
        // empty-to-full step softens leftwards, ending at this byte.
        if (prev >= 254 && c == 0) {
            for (int k = 0; k < reach && j + k < row.size(); ++k)
                SoftenAt(row, above, below, j + k, k);
        } else if (prev == 0 && c >= 254) {
            for (int k = 0; k < reach && static_cast<size_t>(k) <= j; ++k)
                SoftenAt(row, above, below, j - k, k);
        }
        // Takes the byte read before softening, so a softened byte does not change which edge
        // comes next.
        prev = c;
    }
}

} // namespace

bool Painter::DrawRoundRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint16_t radius, uint16_t frame,
                            std::span<uint8_t> mask, bool smooth)
{
    const MaskSize size = OrderedMaskSize(x1, y1, x2, y2);
    // The grid never reaches past the mask, so a short mask is not overrun before the size check
    // rejects it.
    MaskGrid grid(mask.first(std::min<uint64_t>(mask.size(), size.bytes())), size.width, size.height);
    if (mask.size() < size.bytes() || !BuildRoundRectMask(grid, radius, frame)) {
        // The whole caller buffer is cleared, not only the box's part.
        std::fill(mask.begin(), mask.end(), uint8_t{0});
        return false;
    }
    if (smooth)
        SmoothMask(size.width, size.height, frame, mask);
    return true;
}

bool Painter::DrawRoundRect(const FrameCanvas& cv, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                            uint16_t radius, uint16_t frame, bool smooth) const
{
    const MaskSize size = OrderedMaskSize(x1, y1, x2, y2);
    if (cv.empty() || !FitsRoundRect(size, radius, frame))
        return false;
    std::vector<uint8_t> mask;
    // An allocation failure returns false instead of throwing.
    try {
        mask.resize(size.bytes());
    } catch (const std::bad_alloc&) {
        return false;
    }
    DrawRoundRect(x1, y1, x2, y2, radius, frame, mask, smooth);
    BlendAlphaMask(cv, x1, y1, size.width, size.height, 0, draw_.color32, 100, mask);
    return true;
}

// Rows from the top, bytes from the left, in place: a step reads what the
// steps before it wrote.
void Painter::SmoothMask(uint32_t rowLength, uint32_t rowCount, uint16_t width, std::span<uint8_t> mask)
{
    // A mask shorter than rowLength x rowCount is left untouched.
    if (mask.size() < static_cast<uint64_t>(rowLength) * rowCount)
        return;
    const int reach = SmoothingReach(width);
    for (uint32_t i = 0; i < rowCount; ++i) {
        const auto row = mask.subspan(static_cast<size_t>(i) * rowLength, rowLength);
        const uint8_t* above = i > 0 ? row.data() - rowLength : nullptr;
        const uint8_t* below = i + 1 < rowCount ? row.data() + rowLength : nullptr;
        SmoothRow(row, above, below, reach);
    }
}

} // namespace tavi
