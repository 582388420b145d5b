// The drawing and text commands of soft simulation, fed to the view as the
// receiver hands frames over; pixels are read from the frame buffer.

#include <gtest/gtest.h>

#include <random>

#include "tests/simulator/command_rig.h"

namespace tavi::test {
namespace {

// Pixels are stored blue, green, red. Each 565 field is moved to the top of its byte, so a 5-bit
// 31 becomes 248 and a 6-bit 63 becomes 252.
constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{0, 0, 248};   // 0xF800
constexpr Pixel kGreen{0, 252, 0}; // 0x07E0
constexpr Pixel kBlue{248, 0, 0};  // 0x001F

// Every test starts from the rig's freshly shown page 0 with the host's calls cleared. Drawing is
// checked in the frame buffer, not on the line.
struct DrawingCommands : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(rig.opened); }
    // The last two bytes, 0xF800, are the draw colour the later primitives and clears use.
    void RedPen() { rig.Rx(0x84, Bytes{1, 0xF8, 0x00}); }
    // The fonts of the resource, drawing in red.
    void RedText()
    {
        // 0x81 takes a font item and a text colour, so both fonts of CommandResource draw in red.
        rig.Rx(0x81, U16s({kAsciiFontItem, 0xF800}));
        rig.Rx(0x81, U16s({kGbFontItem, 0xF800}));
    }
    // A copy of the frame buffer, taken to compare before and after a command.
    Bytes Frame() const { return Bytes(rig.view->FrameBits().begin(), rig.view->FrameBits().end()); }

    CommandRig rig;
};

TEST_F(DrawingCommands, PrimitivesDrawInTheDrawColour)
{
    RedPen();
    // Point, line, frame and fill all have inclusive corners. The line covers x 200 to 210, and
    // the 10 by 10 frame and fill end at 109 and 409.
    rig.Rx(0x01, U16s({300, 300}));
    rig.Rx(0x02, U16s({200, 50, 210, 50}));
    rig.Rx(0x03, U16s({100, 100, 109, 109}));
    rig.Rx(0x04, U16s({400, 100, 409, 109}));

    EXPECT_EQ(rig.Px(300, 300), kRed);
    EXPECT_EQ(rig.Px(301, 300), kBlack);
    EXPECT_EQ(rig.Px(200, 50), kRed);
    EXPECT_EQ(rig.Px(210, 50), kRed);
    EXPECT_EQ(rig.Px(211, 50), kBlack);
    EXPECT_EQ(rig.Px(100, 100), kRed) << "frame corner";
    EXPECT_EQ(rig.Px(109, 104), kRed) << "frame edge";
    EXPECT_EQ(rig.Px(104, 104), kBlack) << "inside the frame";
    EXPECT_EQ(rig.Px(404, 104), kRed) << "inside the fill";
    EXPECT_EQ(rig.Px(410, 104), kBlack);
}

TEST_F(DrawingCommands, DrawingPresentsOnceAndSettingsDoNot)
{
    RedPen();
    rig.Rx(0x81, U16s({kAsciiFontItem, 0xF800}));
    rig.Rx(0x85, Bytes{0x01, 0x00, 0x1F});
    EXPECT_EQ(rig.host.presents, 0);
    // Pen, font and 0x85 settings do not present; only this fill does, and only once.
    rig.Rx(0x04, U16s({0, 0, 9, 9}));
    EXPECT_EQ(rig.host.presents, 1);
}

TEST_F(DrawingCommands, ClearByMode)
{
    RedPen();
    // Mode 0x55 fills with a colour other than the pen, and 0xAA fills with the pen colour. Any
    // other mode leaves the buffer untouched but still presents.
    rig.Rx(0x80, Bytes{0x55});
    EXPECT_EQ(rig.Px(0, 0), kBlue);
    EXPECT_EQ(rig.Px(799, 479), kBlue);
    rig.Rx(0x80, Bytes{0xAA});
    EXPECT_EQ(rig.Px(0, 0), kRed);
    EXPECT_EQ(rig.Px(799, 479), kRed);
    rig.host.presents = 0;
    Bytes before = Frame();
    rig.Rx(0x80, Bytes{0x00});
    EXPECT_EQ(Frame(), before) << "another mode changes nothing";
    EXPECT_EQ(rig.host.presents, 1) << "but still presents";
}

