/*
 * Describes the PNG pixel formats through a small table that gives each colour type its samples
 * per pixel and a mask of accepted bit depths. Row sizes, Adam7 pass sizes and the raw scanline
 * layout are all worked out from that table.
 */
#include "display/png/png_format.h"

#include <algorithm>

namespace tavi {
namespace {

struct FormatRow {
    uint8_t colourType;
    uint8_t samples;
    uint8_t depthMask; // bit n set: depth 2^n accepted
};

constexpr FormatRow kFormats[] = {
    {kPngGrey, 1, 1 | 2 | 4 | 8 | 16},
    {kPngRgb, 3, 8 | 16},
    {kPngPalette, 1, 1 | 2 | 4 | 8},
    {kPngGreyAlpha, 2, 8 | 16},
    {kPngRgba, 4, 8 | 16},
};

const FormatRow* FindFormat(uint8_t colourType)
{
    for (const FormatRow& row : kFormats) {
        if (row.colourType == colourType)
            return &row;
    }
    return nullptr;
}

} // namespace

unsigned PngSamplesPerPixel(uint8_t colourType)
{
    const FormatRow* row = FindFormat(colourType);
    return row ? row->samples : 0;
}

bool PngIsAcceptedFormat(uint8_t bitDepth, uint8_t colourType)
{
    const FormatRow* row = FindFormat(colourType);
    // The power-of-two test is needed because the mask alone would accept depth 3 for grey, since
    // 3 & (1 | 2) is not zero.
    bool powerOfTwo = bitDepth != 0 && (bitDepth & (bitDepth - 1)) == 0;
    return row && powerOfTwo && bitDepth <= 16 && (row->depthMask & bitDepth) != 0;
}

uint64_t PngRowBytes(uint64_t pixels, unsigned bitsPerPixel)
{
    // Rounds bits up to whole bytes and adds the filter byte. Example: 5 pixels at 1 bit are 5
    // bits, which gives 1 byte plus 1, so 2.
    return (pixels * bitsPerPixel + 7) / 8 + 1;
}

PassSize Adam7PassSize(const Adam7Pass& pass, uint32_t width, uint32_t height)
{
    if (pass.startX >= width || pass.startY >= height)
        return {};
    // Counts the columns and rows from the start at the given step. Example: width 10 with pass
    // {0,0,8,8} gives (10 - 0 - 1) / 8 + 1 = 2 columns (x 0 and 8); with pass {4,0,8,8} it gives 1
    // column.
    return {(width - pass.startX - 1) / pass.stepX + 1, (height - pass.startY - 1) / pass.stepY + 1};
}

PngRawLayout PngMakeRawLayout(uint32_t width, uint32_t height, uint8_t colourType, uint8_t bitDepth)
{
    PngRawLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colourType = colourType;
    layout.bitDepth = bitDepth;
    layout.bitsPerPixel = PngSamplesPerPixel(colourType) * bitDepth;
    layout.rowBytes = PngRowBytes(width, layout.bitsPerPixel);
    // Pixels smaller than a byte still filter against the byte one back, so the value never falls
    // below 1.
    layout.filterBpp = std::max(1u, layout.bitsPerPixel / 8);
    return layout;
}

} // namespace tavi
