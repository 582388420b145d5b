// Text with the bitmap fonts: glyph cells, GB2312 codes, the backslash rule,
// wrapping, char modes, alignment of mixed heights and box text.
#include <gtest/gtest.h>

#include "display/back_bmp_driver.h"
#include "display/builtin_fonts.h"
#include "display/text_drawer.h"
#include "tests/display/font_fixture.h"
#include "tests/support/font_items.h"

namespace tavi {
namespace {

using test::Bytes;
using test::FontDoc;
using test::Rgb;
using test::Rows;
using test::TestScreen;
using test::TvrWriter;

// Checks how CTavi_BackBMPDriver draws text with fonts taken from a document. TextFile builds
// three font items, and BitmapText opens them on a TestScreen of each test's size. Tests pick
// fonts with SetFont and draw with DrawTextBitmap, DrawTextInBox or DrawGlyph1bpp, then compare
// the screen as rows where '#' marks the ink colour. An ASCII item and the GB2312 item are set one
// after the other and both serve the same text: single bytes use the ASCII font, two-byte codes
// the GB2312 one. DrawTextInBox also leaves the area it drew in LastTextExtent.
constexpr uint16_t kWhite = 0xFFFF;
// Picture marks a pixel '#' only when it has exactly this colour, the one kWhite ink reads back
// as.
const Rgb kInk{248, 252, 248};

// Each string is one glyph row; the 4-wide ASCII glyphs have 5 rows and the 6-wide GB2312 ones 8,
// matching their items.
const test::GlyphRows kGlyphA = {".##.", "#..#", "####", "#..#", "#..#"};
const test::GlyphRows kGlyphSlash = {"...#", "..#.", ".#..", "#...", "#..."};
// The ASCII item's own backslash is a solid block, so a drawn mirrored slash shows that this glyph
// was not used.
const test::GlyphRows kGlyphBlock = {"####", "####", "####", "####", "####"};
const test::GlyphRows kGlyphBox = {"######", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "######"};
const test::GlyphRows kGlyphBar = {"#.....", "#.....", "#.....", "#.....", "#.....", "#.....", "#.....", "#....."};

// The GB2312 item holds this many glyphs, so codes whose index lies past them have no glyph.
constexpr uint32_t kGbGlyphs = 1500;

// Items: 0 ASCII 4 x 5, 1 GB2312 6 x 8, 2 ASCII 4 x 10.
TvrWriter TextFile(uint16_t width, uint16_t height)
{
    TvrWriter w;
    w.header.width = width;
    w.header.height = height;
    w.AddItem(test::AsciiFontItem(4, 5, {{'A', kGlyphA}, {'/', kGlyphSlash}, {'\\', kGlyphBlock}}));
    // Index 0 is the glyph drawn for the bytes A1 A1 in the tests below; Gb2312GlyphIndex places
    // the bar at B0 A1.
    w.AddItem(test::Gb2312FontItem(6, 8, kGbGlyphs,
                                   {{0, kGlyphBox}, {test::Gb2312GlyphIndex(0xB0, 0xA1), kGlyphBar}}));
    // Item 2 is a 10-row ASCII font, used where the ASCII glyph is taller than the GB2312 one.
    w.AddItem(test::AsciiFontItem(4, 10, {{'A', kGlyphBlock}}));
    return w;
}

class BitmapText : public ::testing::Test {
protected:
    // The document is opened and attached to the screen before any SetFont.
    void Open(uint16_t width, uint16_t height)
    {
        screen = std::make_unique<TestScreen>(width, height);
        ASSERT_TRUE(doc.Open(TextFile(width, height)));
        test::UseDocument(*screen, doc.doc());
    }
    CTavi_BackBMPDriver& d() { return screen->driver; }
    Rows Picture() { return screen->Picture(kInk); }

