/*
 * Checks how DrawPicture draws items from a document the fixture builds: plain RGB565, 1-, 4- and
 * 8-bit palette items, run-length items, and items it refuses or skips. The cases cover widening
 * by shifts, unpadded palette rows, clipping at the right and bottom edges, result codes, the two
 * colour keys chosen by the flag, run-length decoding through hidden columns, and items whose data
 * ends early. Each picture is read back as letters through the legend, and untouched pixels stay
 * black '.' or the grey fill '-'.
 */
#include <gtest/gtest.h>

#include "tests/display/picture_fixture.h"

namespace tavi::test {
namespace {

// RGB565 values of full red, green, blue and white.
constexpr uint16_t R = 0xF800, G = 0x07E0, B = 0x001F, Wh = 0xFFFF;
const std::map<Rgb, char> kLegend{{kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}, {kWhite, 'w'}, {kGrey, '-'}};

TEST(DrawPicture, WidensRgb565ByShiftsAlone)
{
    PictureScreen s(4, 2);
    // DrawPicture takes the position, then the item index and the flag.
    s.Load({Rgb565Item(4, 1, {R, G, B, Wh}), Rgb565Item(1, 1, {0x8410})});
    EXPECT_EQ(s.driver.DrawPicture(0, 0, 0, 0), 0);
    EXPECT_EQ(s.driver.DrawPicture(0, 1, 1, 0), 0);
    EXPECT_EQ(s.Px(0, 0), kRed);
    EXPECT_EQ(s.Px(1, 0), kGreen);
    EXPECT_EQ(s.Px(2, 0), kBlue);
    EXPECT_EQ(s.Px(3, 0), kWhite);
    EXPECT_EQ(s.Px(0, 1), (Rgb{128, 128, 128})); // 0x8410: 16 << 3, 32 << 2, 16 << 3
}

TEST(DrawPicture, PaletteRowsArePackedWithoutPadding)
{
    // 9 pixels at 1 bit need 2 bytes a row, 3 at 4 bits 2 bytes, 3 at 8 bits 3 bytes:
    // a wrong row length shifts the second row.
    PictureScreen s(10, 4);
    // PaletteItem takes bits, width, height, palette, indexes and an optional key. In the first
    // item index 1 is red, so rows 1000000001 and 010000010 give "rbbbbbbbr" and "brbbbbbrb".
    s.Load({PaletteItem(1, 9, 2, {B, R}, {1, 0, 0, 0, 0, 0, 0, 0, 1, /**/ 0, 1, 0, 0, 0, 0, 0, 1, 0}),
            PaletteItem(4, 3, 2, {0, R, G, B}, {1, 2, 3, /**/ 3, 2, 1}),
            PaletteItem(8, 3, 1, std::vector<uint16_t>(256, G), {200, 7, 255})});
    s.driver.DrawPicture(0, 0, 0, 0);
    s.driver.DrawPicture(0, 2, 1, 0);
    // All 256 entries of the 8-bit item are green, so any index draws green.
    s.driver.DrawPicture(4, 2, 2, 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"rbbbbbbbr.", "brbbbbbrb.", "rgb.ggg...", "bgr......."}));
}

TEST(DrawPicture, ClipsAtTheRightAndBottomEdges)
{
    PictureScreen s(8, 4);
    s.Load({Rgb565Item(10, 10, std::vector<uint16_t>(100, R))});
    // A 10 x 10 picture at (7, 2) on an 8 x 4 screen keeps only column 7 of rows 2 and 3.
    EXPECT_EQ(s.driver.DrawPicture(7, 2, 0, 0), 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"........", "........", ".......r", ".......r"}));
    // A position on or past the right or bottom edge is refused with kPictureOffScreen and draws
    // nothing.
    EXPECT_EQ(s.driver.DrawPicture(8, 0, 0, 0), kPictureOffScreen);
    EXPECT_EQ(s.driver.DrawPicture(0, 4, 0, 0), kPictureOffScreen);
    EXPECT_EQ(s.Px(0, 0), kBlack);
}

