/*
 * AnalyseBmp checks a BMP file's headers, fills a BmpLayout with its sides, row order, bit depth,
 * row stride and converted size, and returns a status code. ConvertBmp then takes the same file
 * and that layout and builds a ModulePicture in a zero-filled buffer of the converted size.
 * Palette files of 1, 2, 4 or 8 bits become an RGB565 palette followed by their index rows, copied
 * in top-first order. Files of 24 and 32 bits become 2-byte little-endian RGB565 pixels.
 */
#include <cstdlib>

#include "display/bmp_file.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

inline constexpr uint16_t kBmpType = 0x4D42; // "BM"
inline constexpr uint32_t kMinInfoHeader = 40;
inline constexpr uint64_t kMaxSide = 0xFFFF;
inline constexpr uint32_t kMaskOffset = kBmpInfoHeaderEnd; // red, green, blue masks of bit-field files

struct Channels {
    // These are the byte offsets of each channel in a pixel: blue first, then green, then red.
    uint32_t red = 2;
    uint32_t green = 1;
    uint32_t blue = 0;
};

uint16_t ToRgb565(uint32_t red, uint32_t green, uint32_t blue)
{
    // This keeps the top 5, 6 and 5 bits. For example, 200, 100, 50 give 51200 + 800 + 6 = 0xCB26.
    return static_cast<uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}

// A mask of 0xFF shifted by whole bytes gives the byte's position.
bool MaskByte(uint32_t mask, uint32_t& position)
{
    for (uint32_t k = 0; k < 4; ++k) {
        // For example, 0x00FF0000 gives position 2. A mask that is not exactly one whole byte is
        // refused.
        if (mask == 0xFFu << (8 * k)) {
            position = k;
            return true;
        }
    }
    return false;
}

bool ReadChannels(const ByteReader& in, Channels& channels)
{
    // All 12 mask bytes must lie in the file, and every mask must be a byte mask.
    return in.size() >= kMaskOffset + 12 && MaskByte(in.U32LeAt(kMaskOffset), channels.red) &&
           MaskByte(in.U32LeAt(kMaskOffset + 4), channels.green) &&
           MaskByte(in.U32LeAt(kMaskOffset + 8), channels.blue);
}

uint8_t ModuleFormat(uint16_t bitCount)
{
    switch (bitCount) {
    case 1:
    case 2:
    case 4:
    case 8: return static_cast<uint8_t>(bitCount);
    case 24:
    // Bit depths 16 and above 8 other than 24 and 32 give 0, which AnalyseBmp refuses.
    case 32: return kFormatRgb565;
    default: return 0;
    }
}

bool CompressionSupported(const BmpLayout& layout, const ByteReader& in)
{
    if (layout.compression == 0)
        return true;
    Channels channels;
    // Only 32-bit bit-field files with byte masks pass; any other compression is refused.
    return layout.bitCount == 32 && layout.compression == kBmpBitFields && ReadChannels(in, channels);
}

uint64_t ConvertedSize(const BmpLayout& layout)
{
    if (layout.format == kFormatRgb565)
        return uint64_t{2} * layout.width * layout.height;
    return PaletteRowBytes(layout.width, layout.bitCount) * layout.height + PaletteBytes(layout.bitCount);
}

// The pixel rows must lie in the file, the last one without its padding.
bool PixelsPresent(const BmpLayout& layout, uint64_t fileSize)
{
    if (layout.width == 0 || layout.height == 0)
        return true;
    // The last row needs only its pixel bytes, not its padding. For example, width 3 at 24 bits
    // gives 9 bytes against a stride of 12.
    const uint64_t lastRow = (static_cast<uint64_t>(layout.width) * layout.bitCount + 7) / 8;
    return layout.pixelOffset + layout.rowStride * (layout.height - 1) + lastRow <= fileSize;
}

uint8_t ReadInfoHeader(const ByteReader& in, BmpLayout& layout)
{
    // Info headers shorter than 40 bytes are refused.
    if (in.U32LeAt(kBmpFileHeaderSize) < kMinInfoHeader)
        return kBmpUnsupported;
    // The values are read as signed; a negative height marks rows stored top first.
    const int64_t width = static_cast<int32_t>(in.U32LeAt(18));
    const int64_t height = static_cast<int32_t>(in.U32LeAt(22));
    if (std::llabs(width) > static_cast<int64_t>(kMaxSide) || std::llabs(height) > static_cast<int64_t>(kMaxSide))
        return kBmpUnsupported;
    layout.pixelOffset = in.U32LeAt(10);
    layout.width = static_cast<uint32_t>(std::llabs(width));
    layout.height = static_cast<uint32_t>(std::llabs(height));
    layout.topDown = height < 0;
    layout.bitCount = in.U16LeAt(28);
    layout.compression = in.U32LeAt(30);
    layout.usedColors = in.U32LeAt(46);
    return kPictureDrawn;
}