    FontDoc doc;
    std::unique_ptr<TestScreen> screen;
};

TEST_F(BitmapText, AsciiAndGb2312GlyphsSideBySide)
{
    Open(22, 9);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    ASSERT_EQ(d().SetFont(1, kWhite), 1);
    // ASCII cells are 4 wide and GB2312 cells 6, so from x 1 the cells start at 1, 5, 11 and 15.
    // The 5-row ASCII glyphs share the top row with the 8-row ones.
    d().DrawTextBitmap(1, 0, Bytes("A\xA1\xA1" "A\xB0\xA1"), 10, 1);
    EXPECT_EQ(Picture(), (Rows{
                             "..##.######.##.#......",
                             ".#..##....##..##......",
                             ".#####....######......",
                             ".#..##....##..##......",
                             ".#..##....##..##......",
                             ".....#....#....#......",
                             ".....#....#....#......",
                             ".....######....#......",
                             "......................",
                         }));
}

TEST_F(BitmapText, CodesOutsideTheGb2312TableDrawNothingButTakeTheirPlace)
{
    Open(20, 8);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    ASSERT_EQ(d().SetFont(1, kWhite), 1);
    // 0xA1 0x41 and 0x81 0xA1 have a byte below 0xA1; 0xFE 0xFE lies beyond the item.
    d().DrawTextBitmap(0, 0, Bytes("\xA1\x41\x81\xA1\xFE\xFE" "A"), 10, 1);
    const Rows rows = Picture();
    EXPECT_EQ(rows[0], "...................#");
    EXPECT_EQ(rows[1], "..................#.");
    EXPECT_EQ(rows[4], "..................#.");
}

TEST_F(BitmapText, WithoutAGb2312FontItsCharactersTakeNoRoom)
{
    Open(8, 5);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    // With no GB2312 font set, the two-byte code advances nothing, and the A starts at x 0.
    d().DrawTextBitmap(0, 0, Bytes("\xA1\xA1" "A"), 10, 1);
    EXPECT_EQ(Picture()[0], ".##.....");
    EXPECT_EQ(d().SetFont(7, kWhite), 0); // no item 7
}

TEST_F(BitmapText, ALeadByteBeforeTheEndEndsTheText)
{
    Open(12, 5);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    ASSERT_EQ(d().SetFont(1, kWhite), 1);
    const uint8_t text[] = {'A', 0xB0, 0x00, 'A'};
    // A lead byte followed by 0 ends the text, so the second A is not drawn.
    d().DrawTextBitmap(0, 0, text, 10, 1);
    EXPECT_EQ(Picture()[0], ".##.........");
    const uint8_t cut[] = {'A', 'A', 0xB0}; // the lead byte is the span's last
    screen->Fill({0, 0, 0});
    // A lead byte with no byte after it is dropped, and both As still draw.
    d().DrawTextBitmap(0, 0, cut, 10, 1);
    EXPECT_EQ(Picture()[0], ".##..##.....");
}

TEST_F(BitmapText, MaxCharsCountsCharactersNotBytes)
{
    Open(16, 8);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    ASSERT_EQ(d().SetFont(1, kWhite), 1);
    // A limit of 2 draws the two-byte box and one A, three bytes in all; row 1 shows the box and
    // then the A.
    d().DrawTextBitmap(0, 0, Bytes("\xA1\xA1" "AA"), 2, 1);
    EXPECT_EQ(Picture()[1], "#....##..#......");
}

TEST_F(BitmapText, BackslashIsAMirroredSlashInAResourceFont)
{
    Open(8, 5);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    // The backslash is the slash glyph flipped left to right, drawn in the next cell.
    d().DrawTextBitmap(0, 0, Bytes("/\\"), 10, 1);
    EXPECT_EQ(Picture(), (Rows{"...##...", "..#..#..", ".#....#.", "#......#", "#......#"}));
}

TEST(MirrorBitmap, RowsAcrossByteBoundaries)
{
    // 10 pixels a row: "#.##......" and "........##".
    const std::vector<uint8_t> source = {0xB0, 0x00, 0x00, 0xC0};
    std::vector<uint8_t> mirrored(4, 0xFF);
    // Rows are mirrored within their 10 pixels, not within whole bytes, so pixels move across the
    // byte boundary.
    MirrorBitmap1bpp(source, mirrored, 10, 2);
    // "......##.#" and "##........", the padding bits clear.
    EXPECT_EQ(mirrored, (std::vector<uint8_t>{0x03, 0x40, 0xC0, 0x00}));
    std::vector<uint8_t> shortDest(1, 0xFF);
    MirrorBitmap1bpp(source, shortDest, 10, 2); // holds no whole row
    EXPECT_EQ(shortDest[0], 0xFF);
}

TEST_F(BitmapText, BackslashIsTheBuiltinFontsOwnGlyph)
{
    Open(8, 16);
    ASSERT_EQ(d().SetFont(0x8001, kWhite), 1);
    d().DrawTextBitmap(0, 0, Bytes("\\"), 10, 1);
    const Rows drawn = Picture();
    screen->Fill({0, 0, 0});
    // 0x8001 picks a built-in 8 x 16 font instead of a document item; the table starts at code
    // 0x20 with 16 bytes a glyph, which gives this offset.
    const auto glyph = std::span(kBuiltinFont8x16).subspan(('\\' - 0x20) * 16, 16);
    d().DrawGlyph1bpp(0, 0, 8, 16, glyph);
    // The text must match the table glyph drawn directly and must not be blank, so the built-in
    // backslash is neither mirrored nor skipped.
    EXPECT_EQ(drawn, Picture());
    EXPECT_NE(drawn, Rows(16, "........"));
}

TEST_F(BitmapText, WrapsAtTheRightEdgeOneLineLower)
{
    Open(10, 16);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    ASSERT_EQ(d().SetFont(1, kWhite), 1); // 8 high: the line height
    // Cells advance by 4 from x 0. The third, at 8, is drawn though only two of its columns fit;
    // the fourth, at 12, goes to the next line, 8 rows down, the GB2312 height.
    d().DrawTextBitmap(0, 0, Bytes("AAAA"), 10, 1);
    const Rows rows = Picture();
    EXPECT_EQ(rows[0], ".##..##..#");  // the third glyph is cut at the edge
    EXPECT_EQ(rows[2], "##########");
    EXPECT_EQ(rows[5], "..........");
    EXPECT_EQ(rows[8], ".##.......");  // the fourth starts the next line at x 0
    EXPECT_EQ(rows[12], "#..#......");
}

TEST_F(BitmapText, CellsOffTheScreenAreCut)
{
    Open(6, 4);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    d().SetCharMode(0x03, 0x001F);
    // Only the cell's top-left 2 x 2 lands on the 6 x 4 screen, at x 4..5 and y 2..3.
    d().DrawTextBitmap(4, 2, Bytes("A"), 1, 1);
    EXPECT_EQ(screen->Px(5, 2), kInk);
    EXPECT_EQ(screen->Px(4, 3), kInk);
    // These cells lie wholly off the screen; the calls get empty bitmaps and only have to return.
    d().DrawGlyph1bpp(6, 0, 4, 5, std::span<const uint8_t>{}); // beyond the right edge
    d().DrawGlyph1bpp(0, 0xFFFF, 4, 5, std::span<const uint8_t>{});
}

struct CharModeCase {
    const char* name;
    uint8_t mode;
    Rgb paper; // a cell pixel without ink
    Rgb outside;
};

TEST_F(BitmapText, CharModesPrepareTheCell)
{
    const Rgb blue{248, 0, 0}, main{1, 2, 3}, backup{4, 5, 6}, textBack{7, 8, 9};
    const CharModeCase cases[] = {
        {"0 leaves the paper", 0x00, main, main},
        {"1 fills the background", 0x01, blue, main},
        {"2 restores from buffer 255", 0x02, backup, main},
        {"3 restores, then fills", 0x03, blue, main},
        {"4 copies buffer 4", 0x04, textBack, main},
        {"5 is not exactly 4", 0x05, blue, main},
    };
    Open(8, 6);
    // The buffers are refilled for each case, so the paper shows which source the mode used. Ink
    // and everything outside the 4 x 5 cell at x 1..4, y 0..4 must stay as they were.
    for (const CharModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen->Fill(main);
        screen->Fill(backup, kBufferBackup);
        screen->Fill(textBack, kBufferTextBack);
        ASSERT_EQ(d().SetFont(0, kWhite), 1);
        // The second argument is the background colour; modes 1, 3 and 5 end with that fill.
        d().SetCharMode(c.mode, 0x001F);
        d().DrawTextBitmap(1, 0, Bytes("A"), 1, 1);
        EXPECT_EQ(screen->Px(1, 0), c.paper);
        EXPECT_EQ(screen->Px(2, 0), kInk);
        EXPECT_EQ(screen->Px(4, 4), kInk);
        EXPECT_EQ(screen->Px(0, 0), c.outside);
        EXPECT_EQ(screen->Px(5, 0), c.outside);
        EXPECT_EQ(screen->Px(1, 5), c.outside);
    }
}

struct AlignCase {
    const char* name;
    uint16_t asciiFont;
    uint8_t align;
    uint8_t mixed;
    int asciiTop; // first row of the ASCII glyph
    int gbTop;
};

TEST_F(BitmapText, MixedHeightsAlignByTheHighNibble)
{
    // The high nibble picks top, centre or bottom, and heights are mixed only when the last
    // argument is 2. A 5-row ASCII glyph beside an 8-row GB2312 one moves down 2 for centre and 3
    // for bottom. Beside the 10-row ASCII item, the GB2312 glyph moves down 1 and 2.
    const AlignCase cases[] = {
        {"top", 0, 0x00, 2, 0, 0},
        {"centre, ASCII lower", 0, 0x10, 2, 2, 0},
        {"bottom, ASCII lower", 0, 0x20, 2, 3, 0},
        {"flag 1 does not align", 0, 0x20, 1, 0, 0},
        {"centre, GB2312 lower", 2, 0x10, 2, 0, 1},
        {"bottom, GB2312 lower", 2, 0x30, 2, 0, 2},
    };
    Open(12, 12);
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen->Fill({0, 0, 0});
        ASSERT_EQ(d().SetFont(c.asciiFont, kWhite), 1);
        ASSERT_EQ(d().SetFont(1, kWhite), 1);
        d().SetCharMode(c.align, 0);
        d().DrawTextBitmap(0, 0, Bytes("A\xA1\xA1"), 2, c.mixed);
        const Rows rows = Picture();
        // Item 2's A is a solid block, so its top row is all ink.
        EXPECT_EQ(rows[c.asciiTop].substr(0, 4), c.asciiFont == 0 ? ".##." : "####");
        EXPECT_EQ(rows[c.gbTop].substr(4, 6), "######");
        EXPECT_EQ(rows[c.gbTop + 1].substr(4, 6), "#....#");
    }
}

TEST_F(BitmapText, BoxTextIsCutAfterTheLastWholeCharacterAndAligned)
{
    Open(24, 12);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    ASSERT_EQ(d().SetFont(1, kWhite), 1);
    // The 10-wide box holds two 4-wide As; the third would cross its edge and is cut, along with
    // the fourth. 0x12 right-aligns and centres: left 2 + 10 - 8 = 4, top 1 + (9 - 5) / 2 = 3.
    d().DrawTextInBox(2, 1, 10, 9, 100, Bytes("AAAA"), 0x12);
    const Rows rows = Picture();
    EXPECT_EQ(rows[3], ".....##..##.............");
    EXPECT_EQ(rows[2], "........................");
    // The extent holds left, right, top and bottom, so the two As span 4..12 and rows 3..8.
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{4, 12, 3, 8}));
}