TEST(DrawPicture, RefusedAndUndrawnItems)
{
    PictureScreen s(4, 2);
    s.Load({JpegItem(2, 2, {1, 2, 3}), Rgb565Item(0, 2, {R, R}), Rgb565Item(2, 0, {R, R}),
            PaletteItem(8, 1, 1, {}, {0})});
    // Index 4 is one past the four items.
    EXPECT_EQ(s.driver.DrawPicture(0, 0, 4, 0), kPictureNoItem);
    EXPECT_EQ(s.driver.DrawPicture(0, 0, 0, 0), 0); // read, but not a type this draws
    // Items 1 and 2 have zero width or zero height; they report 0 and draw nothing.
    EXPECT_EQ(s.driver.DrawPicture(0, 0, 1, 0), 0);
    EXPECT_EQ(s.driver.DrawPicture(0, 0, 2, 0), 0);
    s.driver.SetDocument(nullptr);
    // With no document every index reports kPictureNoItem.
    EXPECT_EQ(s.driver.DrawPicture(0, 0, 0, 0), kPictureNoItem);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"....", "...."}));
}

TEST(DrawPicture, NothingIsTouchedWithoutAScreen)
{
    PictureScreen s(4, 2);
    s.Load({Rgb565Item(2, 2, {R, R, R, R}), BgraItem(2, 2, std::vector<uint32_t>(4, 0xFFFF0000))});
    // This driver is given a document but no screen. Only DrawPicture and DrawPng report codes;
    // the void calls are only required to return.
    CTavi_BackBMPDriver bare;
    bare.SetDocument(&s.file.doc());
    EXPECT_EQ(bare.DrawPicture(0, 0, 0, 0), kPictureOffScreen);
    bare.DrawPictureCrop(0, 0, 2, 2, 0, 0, 0, 0);
    EXPECT_EQ(bare.DrawPng(0, 0, 1, {}, nullptr, nullptr), kPngRefused);
    bare.DrawPngCrop(0, 0, 2, 2, 0, 0, 1, 0);
    bare.DrawPictureRotated(0, 0, 0, 0, 0, 450);
    bare.DrawPngRotated(0, 0, 0, 0, 1, 450);
    bare.DrawRawPicture(0, 0, 2, 2, 0, 8, 16);
}

TEST(DrawPicture, CornerKeyAndEntryKeyByFlag)
{
    // Corners red, entry key blue: flag 1 skips red, flag 2 skips blue, flag 0 nothing.
    const std::vector<uint16_t> px{R, B, G, R, /**/ R, G, B, R};
    struct Case {
        uint8_t flag;
        Rows expected;
    };
    // Flag 1 skips red, the shared corner colour; flag 2 skips blue, the item's key, so grey shows
    // through.
    for (const Case& c : {Case{0, {"rbgr", "rgbr"}}, Case{1, {"-bg-", "-gb-"}}, Case{2, {"r-gr", "rg-r"}}}) {
        PictureScreen s(4, 2);
        s.Load({Rgb565Item(4, 2, px, B)});
        s.Fill(kGrey);
        s.driver.DrawPicture(0, 0, 0, c.flag);
        EXPECT_EQ(s.Picture(kLegend), c.expected) << "flag " << int(c.flag);
    }
}

TEST(DrawPicture, CornersThatDifferOrAreMissingLeaveTheEntryKey)
{
    PictureScreen s(4, 2);
    // Corners differ; and a picture whose data ends before its last corner.
    s.Load({Rgb565Item(2, 2, {R, B, R, G}, B), Rgb565Item(2, 2, {R, B, R}, B)});
    s.Fill(kGrey);
    // The corners of item 0 are red, blue, red, green, so flag 1 falls back to the key blue and
    // only the blue pixel is skipped.
    s.driver.DrawPicture(0, 0, 0, 1);
    // Item 1 holds three pixels, so the last corner is missing and blue is the key again. The half
    // second row is not drawn at all, so its red pixel stays grey.
    s.driver.DrawPicture(2, 0, 1, 1);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"r-r-", "rg--"}));
}

