// The vector font: metrics, glyph records, the layout of a run (advances,
// cut, alignment) and its drawing, over a fake glyph engine; then FreeType
// with real fonts of the machine.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>

#include "display/back_bmp_driver.h"
#include "display/builtin_fonts.h"
#include "display/vector_font.h"
#include "tests/display/font_fixture.h"

namespace tavi {
namespace {

using test::Bytes;
using test::FakeGlyphEngine;
using test::FontDoc;
using test::Rgb;
using test::TestScreen;
using test::TvrWriter;

// kWhite is the ink handed to SetFont. kInk is what TestScreen::Px reads back where that ink lies
// at full coverage, and kBlack is what it reads where nothing was drawn.
constexpr uint16_t kWhite = 0xFFFF;
const Rgb kInk{248, 252, 248};
const Rgb kBlack{0, 0, 0};

// Metrics of the fake: height 20, ascender 16, descender -4 px; 0.4 of the
// descender (1 px) comes off: line height 19, ascent 15.
void AddGlyphs(FakeGlyphEngine& engine)
{
    // Each entry reads width, height, left bearing and top above the baseline, with an optional
    // fifth value for coverage. GlyphsBlendTheirCoverage checks this order pixel by pixel: 'A'
    // fills columns 2-11 and rows 0-11. An advance is the gap of 1, plus the left bearing, plus
    // the width.
    engine.glyphs[u'A'] = {10, 12, 2, 15};  // advance 1 + 2 + 10 = 13
    engine.glyphs[u'g'] = {8, 10, -3, 5};   // crop 3: advance 1 + 8 - 3 = 6
    engine.glyphs[u' '] = {0, 0, 0, 0};     // advance 1 + 30 / 2 = 16
    // The top of 20 against an ascent of 15 gives a topOffset of 15 - 20 = -5.
    engine.glyphs[u'^'] = {4, 8, 0, 20};    // 5 rows above the line's top
    // Its coverage of 128 out of a full 255 blends it halfway between background and ink.
    engine.glyphs[u'.'] = {2, 2, 0, 2, 128};
    // The advance of 20 is the gap 1, plus the bearing 1, plus the width 18.
    engine.glyphs[u'\u4E2D'] = {18, 18, 1, 15}; // GBK D6 D0; advance 20
}

// Open joins folder and name into one path and sizes the face at 30 x 30, so the 24 asked for
// before any face was open never reaches the engine. SetPixelSize returns true while no face is
// open and false once sizing succeeds.
TEST(VectorFont, OpenDerivesTheModulesMetrics)
{
    auto engine = std::make_unique<FakeGlyphEngine>();
    FakeGlyphEngine& fake = *engine;
    CTavi_VectorFont font(std::move(engine));
    EXPECT_TRUE(font.SetPixelSize(24, 24)); // no face yet
    ASSERT_EQ(font.Open("/lib/", "SysFontLib/a.ttf"), kFontOpened);
    EXPECT_EQ(fake.opened, (std::vector<std::string>{"/lib/SysFontLib/a.ttf"}));
    EXPECT_EQ(fake.sizes.back(), (std::pair<uint16_t, uint16_t>{30, 30}));
    EXPECT_EQ(font.PixelSize(), 30);
    EXPECT_EQ(font.LineHeight(), 19);
    EXPECT_EQ(font.Ascent(), 15);
    EXPECT_EQ(font.CharGap(), 1);
    // At 64 the gap grows from 1 to 2, and PixelSize reports the first of the two sizes given.
    EXPECT_FALSE(font.SetPixelSize(64, 70));
    EXPECT_EQ(font.PixelSize(), 64);
    EXPECT_EQ(font.CharGap(), 2);
    // A descender whose share is not below the line keeps the line whole.
    fake.metrics = {20 * 64, 16 * 64, -60 * 64};
    EXPECT_FALSE(font.SetPixelSize(20, 20));
    EXPECT_EQ(font.LineHeight(), 20);
    EXPECT_EQ(font.Ascent(), 16);
}

// Opening the path already open neither reopens nor closes the face. A failing open of another
// path first closes the current face (closes becomes 1) and leaves the font closed with an empty
// Path. After that, RenderChar reports failure by returning true.
TEST(VectorFont, ReopeningAndFailures)
{
    auto engine = std::make_unique<FakeGlyphEngine>();
    FakeGlyphEngine& fake = *engine;
    CTavi_VectorFont font(std::move(engine));
    ASSERT_EQ(font.Open("/a/", "x.ttf"), kFontOpened);
    ASSERT_EQ(font.Open("/a/", "x.ttf"), kFontOpened); // the same face stays
    EXPECT_EQ(fake.opened.size(), 1u);
    fake.openResult = kFontFaceFailed;
    EXPECT_EQ(font.Open("/b/", "y.ttf"), kFontFaceFailed);
    EXPECT_EQ(fake.closes, 1);
    EXPECT_FALSE(font.IsOpen());
    EXPECT_EQ(font.Path(), "");
    VectorGlyphRecord record;
    EXPECT_TRUE(font.RenderChar(u'A', record));
}

// RenderChar returns false on success and fills the record. cellWidth is 30 here, the same as the
// pixel size, and cellHeight is the line height 19. topOffset is the ascent minus the glyph's top,
// and bitmapSize is width times height, 10 x 12 = 120 for 'A'.
TEST(VectorFont, GlyphRecords)
{
    auto engine = std::make_unique<FakeGlyphEngine>();
    AddGlyphs(*engine);
    CTavi_VectorFont font(std::move(engine));
    ASSERT_EQ(font.Open("", "f.ttf"), kFontOpened);
    VectorGlyphRecord a, g, space, hat;
    ASSERT_FALSE(font.RenderChar(u'A', a));
    EXPECT_EQ(a.cellWidth, 30);
    EXPECT_EQ(a.cellHeight, 19);
    EXPECT_EQ(a.leftOffset, 2);
    EXPECT_EQ(a.topOffset, 0);
    EXPECT_EQ(a.crop, 0);
    EXPECT_EQ(a.bitmapSize, 120u);
    ASSERT_FALSE(font.RenderChar(u'g', g));
    // The bearing of -3 becomes a leftOffset of 0 and a crop of 3 columns.
    EXPECT_EQ(g.leftOffset, 0);
    EXPECT_EQ(g.crop, 3);
    EXPECT_EQ(g.topOffset, 9); // 15 - 5 = 10 would hang below the line: lifted to 19 - 10
    ASSERT_FALSE(font.RenderChar(u' ', space));
    // The space has no bitmap; its leftOffset of 15 is half the pixel size 30.
    EXPECT_EQ(space.leftOffset, 15);
    EXPECT_EQ(space.bitmapSize, 0u);
    ASSERT_FALSE(font.RenderChar(u'^', hat));
    EXPECT_EQ(hat.topOffset, -5);
    // 'z' has no entry in the fake, so rendering fails and returns true.
    EXPECT_TRUE(font.RenderChar(u'z', a)); // not in the face
}

// Each test calls Open first. It writes a document of the given size and code page with one font
// library and builds a screen. It puts a fake engine carrying AddGlyphs into the driver's vector
// font, and only then hands the document over, so the font open that UseDocument triggers reaches
// the fake.
class VectorText : public ::testing::Test {
protected:
    void Open(uint16_t width, uint16_t height, uint16_t codePage = 936, const std::string& map = "oem2uni936.hex")
    {
        doc.AddFontLibrary({}, "font.ttf", map);
        TvrWriter w;
        w.header.width = width;
        w.header.height = height;
        w.header.resourceMode = 2;
        w.header.codePage = codePage;
        ASSERT_TRUE(doc.Open(w));
        screen = std::make_unique<TestScreen>(width, height);
        auto engine = std::make_unique<FakeGlyphEngine>();
        // fake points into the engine that the driver now owns, so it stays valid only while
        // screen does.
        fake = engine.get();
        AddGlyphs(*fake);
        screen->driver.VectorFont().SetGlyphEngine(std::move(engine));
        test::UseDocument(*screen, doc.doc());
        // Later tests treat this call, with 0x4000 and a 30 x 30 size, as turning the vector font
        // on; SetFont with 0x8001 in BoxTextUsesTheVectorFontWhileItIsOn switches back to the
        // built-in font.
        ASSERT_EQ(d().SetFont(0x4000, kWhite, 30, 30), 1);
    }
    CTavi_BackBMPDriver& d() { return screen->driver; }

