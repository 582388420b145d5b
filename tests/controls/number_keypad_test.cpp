// The number keypad: its definition item and the refusals, placing it
// flush inside the screen, opening and closing as a pop-up with every
// covered pixel put back, its keys (press, drag off, release), the typed
// text rules and the parse, a placed keypad's keys, and the view's side:
// the page's keypad element, a number box's tap, commit, close and the keys
// a placed keypad sends to the focused box.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "controls/number_box/number_box.h"
#include "controls/number_keypad/number_keypad.h"
#include "resource/module_packet.h"
#include "tests/display/driver_test_screen.h"
#include "tests/support/picture_doc.h"
#include "writers/records/number_box_record.h"
#include "writers/records/number_keypad_item.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

constexpr uint16_t kFace = 0xF800;     // the keypad picture: red
constexpr uint16_t kBoxColor = 0x001F; // the value rectangle's colour: blue
constexpr Rgb kRed{0, 0, 248};
constexpr Rgb kRedInverted{248, 252, 0}; // red XOR the widened white
constexpr Rgb kBlue{248, 0, 0};

// A 40 x 30 keypad: the value rectangle on top, below it the keys '1' (x 2-9),
// '2' (11-18), backspace (20-25), commit (27-32) and close (34-37), rows 20-28.
NumberKeypadDef SmallKeypad()
{
    NumberKeypadDef def;
    def.width = 40;
    def.height = 30;
    def.box = {2, 2, 37, 18};
    def.boxColor = kBoxColor;
    // Key rectangles hold both edges, so '1' covers x 2 to 9 inclusive. Once the keypad is opened
    // they are moved into screen coordinates.
    def.keys = {{{2, 20, 9, 28}, '1'}, {{11, 20, 18, 28}, '2'}, {{20, 20, 25, 28}, 8}, {{27, 20, 32, 28}, 13},
                {{34, 20, 37, 28}, 27}};
    // The face colour fills everything, then box colour fills rows 2-17 and columns 2-36. That is
    // the 35 x 16 area the box {2, 2, 37, 18} gives as 37 - 2 and 18 - 2, so the right and bottom
    // edges of the box are exclusive.
    def.picture.assign(40 * 30, kFace);
    for (int y = 2; y <= 17; ++y)
        for (int x = 2; x <= 36; ++x)
            def.picture[size_t(y) * 40 + size_t(x)] = kBoxColor;
    return def;
}

// A keypad larger than the 200 x 150 screen, all face.
NumberKeypadDef Oversized(uint16_t width, uint16_t height)
{
    // Keeps the small keypad's keys and box but clears the picture and sets fill instead. The
    // oversized item is then drawn in one colour with no per-pixel data.
    NumberKeypadDef def = SmallKeypad();
    def.width = width;
    def.height = height;
    def.picture.clear();
    def.fill = kFace;
    return def;
}

// A keypad over a 200 x 150 screen whose pixels all differ, with its document.
struct Pad {
    // Item 0 is a plain picture, so keypad items start at index 1. Each pixel gets (x, y, x ^ y),
    // and x < 200 and y < 150 both fit a byte, so no two pixels match. A restore that puts even
    // one pixel in the wrong place changes the frame.
    explicit Pad(std::vector<NumberKeypadDef> defs = {SmallKeypad()}) : screen(200, 150)
    {
        writer.AddItem(SolidItem565(2, 2, 0x07E0)); // item 0: not a keypad
        for (const NumberKeypadDef& def : defs)
            writer.AddItem(NumberKeypadItem(def));
        EXPECT_TRUE(doc.Open(writer));
        screen.driver.SetDocument(&doc.doc());
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                screen.Set(x, y, Rgb{uint8_t(x), uint8_t(y), uint8_t(x ^ y)});
    }
    // Returns a copy of the main buffer, so a snapshot taken now can be compared after later
    // drawing.
    std::vector<uint8_t> Frame() const { return screen.main; }
    // Press then release at one point; the result is the release's, because the release is what
    // acts on a held key.
    uint8_t Tap(uint16_t x, uint16_t y)
    {
        keypad.OnTouch(kTouchPress, x, y);
        return keypad.OnTouch(kTouchRelease, x, y);
    }

    TvrWriter writer;
    PictureDoc doc;
    TestScreen screen;
    CTavi_NumberInputBox keypad{screen.driver};
};

// ---- Load

