#pragma once
// A PNG picture decoded into 32-bit pixels 0xAARRGGBB (bytes B, G, R, A in
// memory), rows top first, no padding. The drawing operations make one on the
// stack, load the file's bytes and read pixels, width and height.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "display/png_format.h"

namespace tavi {

// Where the picture's failure messages go (a message box in the program).
class PngMessageSink {
public:
    virtual void ShowPngMessage(std::string_view text) = 0;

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
    explicit CPngImage(PngMessageSink& sink) : sink_(sink) {}
    virtual ~CPngImage() = default;
    CPngImage(const CPngImage&) = delete;
    CPngImage& operator=(const CPngImage&) = delete;

    // Replaces the picture with the PNG file in `data`; on failure it tells the
    // sink why and keeps the picture it had.
    bool LoadFromMemory(std::span<const uint8_t> data);

    std::span<const uint32_t> Pixels() const { return pixels_; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }

    // The steps of the load, in place on the raw scanlines of `layout`.
    // Unfilter: non-interlaced rows. Deinterlace: undoes each pass's filters and
    // leaves the non-interlaced layout in `raw`; it refuses depths 1 and 2 and
    // sides below 5.
    static void Unfilter(std::span<uint8_t> raw, const PngRawLayout& layout);
    static DeinterlaceResult Deinterlace(std::vector<uint8_t>& raw, const PngRawLayout& layout);
    // A grey sample of `depth` bits (16: the whole sample) scaled to 8 bits.
    static uint8_t ScaleGrey(uint32_t sample, uint8_t depth);

private:
    static std::string_view RestoreRows(std::vector<uint8_t>& raw, const PngRawLayout& layout, uint8_t interlace);
    bool Refuse(std::string_view text);

    PngMessageSink& sink_;
    std::vector<uint32_t> pixels_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
};

} // namespace tavi