TEST_F(BitmapText, BoxTextHeightIsTheLargerOfTheKindsUsed)
{
    Open(24, 12);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    ASSERT_EQ(d().SetFont(1, kWhite), 1);
    // The mixed text is 10 wide and 8 high, the height of the taller kind; 0x22 puts it at 24 - 10
    // = 14 and 12 - 8 = 4.
    d().DrawTextInBox(0, 0, 24, 12, 100, Bytes("\xA1\xA1" "A"), 0x22);
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{14, 24, 4, 12}));
    // 0x11 centres a single A: (24 - 4) / 2 = 10 and (12 - 5) / 2 = 3.
    d().DrawTextInBox(0, 0, 24, 12, 100, Bytes("A"), 0x11);
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{10, 14, 3, 8}));
    d().DrawTextInBox(0, 0, 24, 12, 1, Bytes("AAAA"), 0x00); // at most one byte
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{0, 4, 0, 5}));
    // Empty text gives an extent of zero size at the box origin.
    d().DrawTextInBox(3, 3, 24, 12, 100, Bytes(""), 0x00);
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{3, 3, 3, 3}));
}

TEST_F(BitmapText, TextTallerThanItsBoxStartsAtRowZero)
{
    Open(24, 12);
    ASSERT_EQ(d().SetFont(0, kWhite), 1);
    // A 5-row glyph in a 2-row box would start above the box; at y 0 and y 1 that is above the
    // screen, and the top stays 0.
    d().DrawTextInBox(0, 0, 10, 2, 100, Bytes("A"), 0x10);
    EXPECT_EQ(d().LastTextExtent().top, 0);
    EXPECT_EQ(Picture()[0].substr(0, 4), ".##.");
    d().DrawTextInBox(0, 1, 10, 2, 100, Bytes("A"), 0x20);
    EXPECT_EQ(d().LastTextExtent().top, 0);
    // At y 6, centring puts the glyph one row above the box, at 5.
    d().DrawTextInBox(0, 6, 10, 2, 100, Bytes("A"), 0x10);
    EXPECT_EQ(d().LastTextExtent().top, 5);
}

} // namespace
} // namespace tavi