TEST(NumberKeypadLoad, DefaultsAfterALoad)
{
    Pad p;
    // Marks the font and colour before the load, so the asserts show Load replacing them.
    p.keypad.SetFont(0x8002, 0x1234, 0);
    ASSERT_EQ(p.keypad.Load(0xF001, 1, 3), 1);
    EXPECT_TRUE(p.keypad.IsLoaded());
    // The text colour becomes the bitwise complement of the value rectangle's colour: ~0x001F is
    // 0xFFE0.
    EXPECT_EQ(p.keypad.TextColor, uint16_t(~kBoxColor));
    EXPECT_EQ(p.keypad.TextFont, 0x8001);
    EXPECT_EQ(p.keypad.Align, 0x12);
    EXPECT_EQ(p.keypad.InputMode, 3);
    EXPECT_EQ(p.keypad.KeyCount, 5);
    EXPECT_EQ(p.keypad.Keys[3].code, 13);
    EXPECT_EQ(p.keypad.Keys[1].left, 11);
    EXPECT_EQ(p.keypad.Keys[1].bottom, 28);
    // Derived from the box {2, 2, 37, 18}: width 37 - 2 = 35, height 18 - 2 = 16.
    EXPECT_EQ(p.keypad.BoxWidth, 35);
    EXPECT_EQ(p.keypad.BoxHeight, 16);
    // The picture starts after an 18-byte head and 10 bytes per key: 18 + 5 * 10 = 68 bytes into
    // the item.
    EXPECT_EQ(p.keypad.PictureOffset, p.writer.ItemOffset(1) + 18 + 50 - 0x4000);
    EXPECT_EQ(p.keypad.Shown, 0);
    EXPECT_EQ(p.keypad.Placed, 0);
    EXPECT_EQ(p.keypad.BoundBodyID, 0xFFFF);
}

TEST(NumberKeypadLoad, RefusalsKeepTheLoadedDefinition)
{
    NumberKeypadDef exact = SmallKeypad();
    // The item is cut to 68 bytes: the head plus all five keys and nothing of the picture. This
    // still loads.
    exact.cutAt = 18 + 5 * 10; // no picture, but every key and the format
    NumberKeypadDef shortKeys = SmallKeypad();
    // One byte short of the five-key table (67 bytes), which is refused.
    shortKeys.cutAt = 18 + 5 * 10 - 1;
    NumberKeypadDef head = SmallKeypad();
    // 15 bytes does not even cover the 18-byte head.
    head.cutAt = 15;
    // Items 1 to 4 are the full keypad, exact, shortKeys and head; the case table's item numbers
    // refer to these.
    Pad p({SmallKeypad(), exact, shortKeys, head});
    struct Case {
        const char* name;
        uint16_t item;
        uint8_t result;
    };
    const Case cases[] = {
        {"a picture item", 0, 0},
        {"an item past the table", 9, 0},
        {"shorter than 18 + 10k", 3, 0},
        {"shorter than its head", 4, 0},
        {"exactly 18 + 10k", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first reloads item 1 and sets the marker font 0x8002. A refused load then
        // shows as ItemIndex staying 1 and the marker font surviving.
        ASSERT_EQ(p.keypad.Load(0xF001, 1, 0), 1);
        p.keypad.SetFont(0x8002, 0x07E0, 0);
        EXPECT_EQ(p.keypad.Load(0xF001, c.item, 1), c.result);
        EXPECT_TRUE(p.keypad.IsLoaded());
        EXPECT_EQ(p.keypad.ItemIndex, c.result ? c.item : 1);
        EXPECT_EQ(p.keypad.TextFont, c.result ? 0x8001 : 0x8002) << "a refused load changes nothing";
    }
    // A keypad that was never loaded refuses to open and returns 0 from a touch, so the touch is
    // left for others.
    CTavi_NumberInputBox none(p.screen.driver);
    EXPECT_EQ(none.OpenAt(5, 0, 0), kKeypadNotLoaded);
    EXPECT_EQ(none.OnTouch(kTouchPress, 5, 25), 0);
}

TEST(NumberKeypadLoad, TwentyKeysKeepFifteenAndFindThePictureBehindAll)
{
    NumberKeypadDef def = SmallKeypad();
    def.keys.clear();
    for (uint16_t k = 0; k < 20; ++k)
        def.keys.push_back({{uint16_t(k), 0, uint16_t(k), 0}, uint8_t('A' + k)});
    Pad p({def});
    ASSERT_EQ(p.keypad.Load(0xF001, 1, 0), 1);
    EXPECT_EQ(p.keypad.KeyCount, 15);
    EXPECT_EQ(p.keypad.Keys[14].code, 'A' + 14);
    // The picture is still found behind all twenty entries: 18 + 20 * 10 = 218 bytes in, not
    // behind the fifteen kept.
    EXPECT_EQ(p.keypad.PictureOffset, p.writer.ItemOffset(1) + 18 + 200 - 0x4000);
    p.keypad.OpenAt(1, 50, 50);
    EXPECT_EQ(p.screen.Px(50, 50), kRed);
    // (60, 55) lies in the value rectangle (52..86 x 52..67). Blue there shows the picture was
    // read from the right offset.
    EXPECT_EQ(p.screen.Px(60, 55), kBlue);
}

// A picture shorter than the keypad draws the rows it holds; the rest keeps
// the screen, never the next item's bytes (here a green picture).
TEST(NumberKeypadLoad, AShortPictureDrawsOnlyWhatTheItemHolds)
{
    NumberKeypadDef cut = SmallKeypad();
    // 68 + 40 * 2 * 2 + 20 = 248 bytes. That is two full rows of 40 two-byte pixels plus 10 pixels
    // of the third row.
    cut.cutAt = 18 + 5 * 10 + 40 * 2 * 2 + 20; // two whole rows and a part
    TvrWriter writer;
    writer.AddItem(SolidItem565(2, 2, 0));
    writer.AddItem(NumberKeypadItem(cut));
    // A green picture follows, so reading past the cut would show green instead of the screen's
    // colour.
    writer.AddItem(SolidItem565(40, 40, 0x07E0));
    PictureDoc doc;
    ASSERT_TRUE(doc.Open(writer));
    TestScreen screen(200, 150);
    screen.driver.SetDocument(&doc.doc());
    screen.Fill(Rgb{1, 2, 3});
    CTavi_NumberInputBox keypad{screen.driver};
    ASSERT_EQ(keypad.Load(0xF001, 1, 0), 1);
    ASSERT_EQ(keypad.OpenAt(1, 50, 50), kKeypadOpened);
    EXPECT_EQ(screen.Px(50, 50), kRed);
    // (89, 51) is the last pixel of the second row, which the item still holds: 50 + 39 = 89.
    EXPECT_EQ(screen.Px(89, 51), kRed);
    // From y 52 the third row's 10 pixels cover only x 50..59, so x 60 keeps the screen colour on
    // every row checked.
    for (int y = 52; y < 80; y += 3)
        EXPECT_EQ(screen.Px(60, y), (Rgb{1, 2, 3})) << y;
}

// ---- Placing, opening and closing

TEST(NumberKeypadOpen, PlacedFlushInsideTheScreen)
{
    // On 200 x 150 the 40 x 30 keypad's left can be at most 160 and its top at most 120. So (170,
    // 10) becomes (160, 10), and even 65535 clamps without wrapping.
    Pad p({SmallKeypad(), Oversized(250, 160)});
    struct Case {
        uint16_t item, x, y, left, top;
    };
    const Case cases[] = {
        {1, 10, 10, 10, 10},   {1, 159, 10, 159, 10}, {1, 160, 10, 160, 10}, {1, 170, 10, 160, 10},
        {1, 10, 119, 10, 119}, {1, 10, 130, 10, 120}, {1, 199, 149, 160, 120}, {1, 65535, 65535, 160, 120},
        {2, 30, 40, 0, 0}, // larger than the screen: at its left and top edges
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " at " << c.x << "," << c.y);
        ASSERT_EQ(p.keypad.Load(0xF001, c.item, 0), 1);
        EXPECT_EQ(p.keypad.OpenAt(7, c.x, c.y), kKeypadOpened);
        EXPECT_EQ(p.keypad.Left, c.left);
        EXPECT_EQ(p.keypad.Top, c.top);
        // Keys[0] is at box offset 2, so after opening its left is Left + 2.
        EXPECT_EQ(p.keypad.Keys[0].left, c.left + 2) << "the keys move with it";
        EXPECT_EQ(p.keypad.BoxTop, c.top + 2);
        EXPECT_EQ(p.screen.Px(c.left, c.top), kRed);
        // Each case closes first, so the next OpenAt starts with nothing shown.
        p.keypad.Close();
    }
}