    FontDoc doc;
    std::unique_ptr<TestScreen> screen;
    FakeGlyphEngine* fake = nullptr;
};

TEST_F(VectorText, ResetOpensTheDocumentsFont)
{
    Open(100, 40);
    ASSERT_EQ(fake->opened.size(), 1u);
    // The library is looked up under SysFontLib inside the document's folder.
    EXPECT_EQ(fake->opened[0], doc.folder() + "SysFontLib/font.ttf");
    EXPECT_TRUE(d().VectorFont().IsOpen());
}

TEST_F(VectorText, AdvancesOfEveryKeptCharacter)
{
    Open(200, 40);
    // 0xEEEE marks slots that DrawTextVector did not write.
    std::array<uint16_t, 6> advances{};
    advances.fill(0xEEEE);
    // Seven bytes give six characters, the last being the two-byte D6 D0 pair. The argument 100
    // caps the bytes read, and 0 is the alignment.
    EXPECT_EQ(d().DrawTextVector(0, 0, 200, 40, 100, Bytes("Ag Az\xD6\xD0"), 0, advances), 6);
    // 'z' is missing from the face, yet it is kept and counted with an advance of 0.
    EXPECT_EQ(advances, (std::array<uint16_t, 6>{13, 6, 16, 13, 0, 20}));
    // TextExtent reads left, right, top, bottom. The right edge is the sum 13 + 6 + 16 + 13 + 0 +
    // 20 = 68, and the bottom is the line height 19.
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{0, 68, 0, 19}));
}

