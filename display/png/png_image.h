#pragma once
// A PNG picture decoded into 32-bit pixels 0xAARRGGBB (bytes B, G, R, A in
// memory), rows top first, no padding. The drawing operations make one on the
// stack, load the file's bytes and read pixels, width and height.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "display/png/png_arena.h"
#include "display/png/png_format.h"

namespace tavi {

struct PngDecoderState;

// Where the picture's failure messages go (a message box in the program).
class PngMessageSink {
public:
    virtual void ShowPngMessage(std::string_view text) = 0;
    // Why the load failed, in more words than the message; for the log.
    virtual void LogPngFailure(std::string_view /*reason*/) {}

protected:
    ~PngMessageSink() = default;
};

inline constexpr std::string_view kPngLoadFailedText = "Error: couldn't load PNG file";
inline constexpr std::string_view kPngDecodeFailedText = "Error: couldn't decode PNG file";
inline constexpr std::string_view kPngTooSmallText = "Error: PNG file size is too small!!";

// Colour type 3: entry i is (R << 16) | (G << 8) | B; unset entries are black.
using PngPalette = std::array<uint32_t, 256>;

enum class DeinterlaceResult : uint8_t { Done, Refused, NoMemory };

class CPngImage {
public:
    // With an arena the decode borrows its buffers, the pixel block included,
    // and the picture hands them back when it goes; without one it keeps its own.
    explicit CPngImage(PngMessageSink& sink, PngDecodeArena* arena = nullptr);
    ~CPngImage();
    CPngImage(const CPngImage&) = delete;
    CPngImage& operator=(const CPngImage&) = delete;

    // Replaces the picture with the PNG file in `data`; on failure it tells the
    // sink why and keeps the picture it had.
    bool LoadFromMemory(std::span<const uint8_t> data);

    std::span<const uint32_t> Pixels() const { return pixels_; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    // Why the last load failed (what the sink's log was told); empty after a success.
    std::string_view FailureReason() const { return failure_; }

    // The steps of the load, in place on the raw scanlines of `layout`.
    // Unfilter: non-interlaced rows. Deinterlace: undoes each pass's filters and
    // leaves the non-interlaced layout in `raw`; it refuses depths 1 and 2 and
    // sides below 5.
    static void Unfilter(std::span<uint8_t> raw, const PngRawLayout& layout);
    // `image` is the block the rows are gathered in; it and `raw` trade places.
    static DeinterlaceResult Deinterlace(PngBytes& raw, PngBytes& image, const PngRawLayout& layout);
    // A grey sample of `depth` bits (16: the whole sample) scaled to 8 bits.
    static uint8_t ScaleGrey(uint32_t sample, uint8_t depth);

private:
    std::string_view RestoreRows(PngBytes& raw, const PngRawLayout& layout, uint8_t interlace);
    std::string_view Decode(PngDecoderState& state, std::span<const uint8_t> data);
    // Tells the sink; returns `text`.
    std::string_view Refused(std::string_view text, std::string_view reason);

    PngMessageSink& sink_;
    PngDecodeArena ownArena_;
    PngDecodeArena& arena_;
    PngPixelBlock pixels_;
    std::string_view failure_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
};

} // namespace tavi