TEST(NumberKeypadOpen, CloseLeavesTheFrameByteIdentical)
{
    // The oversized item is 260 x 170, larger than the screen in both directions, so its restore
    // must handle a clipped area.
    Pad p({SmallKeypad(), Oversized(260, 170)});
    const std::vector<uint8_t> before = p.Frame();
    struct Case {
        uint16_t item, x, y;
    };
    for (const Case& c : {Case{1, 20, 30}, Case{1, 199, 149}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.item);
        ASSERT_EQ(p.keypad.Load(0xF001, c.item, 0), 1);
        ASSERT_EQ(p.keypad.OpenAt(3, c.x, c.y), kKeypadOpened);
        EXPECT_NE(p.Frame(), before);
        // Pressing inverts the key. The close must still put back the screen's own pixels, not the
        // inverted ones.
        p.keypad.OnTouch(kTouchPress, uint16_t(p.keypad.Left + 5), uint16_t(p.keypad.Top + 22)); // holds '1'
        p.keypad.Close();
        EXPECT_EQ(p.Frame(), before);
        EXPECT_EQ(p.keypad.Shown, 0);
        p.keypad.Close();
        EXPECT_EQ(p.Frame(), before) << "a second close puts nothing back";
    }
}

TEST(NumberKeypadOpen, OpenAtResultsAndTheHideShowCloseTable)
{
    Pad p;
    ASSERT_EQ(p.keypad.Load(0xF001, 1, 0), 1);
    p.keypad.SetPlacement(1, 100, 100);
    p.keypad.ShowPlaced();
    const std::vector<uint8_t> before = p.Frame(); // with the placed keypad drawn
    struct Step {
        const char* what;
        int op; // 0 ShowPlaced, 1 Hide, 2 Close, 3 OpenAt(id)
        uint16_t id;
        uint8_t result;
        uint8_t shown, placed;
        uint16_t bound;
    };
    // While the keypad is placed, OpenAt only binds the box id, returning Bound or Rebound, and
    // keeps Placed 1. After Hide it opens a pop-up at the given point and Placed becomes 0.
    const Step steps[] = {
        {"show placed", 0, 0, 0, 1, 1, 0xFFFF},
        {"a box binds it", 3, 21, kKeypadBound, 1, 1, 21},
        {"another box rebinds it", 3, 22, kKeypadRebound, 1, 1, 22},
        {"close forgets the box only", 2, 0, 0, 1, 1, 0xFFFF},
        {"binds again as the first", 3, 23, kKeypadBound, 1, 1, 23},
        {"show placed forgets the box", 0, 0, 0, 1, 1, 0xFFFF},
        {"hide", 1, 0, 0, 0, 0, 0xFFFF},
        {"show without placement draws nothing", 0, 0, 0, 0, 0, 0xFFFF},
        {"now it opens as a pop-up", 3, 24, kKeypadOpened, 1, 0, 24},
        {"hide leaves a pop-up alone", 1, 0, 0, 1, 0, 24},
        {"close shuts the pop-up", 2, 0, 0, 0, 0, 24},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Ops other than OpenAt return nothing, so r stays 0 to match the table's 0 results.
        uint8_t r = 0;
        switch (s.op) {
        case 0: p.keypad.ShowPlaced(); break;
        case 1: p.keypad.Hide(); break;
        case 2: p.keypad.Close(); break;
        default: r = p.keypad.OpenAt(s.id, 10, 10); break;
        }
        EXPECT_EQ(r, s.result);
        EXPECT_EQ(p.keypad.Shown, s.shown);
        EXPECT_EQ(p.keypad.Placed, s.placed);
        EXPECT_EQ(p.keypad.BoundBodyID, s.bound);
    }
    // The pop-up at (10, 10) covers only 10..49 x 10..39, so the placed keypad's pixels at (100,
    // 100) are untouched by it and by Hide.
    EXPECT_EQ(p.screen.Px(100, 100), kRed) << "the placed keypad stays drawn: the page is replaced";
    EXPECT_EQ(p.Frame(), before) << "the pop-up put back what it covered";
}

