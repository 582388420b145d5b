/*
 * Undoes PNG scanline filters in place. PngUnfilterRow picks the undo routine from the filter type
 * and from whether a row above exists. CPngImage::Unfilter walks the rows top down and passes each
 * row's restored bytes as the next row's prior.
 */
#include "display/png_row_filter.h"

#include <cstdlib>

#include "display/png_image.h"

namespace tavi {
namespace {

enum : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

inline uint8_t PaethPredictor(int left, int up, int upperLeft)
{
    // pLeft is the distance of the estimate left + up - upperLeft from left, and likewise for the
    // others. For example, left 10, up 20 and upper-left 15 give 5, 5 and 0, which chooses
    // upper-left.
    int pLeft = std::abs(up - upperLeft);
    int pUp = std::abs(left - upperLeft);
    int pUpperLeft = std::abs(left + up - 2 * upperLeft);
    if (pLeft <= pUp && pLeft <= pUpperLeft)
        return uint8_t(left);
    return uint8_t(pUp <= pUpperLeft ? up : upperLeft);
}

void UndoSub(uint8_t* row, size_t n, unsigned bpp)
{
    // The first bpp bytes have no left neighbour and stay as stored.
    for (size_t i = bpp; i < n; i++)
        row[i] = uint8_t(row[i] + row[i - bpp]);
}

void UndoUp(uint8_t* row, size_t n, const uint8_t* prior)
{
    for (size_t i = 0; i < n; i++)
        row[i] = uint8_t(row[i] + prior[i]);
}

void UndoAverage(uint8_t* row, size_t n, const uint8_t* prior, unsigned bpp)
{
    size_t i = 0;
    // Left counts as 0 for the first pixel, so only half the byte above is added. The sums below
    // reach at most 510 in int before the halving.
    for (; i < bpp && i < n; i++)
        row[i] = uint8_t(row[i] + (prior ? prior[i] >> 1 : 0));
    for (; i < n; i++)
        row[i] = uint8_t(row[i] + ((row[i - bpp] + (prior ? prior[i] : 0)) >> 1));
}

void UndoPaeth(uint8_t* row, size_t n, const uint8_t* prior, unsigned bpp)
{
    size_t i = 0;
    // Left and upper-left are 0 here, so Paeth picks the byte above. prior must not be null, which
    // PngUnfilterRow ensures by sending that case to UndoSub.
    for (; i < bpp && i < n; i++)
        row[i] = uint8_t(row[i] + prior[i]);
    for (; i < n; i++)
        row[i] = uint8_t(row[i] + PaethPredictor(row[i - bpp], prior[i], prior[i - bpp]));
}

} // namespace

// Without a row above, Up adds nothing and Paeth always picks the left byte.
void PngUnfilterRow(uint8_t filter, std::span<uint8_t> row, const uint8_t* prior, unsigned bpp)
{
    uint8_t* bytes = row.data();
    size_t n = row.size();
    if (filter == kSub || (filter == kPaeth && !prior))
        UndoSub(bytes, n, bpp);
    else if (filter == kUp && prior)
        UndoUp(bytes, n, prior);
    else if (filter == kAverage)
        UndoAverage(bytes, n, prior, bpp);
    else if (filter == kPaeth)
        UndoPaeth(bytes, n, prior, bpp);
}

void CPngImage::Unfilter(std::span<uint8_t> raw, const PngRawLayout& layout)
{
    uint64_t rowBytes = layout.rowBytes;
    // Nothing is done unless raw holds every row, and dividing instead of multiplying avoids
    // overflow.
    if (raw.size() / rowBytes < layout.height)
        return;
    const uint8_t* prior = nullptr;
    for (uint64_t y = 0; y < layout.height; y++) {
        std::span<uint8_t> row = raw.subspan(y * rowBytes, rowBytes);
        PngUnfilterRow(row[0], row.subspan(1), prior, layout.filterBpp);
        // prior skips the filter byte, so it lines up with the next row's data bytes.
        prior = row.data() + 1;
    }
}

} // namespace tavi
