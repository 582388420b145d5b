/*
 * Writes clipped parts of pictures into a frame canvas. ClipBlit turns a requested position and
 * size into a BlitBox bounded by both the screen and the picture. Each blit then asks RowsHeld how
 * many whole rows the data holds from box.sourceY on, and converts only those rows, using the row
 * path chosen once per call by BestRowPath. BlitModulePicture dispatches the module's own formats,
 * while BlitBgra, BlitPacked24 and BlitPacked565 take raw buffers whose row length in pixels is
 * given. Run-length pictures ignore the box and walk their records from the first pixel.
 */
#include "display/picture_blit.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "display/blit_rows.h"
#include "display/pixel_rows.h"
#include "platform/byte_reader.h"

namespace tavi {
namespace {

// Rows of rowBytes that the data holds whole from row firstRow on, capped at wanted.
uint32_t RowsHeld(uint64_t size, uint64_t dataStart, uint64_t rowBytes, uint64_t firstRow, uint32_t wanted)
{
    // A zero row size would divide by zero, and data shorter than its header holds no rows at all.
    if (rowBytes == 0 || size < dataStart)
        return 0;
    // Example: size 1000, dataStart 32 and rowBytes 100 give held 9; with firstRow 4 and wanted 10
    // the result is 5 rows, and a firstRow of 9 or more gives 0.
    const uint64_t held = (size - dataStart) / rowBytes;
    return held <= firstRow ? 0 : static_cast<uint32_t>(std::min<uint64_t>(held - firstRow, wanted));
}

// The bytes of `columns` pixels from sourceX in stored row `row`; the caller
// has checked with RowsHeld that the row is whole.
const uint8_t* RowPixels(const ByteReader& in, uint64_t row, uint64_t rowBytes, uint32_t sourceX, uint32_t columns,
                         uint32_t bytesPerPixel)
{
    // Offsets count from the reader's start, so this suits only headerless layouts, the ones
    // checked with dataStart 0.
    return in.BytesAt(row * rowBytes + uint64_t{bytesPerPixel} * sourceX, uint64_t{bytesPerPixel} * columns).data();
}

// The raw RGB565 entries are compared with the key colour, and the widened entries are what gets
// stored.
struct Palette {
    std::array<uint16_t, 256> raw{};
    std::array<Bgr, 256> wide{};
};

Palette ReadPalette(const ByteReader& in, uint32_t bits)
{
    Palette palette;
    // Bits 1, 4 and 8 read 2, 16 and 256 entries, which always fit both arrays. The caller has
    // checked that the bytes hold PaletteBytes(bits).
    for (uint32_t i = 0; i < (1u << bits); ++i) {
        palette.raw[i] = in.U16LeAt(2 * i);
        palette.wide[i] = Widen565(palette.raw[i]);
    }
    return palette;
}

uint32_t PaletteIndex(const uint8_t* row, uint32_t column, uint32_t bits)
{
    switch (bits) {
    // The leftmost pixel is the most significant bit. Column 10 reads byte 1 shifted right by 7 -
    // 2 = 5.
    case 1: return (row[column >> 3] >> (7 - (column & 7))) & 1u;
    // An even column is the high nibble and an odd column the low one.
    case 4: return (row[column >> 1] >> ((column & 1) ? 0 : 4)) & 0xFu;
    default: return row[column];
    }
}

} // namespace

BlitBox ClipBlit(const FrameCanvas& cv, uint32_t x, uint32_t y, uint64_t width, uint64_t height, uint32_t sourceX,
                 uint32_t sourceY, uint32_t pictureWidth, uint32_t pictureHeight)
{
    if (cv.empty())
        return {};
    return ClipBlit(cv.width, cv.height, x, y, width, height, sourceX, sourceY, pictureWidth, pictureHeight);
}

BlitBox ClipBlit(uint32_t screenWidth, uint32_t screenHeight, uint32_t x, uint32_t y, uint64_t width,
                 uint64_t height, uint32_t sourceX, uint32_t sourceY, uint32_t pictureWidth, uint32_t pictureHeight)
{
    if (x >= screenWidth || y >= screenHeight || sourceX >= pictureWidth || sourceY >= pictureHeight)
        return {};
    BlitBox box{x, y, sourceX, sourceY, 0, 0};
    // Example: screen 320, x 300, width 50, picture 40, sourceX 10 gives min(50, 20, 30) = 20
    // columns.
    box.columns = static_cast<uint32_t>(std::min<uint64_t>({width, screenWidth - x, pictureWidth - sourceX}));
    box.rows = static_cast<uint32_t>(std::min<uint64_t>({height, screenHeight - y, pictureHeight - sourceY}));
    return box;
}

BlitBox ClipWhole(const FrameCanvas& cv, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    return ClipBlit(cv, x, y, width, height, 0, 0, width, height);
}

void StoreDrawnSize(const BlitBox& box, uint16_t* width, uint16_t* height)
{
    // Sizes are cut to 16 bits, and a null pointer is simply not written.
    if (width)
        *width = static_cast<uint16_t>(box.columns);
    if (height)
        *height = static_cast<uint16_t>(box.rows);
}

void BlitPalette(const FrameCanvas& cv, const PictureView& picture, const BlitBox& box, std::optional<uint16_t> key)
{
    const uint32_t bits = picture.format;
    // Form 2 leaves here, as does data too short to hold its palette.
    if (box.empty() || (bits != 1 && bits != 4 && bits != 8) || picture.bytes.size() < PaletteBytes(bits))
        return;
    const ByteReader in(picture.bytes);
    const Palette palette = ReadPalette(in, bits);
    const uint64_t rowBytes = PaletteRowBytes(picture.width, bits);
    const uint32_t rows = RowsHeld(in.size(), PaletteBytes(bits), rowBytes, box.sourceY, box.rows);
    for (uint32_t r = 0; r < rows; ++r) {
        // Row offsets start after the palette, which precedes every row.
        const uint8_t* row = in.BytesAt(PaletteBytes(bits) + (box.sourceY + r) * rowBytes, rowBytes).data();
        uint8_t* out = cv.At(box.x, box.y + r);
        for (uint32_t c = 0; c < box.columns; ++c, out += kBytesPerPixel) {
            const uint32_t index = PaletteIndex(row, box.sourceX + c, bits);
            // The key is matched against the raw entry, so keyed pixels keep whatever the canvas
            // already held.
            if (!key || palette.raw[index] != *key)
                StoreBgr(out, palette.wide[index]);
        }
    }
}

void Blit565(const FrameCanvas& cv, const PictureView& picture, const BlitBox& box, std::optional<uint16_t> key)
{
    const ByteReader in(picture.bytes);
    // Two bytes per pixel with no header, which is why RowsHeld gets dataStart 0.
    const uint64_t rowBytes = uint64_t{2} * picture.width;
    const uint32_t rows = box.empty() ? 0 : RowsHeld(in.size(), 0, rowBytes, box.sourceY, box.rows);
    const RowPath path = BestRowPath();
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* s = RowPixels(in, box.sourceY + r, rowBytes, box.sourceX, box.columns, 2);
        uint8_t* out = cv.At(box.x, box.y + r);
        if (key)
            Widen565KeyedRow(path, s, out, box.columns, *key);
        else
            Widen565Row(path, s, out, box.columns);
    }
}