// ---- Keys

TEST(NumberKeypadKeys, PressInvertsDragOffRestoresReleaseActs)
{
    Pad p;
    ASSERT_EQ(p.keypad.Load(0xF001, 1, 0), 1);
    p.keypad.OpenAt(1, 50, 50); // '1' at 52..59 x 70..78
    EXPECT_EQ(p.keypad.OnTouch(kTouchPress, 55, 72), kKeypadConsumed);
    // The press inverts the whole key rectangle including both edges; (60, 78) is one column past
    // it.
    EXPECT_EQ(p.screen.Px(52, 70), kRedInverted);
    EXPECT_EQ(p.screen.Px(59, 78), kRedInverted);
    EXPECT_EQ(p.screen.Px(60, 78), kRed);
    EXPECT_EQ(p.keypad.OnTouch(kTouchDrag, 59, 78), kKeypadConsumed) << "edges included";
    // Leaving the key restores its pixels but is still consumed, because the point lies on the
    // keypad.
    EXPECT_EQ(p.keypad.OnTouch(kTouchDrag, 60, 78), kKeypadConsumed) << "off the key, still on the keypad";
    EXPECT_EQ(p.screen.Px(52, 70), kRed);
    EXPECT_EQ(p.keypad.OnTouch(kTouchDrag, 66, 72), kKeypadConsumed) << "onto key '2', which is held now";
    EXPECT_EQ(p.screen.Px(61, 70), kRedInverted);
    EXPECT_EQ(p.keypad.OnTouch(kTouchDrag, 60, 72), kKeypadConsumed);
    EXPECT_EQ(p.screen.Px(61, 70), kRed);
    // After the drag from '2' back off a key, nothing is held. The release over '1' therefore
    // types nothing.
    EXPECT_EQ(p.keypad.OnTouch(kTouchRelease, 55, 72), kKeypadConsumed) << "the release after a drag off does nothing";
    EXPECT_EQ(p.keypad.Input.length, 0);

    EXPECT_EQ(p.Tap(55, 72), '1');
    EXPECT_EQ(p.screen.Px(52, 70), kRed);
    p.keypad.OnTouch(kTouchPress, 67, 72);
    // A held key acts on release even when the release is far off the keypad.
    EXPECT_EQ(p.keypad.OnTouch(kTouchRelease, 199, 0), '2') << "wherever the release happens";
    EXPECT_EQ(std::vector<uint8_t>(p.keypad.Input.Typed().begin(), p.keypad.Input.Typed().end()),
              (std::vector<uint8_t>{'1', '2'}));
    // (80, 72) is the commit key, 77..82 after the move. The commit parses the typed "12" into 12.
    EXPECT_EQ(p.Tap(80, 72), kKeypadCommit);
    EXPECT_EQ(*p.keypad.GetValuePtr(), 12u);

    // x 50 is the keypad's left edge: a touch there returns 0, not consumed.
    EXPECT_EQ(p.Tap(50, 60), 0) << "the keypad's edge is not strictly inside";
    EXPECT_EQ(p.Tap(51, 51), kKeypadConsumed) << "between keys";
    EXPECT_EQ(p.Tap(10, 10), 0) << "off the keypad";
}

