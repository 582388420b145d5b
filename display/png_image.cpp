/*
 * Loads a PNG from memory into the picture. The decoder inflates the raw scanlines, and
 * RestoreRows unfilters them, deinterlacing Adam7 data. PngConvertRows then turns them into pixels
 * using the palette built from PLTE. Only after all of that are the pixels and sides replaced, so
 * each failure shows one message on the sink and leaves the old picture in place.
 */
#include "display/png_image.h"

#include <algorithm>
#include <new>

#include "display/png_decoder.h"
#include "display/png_pixel_convert.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

PngPalette BuildPalette(const PngDecoderState& state)
{
    PngPalette palette{};
    // At most 256 entries. Each reads four big-endian bytes at 3 * i and shifts out the last,
    // which leaves R, G, B.
    uint32_t entries = std::min<uint32_t>(state.paletteEntries, 256);
    ByteReader plte(state.paletteData);
    for (uint32_t i = 0; i < entries; i++)
        palette[i] = plte.U32BeAt(3 * i) >> 8;
    return palette;
}

bool AllocatePixels(std::vector<uint32_t>& pixels, uint64_t count)
{
    try {
        pixels.assign(count, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

} // namespace

bool CPngImage::Refuse(std::string_view text)
{
    sink_.ShowPngMessage(text);
    return false;
}

// Interlaced rows are unfiltered pass by pass while they are scattered.
std::string_view CPngImage::RestoreRows(std::vector<uint8_t>& raw, const PngRawLayout& layout, uint8_t interlace)
{
    if (interlace != 1) {
        Unfilter(raw, layout);
        return {};
    }
    // A refused interlaced picture and a lack of memory map to different messages.
    switch (Deinterlace(raw, layout)) {
    case DeinterlaceResult::Done:
        return {};
    case DeinterlaceResult::Refused:
        return kPngTooSmallText;
    default:
        return kPngDecodeFailedText;
    }
}

// The new picture replaces the old one only once it is whole.
bool CPngImage::LoadFromMemory(std::span<const uint8_t> data)
{
    PngDecoderState state;
    PngInit(state);
    if (!PngOpenMemory(state, data))
        return Refuse(kPngLoadFailedText);
    if (!PngDecode(state))
        return Refuse(kPngDecodeFailedText);
    PngRawLayout layout = PngMakeRawLayout(state.width, state.height, state.colourType, state.bitDepth);
    if (std::string_view failure = RestoreRows(state.raw, layout, state.interlace); !failure.empty())
        return Refuse(failure);
    std::vector<uint32_t> pixels;
    // The pixel count is formed in 64 bits, and the buffer starts zeroed.
    if (!AllocatePixels(pixels, uint64_t(layout.width) * layout.height))
        return Refuse(kPngDecodeFailedText);
    PngConvertRows(state.raw, layout, BuildPalette(state), pixels);
    PngClose(state);
    pixels_ = std::move(pixels);
    width_ = layout.width;
    height_ = layout.height;
    return true;
}

} // namespace tavi
