// The screen-print area: its fonts, line height, line count and text buffer.
#include <gtest/gtest.h>

#include "display/back_bmp_driver.h"
#include "tests/display/font_fixture.h"
#include "tests/support/font_items.h"

namespace tavi {
namespace {

using test::FontDoc;
using test::TestScreen;
using test::TvrItem;
using test::TvrWriter;

// The line counts in these tests follow from this size: with the built-in 16-pixel font, 48 rows
// hold 3 lines and 64 columns hold 8 characters.
constexpr uint16_t kScreenW = 64;
constexpr uint16_t kScreenH = 48;

// Items are numbered in the order they are added: 0 is the type 0x10 item, 1 and 3 are GB2312
// fonts, and 2 and 4 are ASCII fonts. Item 4 has glyph height 0.
TvrWriter File(bool withFonts)
{
    TvrWriter w;
    w.header.width = kScreenW;
    w.header.height = kScreenH;
    w.AddItem(TvrItem{0x10, 2, 2, 0, std::vector<uint8_t>(8, 0)});
    if (withFonts) {
        w.AddItem(test::Gb2312FontItem(24, 24, 10, {}));
        w.AddItem(test::AsciiFontItem(12, 24, {}));
        w.AddItem(test::Gb2312FontItem(16, 16, 10, {}));
        w.AddItem(test::AsciiFontItem(8, 0, {}));
    }
    return w;
}

class PrintArea : public ::testing::Test {
protected:
    void Open(bool withFonts)
    {
        ASSERT_TRUE(doc.Open(File(withFonts)));
        test::UseDocument(screen, doc.doc());
    }
    // Sets the area with background 0x001F and text colour 0x07E0, then calls InitPrintArea(1),
    // which keeps the given corners. InitPrintArea(0) resets the area to the whole screen.
    void Init(uint16_t ascii, uint16_t chinese, uint16_t x1 = 0, uint16_t y1 = 0, uint16_t x2 = 63,
              uint16_t y2 = 47)
    {
        d().SetPrintArea(PrintAreaSettings{x1, y1, x2, y2, 0x001F, 0x07E0, ascii, chinese});
        d().InitPrintArea(1);
    }
    CTavi_BackBMPDriver& d() { return screen.driver; }
    const PrintAreaState& area() { return screen.driver.PrintArea(); }