TEST(NumberKeypadKeys, TypedTextIsDrawnAndErased)
{
    Pad p;
    ASSERT_EQ(p.keypad.Load(0xF001, 1, 0), 1);
    p.keypad.OpenAt(1, 50, 50); // the value rectangle: 52..87 x 52..67
    // Counts pixels in the value rectangle that are not the box colour. This excludes column 87,
    // which is the box's exclusive right edge.
    auto countText = [&] {
        int text = 0;
        for (int y = 52; y <= 67; ++y)
            for (int x = 52; x <= 86; ++x)
                text += p.screen.Px(x, y) != kBlue;
        return text;
    };
    EXPECT_EQ(countText(), 0);
    p.Tap(55, 72);
    const int one = countText();
    EXPECT_GT(one, 0);
    EXPECT_EQ(p.screen.Px(53, 60), kBlue) << "right-aligned: the left of the rectangle stays empty";
    EXPECT_GT(p.keypad.TextExtentLast.right, p.keypad.TextExtentLast.left);
    p.Tap(67, 72);
    EXPECT_GT(countText(), one);
    p.Tap(80, 72);
    EXPECT_EQ(p.keypad.Input.length, 2) << "the commit leaves the text";
    // (72, 72) hits the backspace key at 70..75.
    EXPECT_EQ(p.Tap(72, 72), kKeypadBackspace);
    EXPECT_EQ(countText(), one) << "the second digit is erased";
    EXPECT_EQ(p.Tap(72, 72), kKeypadBackspace);
    EXPECT_EQ(countText(), 0);
}

struct TextCase {
    const char* keys; // 'B' backspace, 'C' clear
    uint8_t mode;
    // The text expected after the keys.
    const char* text;
    // The expected parse as raw 32 bits: integers as two's complement, floats through Bits.
    uint32_t bits;
};

TEST(NumberKeypadText, RulesAndParse)
{
    // Mode 0 drops '-' and '.' and replaces a lone leading zero; mode 1 toggles a leading sign
    // wherever '-' is typed; mode 2 drops '-' but takes one point; mode 3 takes both. At most ten
    // digits are kept.
    const TextCase cases[] = {
        {"-.5", 0, "5", 5},
        {"05", 0, "5", 5},
        {"00", 0, "0", 0},
        {"123", 0, "123", 123},
        {"-1.25", 3, "-1.25", Bits(-1.25f)},
        {"-7", 2, "7", Bits(7.0f)},
        {"123-", 1, "-123", uint32_t(-123)},
        {"123--", 1, "123", 123},
        {"-", 1, "-", 0},
        {"-00", 1, "-0", 0},
        {"-07", 1, "-7", uint32_t(-7)},
        {"12345678901", 0, "1234567890", 1234567890},
        {"9999999999", 0, "9999999999", 1410065407u},
        {"123456789-", 1, "-12345678", uint32_t(-12345678)},
        {"1234567890-", 1, "-123456789", uint32_t(-123456789)},
        {".", 2, "", Bits(0.0f)},
        {"-.", 3, "-", Bits(-0.0f)},
        {"12345678.", 2, "12345678.", Bits(12345678.0f)},
        {"123456789.", 2, "123456789", Bits(123456789.0f)},
        {"1.2.5", 2, "1.25", Bits(1.25f)},
        {"12.5", 2, "12.5", Bits(12.5f)},
        {"0.05", 2, "0.05", Bits(0.05f)},
        {"12B", 0, "1", 1},
        {"B", 0, "", 0},
        {"12C3", 0, "3", 3},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " in mode " << int(c.mode));
        KeypadText text;
        for (const char* k = c.keys; *k; ++k) {
            // The letters 'B' and 'C' stand in for the backspace and clear codes; every other
            // character is sent as its own code.
            uint8_t code = *k == 'B' ? kKeypadBackspace : *k == 'C' ? kKeypadClear : uint8_t(*k);
            ApplyKeypadKey(text, code, c.mode);
        }
        std::span<const uint8_t> typed = text.Typed();
        EXPECT_EQ(std::string(typed.begin(), typed.end()), c.text);
        EXPECT_EQ(ParseKeypadText(typed, c.mode).bits, c.bits);
    }
    KeypadText text;
    // Commit and a letter are not text edits, so ApplyKeypadKey returns false for them.
    EXPECT_FALSE(ApplyKeypadKey(text, kKeypadCommit, 3));
    EXPECT_FALSE(ApplyKeypadKey(text, 'A', 3));
    EXPECT_TRUE(ParseKeypadText(std::vector<uint8_t>{'1', '.'}, 0).hasPoint);
    EXPECT_EQ(ParseKeypadText(std::vector<uint8_t>{'1', '2', '.', '5'}, 0).bits, Bits(12.5f))
        << "the point is no digit, whatever the mode";
}