TEST_F(VectorText, CutAtTheBoxAndAtTheScreensEdge)
{
    Open(60, 40);
    std::array<uint16_t, 4> advances{};
    advances.fill(0xEEEE);
    EXPECT_EQ(d().DrawTextVector(0, 0, 30, 40, 100, Bytes("AgAA"), 0, advances), 2); // 13 + 6 + 13 passes 30
    // Characters past the cut leave their advance slots untouched.
    EXPECT_EQ(advances, (std::array<uint16_t, 4>{13, 6, 0xEEEE, 0xEEEE}));
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{0, 19, 0, 19}));
    // The box would allow 100 pixels, but the 60-wide screen cuts the second 'A'.
    EXPECT_EQ(d().DrawTextVector(40, 0, 100, 40, 100, Bytes("AA"), 0), 1); // 40 + 26 reaches 60
    EXPECT_EQ(d().DrawTextVector(0, 0, 100, 40, 3, Bytes("AAAAA"), 0), 3);  // at most 3 bytes
    // The caller's array holds fewer than the characters kept.
    std::array<uint16_t, 1> one{};
    // The return still counts all 4 characters (4 x 13 = 52 fits in 60), while only the first
    // advance is written.
    EXPECT_EQ(d().DrawTextVector(0, 0, 60, 40, 100, Bytes("AAAA"), 0, one), 4);
    EXPECT_EQ(one[0], 13);
}

TEST_F(VectorText, LeadByteWithoutItsSecondEndsTheText)
{
    Open(100, 40);
    const uint8_t text[] = {'A', 0xD6, 0x00, 'A'};
    // 0xD6 needs a second byte; a zero there ends the text, so the last 'A' is never reached.
    EXPECT_EQ(d().DrawTextVector(0, 0, 100, 40, 100, text, 0), 1);
    const uint8_t cut[] = {'A', 'A', 0xD6, 0xD0};
    // A 3-byte limit splits the pair after 0xD6, which also ends the text after two characters.
    EXPECT_EQ(d().DrawTextVector(0, 0, 100, 40, 3, cut, 0), 2);
    EXPECT_EQ(d().DrawTextVector(0, 0, 100, 40, 100, Bytes(""), 0), 0);
}

