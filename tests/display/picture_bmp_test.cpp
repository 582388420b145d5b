/*
 * Checks how the driver draws BMP files. Each case builds a file with EncodeBmp, writes it to the
 * fixture's scratch folder and draws it with DrawBmpFile, then reads the screen back as letters
 * through the legend. The cases cover 24- and 32-bit pixels, top-down rows, palette depths, the
 * flag-1 colour key with its restore step, and the result code for each kind of refused file. The
 * last case calls AnalyseBmp and ConvertBmp directly. DrawFile always writes under the one name
 * "f.bmp", so each call replaces the file before it.
 */
#include <gtest/gtest.h>

#include "display/bmp_file.h"
#include "tests/display/picture_fixture.h"
#include "writers/bmp_writer.h"

namespace tavi::test {
namespace {

// In Picture rows black shows as '.' and a colour outside this map as '?', as the first test's
// ".?gb" shows for blue 64, green 128, red 248.
const std::map<Rgb, char> kLegend{{kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}, {kWhite, 'w'}, {kGrey, '-'}};

// Draws the file from the scratch folder; returns the result.
uint8_t DrawFile(PictureScreen& s, const std::vector<uint8_t>& bytes, uint8_t flag = 0, uint16_t* w = nullptr,
                 uint16_t* h = nullptr, uint16_t x = 0, uint16_t y = 0)
{
    // Fatal gtest assertions need a void function, so a failed write is only recorded here and the
    // draw still runs and reports its own result.
    EXPECT_TRUE(s.file.WriteFile("f.bmp", bytes));
    // The arguments are position, full path, flag and the optional in/out width and height; the
    // result is 0 on success or one of the kBmp codes.
    return s.driver.DrawBmpFile(x, y, s.file.folder() + "f.bmp", flag, w, h);
}

// Takes 0xRRGGBB values in rows of w pixels. The BmpImage fields are, as every case here uses
// them: width, height, bit count, compression, used colours, masks, palette and pixel rows.
BmpImage Rgb24(int32_t w, int32_t h, const std::vector<uint32_t>& rgb)
{
    BmpImage image{w, h, 24, 0, 0, {}, {}, Bgr24Rows(uint32_t(w), rgb)};
    return image;
}

// The 3 x 2 picture goes at (1, 1) on a 4 x 3 screen, so it fits exactly and the reported size is
// the whole picture.
TEST(DrawBmpFile, TwentyFourBitsBecomeRgb565)
{
    PictureScreen s(4, 3);
    s.Load({});
    uint16_t w = 0, h = 0;
    // 0xFF8347: red 31, green 0x83 >> 2 = 32, blue 0x47 >> 3 = 8: widened 248, 128, 64.
    EXPECT_EQ(DrawFile(s, EncodeBmp(Rgb24(3, 2, {0xFF8347, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFF0000, 0})), 0, &w, &h,
                       1, 1),
              0);
    // Rgb lists blue first, so this is blue 64, green 128, red 248: the RGB565 fields 8, 32 and 31
    // shifted back up.
    EXPECT_EQ(s.Px(1, 1), (Rgb{64, 128, 248}));
    // The first three colours land on the upper drawn row, and the black last pixel stays '.'.
    EXPECT_EQ(s.Picture(kLegend), (Rows{"....", ".?gb", ".wr."}));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
}

TEST(DrawBmpFile, RowsTopDownAndThirtyTwoBits)
{
    PictureScreen s(2, 6);
    s.Load({});
    // The height of -2 makes the rows top-down, so red, green fill row 0 and blue, white fill row
    // 1.
    DrawFile(s, EncodeBmp(Rgb24(2, -2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF})));
    // 32 bits: blue, green, red, unused; then bit fields with red in byte 0.
    BmpImage plain{2, 1, 32, 0, 0, {}, {}, {{0, 0, 255, 9, 255, 0, 0, 9}}};
    // An empty path draws nothing and reports kBmpNotRead.
    EXPECT_EQ(s.driver.DrawBmpFile(0, 2, "", 0, nullptr, nullptr), kBmpNotRead);
    ASSERT_TRUE(s.file.WriteFile("p.bmp", EncodeBmp(plain)));
    EXPECT_EQ(s.driver.DrawBmpFile(0, 2, s.file.folder() + "p.bmp", 0, nullptr, nullptr), 0);
    // With masks red 0xFF, green 0xFF00 and blue 0xFF0000, bytes 255,0,0,0 give red and 0,252,0,0
    // give green, which yields "rg" on row 3.
    BmpImage fields{2, 1, 32, 3, 0, {0x000000FF, 0x0000FF00, 0x00FF0000}, {}, {{255, 0, 0, 0, 0, 252, 0, 0}}};
    ASSERT_TRUE(s.file.WriteFile("q.bmp", EncodeBmp(fields)));
    EXPECT_EQ(s.driver.DrawBmpFile(0, 3, s.file.folder() + "q.bmp", 0, nullptr, nullptr), 0);
    // Read little-endian, bytes 7,0,0,255 form 0xFF000007, so the mask 0xFF000000 yields red 255
    // and the low byte 7 lies outside all three masks.
    BmpImage alphaFirst{1, 1, 32, 3, 0, {0xFF000000, 0x00FF0000, 0x0000FF00}, {}, {{7, 0, 0, 255}}};
    ASSERT_TRUE(s.file.WriteFile("a.bmp", EncodeBmp(alphaFirst)));
    EXPECT_EQ(s.driver.DrawBmpFile(0, 4, s.file.folder() + "a.bmp", 0, nullptr, nullptr), 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"rg", "bw", "rb", "rg", "r.", ".."}));
}