// The placed keypad's keys go back as codes for the focused box; it types nothing itself.
TEST(NumberKeypadKeys, PlacedKeypadReturnsCodeWithBit7)
{
    Pad p;
    ASSERT_EQ(p.keypad.Load(0xF001, 1, 0), 1);
    p.keypad.SetPlacement(1, 50, 50);
    p.keypad.ShowPlaced();
    EXPECT_EQ(p.keypad.OnTouch(kTouchPress, 55, 72), kKeypadConsumed);
    // With no box bound, even a held key's release only consumes the touch.
    EXPECT_EQ(p.keypad.OnTouch(kTouchRelease, 55, 72), kKeypadConsumed) << "no box bound";
    // The keypad is placed, so this binds id 30 and ignores the point (0, 0), as in the hide/show
    // table.
    p.keypad.OpenAt(30, 0, 0);
    EXPECT_EQ(p.keypad.OnTouch(kTouchPress, 55, 72), kKeypadConsumed) << "held";
    // The key's code comes back with bit 7 set, marking it for the focused box.
    EXPECT_EQ(p.keypad.OnTouch(kTouchRelease, 55, 72), '1' | 0x80);
    EXPECT_EQ(p.Tap(80, 72), 13 | 0x80);
    // Nothing was typed into the keypad's own text.
    EXPECT_EQ(p.keypad.Input.length, 0);
    // (52, 52) lies in the value rectangle, not on a key.
    EXPECT_EQ(p.Tap(52, 52), kKeypadConsumed);
}

// ---- On a page: the keypad element, a number box's tap and the keypad's answer

constexpr uint16_t kPageColor = 0x07E0;

std::vector<uint8_t> KeypadElement(uint16_t item, uint8_t mode, bool placed, uint16_t x, uint16_t y)
{
    // The item number and the x and y are big-endian, and the byte after the four zeros is the
    // placed flag. 0x80 0x01 and 0xFF 0xE0 match the font and colour the element test reads back.
    std::vector<uint8_t> data{uint8_t(item >> 8), uint8_t(item), mode, 0x80, 0x01, 0xFF, 0xE0, 0, 0,
                              uint8_t(placed), uint8_t(x >> 8), uint8_t(x), uint8_t(y >> 8), uint8_t(y)};
    return EncodeFrame(0x50, data);
}

struct KeypadPage {
    // A keypad element at (300, 300) and two signed boxes 400 and 401 stacked 40 pixels apart,
    // with 400 linked to 401. A second page follows for GuiSwitch.
    explicit KeypadPage(bool placed, uint16_t keypadItem = 1)
    {
        TvrWriter w;
        w.AddItem(SolidItem565(2, 2, 0));
        w.AddItem(NumberKeypadItem(SmallKeypad()));
        TvrPage page = FilledPage(kPageColor);
        page.frames.push_back(KeypadElement(keypadItem, 0, placed, 300, 300));
        for (uint16_t k = 0; k < 2; ++k) {
            NumberBoxRecord box{.id = uint16_t(400 + k), .rect = {10, uint16_t(10 + 40 * k), 100, uint16_t(29 + 40 * k)},
                                .format = kNumberSigned, .touchLook = 1, .frameKind = 20, .minValue = -1000,
                                .maxValue = 1000};
            box.link = k == 0 ? 401 : kNoBody;
            page.frames.push_back(NumberBoxRecordFrame(box));
        }
        w.AddPage(page);
        w.AddPage(FilledPage(0x001F));
        ViewOptions options;
        // Registers the number box class so FindBody returns boxes the static_cast in Box can use.
        options.bodyClasses = classes;
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        view().OnInitialUpdate();
    }
    CTavi_SimulateView& view() { return *rig->view; }
    CTavi_BodyNumberEdit& Box(uint16_t id) { return static_cast<CTavi_BodyNumberEdit&>(*view().FindBody(id)); }
    // A tap on a box as the touch dispatch hands it over.
    void TapBox(uint16_t id)
    {
        CTavi_BodyNumberEdit& box = Box(id);
        for (uint8_t kind : {kTouchPress, kTouchRelease}) {
            // Presses 5 pixels inside the box's corner, so both events fall on it.
            TouchEvent t{kind, uint16_t(box.X0 + 5), uint16_t(box.Y0 + 5)};
            uint8_t r = box.OnTouch(t);
            // Each event's result goes through TouchResult to AfterBodyEvent, which is where the
            // view opens the keypad or sends keys.
            view().AfterBodyEvent(box, box.TouchResult(r, t));
        }
    }
    uint8_t TapKeypad(uint16_t dx, uint16_t dy)
    {
        const CTavi_NumberInputBox& k = view().NumberKeypad();
        // Offsets are from the keypad's current corner, so key positions stay valid wherever it
        // opened.
        uint16_t x = uint16_t(k.Left + dx), y = uint16_t(k.Top + dy);
        view().OfferTouchToPopups(kTouchPress, x, y);
        return view().OfferTouchToPopups(kTouchRelease, x, y);
    }