TEST(DrawPicture, PaletteEntryEqualToTheKeyIsSkipped)
{
    PictureScreen s(4, 1);
    s.Load({PaletteItem(4, 4, 1, {R, G, B}, {0, 1, 2, 1}, G)});
    s.Fill(kGrey);
    // The key is compared to the palette entry, so both green indexes are skipped.
    s.driver.DrawPicture(0, 0, 0, 1);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"r-b-"}));
    s.driver.DrawPicture(0, 0, 0, 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"rgbg"}));
}

TEST(DrawPicture, RunLengthContinuesThroughTheHiddenColumns)
{
    // 8 wide, drawn 5 pixels before the right edge: runs end and begin in the
    // hidden part, and a zero count is skipped.
    PictureScreen s(10, 3);
    // The runs total 4+0+3+2+9+6 = 24 = 8 x 3. Row 0 is RRRRGGGB, row 1 is BWWWWWWW, and the white
    // run of 9 carries 2 pixels into row 2, WWRRRRRR. Only picture columns 0 to 4 are visible at x
    // 5, which gives "rrrrg", "bwwww", "wwrrr".
    s.Load({RunLengthItem(8, 3, {{R, 4}, {G, 0}, {G, 3}, {B, 2}, {Wh, 9}, {R, 6}}, R)});
    s.Fill(kGrey);
    EXPECT_EQ(s.driver.DrawPicture(5, 0, 0, 1), 0); // always opaque, key colour included
    EXPECT_EQ(s.Picture(kLegend), (Rows{"-----rrrrg", "-----bwwww", "-----wwrrr"}));
}

TEST(DrawPicture, RunLengthStopsAtTheLastRowOfPictureOrScreen)
{
    PictureScreen s(3, 3);
    // The first item's run of 20 holds more than its 6 pixels and stops at its last row. The
    // second item, drawn at row 1, stops at the screen's bottom row.
    s.Load({RunLengthItem(3, 2, {{R, 20}}), RunLengthItem(3, 9, {{G, 27}})});
    s.driver.DrawPicture(0, 0, 0, 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"rrr", "rrr", "..."}));
    s.driver.DrawPicture(0, 1, 1, 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"rrr", "ggg", "ggg"}));
}

TEST(DrawPicture, ShortDataDrawsTheRowsItHolds)
{
    PictureScreen s(4, 8);
    // Three pixels fill one 2-wide row and half of the next; only the whole row is drawn.
    TvrItem half565 = Rgb565Item(2, 3, {R, R, G}); // one whole row and a half
    TvrItem shortPalette = PaletteItem(4, 2, 2, {B, G}, {0, 1, 1, 0});
    // 33 bytes hold a palette of 16 two-byte entries and the one byte of row 0, whose indexes 0
    // and 1 give blue and green at (2, 0).
    shortPalette.data.resize(33);                    // palette and the first row
    TvrItem noPalette = PaletteItem(8, 2, 1, {R}, {0, 0});
    // An 8-bit palette needs 512 bytes, so 100 bytes draw nothing.
    noPalette.data.resize(100);                      // the palette is cut short
    TvrItem cutRun = RunLengthItem(2, 2, {{B, 3}, {R, 1}});
    // The first record survives whole: its three blue pixels fill row 4 and the first pixel of row
    // 5.
    cutRun.data.resize(6);                           // the second record is cut
    s.Load({half565, shortPalette, noPalette, cutRun});
    s.driver.DrawPicture(0, 0, 0, 0);
    s.driver.DrawPicture(2, 0, 1, 0);
    s.driver.DrawPicture(0, 4, 2, 0);
    s.driver.DrawPicture(2, 4, 3, 0);
    EXPECT_EQ(s.Picture(kLegend), (Rows{"rrbg", "....", "....", "....", "..bb", "..b.", "....", "...."}));
}

} // namespace
} // namespace tavi::test