// Where palette entry i lies, or 0 for an entry the file does not hold.
uint64_t PaletteEntryAt(const BmpLayout& layout, uint64_t entries, uint64_t i)
{
    // The palette is taken to end exactly where the pixels begin.
    const uint64_t start = uint64_t{layout.pixelOffset} - 4 * entries;
    const uint64_t at = start + 4 * i;
    // A palette larger than the offset allows, or an entry before the info header's end, gives 0,
    // which is drawn as colour 0.
    return layout.pixelOffset >= 4 * entries && at >= kBmpInfoHeaderEnd ? at : 0;
}

void ConvertPalette(const ByteReader& in, const BmpLayout& layout, std::vector<uint8_t>& out)
{
    const uint64_t full = uint64_t{1} << layout.bitCount;
    const uint64_t before = (layout.pixelOffset - uint64_t{kBmpInfoHeaderEnd}) / 4;
    // biClrUsed counts only when it equals the slots before the pixels and is below the full size.
    // For example, at 8 bits with 16 slots and usedColors 16, entries 16 to 255 become 0. With
    // usedColors 0, all 256 are sought below a 118-byte offset, so every entry becomes 0.
    const bool used = layout.usedColors == before && before < full;
    const uint64_t entries = used ? before : full;
    for (uint64_t i = 0; i < full; ++i) {
        const uint64_t at = i < entries ? PaletteEntryAt(layout, entries, i) : 0;
        // Entries are stored as B, G, R, then a spare byte.
        const uint16_t color = at ? ToRgb565(in.U8At(at + 2), in.U8At(at + 1), in.U8At(at)) : 0;
        out[2 * i] = static_cast<uint8_t>(color);
        out[2 * i + 1] = static_cast<uint8_t>(color >> 8);
    }
}

uint64_t StoredRowStart(const BmpLayout& layout, uint32_t row)
{
    // Bottom-up files store the last row first, so output row 0 comes from stored row height - 1.
    const uint32_t stored = layout.topDown ? row : layout.height - 1 - row;
    return layout.pixelOffset + layout.rowStride * stored;
}

void ConvertPaletteRows(const ByteReader& in, const BmpLayout& layout, std::vector<uint8_t>& out)
{
    const uint64_t rowBytes = PaletteRowBytes(layout.width, layout.bitCount);
    const uint64_t start = PaletteBytes(layout.bitCount);
    for (uint32_t row = 0; row < layout.height; ++row)
        in.CopyAt(StoredRowStart(layout, row), std::span(out).subspan(start + row * rowBytes, rowBytes));
}

void ConvertTrueColorRows(const ByteReader& in, const BmpLayout& layout, std::vector<uint8_t>& out)
{
    Channels channels;
    // AnalyseBmp has already checked these masks. Files without bit fields keep the default B, G,
    // R order, and the fourth byte of an uncompressed 32-bit pixel is ignored.
    if (layout.compression == kBmpBitFields)
        ReadChannels(in, channels);
    const uint64_t step = layout.bitCount / 8;
    uint64_t o = 0;
    for (uint32_t row = 0; row < layout.height; ++row) {
        const auto pixels = in.BytesAt(StoredRowStart(layout, row), step * layout.width);
        for (uint64_t p = 0; p + step <= pixels.size(); p += step, o += 2) {
            const uint16_t c =
                ToRgb565(pixels[p + channels.red], pixels[p + channels.green], pixels[p + channels.blue]);
            out[o] = static_cast<uint8_t>(c);
            out[o + 1] = static_cast<uint8_t>(c >> 8);
        }
    }
}

} // namespace

uint8_t AnalyseBmp(std::span<const uint8_t> file, BmpLayout& layout)
{
    const ByteReader in(file);
    if (in.size() < kBmpFileHeaderSize)
        return kBmpNotRead;
    if (in.U16LeAt(0) != kBmpType || in.size() < kBmpInfoHeaderEnd)
        return kBmpNotBmp;
    // Any nonzero status is a refusal, so ReadInfoHeader's success value must be 0.
    if (const uint8_t refused = ReadInfoHeader(in, layout))
        return refused;
    layout.format = ModuleFormat(layout.bitCount);
    if (layout.format == 0 || layout.pixelOffset < kBmpInfoHeaderEnd || !CompressionSupported(layout, in))
        return kBmpUnsupported;
    // Each row is padded to 4 bytes. For example, 3 pixels at 24 bits take (72 + 31) / 32 x 4 = 12
    // bytes.
    layout.rowStride = (static_cast<uint64_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    layout.convertedSize = ConvertedSize(layout);
    // A file too short for its rows returns kBmpNotRead, with the layout already filled.
    return PixelsPresent(layout, in.size()) ? kPictureDrawn : kBmpNotRead;
}

ModulePicture ConvertBmp(std::span<const uint8_t> file, const BmpLayout& layout)
{
    const ByteReader in(file);
    ModulePicture picture{layout.format, layout.width, layout.height, {}};
    // Bytes the conversion does not write stay 0.
    picture.bytes.assign(layout.convertedSize, 0);
    if (layout.format == kFormatRgb565) {
        ConvertTrueColorRows(in, layout, picture.bytes);
        return picture;
    }
    ConvertPalette(in, layout, picture.bytes);
    ConvertPaletteRows(in, layout, picture.bytes);
    return picture;
}

} // namespace tavi