    std::array<BodyClass, 1> classes{NumberBoxClass()};
    std::unique_ptr<ViewRig> rig;
};

TEST(NumberKeypadOnPage, TheElementLoadsItAndSetsTheKeypadFlag)
{
    // Item 0 is a picture, so the element loads nothing.
    KeypadPage refused(false, 0);
    EXPECT_FALSE(refused.view().IsKeypadDefined()) << "a picture item loads no keypad";
    refused.TapBox(400);
    EXPECT_EQ(refused.Box(400).GetEditState(), kEditIdle) << "no keypad: the tap only flashes";

    KeypadPage p(false);
    EXPECT_TRUE(p.view().IsKeypadDefined());
    EXPECT_EQ(p.view().NumberKeypad().TextFont, 0x8001);
    EXPECT_EQ(p.view().NumberKeypad().TextColor, 0xFFE0);
    EXPECT_EQ(p.view().NumberKeypad().Shown, 0);

    KeypadPage placed(true);
    EXPECT_EQ(placed.view().NumberKeypad().Shown, 1);
    EXPECT_EQ(placed.rig->Px(300, 300), Widened(kFace)) << "drawn with the page";
    // Switching page drops the placed keypad: it is no longer shown or placed.
    placed.view().GuiSwitch(1);
    EXPECT_EQ(placed.view().NumberKeypad().Shown, 0) << "forgotten with its page";
    EXPECT_EQ(placed.view().NumberKeypad().Placed, 0);
}

// The flag belongs to the loaded document: set by the page that loads a
// keypad, kept by the pages after it, cleared when a document is loaded.
TEST(NumberKeypadOnPage, ANewDocumentClearsTheKeypadFlag)
{
    TvrWriter w;
    // Starting on page 1, which has no keypad element, shows the flag begins clear.
    w.header.startPage = 1;
    w.AddItem(SolidItem565(2, 2, 0));
    w.AddItem(NumberKeypadItem(SmallKeypad()));
    TvrPage keypadPage = FilledPage(kPageColor);
    keypadPage.frames.push_back(KeypadElement(1, 0, false, 300, 300));
    w.AddPage(keypadPage);
    w.AddPage(FilledPage(0x001F));
    ViewRig rig(&w, ViewOptions{});
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    EXPECT_FALSE(rig.view->IsKeypadDefined()) << "the start page defines none";
    rig.view->GuiSwitch(0);
    EXPECT_TRUE(rig.view->IsKeypadDefined());
    rig.view->GuiSwitch(1);
    EXPECT_TRUE(rig.view->IsKeypadDefined()) << "kept by a page without one";
    // A second OnInitialUpdate here stands for loading a document, and it clears the flag.
    rig.view->OnInitialUpdate();
    EXPECT_FALSE(rig.view->IsKeypadDefined()) << "cleared for the new document";
}