void BlitRunLength(const FrameCanvas& cv, const PictureView& picture, uint32_t x, uint32_t y)
{
    // A width of 0 would never advance the column, so nothing is drawn.
    if (cv.empty() || x >= cv.width || y >= cv.height || picture.width == 0)
        return;
    const uint32_t lastRow = std::min<uint32_t>(picture.height, cv.height - y);
    const uint32_t shown = std::min<uint32_t>(picture.width, cv.width - x);
    ByteReader in(picture.bytes);
    uint32_t column = 0;
    uint32_t row = 0;
    // Only a whole 4-byte record (colour, count) is read; a trailing partial record is ignored.
    while (in.remaining() >= 4 && row < lastRow) {
        const Bgr color = Widen565(in.U16Le());
        uint32_t count = in.U16Le();
        while (count > 0 && row < lastRow) {
            // A run is split at the picture's right edge and continues on the next row. Example:
            // width 10, column 7, count 8 fills 3, wraps to column 0 of the next row, then fills
            // 5.
            const uint32_t piece = std::min(count, picture.width - column);
            // Only the part left of the screen edge is filled, but hidden columns still advance
            // the walk.
            if (column < shown)
                FillPixelRun({cv.At(x + column, y + row), (std::min(column + piece, shown) - column) * kBytesPerPixel},
                             color);
            count -= piece;
            column += piece;
            if (column == picture.width) {
                column = 0;
                ++row;
            }
        }
    }
}

void BlitModulePicture(const FrameCanvas& cv, const PictureView& picture, uint32_t x, uint32_t y,
                       std::optional<uint16_t> key)
{
    // The box is used only by the RGB565 and palette forms.
    const BlitBox box = ClipWhole(cv, x, y, picture.width, picture.height);
    if (picture.format == kFormatRgb565)
        Blit565(cv, picture, box, key);
    else if (picture.format == kFormatRunLength)
        BlitRunLength(cv, picture, x, y);
    else if (IsPaletteFormat(picture.format))
        BlitPalette(cv, picture, box, key);
}

void BlitBgra(const FrameCanvas& cv, std::span<const uint8_t> bgra, uint32_t rowPixels, const BlitBox& box)
{
    const ByteReader in(bgra);
    const uint64_t rowBytes = uint64_t{4} * rowPixels;
    const uint32_t rows = box.empty() ? 0 : RowsHeld(in.size(), 0, rowBytes, box.sourceY, box.rows);
    const RowPath path = BestRowPath();
    for (uint32_t r = 0; r < rows; ++r)
        BlendBgraRow(path, RowPixels(in, box.sourceY + r, rowBytes, box.sourceX, box.columns, 4),
                     cv.At(box.x, box.y + r), box.columns);
}

void BlitPacked24(const FrameCanvas& cv, std::span<const uint8_t> pixels, uint32_t rowPixels, PackedOrder order,
                  const BlitBox& box)
{
    const ByteReader in(pixels);
    const uint64_t rowBytes = uint64_t{3} * rowPixels;
    const uint32_t rows = box.empty() ? 0 : RowsHeld(in.size(), 0, rowBytes, box.sourceY, box.rows);
    const RowPath path = BestRowPath();
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* s = RowPixels(in, box.sourceY + r, rowBytes, box.sourceX, box.columns, 3);
        uint8_t* out = cv.At(box.x, box.y + r);
        if (order == PackedOrder::Rgb)
            SwapRgbRow(path, s, out, box.columns);
        else
            std::memcpy(out, s, size_t{box.columns} * kBytesPerPixel);
    }
}

void BlitPacked565(const FrameCanvas& cv, std::span<const uint8_t> pixels, uint32_t rowPixels, const BlitBox& box)
{
    // Height 0 is passed because Blit565 sizes rows by width alone; the box already bounds the
    // rows.
    Blit565(cv, PictureView{kFormatRgb565, rowPixels, 0, pixels}, box, std::nullopt);
}

} // namespace tavi
