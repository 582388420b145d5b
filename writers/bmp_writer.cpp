/*
 * Serialises a BmpImage into a complete BMP file: the file header with its size patched in last, a
 * 40-byte information header, the masks and palette, then the padded rows. Bgr24Rows turns packed
 * 0xRRGGBB pixels into the per-row byte vectors that EncodeBmp expects.
 */
#include "writers/bmp_writer.h"

#include "writers/tvr_writer.h"

namespace tavi::test {

std::vector<uint8_t> EncodeBmp(const BmpImage& image)
{
    // Pixel data starts after the 14-byte file header, the 40-byte information header and 4 bytes
    // for each mask or palette entry, so three masks give 66.
    const uint32_t pixelOffset = 54 + 4 * uint32_t(image.masks.size() + image.palette.size());
    std::vector<uint8_t> out{'B', 'M'};
    PutU32Le(out, 0); // file size, patched below
    PutU32Le(out, 0);
    PutU32Le(out, pixelOffset);
    PutU32Le(out, 40);
    PutU32Le(out, uint32_t(image.width));
    PutU32Le(out, uint32_t(image.height));
    PutU16Le(out, 1);
    PutU16Le(out, image.bitCount);
    PutU32Le(out, image.compression);
    PutU32Le(out, 0);
    PutU32Le(out, 2835);
    PutU32Le(out, 2835);
    PutU32Le(out, image.usedColors);
    PutU32Le(out, 0);
    for (uint32_t m : image.masks)
        PutU32Le(out, m);
    for (uint32_t c : image.palette)
        out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
    const bool topDown = image.height < 0;
    for (size_t i = 0; i < image.rows.size(); ++i) {
        // Rows are held top first, so a positive height writes them in reverse to store the bottom
        // row first.
        const auto& row = image.rows[topDown ? i : image.rows.size() - 1 - i];
        out.insert(out.end(), row.begin(), row.end());
        // Each row is padded to a multiple of 4 bytes, so a 9-byte row gains 3.
        out.resize(out.size() + (4 - row.size() % 4) % 4, 0);
    }
    const uint32_t size = uint32_t(out.size());
    for (int k = 0; k < 4; ++k)
        out[2 + k] = uint8_t(size >> (8 * k));
    return out;
}

std::vector<std::vector<uint8_t>> Bgr24Rows(uint32_t width, const std::vector<uint32_t>& rgb)
{
    std::vector<std::vector<uint8_t>> rows;
    for (size_t i = 0; i < rgb.size(); ++i) {
        if (i % width == 0)
            rows.emplace_back();
        rows.back().insert(rows.back().end(), {uint8_t(rgb[i]), uint8_t(rgb[i] >> 8), uint8_t(rgb[i] >> 16)});
    }
    return rows;
}

} // namespace tavi::test