TEST(NumberKeypadOnPage, TapOpensBesideTheBoxAndCommitWritesIt)
{
    KeypadPage p(false);
    const std::vector<uint8_t> page(p.view().FrameBits().begin(), p.view().FrameBits().end());
    p.TapBox(400);
    const CTavi_NumberInputBox& k = p.view().NumberKeypad();
    ASSERT_EQ(k.Shown, 1);
    // The pop-up opens at the box's bottom-right corner: rect {10, 10, 100, 29} gives (100, 29).
    EXPECT_EQ(k.Left, 100);
    EXPECT_EQ(k.Top, 29);
    EXPECT_EQ(k.InputMode, 1) << "a signed box takes '-'";
    EXPECT_EQ(p.view().PopupOwner(), 400);
    EXPECT_EQ(p.rig->Px(100, 29), Widened(kFace));
    // The rectangle 110..120 x 40..50 lies inside the pop-up's 100..139 x 29..58.
    EXPECT_TRUE(p.view().IsCoveredByPopup(110, 40, 120, 50));
    EXPECT_EQ(p.Box(400).GetEditState(), kEditEditing) << "waiting for the keypad";

    EXPECT_EQ(p.TapKeypad(5, 22), '1');
    // (17, 22) hits '2' at 11..18; (30, 22) below hits commit at 27..32.
    EXPECT_EQ(p.TapKeypad(17, 22), '2');
    EXPECT_EQ(p.TapKeypad(30, 22), kKeypadCommit);
    EXPECT_EQ(k.Shown, 0);
    EXPECT_EQ(p.view().PopupOwner(), kNoBody);
    EXPECT_EQ(p.Box(400).GetValueBits(), 12u);
    EXPECT_EQ(p.Box(400).GetEditState(), kEditIdle);
    // The commit writes 12 into the box, which passes it to the box its link names.
    EXPECT_EQ(p.Box(401).GetValueBits(), 12u) << "handed on to the linked box";
    EXPECT_EQ(p.view().Reports().Count(), 1u);
    // The frame is compared with the copy taken before the tap. It matches only because the box's
    // own redraw has not happened yet.
    EXPECT_EQ(std::vector<uint8_t>(p.view().FrameBits().begin(), p.view().FrameBits().end()), page)
        << "every covered pixel is back, the box not yet redrawn";
    EXPECT_TRUE(p.view().TakeTouchKeySteps().empty());
}

TEST(NumberKeypadOnPage, CloseKeyAndOutOfRangeCommitKeepTheValue)
{
    KeypadPage p(false);
    p.Box(400).SetValueInt(5);
    p.TapBox(400);
    EXPECT_EQ(p.TapKeypad(5, 22), '1');
    // (36, 22) hits the close key at 34..37. The value set before, 5, is kept.
    EXPECT_EQ(p.TapKeypad(36, 22), kKeypadClose);
    EXPECT_EQ(p.view().NumberKeypad().Shown, 0);
    EXPECT_EQ(p.view().PopupOwner(), kNoBody);
    EXPECT_EQ(p.Box(400).GetValueBits(), 5u);
    EXPECT_EQ(p.Box(400).GetEditState(), kEditIdle);

    p.TapBox(400);
    for (int i = 0; i < 5; ++i)
        p.TapKeypad(5, 22); // 11111: out of the box's range
    EXPECT_EQ(p.TapKeypad(30, 22), kKeypadCommit);
    EXPECT_EQ(p.Box(400).GetValueBits(), 5u);
    // The out-of-range commit still closes the pop-up, but it leaves the value and sends no
    // report.
    EXPECT_EQ(p.view().Reports().Count(), 0u) << "a rejected value reports nothing";
    EXPECT_EQ(p.view().PopupOwner(), kNoBody);
}

TEST(NumberKeypadOnPage, PlacedKeypadWorksTheFocusedBoxThroughKeys)
{
    KeypadPage p(true);
    p.TapBox(400);
    using K = TouchKeyStep::Kind;
    EXPECT_EQ(p.view().TakeTouchKeySteps(),
              (std::vector<TouchKeyStep>{{K::Settle, 400}, {K::Select, 400}, {K::Key, 0x5A}}));
    EXPECT_EQ(p.view().PopupOwner(), kNoBody) << "a placed keypad has no owner";
    p.TapBox(401);
    // Moving to box 401 first sends a key to the old box, then settles and selects 401.
    EXPECT_EQ(p.view().TakeTouchKeySteps(),
              (std::vector<TouchKeyStep>{{K::Key, 0x5A}, {K::Settle, 401}, {K::Select, 401}, {K::Key, 0x5A}}));
    EXPECT_EQ(p.TapKeypad(5, 22), '1' | 0x80);
    EXPECT_EQ(p.view().TakeTouchKeySteps(), (std::vector<TouchKeyStep>{{K::Key, '1'}}));
    // (22, 22) hits backspace at 20..25.
    EXPECT_EQ(p.TapKeypad(22, 22), 8 | 0x80);
    EXPECT_EQ(p.view().TakeTouchKeySteps(), (std::vector<TouchKeyStep>{{K::Key, 0x66}}));
    EXPECT_EQ(p.TapKeypad(30, 22), 13 | 0x80);
    // Commit and close also send a selection of kNoBody after their key, which drops the focused
    // box.
    EXPECT_EQ(p.view().TakeTouchKeySteps(), (std::vector<TouchKeyStep>{{K::Key, 0x5A}, {K::Select, kNoBody}}));
    EXPECT_EQ(p.TapKeypad(36, 22), 27 | 0x80);
    EXPECT_EQ(p.view().TakeTouchKeySteps(), (std::vector<TouchKeyStep>{{K::Key, 0x1B}, {K::Select, kNoBody}}));
}

} // namespace
} // namespace tavi::test