TEST(DrawBmpFile, PaletteForms)
{
    PictureScreen s(9, 4);
    s.Load({});
    // 1 bit, 9 wide: rows of 2 bytes (padded to 4 in the file).
    BmpImage one{9, 2, 1, 0, 0, {}, {0x0000FF, 0xFF0000}, {{0x80, 0x80}, {0x7F, 0x00}}};
    // Index 1 is red and index 0 is blue. Bits 1000 0000 then 1 give "rbbbbbbbr", and 0111 1111
    // then 0 give "brrrrrrrb".
    EXPECT_EQ(DrawFile(s, EncodeBmp(one)), 0);
    // 4 bits, 3 wide, at row 2.
    BmpImage four{3, 1, 4, 0, 0, {}, std::vector<uint32_t>(16, 0), {{0x12, 0x30}}};
    four.palette[1] = 0xFF0000;
    four.palette[2] = 0x00FF00;
    four.palette[3] = 0xFFFFFF;
    ASSERT_TRUE(s.file.WriteFile("4.bmp", EncodeBmp(four)));
    EXPECT_EQ(s.driver.DrawBmpFile(0, 2, s.file.folder() + "4.bmp", 0, nullptr, nullptr), 0);
    // 2 bits: converted, but not drawn.
    BmpImage two{2, 1, 2, 0, 0, {}, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}, {{0x50}}};
    ASSERT_TRUE(s.file.WriteFile("2.bmp", EncodeBmp(two)));
    // The call reports 0, yet row 3 stays black.
    EXPECT_EQ(s.driver.DrawBmpFile(0, 3, s.file.folder() + "2.bmp", 0, nullptr, nullptr), 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"rbbbbbbbr", "brrrrrrrb", "rgw......", "........."}));
}

TEST(DrawBmpFile, UsedColoursShortPaletteLeavesTheRestBlack)
{
    // 8 bits with 16 entries (used colours 16, pixels at 54 + 64): indexes 16-255 are black.
    BmpImage eight{4, 1, 8, 0, 16, {}, std::vector<uint32_t>(16, 0xFFFFFF), {{0, 15, 16, 255}}};
    PictureScreen s(4, 1);
    s.Load({});
    s.Fill(kGrey);
    EXPECT_EQ(DrawFile(s, EncodeBmp(eight)), 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"ww.."}));
}

TEST(DrawBmpFile, FlagOneSkipsTheTopLeftColourAndRestoresFirst)
{
    PictureScreen s(5, 2);
    s.Load({});
    // The backup buffer is green and the screen grey, so restored areas show as 'g'.
    s.Fill(kGreen, kBufferBackup);
    s.Fill(kGrey);
    uint16_t w = 4, h = 1;
    // The top-left colour (blue) is the key under flag 1. The in values w 4, h 1 act as inclusive
    // right and bottom edges, so columns 1 to 4 of rows 0 and 1 are restored to green first, and
    // the skipped blue pixels leave that green showing.
    EXPECT_EQ(DrawFile(s, EncodeBmp(Rgb24(3, 1, {0x0000FF, 0xFF0000, 0x0000FF})), 1, &w, &h, 1, 0), 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"-grgg", "-gggg"})); // restored up to edges 4, 1
    // On return w and h hold the picture's drawn size, not the edges passed in.
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    // Flag 0 draws opaque and restores nothing.
    w = 4;
    h = 1;
    s.Fill(kGrey);
    DrawFile(s, EncodeBmp(Rgb24(3, 1, {0x0000FF, 0xFF0000, 0x0000FF})), 0, &w, &h, 1, 0);
    // Both blue pixels are drawn and the grey outside the picture is untouched.
    EXPECT_EQ(s.Picture(kLegend), (Rows{"-brb-", "-----"}));
}

