/*
 * Turns a PNG file held in memory into a block of 32-bit pixels. The flat decoder opens and
 * inflates the file; the raw rows are then unfiltered, or de-interlaced pass by pass, and
 * converted through the palette into pixels_. The buffers come from a decode arena, either the
 * caller's or the object's own, and the pixel block is borrowed from it for the object's lifetime.
 * Each failure shows a message through the sink, logs a reason and keeps that reason.
 */
#include "display/png/png_image.h"

#include <algorithm>
#include <utility>

#include "display/png/png_decoder.h"
#include "display/png/png_pixel_convert.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

PngPalette BuildPalette(const PngDecoderState& state)
{
    PngPalette palette{};
    // At most 256 entries are read; the palette starts zeroed, so entries the file does not give
    // stay 0.
    uint32_t entries = std::min<uint32_t>(state.paletteEntries, 256);
    ByteReader plte(state.paletteData);
    for (uint32_t i = 0; i < entries; i++)
        palette[i] = plte.U32BeAt(3 * i) >> 8;
    return palette;
}

constexpr std::string_view kNoPixelMemory = "no memory for the pixels";
constexpr std::string_view kTooSmallReason = "interlaced picture below 5 x 5 or of 1 or 2 bits a pixel";
constexpr std::string_view kNoDeinterlaceMemory = "no memory to de-interlace";

} // namespace

CPngImage::CPngImage(PngMessageSink& sink, PngDecodeArena* arena)
    : sink_(sink), arena_(arena ? *arena : ownArena_), pixels_(std::move(arena_.pixels))
{
    // clear keeps the capacity of the borrowed block.
    pixels_.clear();
}

CPngImage::~CPngImage()
{
    // The pixel block goes back only to a caller's arena; the object's own arena is freed with the
    // object.
    if (&arena_ != &ownArena_)
        arena_.pixels = std::move(pixels_);
}

std::string_view CPngImage::Refused(std::string_view text, std::string_view reason)
{
    failure_ = reason;
    sink_.ShowPngMessage(text);
    sink_.LogPngFailure(reason);
    return text;
}

// Interlaced rows are unfiltered pass by pass while they are scattered.
std::string_view CPngImage::RestoreRows(PngBytes& raw, const PngRawLayout& layout, uint8_t interlace)
{
    if (interlace != 1) {
        Unfilter(raw, layout);
        return {};
    }
    // The arena's image buffer serves as scratch for de-interlacing, which swaps it with the raw
    // buffer.
    switch (Deinterlace(raw, arena_.image, layout)) {
    case DeinterlaceResult::Done:
        return {};
    case DeinterlaceResult::Refused:
        return kPngTooSmallText;
    default:
        return kPngDecodeFailedText;
    }
}

// The new picture replaces the old one only once it is whole: every step that
// can fail comes before the conversion into the pixel block.
bool CPngImage::LoadFromMemory(std::span<const uint8_t> data)
{
    PngDecoderState state;
    PngInit(state, &arena_);
    std::string_view failure = Decode(state, data);
    // PngClose runs after success and failure alike, so the raw buffer always returns to the
    // arena.
    PngClose(state);
    if (!failure.empty())
        return false;
    failure_ = {};
    return true;
}

std::string_view CPngImage::Decode(PngDecoderState& state, std::span<const uint8_t> data)
{
    if (!PngOpenMemory(state, data))
        return Refused(kPngLoadFailedText, PngFailureReason(state));
    if (!PngDecode(state))
        return Refused(kPngDecodeFailedText, PngFailureReason(state));
    PngRawLayout layout = PngMakeRawLayout(state.width, state.height, state.colourType, state.bitDepth);
    if (std::string_view text = RestoreRows(state.raw, layout, state.interlace); !text.empty())
        return Refused(text, text == kPngTooSmallText ? kTooSmallReason : kNoDeinterlaceMemory);
    // When PngFit fails, pixels_ is left as it was, so the previous picture survives.
    if (!PngFit(pixels_, uint64_t(layout.width) * layout.height))
        return Refused(kPngDecodeFailedText, kNoPixelMemory);
    PngConvertRows(state.raw, layout, BuildPalette(state), pixels_);
    // The size changes only after the conversion, together with the pixels.
    width_ = layout.width;
    height_ = layout.height;
    return {};
}

} // namespace tavi
