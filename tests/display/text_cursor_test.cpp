/*
 * Checks the text cursor. PlaceTextCursor works out its column box from the position, font height
 * and screen height. The driver's MoveTextCursor only places it and returns its height, and each
 * ToggleTextCursor XORs it with 0xFFFF, so an even number of toggles restores the screen. Moving,
 * enabling or disabling a shown cursor erases it first.
 */
#include <gtest/gtest.h>

#include "display/text_cursor.h"
#include "tests/display/driver_test_screen.h"

namespace tavi::test {
namespace {

constexpr Rgb kCursor{248, 252, 248}; // 0xFFFF XORed onto black

// Worked example for the bottom cut: y 90 with height 16 would end at 105, so y2 is cut to 99 and
// the height becomes 99 - 90 + 1 = 10.
TEST(TextCursor, PlacementTable)
{
    struct Case {
        uint16_t x, y, fontHeight, screenHeight;
        TextCursorBox expected;
    };
    const Case cases[] = {
        {5, 10, 16, 100, {5, 10, 5, 25, 16}},
        {5, 10, 32, 100, {5, 10, 5, 41, 32}},       // up to 32: one column
        {5, 10, 33, 100, {5, 10, 6, 42, 33}},       // 33 and more: two columns
        {5, 90, 16, 100, {5, 90, 5, 99, 10}},       // cut at the bottom
        {5, 99, 16, 100, {5, 99, 5, 99, 1}},
        {5, 100, 16, 100, {5, 100, 5, 100, 0}},     // below the screen: nothing
        {5, 0xFFFF, 16, 100, {5, 0xFFFF, 5, 0xFFFF, 0}},
        {0xFFFF, 0, 40, 100, {0xFFFF, 0, 0xFFFF, 39, 40}}, // no wrap to column 0
    };
    for (const Case& c : cases) {
        const TextCursorBox b = PlaceTextCursor(c.x, c.y, c.fontHeight, c.screenHeight);
        EXPECT_EQ(b.x1, c.expected.x1);
        EXPECT_EQ(b.y1, c.expected.y1);
        EXPECT_EQ(b.x2, c.expected.x2) << c.x << "," << c.y << " h " << c.fontHeight;
        EXPECT_EQ(b.y2, c.expected.y2) << c.x << "," << c.y << " h " << c.fontHeight;
        EXPECT_EQ(b.height, c.expected.height) << c.x << "," << c.y << " h " << c.fontHeight;
    }
}

// Before any font is chosen, the height is 16, so one toggle covers rows 1 to 16 of column 2 only.
TEST(TextCursor, MovedHiddenThenBlinksByXor)
{
    TestScreen s(6, 20);
    EXPECT_EQ(s.driver.MoveTextCursor(2, 1), 16); // GB2312 glyphs are 16 high until a font is chosen
    EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0)); // not drawn yet
    EXPECT_TRUE(s.driver.ToggleTextCursor());
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(s.Px(2, y), (y >= 1 && y <= 16) ? kCursor : (Rgb{0, 0, 0})) << y;
    EXPECT_EQ(s.Px(3, 5), (Rgb{0, 0, 0}));
}

// Six toggles XOR the same column three times on and three times off, which restores the scrambled
// bytes exactly.
TEST(TextCursor, EvenBlinksLeaveTheScreenUnchanged)
{
    TestScreen s(6, 20);
    s.Scramble();
    const auto before = s.main;
    s.driver.MoveTextCursor(4, 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(s.driver.ToggleTextCursor());
    EXPECT_EQ(s.main, before);
}

// The second move XORs the shown cursor away before placing the new one, so the screen is all
// black until the next toggle draws at 4,2.
TEST(TextCursor, MovingAShownCursorErasesItFirst)
{
    TestScreen s(6, 20);
    s.driver.MoveTextCursor(1, 0);
    s.driver.ToggleTextCursor();
    s.driver.MoveTextCursor(4, 2);
    EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0));
    s.driver.ToggleTextCursor();
    EXPECT_EQ(s.Px(4, 2), kCursor);
    EXPECT_EQ(s.Px(1, 2), (Rgb{0, 0, 0}));
}

// From y 15, the 16-pixel height is cut to 5 rows. From y 20, the cursor is below the screen: the
// toggle still reports true but draws nothing.
TEST(TextCursor, CutAtTheBottomAndNothingBelowTheScreen)
{
    TestScreen s(6, 20);
    EXPECT_EQ(s.driver.MoveTextCursor(0, 15), 5);
    EXPECT_EQ(s.driver.MoveTextCursor(0, 19), 1);
    EXPECT_EQ(s.driver.MoveTextCursor(0, 20), 0);
    EXPECT_TRUE(s.driver.ToggleTextCursor());
    EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0));
}

// Either enable value erases the shown cursor. After that, a toggle draws, and reports true, only
// when the cursor is enabled.
TEST(TextCursor, EnablingOrDisablingAShownCursorErasesIt)
{
    for (uint8_t on : {0, 1}) {
        TestScreen s(6, 20);
        s.driver.MoveTextCursor(2, 2);
        s.driver.ToggleTextCursor();
        s.driver.EnableTextCursor(on);
        EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0)) << int(on);
        EXPECT_EQ(s.driver.ToggleTextCursor(), on == 1);
        EXPECT_EQ(s.Px(2, 2), on ? kCursor : (Rgb{0, 0, 0}));
    }
}

// Before any move, a toggle reports false. A moved cursor that is then disabled also reports false
// and leaves the screen black.
TEST(TextCursor, DisabledCursorDoesNotBlink)
{
    TestScreen s(6, 20);
    EXPECT_FALSE(s.driver.ToggleTextCursor());
    s.driver.MoveTextCursor(2, 2);
    s.driver.EnableTextCursor(0);
    EXPECT_FALSE(s.driver.ToggleTextCursor());
    EXPECT_EQ(s.main, std::vector<uint8_t>(s.main.size(), 0));
}

} // namespace
} // namespace tavi::test