TEST(DrawBmpFile, RefusedFiles)
{
    auto good = EncodeBmp(Rgb24(2, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));
    auto notBm = good;
    notBm[0] = 'X';
    BmpImage sixteen{2, 1, 16, 0, 0, {}, {}, {{0, 0, 0, 0}}};
    BmpImage rle{2, 1, 8, 1, 0, {}, std::vector<uint32_t>(256, 0), {{0, 0}}};
    BmpImage oddMask{1, 1, 32, 3, 0, {0x00F80000, 0x0000FF00, 0x000000FF}, {}, {{0, 0, 0, 0}}};
    auto huge = good;
    // Bytes 18 to 20 lie in the header's width field.
    huge[18] = huge[19] = huge[20] = 0x7F; // width far beyond 65535
    auto truncated = good;
    truncated.resize(truncated.size() - 6);
    auto lowOffset = good;
    // Byte 10 is the low byte of the pixel data offset.
    lowOffset[10] = 20; // pixel data inside the headers
    struct Case {
        std::vector<uint8_t> bytes;
        uint8_t result;
    };
    // Cut to 10 bytes the file reports kBmpNotRead, cut to 30 it reports kBmpNotBmp, and losing
    // its last 6 bytes gives kBmpNotRead again.
    const Case cases[] = {
        {notBm, kBmpNotBmp},
        {std::vector<uint8_t>(good.begin(), good.begin() + 10), kBmpNotRead},
        {std::vector<uint8_t>(good.begin(), good.begin() + 30), kBmpNotBmp},
        {EncodeBmp(sixteen), kBmpUnsupported},
        {EncodeBmp(rle), kBmpUnsupported},
        {EncodeBmp(oddMask), kBmpUnsupported},
        {huge, kBmpUnsupported},
        {lowOffset, kBmpUnsupported},
        {truncated, kBmpNotRead},
    };
    PictureScreen s(4, 4);
    s.Load({});
    // Each case overwrites the same f.bmp, and the index tags any failure.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(DrawFile(s, cases[i].bytes), cases[i].result) << "case " << i;
    // No refused file drew a single byte.
    EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0));
    // x 4 is the first column past a 4-wide screen.
    EXPECT_EQ(DrawFile(s, good, 0, nullptr, nullptr, 4, 0), kBmpOffScreen);
    EXPECT_EQ(s.driver.DrawBmpFile(0, 0, s.file.folder() + "missing.bmp", 0, nullptr, nullptr), kBmpNotRead);
    // A folder path cannot be read as a file.
    EXPECT_EQ(s.driver.DrawBmpFile(0, 0, s.file.folder(), 0, nullptr, nullptr), kBmpNotRead); // a folder
}

TEST(AnalyseBmp, LayoutAndConvertedPicture)
{
    BmpImage four{3, 2, 4, 0, 0, {}, std::vector<uint32_t>(16, 0), {{0x12, 0x30}, {0x45, 0x60}}};
    four.palette[1] = 0xFF0000;
    const auto file = EncodeBmp(four);
    BmpLayout layout;
    ASSERT_EQ(AnalyseBmp(file, layout), 0);
    EXPECT_EQ(layout.format, 4);
    // Two bytes of 4-bit pixels a row, padded to 4 in the file.
    EXPECT_EQ(layout.rowStride, 4u);
    // In the converted picture rows stay unpadded (2 rows of 2 bytes) after a palette of 16
    // entries of 2 bytes.
    EXPECT_EQ(layout.convertedSize, 2u * 2 + 32);
    const ModulePicture picture = ConvertBmp(file, layout);
    ASSERT_EQ(picture.bytes.size(), 36u);
    // Entry 1 sits at bytes 2 and 3 as little-endian 0xF800.
    EXPECT_EQ(picture.bytes[2], 0x00); // entry 1 red: 0xF800
    EXPECT_EQ(picture.bytes[3], 0xF8);
    // The pixel bytes are copied as they stand, with the rows in the order listed and the file's
    // padding gone.
    EXPECT_EQ(std::vector<uint8_t>(picture.bytes.begin() + 32, picture.bytes.end()),
              (std::vector<uint8_t>{0x12, 0x30, 0x45, 0x60}));
}

} // namespace
} // namespace tavi::test