struct AlignCase {
    const char* name;
    uint16_t y, boxHeight;
    uint8_t align;
    TextExtent extent;
};

// align keeps the horizontal choice in the low nibble and the vertical one in the high nibble: 0
// is left or top, 1 is centre, 2 is right or bottom. 'AA' is 26 wide and 19 high in a 40-wide box
// at x 10. Centring gives 10 + (40 - 26) / 2 = 17 and right alignment gives 10 + 40 - 26 = 24.
// Vertically, y 10 in 29 rows gives 15 centred or 20 at the bottom.
TEST_F(VectorText, AlignmentInTheBox)
{
    Open(100, 60);
    // With a box shorter than the line, centring gives 20 + (5 - 19) / 2 = 13. The results 2 - 7
    // and 0 + 10 - 19 fall below 0 and are held at row 0.
    const AlignCase cases[] = {
        {"left, top", 10, 29, 0x00, {10, 36, 10, 29}},
        {"centre, centre", 10, 29, 0x11, {17, 43, 15, 34}},
        {"right, bottom", 10, 29, 0x22, {24, 50, 20, 39}},
        {"a taller line centres upwards", 20, 5, 0x10, {10, 36, 13, 32}},
        {"but never above row 0", 2, 5, 0x10, {10, 36, 0, 19}},
        {"nor at the bottom", 0, 10, 0x20, {10, 36, 0, 19}},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d().DrawTextVector(10, c.y, 40, c.boxHeight, 100, Bytes("AA"), c.align), 2);
        EXPECT_EQ(d().LastTextExtent(), c.extent);
    }
}

// 'AgAA' is right-aligned in a 30 x 19 box. Only 'A' and 'g' fit (19 px), so the run starts at 30
// - 19 = 11. With the 0x8001 font the same call keeps 24 px of text, 16 high, starting at 6.
TEST_F(VectorText, BoxTextUsesTheVectorFontWhileItIsOn)
{
    Open(100, 60);
    d().DrawTextInBox(0, 0, 30, 19, 100, Bytes("AgAA"), 0x02);
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{11, 30, 0, 19}));
    ASSERT_EQ(d().SetFont(0x8001, kWhite), 1);
    d().DrawTextInBox(0, 0, 30, 19, 100, Bytes("AgAA"), 0x02);
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{6, 30, 0, 16}));
}

// The '.' starts at x 13, after the advance of 'A', and at row 15 - 2 = 13. Half coverage over
// black gives half of kInk: 124, 126, 124.
TEST_F(VectorText, GlyphsBlendTheirCoverage)
{
    Open(40, 30);
    EXPECT_EQ(d().DrawTextVector(0, 0, 40, 30, 100, Bytes("A."), 0), 2);
    // 'A': columns 2-11, rows 0-11; '.': from x 13, top 15 - 2 = 13, coverage 128.
    EXPECT_EQ(screen->Px(1, 0), kBlack);
    EXPECT_EQ(screen->Px(2, 0), kInk);
    EXPECT_EQ(screen->Px(11, 11), kInk);
    EXPECT_EQ(screen->Px(12, 0), kBlack);
    EXPECT_EQ(screen->Px(2, 12), kBlack);
    EXPECT_EQ(screen->Px(13, 13), (Rgb{124, 126, 124}));
    EXPECT_EQ(screen->Px(14, 14), (Rgb{124, 126, 124}));
    EXPECT_EQ(screen->Px(15, 13), kBlack);
}

