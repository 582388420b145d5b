#include "display/png_image.h"

#include <new>

#include "display/png_decoder.h"
#include "display/png_pixel_convert.h"

namespace tavi {
namespace {

PngPalette BuildPalette(const PngDecoderState& state)
{
    PngPalette palette{};
    uint32_t entries = std::min<uint32_t>(state.paletteEntries, 256);
    const uint8_t* rgb = state.paletteData.data();
    for (uint32_t i = 0; i < entries; i++, rgb += 3)
        palette[i] = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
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

bool CPngImage::LoadFromMemory(std::span<const uint8_t> data)
{
    PngDecoderState state;
    PngInit(state);
    if (!PngOpenMemory(state, data))
        return Refuse(kPngLoadFailedText);
    if (!PngDecode(state))
        return Refuse(kPngDecodeFailedText);
    PngRawLayout layout = PngMakeRawLayout(state.width, state.height, state.colourType, state.bitDepth);
    if (state.interlace == 1) {
        DeinterlaceResult result = Deinterlace(state.raw, layout);
        if (result != DeinterlaceResult::Done)
            return Refuse(result == DeinterlaceResult::Refused ? kPngTooSmallText : kPngDecodeFailedText);
    } else {
        Unfilter(state.raw, layout);
    }
    std::vector<uint32_t> pixels;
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
