#include <algorithm>
#include <cstring>

#include "display/png/png_image.h"
#include "display/png/png_row_filter.h"

namespace tavi {
namespace {

struct PassRows {
    const Adam7Pass& pass;
    PassSize size;
    uint64_t rowBytes; // with the filter byte
};

void UnfilterPass(std::span<uint8_t> rows, const PassRows& p, unsigned bpp)
{
    const uint8_t* prior = nullptr;
    for (uint64_t r = 0; r < p.size.height; r++) {
        std::span<uint8_t> row = rows.subspan(r * p.rowBytes, p.rowBytes);
        PngUnfilterRow(row[0], row.subspan(1), prior, bpp);
        prior = row.data() + 1;
    }
}

// Whole-byte pixels: each pass pixel's bytes go to its place in the image row.
// The pixel size is a template argument so that each move is one load and store.
template <unsigned Bytes> void ScatterPixels(const uint8_t* src, uint8_t* dst, const PassRows& p)
{
    uint8_t* at = dst + uint64_t(p.pass.startX) * Bytes;
    uint64_t step = uint64_t(p.pass.stepX) * Bytes;
    for (uint64_t c = 0; c < p.size.width; c++, src += Bytes, at += step)
        std::memcpy(at, src, Bytes);
}

void ScatterBytes(const uint8_t* src, uint8_t* dst, const PassRows& p, unsigned bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return ScatterPixels<1>(src, dst, p);
    case 2: return ScatterPixels<2>(src, dst, p);
    case 3: return ScatterPixels<3>(src, dst, p);
    case 4: return ScatterPixels<4>(src, dst, p);
    case 6: return ScatterPixels<6>(src, dst, p);
    default: return ScatterPixels<8>(src, dst, p);
    }
}

// Two pixels a byte, high nibble first; the destination row starts cleared.
void ScatterNibbles(const uint8_t* src, uint8_t* dst, const PassRows& p)
{
    for (uint64_t c = 0; c < p.size.width; c++) {
        uint64_t x = p.pass.startX + c * p.pass.stepX;
        uint8_t nibble = (c & 1) ? src[c / 2] & 0x0F : src[c / 2] >> 4;
        dst[x / 2] |= (x & 1) ? nibble : uint8_t(nibble << 4);
    }
}

void ScatterPass(std::span<const uint8_t> rows, std::span<uint8_t> image, const PassRows& p,
                 const PngRawLayout& layout)
{
    for (uint64_t r = 0; r < p.size.height; r++) {
        const uint8_t* src = rows.data() + r * p.rowBytes + 1;
        uint64_t y = p.pass.startY + r * p.pass.stepY;
        uint8_t* dst = image.data() + y * layout.rowBytes + 1;
        if (layout.bitsPerPixel == 4)
            ScatterNibbles(src, dst, p);
        else
            ScatterBytes(src, dst, p, layout.bitsPerPixel / 8);
    }
}

// Every pixel byte is written by some pass; what no pass writes (the filter
// bytes, and for half-byte pixels the whole row, which is ORed into) starts zero.
void ClearUnscattered(std::span<uint8_t> image, const PngRawLayout& layout)
{
    for (uint64_t y = 0; y < layout.height; y++) {
        uint8_t* row = image.data() + y * layout.rowBytes;
        std::memset(row, 0, layout.bitsPerPixel == 4 ? layout.rowBytes : 1);
    }
}

} // namespace

DeinterlaceResult CPngImage::Deinterlace(PngBytes& raw, PngBytes& image, const PngRawLayout& layout)
{
    if (layout.bitsPerPixel < 4 || layout.width < 5 || layout.height < 5)
        return DeinterlaceResult::Refused;
    // Room for the pass rows as well, so that after the two trade places the
    // next decode of the same picture finds both large enough.
    if (!PngFit(image, std::max<uint64_t>(raw.size(), layout.rowBytes * layout.height)))
        return DeinterlaceResult::NoMemory;
    image.resize(layout.rowBytes * layout.height);
    ClearUnscattered(image, layout);
    std::span<uint8_t> passData(raw);
    for (const Adam7Pass& pass : kAdam7Passes) {
        PassRows p{pass, Adam7PassSize(pass, layout.width, layout.height), 0};
        if (p.size.width == 0)
            continue;
        p.rowBytes = PngRowBytes(p.size.width, layout.bitsPerPixel);
        uint64_t passBytes = p.rowBytes * p.size.height;
        if (passBytes > passData.size())
            return DeinterlaceResult::Refused;
        UnfilterPass(passData.first(passBytes), p, layout.filterBpp);
        ScatterPass(passData.first(passBytes), image, p, layout);
        passData = passData.subspan(passBytes);
    }
    raw.swap(image);
    return DeinterlaceResult::Done;
}

} // namespace tavi