TEST_F(DrawingCommands, CharacterCommandTakesOneOrTwoBytes)
{
    RedText();
    Bytes gb = U16s({100, 200});
    // C4 E3 is the one GB2312 glyph CommandResource defines, drawn as a solid 16 by 16 cell from
    // (100,200).
    gb.insert(gb.end(), {0xC4, 0xE3});
    rig.Rx(0x08, gb);
    EXPECT_EQ(rig.Px(100, 200), kRed) << "the GB2312 glyph's 16 x 16 cell";
    EXPECT_EQ(rig.Px(115, 215), kRed);
    EXPECT_EQ(rig.Px(116, 200), kBlack);

    Bytes twoAscii = U16s({300, 200});
    // Two ASCII bytes draw only the first: 'A' covers 300..307, and 308 stays black.
    twoAscii.insert(twoAscii.end(), {0x41, 0x41});
    rig.Rx(0x08, twoAscii);
    EXPECT_EQ(rig.Px(300, 200), kRed) << "'A' in the 8 x 16 font";
    EXPECT_EQ(rig.Px(307, 215), kRed);
    EXPECT_EQ(rig.Px(308, 200), kBlack) << "one character only";

    Bytes lonelyLead = U16s({500, 200});
    lonelyLead.push_back(0xC4);
    Bytes before = Frame();
    rig.Rx(0x08, lonelyLead);
    EXPECT_EQ(Frame(), before) << "a lead byte without its second byte draws nothing";
}

TEST_F(DrawingCommands, CharCommandDrawsOneByte)
{
    RedText();
    Bytes data = U16s({40, 300});
    data.push_back('A');
    rig.Rx(0x07, data);
    EXPECT_EQ(rig.Px(40, 300), kRed);
    EXPECT_EQ(rig.Px(48, 300), kBlack);
}

TEST_F(DrawingCommands, TextInTheBoxToTheCorner)
{
    RedText();
    Bytes data = U16s({50, 60});
    // Each character of the 8-wide font steps 8 pixels right: 'A' at 50, 'A' at 58, '7' at 66,
    // ending at 73. The rows run 60 to 75.
    data.insert(data.end(), {'A', 'A', '7'});
    rig.Rx(0x0B, data);
    EXPECT_EQ(rig.Px(50, 60), kRed);
    EXPECT_EQ(rig.Px(58, 75), kRed) << "second character";
    EXPECT_EQ(rig.Px(66, 70), kRed) << "third character";
    EXPECT_EQ(rig.Px(74, 70), kBlack);
    EXPECT_EQ(rig.Px(50, 76), kBlack);
}

TEST_F(DrawingCommands, TextCutAfter127Bytes)
{
    // The built-in 6 x 10 font fits 133 characters on a line of 800 pixels.
    rig.Rx(0x81, U16s({0x8000, 0xF800}));
    // Cells are 6 wide, so cell 126 starts at 756 and cell 127 at 762, both inside 800. A blank
    // cell 127 therefore shows the 127-byte cut, not the screen edge.
    Bytes data = U16s({0, 100});
    data.insert(data.end(), 128, 'A');
    rig.Rx(0x0C, data);
    auto inkIn = [&](uint32_t cell) {
        for (uint32_t x = cell * 6; x < cell * 6 + 6; ++x)
            for (uint32_t y = 100; y < 110; ++y)
                if (rig.Px(x, y) == kRed)
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(0));
    EXPECT_TRUE(inkIn(126)) << "the 127th character";
    EXPECT_FALSE(inkIn(127)) << "the 128th is not drawn";
}