TEST_F(VectorText, BackgroundFillsTheWholeCellWithTheGap)
{
    Open(40, 30);
    // This SetCharMode call turns on a background in colour 0x001F, which reads back as blue.
    d().SetCharMode(0x01, 0x001F);
    const Rgb blue{248, 0, 0};
    // The filled cell is the advance, 13 wide (columns 0-12), by the line height of 19 (rows
    // 0-18). Column 13 and row 19 stay black.
    EXPECT_EQ(d().DrawTextVector(0, 0, 40, 30, 100, Bytes("A"), 0), 1);
    EXPECT_EQ(screen->Px(0, 0), blue);   // the left bearing
    EXPECT_EQ(screen->Px(12, 18), blue); // the gap, last row of the line
    EXPECT_EQ(screen->Px(13, 0), kBlack);
    EXPECT_EQ(screen->Px(0, 19), kBlack);
    EXPECT_EQ(screen->Px(5, 5), kInk);
}

TEST_F(VectorText, CroppedColumnsAndRowsAboveTheScreenAreLeftOut)
{
    Open(40, 30);
    // 'g' draws only 5 of its 8 columns; the rows of '^' above row 0 are not drawn.
    EXPECT_EQ(d().DrawTextVector(0, 0, 40, 30, 100, Bytes("g^"), 0), 2);
    // 'g': 8 columns less 3 cropped from x 0, rows 9-18.
    EXPECT_EQ(screen->Px(4, 9), kInk);
    EXPECT_EQ(screen->Px(5, 9), kBlack);
    EXPECT_EQ(screen->Px(0, 8), kBlack);
    EXPECT_EQ(screen->Px(0, 18), kInk);
    // '^' at x 6: rows -5 to 2, so only rows 0-2 show.
    EXPECT_EQ(screen->Px(6, 0), kInk);
    EXPECT_EQ(screen->Px(9, 2), kInk);
    EXPECT_EQ(screen->Px(6, 3), kBlack);
}

// With the face closed, the draw keeps nothing and the extent shrinks to the point x, y.
// DrawTextInBox does not fall back to another font while the vector font is selected, so it draws
// nothing either.
TEST_F(VectorText, NothingWithoutAnOpenFaceOrAKnownCodePage)
{
    Open(40, 30);
    d().VectorFont().Close();
    EXPECT_EQ(d().DrawTextVector(3, 4, 40, 30, 100, Bytes("A"), 0), 0);
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{3, 3, 4, 4}));
    d().DrawTextInBox(5, 6, 40, 30, 100, Bytes("A"), 0x11); // the vector font is still on
    EXPECT_EQ(d().LastTextExtent(), (TextExtent{5, 5, 6, 6}));
    EXPECT_EQ(screen->Px(5, 6), kBlack);
}

TEST_F(VectorText, CodePageTheCodecLacksDrawsNothing)
{
    // Code page 737 with its own map opens the face, yet DrawTextVector keeps no character.
    Open(40, 30, 737, "oem2unilowpage.hex");
    ASSERT_TRUE(d().VectorFont().IsOpen());
    EXPECT_EQ(d().DrawTextVector(0, 0, 40, 30, 100, Bytes("A"), 0), 0);
    EXPECT_EQ(screen->Px(5, 5), kBlack);
}

// A face that cannot be opened leaves FreeType released (the leak checker
// would report the library otherwise) and the font closed.
TEST(VectorTextRealFonts, FailedOpensLeaveNothingBehind)
{
    FontDoc doc;
    std::ofstream(doc.folder() + "not_a_font.ttf") << "plain text";
    // Built without an engine, the font goes through FreeType. Neither a missing file nor a file
    // that is not a font opens, and a failed font still refuses RenderChar.
    CTavi_VectorFont font;
    EXPECT_EQ(font.Open(doc.folder(), "missing.ttf"), kFontFaceFailed);
    EXPECT_EQ(font.Open(doc.folder(), "not_a_font.ttf"), kFontFaceFailed);
    EXPECT_FALSE(font.IsOpen());
    VectorGlyphRecord record;
    EXPECT_TRUE(font.RenderChar(u'A', record));
    // The rest needs a font installed on the machine; GTEST_SKIP ends the test if it is absent.
    const std::string dejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(dejaVu))
        GTEST_SKIP() << dejaVu << " is not installed";
    EXPECT_EQ(font.Open("", dejaVu), kFontOpened);
    EXPECT_FALSE(font.RenderChar(u'A', record));
    EXPECT_GT(record.bitmapSize, 0u);
    EXPECT_EQ(font.Open(doc.folder(), "missing.ttf"), kFontFaceFailed); // the open face is closed first
    EXPECT_FALSE(font.IsOpen());
}