    FontDoc doc;
    TestScreen screen{kScreenW, kScreenH};
};

TEST_F(PrintArea, ResetCoversTheWholeScreen)
{
    Open(false);
    EXPECT_EQ(area().x1, 0);
    EXPECT_EQ(area().x2, kScreenW - 1);
    EXPECT_EQ(area().y2, kScreenH - 1);
    EXPECT_EQ(area().lineHeight, 16);
    EXPECT_EQ(area().lineCount, 0);
    EXPECT_EQ(area().asciiFont, kNoFont);
    EXPECT_EQ(area().chineseFont, kNoFont);
    EXPECT_EQ(area().background, 0x001F);
    EXPECT_EQ(area().textColor, 0xFFFF);
    EXPECT_TRUE(area().text.empty());
}

// The buffer holds 2 bytes per character cell: 3 lines x 8 characters x 2 = 48 bytes.
TEST_F(PrintArea, WithoutFontsTheBuiltinEightBySixteenIsSelected)
{
    Open(false);
    Init(kNoFont, kNoFont);
    EXPECT_EQ(area().asciiFont, 0x8001);
    EXPECT_EQ(d().Text().ascii.id, 0x8001);
    EXPECT_EQ(d().Text().color, Widen565To32(0x07E0));
    EXPECT_EQ(area().lineHeight, 16);
    EXPECT_EQ(area().charWidth, 8);
    EXPECT_EQ(area().lineCount, 3);
    EXPECT_EQ(area().text.size(), 3u * 8u * 2u);
}

// When no font is given, the first GB2312 item (1) and the first ASCII item (2) are taken. The
// ASCII item's 24-pixel height sets the line height and its 12-pixel width sets the character
// width.
TEST_F(PrintArea, FirstFontItemsOfTheFileOrTheGivenOnes)
{
    Open(true);
    Init(kNoFont, kNoFont);
    EXPECT_EQ(area().chineseFont, 1);
    EXPECT_EQ(area().asciiFont, 2);
    EXPECT_EQ(area().lineHeight, 24);
    EXPECT_EQ(area().charWidth, 12);
    // Both fonts given: the file is not walked and the Chinese size counts as 0 x 1.
    Init(2, 1);
    EXPECT_EQ(area().lineHeight, 24);
    EXPECT_EQ(area().charWidth, 1);
    EXPECT_EQ(area().lineCount, 2);
    // 48 / 24 gives 2 lines, and 64 / 1 gives 64 characters per line.
    EXPECT_EQ(area().text.size(), 2u * 64u * 2u);
    // Only a Chinese font given: the first GB2312 item's size is noted.
    Init(kNoFont, 3);
    EXPECT_EQ(area().chineseFont, 3);
    EXPECT_EQ(area().lineHeight, 24);
    EXPECT_EQ(area().charWidth, 12);
}

// 100 / 16 gives 6 lines, but the buffer covers only the rows on the screen.
TEST_F(PrintArea, LinesOfTheAreaAndABufferForThePartOnScreen)
{
    Open(false);
    Init(kNoFont, kNoFont, 0, 0, 63, 99); // 100 pixels high, 16-pixel lines
    EXPECT_EQ(area().lineCount, 6);
    EXPECT_EQ(area().text.size(), 3u * 8u * 2u); // 48 rows on the screen hold 3 lines
    Init(kNoFont, kNoFont, 60, 40, 4, 8);       // corners given the wrong way round
    EXPECT_EQ(area().x1, 4);
    EXPECT_EQ(area().x2, 60);
    EXPECT_EQ(area().y1, 8);
    EXPECT_EQ(area().y2, 40);
    EXPECT_EQ(area().x, 4);
    EXPECT_EQ(area().y, 8);
    EXPECT_EQ(area().lineCount, 2);
    // The area is 57 columns wide (4 to 60), so 57 / 8 gives 7 characters. It is 33 rows high (8
    // to 40), so 33 / 16 gives 2 lines.
    EXPECT_EQ(area().text.size(), 2u * 7u * 2u);
    Init(kNoFont, kNoFont, 100, 100, 200, 200); // wholly off the screen
    // The area is 101 rows high, so 101 / 16 still gives 6 lines, but no row is on screen and no
    // buffer is made.
    EXPECT_EQ(area().lineCount, 6);
    EXPECT_TRUE(area().text.empty());
    d().InitPrintArea(0);
    EXPECT_EQ(area().x1, 0);
    EXPECT_EQ(area().x2, 63);
    EXPECT_EQ(area().lineCount, 3);
}

// With a line height of 0 there are no lines and no buffer, and resetting the print position
// leaves the text length at 0.
TEST_F(PrintArea, GlyphHeightZeroGivesNoLines)
{
    Open(true);
    Init(4, kNoFont);
    EXPECT_EQ(area().lineHeight, 0);
    EXPECT_EQ(area().lineCount, 0);
    EXPECT_TRUE(area().text.empty());
    d().ResetPrintPosition();
    EXPECT_EQ(area().textLength, 0u);
}

TEST_F(PrintArea, ResetPrintPositionEmptiesTheText)
{
    Open(false);
    Init(kNoFont, kNoFont, 8, 4, 40, 40);
    ASSERT_FALSE(area().text.empty());
    d().ResetPrintPosition();
    EXPECT_EQ(area().x, 8);
    EXPECT_EQ(area().y, 4);
    EXPECT_EQ(area().currentLine, 0);
    EXPECT_EQ(area().text[0], 0);
}

} // namespace
} // namespace tavi