TEST_F(DrawingCommands, TextOffTheScreenOrWithoutPositionDrawsNothing)
{
    RedText();
    Bytes before = Frame();
    // 800 and 480 are one past the last column and row, and 0xFFFF is far beyond either. Each
    // position is sent through both 0x0B and 0x0C.
    for (auto [x, y] : {std::pair<uint16_t, uint16_t>{800, 0}, {0, 480}, {0xFFFF, 10}, {10, 0xFFFF}}) {
        Bytes data = U16s({x, y});
        data.insert(data.end(), {'A', 'A'});
        rig.Rx(0x0B, data);
        rig.Rx(0x0C, data);
        EXPECT_EQ(Frame(), before) << x << "," << y;
    }
    rig.Rx(0x0B, Bytes{0x00, 0x10, 0x00});
    EXPECT_EQ(Frame(), before) << "fewer than four data bytes";
}

TEST_F(DrawingCommands, NumberShowsTheLastDigits)
{
    RedText();
    Bytes data = U16s({600, 400});
    // The two digits take cells 600..607 and 608..615. Only 'A' and '7' have glyphs in the
    // resource font, so the '0' cell stays black.
    data.insert(data.end(), {0x00, 0x00, 0x00, 0x07, 2, 0}); // 7 in two digits, zero-padded: "07"
    rig.Rx(0x0A, data);
    EXPECT_EQ(rig.Px(603, 408), kBlack) << "'0' has no ink in the test font";
    EXPECT_EQ(rig.Px(611, 408), kRed) << "'7'";
}

TEST_F(DrawingCommands, PictureByItemNumber)
{
    // kGreenItem is drawn as a 4 by 4 green block, so x 700 to 703 are green and 704 is not.
    Bytes data = U16s({700, 300, kGreenItem});
    rig.Rx(0x09, data);
    EXPECT_EQ(rig.Px(700, 300), kGreen);
    EXPECT_EQ(rig.Px(703, 303), kGreen);
    EXPECT_EQ(rig.Px(704, 303), kBlack);

    rig.Rx(0x09, U16s({710, 300, kBluePngItem}));
    EXPECT_EQ(rig.Px(710, 300), (Pixel{255, 0, 0})) << "the PNG's own 8-bit blue";
    EXPECT_EQ(rig.Px(712, 302), (Pixel{255, 0, 0}));
    EXPECT_EQ(rig.Px(713, 302), kBlack);

    Bytes before = Frame();
    rig.Rx(0x09, U16s({100, 300, kItemCount}));
    rig.Rx(0x09, U16s({100, 300, 0xFFFF}));
    EXPECT_EQ(Frame(), before) << "items at or beyond the count draw nothing";
}

// Every executed code with data cut at every length, and with random data:
// what is missing reads as zeros, nothing is read past the frame.
TEST_F(DrawingCommands, ShortAndRandomDataAreSafe)
{
    // A fixed seed keeps the random data the same on every run.
    std::mt19937 random(7);
    for (uint8_t code : {0x01, 0x02, 0x03, 0x04, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x80, 0x81, 0x84, 0x85}) {
        Bytes full(16);
        for (uint8_t& b : full)
            b = uint8_t(random());
        for (size_t n = 0; n <= full.size(); ++n)
            rig.Rx(code, Bytes(full.begin(), full.begin() + n));
    }
    // A long 0x0B frame of random bytes runs the text path over a large body.
    Bytes big(2046);
    for (uint8_t& b : big)
        b = uint8_t(random());
    rig.Rx(0x0B, big);
    SUCCEED();
}

TEST_F(DrawingCommands, IgnoredCodesChangeNothing)
{
    Bytes before = Frame();
    // These codes are not drawing codes here. The data would draw a 100 by 100 shape if any of
    // them acted on it.
    for (uint8_t code : {0x05, 0x06, 0x8A, 0x90, 0x95, 0xD0, 0xD2, 0xE1, 0xE2, 0xE4, 0xF1, 0xF8, 0x00, 0x42})
        rig.Rx(code, U16s({0, 0, 100, 100}));
    EXPECT_EQ(Frame(), before);
    EXPECT_EQ(rig.host.presents, 0);
}

} // namespace
} // namespace tavi::test