// A bitmap-only face (the X11 misc-fixed 8 x 16 font, as scripts/gen-fonts
// installs it) delivers 1-bit glyphs: each set bit becomes full coverage, and
// the ink is that of the built-in font made from the same source.
TEST(VectorTextRealFonts, MonoStrikesGiveFullCoverage)
{
    const std::string folder = "/usr/share/fonts/X11/misc/";
    if (!std::filesystem::exists(folder + "8x16.pcf.gz"))
        GTEST_SKIP() << "xfonts-base is not installed";
    CTavi_VectorFont font;
    ASSERT_EQ(font.Open(folder, "8x16.pcf.gz"), kFontOpened);
    ASSERT_FALSE(font.SetPixelSize(16, 16));
    for (const char16_t c : {u'A', u'g', u'@'}) {
        VectorGlyphRecord record;
        ASSERT_FALSE(font.RenderChar(c, record));
        int full = 0;
        for (const uint8_t a : record.bitmap) {
            EXPECT_TRUE(a == 0 || a == 255);
            full += a == 255;
        }
        // The built-in glyphs take 16 bytes each from the space on, so 'A' begins at (0x41 - 0x20)
        // * 16 = 528. The set bits in its 16 bytes count the pixels it inks.
        const BuiltinFont builtin = BuiltinFontFor(0x8001);
        int bits = 0;
        for (const uint8_t b : builtin.glyphs.subspan(size_t(c - 0x20) * 16, 16))
            bits += std::popcount(b);
        EXPECT_EQ(full, bits) << char(c);
    }
}

// Real fonts: DejaVu Sans for ASCII, WenQuanYi Micro Hei for GBK.
struct RealFontCase {
    const char* path;
    std::string text;
    uint16_t chars;
};

TEST(VectorTextRealFonts, DrawsInkWithFreeType)
{
    // Each case names a system font, a text in code page 936 and the number of characters in it.
    // The second text is two two-byte pairs.
    const RealFontCase cases[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "Hi!", 3},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "\xD6\xD0\xCE\xC4", 2},
    };
    for (const RealFontCase& c : cases) {
        SCOPED_TRACE(c.path);
        // GTEST_SKIP returns from the test, so a missing font skips this case and every case after
        // it.
        if (!std::filesystem::exists(c.path))
            GTEST_SKIP() << c.path << " is not installed";
        FontDoc doc;
        doc.AddFontLibrary(c.path, std::filesystem::path(c.path).filename());
        TvrWriter w;
        w.header.width = 120;
        w.header.height = 40;
        w.header.resourceMode = 2;
        w.header.codePage = 936;
        ASSERT_TRUE(doc.Open(w));
        TestScreen screen(120, 40);
        test::UseDocument(screen, doc.doc());
        ASSERT_TRUE(screen.driver.VectorFont().IsOpen());
        ASSERT_EQ(screen.driver.SetFont(0x4000, kWhite, 24, 24), 1);
        std::array<uint16_t, 4> advances{};
        EXPECT_EQ(screen.driver.DrawTextVector(0, 0, 120, 40, 100, Bytes(c.text), 0, advances), c.chars);
        // Each kept character must move the pen more than 4 pixels.
        for (uint16_t k = 0; k < c.chars; ++k)
            EXPECT_GT(advances[k], 4);
        // Any pixel that is not black counts as ink; more than 20 such pixels shows glyphs were
        // drawn.
        int ink = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                ink += screen.Px(x, y) != kBlack;
        EXPECT_GT(ink, 20);
        const TextExtent e = screen.driver.LastTextExtent();
        EXPECT_EQ(e.left, 0);
        EXPECT_GE(e.bottom - e.top, 20);
    }
}

} // namespace
} // namespace tavi
