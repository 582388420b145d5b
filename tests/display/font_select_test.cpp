// Font selection: the FontId table, resource and built-in fonts, picture-digit
// runs, and the saved text state.
#include <gtest/gtest.h>

#include "display/back_bmp_driver.h"
#include "tests/display/font_fixture.h"
#include "tests/support/font_items.h"
#include "writers/picture_items.h"
#include "writers/png_writer.h"

namespace tavi {
namespace {

using test::FontDoc;
using test::TestScreen;
using test::TvrItem;
using test::TvrWriter;

// RGB565 colours passed to SetFont; the tests compare Text().color with their Widen565To32 values.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;

TvrItem Rgb565Block(uint16_t w, uint16_t h, uint16_t color)
{
    // The 0x0001 field is the key colour, per the comment below.
    TvrItem item{0x10, w, h, 0x0001, {}};
    for (uint32_t i = 0; i < uint32_t{w} * h; ++i) {
        // A different top-left pixel keeps the corners unequal, so only the
        // key colour 0x0001 is transparent.
        const uint16_t c = i == 0 ? uint16_t(color ^ 0x0020) : color;
        item.data.push_back(uint8_t(c));
        item.data.push_back(uint8_t(c >> 8));
    }
    return item;
}

// Items: 0 ASCII font 12 x 24, 1 GB2312 font 24 x 24, 2 a keypad definition.
TvrWriter FontFile()
{
    TvrWriter w;
    w.header.width = 64;
    w.header.height = 48;
    w.AddItem(test::AsciiFontItem(12, 24, {}));
    w.AddItem(test::Gb2312FontItem(24, 24, 94, {}));
    // An item of another type, used as a valid index that is not a font.
    w.AddItem(TvrItem{0xE1, 0, 0, 0, std::vector<uint8_t>(16, 0)});
    return w;
}

struct SetFontCase {
    const char* name;
    uint16_t id;
    // SetFont's return: 1 when taken, 0 when refused.
    uint8_t result;
    uint16_t asciiId;   // after the call
    uint16_t charWidth; // of the ASCII font after the call
    uint16_t charHeight;
    // Whether the text colour became kGreen.
    bool recoloured;
};

TEST(SetFont, FontIdTable)
{
    FontDoc doc;
    ASSERT_TRUE(doc.Open(FontFile()));
    const SetFontCase cases[] = {
        {"0xFFFF is ignored", 0xFFFF, 0, 0x8001, 8, 16, false},
        {"0x8005 takes the 16 x 32 font, stored as 0x8003", 0x8005, 1, 0x8003, 16, 32, true},
        {"0x8003 the 16 x 32 font", 0x8003, 1, 0x8003, 16, 32, true},
        {"0x8000 the 6 x 10 font", 0x8000, 1, 0x8000, 6, 10, true},
        {"0x8002 the 10 x 20 font", 0x8002, 1, 0x8002, 10, 20, true},
        {"0xC000 without a library is built-in font 0", 0xC000, 1, 0x8000, 6, 10, true},
        {"0x4000 is an item index beyond the table", 0x4000, 0, 0x8001, 8, 16, false},
        {"item 0, an ASCII font", 0, 1, 0, 12, 24, true},
        {"item 1, a GB2312 font, keeps the ASCII font", 1, 1, 0x8001, 8, 16, true},
        {"item 2 is not a font", 2, 0, 0x8001, 8, 16, false},
        {"item 3 is beyond the table", 3, 0, 0x8001, 8, 16, false},
    };
    for (const SetFontCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh screen per case, so no text state carries over.
        TestScreen screen(64, 48);
        test::UseDocument(screen, doc.doc());
        auto& d = screen.driver;
        // Each case starts from built-in font 0x8001 in red, so a refused id leaves 0x8001, 8 x 16
        // and red.
        ASSERT_EQ(d.SetFont(0x8001, kRed), 1);
        EXPECT_EQ(d.SetFont(c.id, kGreen), c.result);
        EXPECT_EQ(d.Text().ascii.id, c.asciiId);
        EXPECT_EQ(d.FontCharWidth(), c.charWidth);
        EXPECT_EQ(d.FontCharHeight(), c.charHeight);
        EXPECT_EQ(d.Text().color, Widen565To32(c.recoloured ? kGreen : kRed));
        // No case turns the vector font on; this document has no font library.
        EXPECT_FALSE(d.IsVectorFontOn());
    }
}

TEST(SetFont, TheSameBuiltinFontOnlyRecolours)
{
    TestScreen screen(64, 48);
    auto& d = screen.driver;
    ASSERT_EQ(d.SetFont(0x8005, kRed), 1);
    EXPECT_EQ(d.Text().ascii.id, 0x8003);
    const auto* glyphs = d.Text().ascii.glyphs.data();
    ASSERT_EQ(d.SetFont(0x8003, kGreen), 1);
    // The same data pointer shows that 0x8003 was taken as the font already loaded after 0x8005.
    EXPECT_EQ(d.Text().ascii.glyphs.data(), glyphs); // not copied again
    EXPECT_EQ(d.Text().color, Widen565To32(kGreen));
    EXPECT_EQ(d.FontCharHeight(), 32);
}

TEST(SetFont, ResourceFontsTakeTheItemsSize)
{
    FontDoc doc;
    ASSERT_TRUE(doc.Open(FontFile()));
    TestScreen screen(64, 48);
    test::UseDocument(screen, doc.doc());
    auto& d = screen.driver;
    // No GB2312 font is selected until the item is chosen.
    EXPECT_EQ(d.Text().gb2312.id, kNoFont);
    ASSERT_EQ(d.SetFont(1, kRed), 1);
    EXPECT_EQ(d.Text().gb2312.id, 1);
    EXPECT_EQ(d.Gb2312CharWidth(), 24);
    EXPECT_EQ(d.Gb2312CharHeight(), 24);
    // 24 rows of 3 bytes make 72 bytes a glyph, and 94 glyphs make 6768 bytes.
    EXPECT_EQ(d.Text().gb2312.bytesPerGlyph, 24u * 3u);
    EXPECT_EQ(d.Text().gb2312.glyphs.size(), 94u * 72u);
    ASSERT_EQ(d.SetFont(0, kGreen), 1);
    EXPECT_EQ(d.Text().asciiKind, AsciiFontKind::Resource);
    // 12 pixels pad to 2 bytes a row, x 24 rows = 48.
    EXPECT_EQ(d.Text().ascii.bytesPerGlyph, 48u);
    // One colour for both fonts.
    EXPECT_EQ(d.Text().color, Widen565To32(kGreen));
}

TEST(SetFont, VectorFontNeedsLibraryAndCodePage)
{
    for (const uint16_t codePage : {uint16_t{936}, uint16_t{0}}) {
        SCOPED_TRACE(codePage);
        FontDoc doc;
        doc.AddFontLibrary();
        TvrWriter w = FontFile();
        // resourceMode 2 with a font library; only the code page differs between the two passes.
        w.header.resourceMode = 2;
        w.header.codePage = codePage;
        ASSERT_TRUE(doc.Open(w));
        TestScreen screen(64, 48);
        test::UseDocument(screen, doc.doc());
        auto& d = screen.driver;
        if (codePage == 0) {
            // With code page 0, 0x4000 is refused even with the library present.
            EXPECT_EQ(d.SetFont(0x4000, kRed, 24, 24), 0);
            EXPECT_FALSE(d.IsVectorFontOn());
            continue;
        }
        // The width and height arguments become the character size, 24 x 28.
        EXPECT_EQ(d.SetFont(0x4000, kRed, 24, 28), 1);
        EXPECT_TRUE(d.IsVectorFontOn());
        EXPECT_EQ(d.FontCharWidth(), 24);
        EXPECT_EQ(d.FontCharHeight(), 28);
        EXPECT_EQ(d.Text().color, Widen565To32(kRed));
        // A bitmap font switches it off again.
        EXPECT_EQ(d.SetFont(0x8001, kRed), 1);
        EXPECT_FALSE(d.IsVectorFontOn());
    }
}

class PictureDigits : public ::testing::Test {
protected:
    // Items 0-11: 10 x 12 pictures '0'-'9', '.', '-', each its own colour;
    // item 12 another size; items 13-14 a second run with 12 in between.
    static uint16_t DigitColor(int i) { return static_cast<uint16_t>(0x0841 * (i + 1)); }
    void SetUp() override
    {
        TvrWriter w;
        w.header.width = 80;
        w.header.height = 20;
        for (int i = 0; i < 12; ++i)
            w.AddItem(Rgb565Block(10, 12, DigitColor(i)));
        // Item 12 is 8 wide, so it breaks any run that crosses it.
        w.AddItem(Rgb565Block(8, 12, 0xFFFF));
        w.AddItem(Rgb565Block(10, 12, 0xFFFF));
        w.AddItem(Rgb565Block(10, 12, 0xFFFF));
        ASSERT_TRUE(doc.Open(w));
        test::UseDocument(screen, doc.doc());
    }
    test::Rgb Color(int i) const
    {
        const Bgr c = Widen565(DigitColor(i));
        return test::Rgb{c.b, c.g, c.r};
    }
    FontDoc doc;
    // The screen matches the document header's 80 x 20.
    TestScreen screen{80, 20};
};

TEST_F(PictureDigits, ARunGivenBackwardsDrawsDigitsPointAndMinus)
{
    auto& d = screen.driver;
    // The run is given from 11 down to 0; ascii.id keeps the lower end, 0.
    ASSERT_EQ(d.SetFont(11, 0), 1);
    EXPECT_EQ(d.Text().asciiKind, AsciiFontKind::PictureDigits);
    EXPECT_EQ(d.Text().ascii.id, 0);
    EXPECT_EQ(d.Text().color, 11u); // the colour field holds the last picture
    EXPECT_EQ(d.FontCharWidth(), 10);
    EXPECT_EQ(d.FontCharHeight(), 12);
    // Each character takes a 10-pixel cell and the pictures cover rows 2 to 13, so samples at x =
    // 5 + 10k, y = 8 land inside cells. '.' and '-' map to items 10 and 11, and y = 1 is above the
    // drawn row.
    d.DrawTextBitmap(0, 2, test::Bytes("7.-x0"), 10, 1);
    EXPECT_EQ(screen.Px(5, 8), Color(7));
    EXPECT_EQ(screen.Px(15, 8), Color(10));
    EXPECT_EQ(screen.Px(25, 8), Color(11));
    // 'x' has no picture but still takes its place.
    EXPECT_EQ(screen.Px(35, 8), (test::Rgb{0, 0, 0}));
    EXPECT_EQ(screen.Px(45, 8), Color(0));
    EXPECT_EQ(screen.Px(45, 1), (test::Rgb{0, 0, 0}));
}

TEST_F(PictureDigits, RunsWithAnotherSizeOrNoPictureAreRefused)
{
    auto& d = screen.driver;
    ASSERT_EQ(d.SetFont(0x8001, kRed), 1);
    // The run 11 to 13 contains the 8-wide item 12.
    EXPECT_EQ(d.SetFont(11, 13), 0);  // item 12 differs in the middle
    EXPECT_EQ(d.SetFont(13, 11), 0);  // the same run from the other end
    // 200 is past the last item, 14.
    EXPECT_EQ(d.SetFont(0, 200), 0);  // other end beyond the table
    EXPECT_EQ(d.Text().asciiKind, AsciiFontKind::Builtin);
    EXPECT_EQ(d.Text().ascii.id, 0x8001);
    // Items 13 and 14 are adjacent and both 10 x 12.
    EXPECT_EQ(d.SetFont(13, 14), 1);  // a run of two is fine
    EXPECT_EQ(d.Text().ascii.id, 13);
}

TEST_F(PictureDigits, PushAndPopBringTheRunBack)
{
    auto& d = screen.driver;
    ASSERT_EQ(d.SetFont(0, 11), 1);
    // The mode byte 0x21 returns after the pop as flags 0x01 and align 2, one per nibble.
    d.SetCharMode(0x21, 0x001F);
    d.PushTextState();
    ASSERT_EQ(d.SetFont(0x8002, kGreen), 1);
    d.SetCharMode(0x00, 0);
    d.PopTextState();
    EXPECT_EQ(d.Text().asciiKind, AsciiFontKind::PictureDigits);
    EXPECT_EQ(d.Text().ascii.id, 0);
    EXPECT_EQ(d.Text().color, 11u);
    EXPECT_EQ(d.Text().charFlags, 0x01);
    EXPECT_EQ(d.Text().align, 2);
    EXPECT_EQ(d.Text().background, Widen565To32(0x001F));
}

TEST(PictureDigitsPng, DigitsOfPngItems)
{
    TvrWriter w;
    w.header.width = 20;
    w.header.height = 8;
    for (uint8_t i = 0; i < 2; ++i) {
        test::PngPixels pixels(4, 4, 2, 8);
        // The expectations read bits 16 to 23 as red (40 or 80), 0x14 = 20 as green and 0x1E = 30
        // as blue.
        for (uint32_t y = 0; y < 4; ++y)
            for (uint32_t x = 0; x < 4; ++x)
                pixels.SetPixel(x, y, uint64_t{40u * (i + 1)} << 16 | 0x1400 | 0x1E);
        w.AddItem(test::PngItem(4, 4, test::EncodePng(pixels)));
    }
    FontDoc doc;
    ASSERT_TRUE(doc.Open(w));
    TestScreen screen(20, 8);
    test::UseDocument(screen, doc.doc());
    ASSERT_EQ(screen.driver.SetFont(0, 1), 1);
    // '1' draws item 1 over x 2 to 5 and '0' draws item 0 over x 6 to 9, with rows 1 to 4; x = 10
    // stays black.
    screen.driver.DrawTextBitmap(2, 1, test::Bytes("10"), 2, 1);
    EXPECT_EQ(screen.Px(2, 1), (test::Rgb{30, 20, 80}));
    EXPECT_EQ(screen.Px(9, 4), (test::Rgb{30, 20, 40}));
    EXPECT_EQ(screen.Px(10, 4), (test::Rgb{0, 0, 0}));
}

TEST(TextState, PopRestoresFontsColourAndModes)
{
    FontDoc doc;
    ASSERT_TRUE(doc.Open(FontFile()));
    TestScreen screen(64, 48);
    test::UseDocument(screen, doc.doc());
    auto& d = screen.driver;
    ASSERT_EQ(d.SetFont(1, kGreen), 1);
    ASSERT_EQ(d.SetFont(0x8000, kRed), 1);
    d.SetCharMode(0x12, 0x1234);
    d.PushTextState();
    // The pop therefore still returns the 0x8000 font in red with mode 0x12, which is flags 0x02
    // and align 1.
    d.PushTextState(); // a second push overwrites the first with the same
    ASSERT_EQ(d.SetFont(0, kGreen), 1);
    d.SetCharMode(0x01, 0);
    d.PopTextState();
    EXPECT_EQ(d.Text().ascii.id, 0x8000);
    EXPECT_EQ(d.FontCharWidth(), 6);
    // The pop keeps the GB2312 item chosen before the push.
    EXPECT_EQ(d.Text().gb2312.id, 1);
    EXPECT_EQ(d.Text().color, Widen565To32(kRed));
    EXPECT_EQ(d.Text().charFlags, 0x02);
    EXPECT_EQ(d.Text().align, 1);
    EXPECT_EQ(d.Text().background, Widen565To32(0x1234));
}

TEST(TextState, ResetForDocumentDropsTheBitmapFontsAndKeepsTheColours)
{
    FontDoc doc;
    ASSERT_TRUE(doc.Open(FontFile()));
    TestScreen screen(64, 48);
    test::UseDocument(screen, doc.doc());
    auto& d = screen.driver;
    ASSERT_EQ(d.SetFont(1, kGreen), 1);
    ASSERT_EQ(d.SetFont(0x8003, kGreen), 1);
    d.SetCharMode(0x23, kRed);
    // UseDocument calls ResetForDocument again: bitmap fonts and mode 0x23 are dropped, sizes fall
    // to 16, align to 1, and the colours remain.
    test::UseDocument(screen, doc.doc());
    EXPECT_EQ(d.Text().ascii.id, kNoFont);
    EXPECT_TRUE(d.Text().ascii.glyphs.empty());
    EXPECT_TRUE(d.Text().gb2312.glyphs.empty());
    EXPECT_EQ(d.FontCharWidth(), 16);
    EXPECT_EQ(d.FontCharHeight(), 16);
    EXPECT_EQ(d.Gb2312CharHeight(), 16);
    EXPECT_EQ(d.Text().charFlags, 0);
    EXPECT_EQ(d.Text().align, 1);
    EXPECT_EQ(d.Text().color, Widen565To32(kGreen));
    EXPECT_EQ(d.Text().background, Widen565To32(kRed));
    // The GB2312 font loads again when it is selected again.
    ASSERT_EQ(d.SetFont(1, kGreen), 1);
    EXPECT_FALSE(d.Text().gb2312.glyphs.empty());
}

} // namespace
} // namespace tavi
