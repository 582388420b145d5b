// The soft keyboard: loading its definition item, the start page by input
// type, its keys on every page (pinyin with candidates and paging, symbols,
// ASCII with the number, IPv4 and IPv6 checks), the limits of its text, and
// the pixels it puts back when it closes. Also the generated pinyin table.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/soft_keyboard/address_entry.h"
#include "controls/soft_keyboard/pinyin_lookup.h"
#include "controls/soft_keyboard/pinyin_table.h"
#include "controls/soft_keyboard/soft_keyboard.h"
#include "display/back_bmp_driver.h"
#include "display/frame_layout.h"
#include "controls/string_box/string_box.h"
#include "resource/module_packet.h"
#include "tests/support/picture_doc.h"
#include "writers/records/soft_keyboard_item.h"
#include "writers/records/string_box_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The screen the rig allocates is 400 by 240. OpensFlushWithTheBottomRightCorner relies on it: a
// keyboard 300 wide, opened at x 399, ends up with its left edge at 100.
constexpr uint16_t kW = 400, kH = 240;
// One 565 colour per page picture, indexed by page number in KeyPage. PageColorShown can then tell
// which page is drawn by reading a single pixel.
constexpr std::array<uint16_t, 6> kPageColors = {0x0011, 0x0022, 0x0033, 0x0440, 0x0880, 0x8000};
constexpr uint16_t kScreenColor = 0x07E0;

// Copies the string byte for byte, with no terminator, so it compares directly with GetText and
// SetText buffers.
Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// Keys laid out in cells of 15 x 12 pixels, 20 to a row, in the order given.
KeyPageDef KeyPage(uint8_t page, const std::vector<uint8_t>& codes)
{
    // Every page picture is 300 by 100. For key index i, left is i % 20 * 15 and top is i / 20 *
    // 12. Index 21 gives left 15, top 12, right 28, bottom 22, so a 2-pixel gap separates
    // neighbouring keys.
    KeyPageDef def{300, 100, kPageColors[page], {}};
    for (size_t i = 0; i < codes.size(); ++i) {
        uint16_t left = uint16_t(i % 20 * 15), top = uint16_t(i / 20 * 12);
        def.keys.push_back({codes[i], left, top, uint16_t(left + 13), uint16_t(top + 10)});
    }
    return def;
}

// The bounds are inclusive, and the counter is an int so that the loop condition can fail even
// when last is 255.
std::vector<uint8_t> Range(uint8_t first, uint8_t last)
{
    std::vector<uint8_t> v;
    for (int c = first; c <= last; ++c)
        v.push_back(uint8_t(c));
    return v;
}

// Concatenates the lists in order; the key order on a page follows it.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// These codes are appended to every page, so Tap finds backspace (8), clear (12), commit (13),
// close (27) and the page-switching codes whichever page is shown.
const std::vector<uint8_t> kControlKeys = {8, 12, 13, 27, 18, 144, 145, 146};

KeyboardDef FullKeyboard()
{
    KeyboardDef def;
    // Page 0 serves pinyin. Its letters come first, so PageKeys[0][25] is 'z'; 160 and 0x7E are
    // the punctuation and blank keys checked in KeysAndTheirRules.
    def.pages[0] = KeyPage(0, Join({Range('a', 'z'), kControlKeys, {160, 161, 162, 0x20, 0x7E}}));
    def.pages[1] = KeyPage(1, Join({{0x30, 0x31, 0x62, 0x63, 0x20, 160, 0x2F}, kControlKeys}));
    def.pages[2] = KeyPage(2, Join({{0x33, 0x34}, kControlKeys}));
    // Page 3 also carries 200, a code the "type 2 letters" case shows is never inserted as text.
    def.pages[3] = KeyPage(3, Join({Range('0', '9'), Range('a', 'g'), {'+', '-', '.', ' ', ':', 200}, kControlKeys}));
    def.pages[4] = KeyPage(4, Join({Range('A', 'G'), kControlKeys}));
    // Page 5 holds the digits and signs for type 1, plus an 'x' that type 1 must refuse.
    def.pages[5] = KeyPage(5, Join({Range('0', '9'), {'+', '-', '.', ' ', 'x'}, kControlKeys}));
    return def;
}

struct KeyboardRig {
    // Writes the keyboard item as item 0 ahead of any extra items, so Load(kKeyboardOwnId, 0)
    // takes the full definition and later Loads can target items 1 onward. The screen is filled
    // before the keyboard exists, so a snapshot taken before Open holds the bare screen.
    explicit KeyboardRig(const KeyboardDef& def = FullKeyboard(), std::vector<TvrItem> extra = {})
    {
        TvrWriter w;
        w.AddItem(SoftKeyboardItem(def));
        for (auto& item : extra)
            w.AddItem(std::move(item));
        w.AddPage(TvrPage{});
        EXPECT_TRUE(doc.Open(w));
        memory.resize(FrameBytes(kW, kH));
        driver.AttachScreen(kW, kH, memory);
        driver.SetDocument(&doc.doc());
        FillScreen();
        kb.SetDocument(&doc.doc());
        kb.SetDriver(&driver);
        // Document and driver are both set before Load. loaded keeps the result so each test can
        // assert on it.
        loaded = kb.Load(kKeyboardOwnId, 0);
    }
    // A screen of two colours, so that a wrong restore shows.
    void FillScreen()
    {
        // The top band in another colour means a restore from the wrong offset changes the screen
        // and fails the byte-for-byte comparisons.
        driver.FillRect565(0, 0, kW - 1, kH - 1, kScreenColor);
        driver.FillRect565(0, 0, kW - 1, 10, 0xF800);
    }
    void Open(uint8_t type, const std::string& text = "", uint8_t max = 128, uint16_t x = 10, uint16_t y = 10)
    {
        // The text is set before Open, and 77 is the body id the tests expect back in BoundBodyID.
        kb.SetText(Text(text));
        kb.Open(77, x, y, type, max);
    }
    // Presses and releases the key with that code on the shown page, or a paging key or candidate slot.
    uint8_t Tap(uint8_t code)
    {
        // A missing key yields code 0, which fails the check here but still taps at the centre of
        // an empty rectangle.
        KeyEntry k = Find(code);
        EXPECT_NE(k.code, 0) << "no key " << int(code);
        uint16_t x = uint16_t((k.left + k.right) / 2), y = uint16_t((k.top + k.bottom) / 2);
        // Touch kind 2 is the press and 1 the release. Only the release's return value is passed
        // back, because commit and close report there.
        kb.OnTouch(2, x, y);
        return kb.OnTouch(1, x, y);
    }
    KeyEntry Find(uint8_t code) const
    {
        // Page keys are stored relative to the page picture, so both the keyboard origin and the
        // page origin are added. Paging keys are relative to the keyboard only, and candidate
        // slots are already in screen coordinates.
        for (const KeyEntry& k : kb.PageKeys[kb.CurrentPage])
            if (k.code == code)
                return {code, uint16_t(kb.Left + kb.PageOriginX + k.left), uint16_t(kb.Top + kb.PageOriginY + k.top),
                        uint16_t(kb.Left + kb.PageOriginX + k.right), uint16_t(kb.Top + kb.PageOriginY + k.bottom)};
        for (const KeyEntry& k : kb.PagingKeys)
            if (k.code == code)
                return {code, uint16_t(kb.Left + k.left), uint16_t(kb.Top + k.top), uint16_t(kb.Left + k.right),
                        uint16_t(kb.Top + k.bottom)};
        for (const KeyEntry& k : kb.Slots)
            if (k.code == code)
                return k;
        return {};
    }
    void Type(const std::string& keys)
    {
        for (char c : keys)
            Tap(uint8_t(c));
    }
    // Reads only GetLength bytes of EditText, ignoring whatever lies past the text's end.
    std::string Edit() { return std::string(kb.EditText.data(), kb.EditText.data() + kb.GetLength()); }
    uint32_t Px(uint16_t x, uint16_t y) const { return driver.GetPixel24(x, y, driver.BufferPixels(kBufferMain)); }
    Bytes Screen() const
    {
        auto p = driver.BufferPixels(kBufferMain);
        return Bytes(p.begin(), p.end());
    }
    // The page picture's colour where no key lies (the last row of the page).
    uint32_t PageColorShown() const { return Px(uint16_t(kb.Left + 290), uint16_t(kb.Top + kb.PageOriginY + 98)); }

    PictureDoc doc;
    std::vector<uint8_t> memory;
    CTavi_BackBMPDriver driver;
    CTavi_StringInputBox kb;
    bool loaded = false;
};

std::string Candidates(const CTavi_StringInputBox& kb)
{
    return std::string(kb.Candidates.begin(), kb.Candidates.end());
}

// Linear search by exact syllable. A missing syllable returns "?", which no real candidate row
// equals, so the comparison fails visibly.
std::string Row(std::string_view syllable)
{
    for (const PinyinEntry& e : PinyinTable())
        if (e.syllable == syllable)
            return std::string(e.candidates.begin(), e.candidates.end());
    return "?";
}

// ---- Load

TEST(SoftKeyboard, LoadsTheBlocksInTheItemsOrder)
{
    // Each expectation pins one block of the item to the field it fills, including that the page
    // blocks are not stored in page order.
    KeyboardRig rig;
    ASSERT_TRUE(rig.loaded);
    EXPECT_EQ(rig.kb.Width, 300);
    EXPECT_EQ(rig.kb.EditLine.width, 292);
    EXPECT_EQ(rig.kb.EditLine.height, 24);
    EXPECT_EQ(rig.kb.CandidateLine.background, 0xC618);
    EXPECT_EQ(rig.kb.PagingKeys[1].code, 150);
    EXPECT_EQ(rig.kb.PageKeys[3][0].code, '0') << "the fifth block is page 3";
    EXPECT_EQ(rig.kb.PageKeys[4][0].code, 'A') << "the fourth block is page 4";
    EXPECT_EQ(rig.kb.PageKeys[5][0].code, '0');
    EXPECT_EQ(rig.kb.PageKeys[0][25].code, 'z');

    // Type 2 starts on page 3. 146 then moves to page 4, and the sampled page colour confirms the
    // picture was redrawn.
    rig.Open(2);
    ASSERT_TRUE(rig.kb.IsShown());
    EXPECT_EQ(rig.kb.CurrentPage, 3);
    EXPECT_EQ(rig.PageColorShown(), Widen565To32(kPageColors[3]));
    rig.Tap(146);
    EXPECT_EQ(rig.kb.CurrentPage, 4);
    EXPECT_EQ(rig.PageColorShown(), Widen565To32(kPageColors[4]));
    // x 1 on the keyboard's left edge lies outside the page picture, so this pixel shows the base
    // picture's colour.
    EXPECT_EQ(rig.Px(rig.kb.Left + 1, rig.kb.Top + 55), Widen565To32(0x4208)) << "the base picture";
}

TEST(SoftKeyboard, APageOfSixtyKeysKeepsFifty)
{
    KeyboardDef def = FullKeyboard();
    // 10 digits, 26 small and 24 capital letters make 60 keys. Only 50 are kept: index 36 is 'A',
    // so index 49 is 'N'.
    def.pages[3] = KeyPage(3, Join({Range('0', '9'), Range('a', 'z'), Range('A', 'X')}));
    ASSERT_EQ(def.pages[3]->keys.size(), 60u);
    KeyboardRig rig(def);
    ASSERT_TRUE(rig.loaded);
    EXPECT_EQ(rig.kb.PageKeys[3][49].code, 'N');
    EXPECT_EQ(rig.kb.PageKeys[4][0].code, 'A') << "the next list starts after the skipped keys";
    EXPECT_EQ(rig.kb.PageKeys[5][0].code, '0');
}

TEST(SoftKeyboard, RefusesItemsThatDoNotHoldTheirHeaderOrKeys)
{
    // Three broken copies become items 1 to 3: the header cut to 160 bytes, the key lists cut
    // short, and a wrong item type. Item 9 does not exist.
    TvrItem full = SoftKeyboardItem(FullKeyboard());
    TvrItem shortHeader = full;
    shortHeader.data.resize(160);
    TvrItem shortKeys = full;
    shortKeys.data.resize(161 + 9 * 10);
    TvrItem wrongType = full;
    wrongType.type = 0xE1;
    KeyboardRig rig(FullKeyboard(), {shortHeader, shortKeys, wrongType});
    ASSERT_TRUE(rig.loaded);
    for (uint16_t item : {1, 2, 3, 9}) {
        SCOPED_TRACE(item);
        // A failed Load still records the new own id. It leaves the keyboard unbound, with
        // BoundBodyID 0xFFFF, and keeps the keys loaded from item 0.
        EXPECT_FALSE(rig.kb.Load(0x1234, item));
        EXPECT_EQ(rig.kb.OwnId, 0x1234);
        EXPECT_EQ(rig.kb.BoundBodyID, 0xFFFF);
        EXPECT_EQ(rig.kb.PageKeys[3][0].code, '0') << "the old definition stays";
    }
}

TEST(SoftKeyboard, PictureSizesStayInsideTheItem)
{
    KeyboardDef def = FullKeyboard();
    TvrItem item = SoftKeyboardItem(def);
    // Page 5's block (the sixth) points far past the item's end.
    size_t block5 = 67 + 5 * 14;
    item.data[block5 + 3] = 0x7F;
    KeyboardRig rig(def, {item});
    ASSERT_TRUE(rig.kb.Load(kKeyboardOwnId, 1));
    EXPECT_EQ(rig.kb.PagePictures[5].size, 0u);
    EXPECT_LE(rig.kb.PagePictures[3].size, item.data.size());
    rig.Open(1);
    EXPECT_TRUE(rig.kb.IsShown()) << "draws what it can";
}

// ---- Opening

TEST(SoftKeyboard, StartPageByInputType)
{
    struct Case {
        uint8_t type;
        std::vector<int> missing;
        bool shown;
        uint8_t page;
    };
    // When the preferred start page is missing, another page is chosen: type 1 falls back from 5
    // to 3, type 2 from 3 to 4, and type 8 from 3 and 4 to 5. Type 2 with pages 3, 4 and 5 all
    // missing, and types 0 and 9, do not open. Such a failed open leaves the keyboard unbound.
    const std::vector<Case> cases = {
        {1, {}, true, 5}, {2, {}, true, 3}, {3, {}, true, 0}, {4, {}, true, 3}, {5, {}, true, 5},
        {6, {}, true, 5}, {7, {}, true, 5}, {8, {}, true, 3},
        {1, {5}, true, 3}, {2, {3}, true, 4}, {8, {3, 4}, true, 5},
        {0, {}, false, 0}, {9, {}, false, 0}, {2, {3, 4, 5}, false, 0},
        {3, {0}, true, 0}, // no page drawn; the page stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " missing " << c.missing.size());
        KeyboardDef def = FullKeyboard();
        for (int m : c.missing)
            def.pages[size_t(m)].reset();
        KeyboardRig rig(def);
        rig.Open(c.type);
        EXPECT_EQ(rig.kb.IsShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(rig.kb.CurrentPage, c.page);
            EXPECT_EQ(rig.kb.BoundBodyID, 77);
        } else {
            EXPECT_EQ(rig.kb.BoundBodyID, 0xFFFF);
        }
    }
}

TEST(SoftKeyboard, OpensFlushWithTheBottomRightCorner)
{
    KeyboardRig rig;
    // The keyboard is moved back inside the screen. Left is 400 - 300 = 100 and Top is 240 - 160 =
    // 80, so the keyboard is 160 tall.
    rig.Open(2, "", 128, kW - 1, kH - 1);
    EXPECT_EQ(rig.kb.Left, kW - 300);
    EXPECT_EQ(rig.kb.Top, kH - 160);
}

// ---- Commit and close put back every pixel

TEST(SoftKeyboard, CommitAndCloseRestoreTheCoveredPixels)
{
    // Commit (13) and close (27) both return their own code, close the keyboard and restore the
    // screen. Both also leave the typed text readable through GetText.
    for (uint8_t key : {13, 27}) {
        SCOPED_TRACE(int(key));
        KeyboardRig rig;
        Bytes before = rig.Screen();
        rig.Open(2, "ab");
        EXPECT_NE(rig.Screen(), before);
        rig.Type("cd");
        uint8_t result = rig.Tap(key);
        EXPECT_EQ(result, key);
        EXPECT_FALSE(rig.kb.IsShown());
        EXPECT_EQ(rig.Screen(), before);
        EXPECT_EQ(rig.kb.GetText(), Text("abcd"));
    }
    KeyboardRig rig;
    Bytes before = rig.Screen();
    // Opening in the bottom-right corner, then closing twice, checks that the save area follows
    // the moved position and that a second Close restores nothing stale.
    rig.Open(3, "", 128, kW - 1, kH - 1);
    rig.kb.Close();
    EXPECT_EQ(rig.Screen(), before);
    rig.kb.Close();
    EXPECT_EQ(rig.Screen(), before) << "a second close changes nothing";
}

// An edit or candidate line reversed, or reaching past the keyboard, is cut
// to the keyboard (or left empty) at load: typing, paging and closing leave
// no mark outside the pixels the keyboard saved.
TEST(SoftKeyboard, LinesPastTheKeyboardLeaveNoMarkAfterClose)
{
    using Line = std::array<uint16_t, 4>; // left, top, right, bottom
    struct Case {
        const char* name;
        Line edit, candidate;
        uint16_t editWidth, candidateHeight;
    };
    // Widths and heights are cut at the keyboard's 300 by 160 size. An edit line from left 4
    // reaching past the right keeps 296. A candidate line from top 130 keeps 30. A line starting
    // at 300 or 160, or one reversed, gets 0.
    const Case cases[] = {
        {"right before left", {200, 4, 100, 27}, {4, 30, 295, 49}, 0, 20},
        {"bottom above top", {4, 4, 295, 27}, {4, 49, 295, 30}, 292, 0},
        {"past the right and bottom", {4, 4, 5000, 27}, {4, 130, 295, 9000}, 296, 30},
        {"starting outside", {300, 4, 310, 27}, {4, 160, 295, 170}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardDef def = FullKeyboard();
        def.editLine = c.edit;
        def.candidateLine = c.candidate;
        KeyboardRig rig(def);
        ASSERT_TRUE(rig.loaded);
        EXPECT_EQ(rig.kb.EditLine.width, c.editWidth);
        EXPECT_EQ(rig.kb.CandidateLine.height, c.candidateHeight);
        Bytes before = rig.Screen();
        rig.Open(3, "ab");
        rig.Type("zhong");
        // Paging redraws the candidate line, so its drawing must also stay inside the saved
        // rectangle.
        rig.Tap(150); // the next candidates
        rig.kb.Close();
        EXPECT_EQ(rig.Screen(), before);
    }
}

TEST(SoftKeyboard, TouchesOffTheKeysAreConsumedInsideOnly)
{
    KeyboardRig rig;
    rig.Open(2);
    // A press inside the keyboard but off every key is still consumed. A release outside returns
    // 0.
    EXPECT_EQ(rig.kb.OnTouch(2, uint16_t(rig.kb.Left + 150), uint16_t(rig.kb.Top + 50)), kKeyboardConsumed);
    EXPECT_EQ(rig.kb.OnTouch(1, 5, 5), 0);
    EXPECT_EQ(rig.kb.OnTouch(1, rig.kb.Left, rig.kb.Top), 0) << "the edge is not inside";
    // Pressed on one key, released on another: nothing typed, no key left inverted.
    Bytes before = rig.Screen();
    KeyEntry a = rig.Find('a'), b = rig.Find('b');
    // Pressing inverts the key, so the screen differs until the release.
    rig.kb.OnTouch(2, a.left + 2, a.top + 2);
    EXPECT_NE(rig.Screen(), before);
    // A release on a different key neither types nor leaves the first key inverted.
    rig.kb.OnTouch(1, b.left + 2, b.top + 2);
    EXPECT_EQ(rig.Edit(), "");
    EXPECT_EQ(rig.Screen(), before);
}

// ---- Pinyin

const std::string kZhong = "\xD6\xD0";

TEST(SoftKeyboard, PinyinOffersCandidatesAndInsertsTheChosenOne)
{
    KeyboardRig rig;
    rig.Open(3, "x");
    // Letters collect into Pinyin, and each step looks up the candidates for the letters so far.
    rig.Type("zhong");
    EXPECT_EQ(rig.kb.Pinyin, "zhong");
    EXPECT_EQ(Candidates(rig.kb), Row("zhong"));
    rig.Tap('g');
    EXPECT_EQ(rig.kb.Pinyin, "zhong") << "no syllable continues zhong with g";
    // 128 is the first candidate slot. Choosing it inserts the two-byte character at the caret:
    // "x" plus two bytes puts the caret at 3.
    EXPECT_EQ(rig.Tap(128), kKeyboardConsumed);
    EXPECT_EQ(rig.Edit(), "x" + kZhong);
    EXPECT_EQ(rig.kb.Caret, 3);
    rig.Tap('a');
    EXPECT_EQ(rig.kb.Pinyin, "a") << "the next letter starts a new syllable";
    EXPECT_EQ(Candidates(rig.kb), Row("a"));
}

TEST(SoftKeyboard, LookupFollowsTheTableOrder)
{
    // A prefix returns the first row starting with it, "c" giving "ca". The table's syllables may
    // carry a trailing blank, as "shang " shows.
    const PinyinEntry* c = LookupPinyin("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->syllable, "ca");
    EXPECT_EQ(LookupPinyin("shang")->syllable, "shang ");
    EXPECT_EQ(LookupPinyin("zhongg"), nullptr);
    EXPECT_EQ(LookupPinyin(""), nullptr);
    for (const char* single : {"i", "u", "v"}) {
        SCOPED_TRACE(single);
        KeyboardRig rig;
        rig.Open(3);
        rig.Type(single);
        // Rows for i, u and v are empty, so the letter is not kept as pinyin.
        EXPECT_EQ(rig.kb.Pinyin, "") << "an empty row offers nothing";
    }
}

// The u-umlaut syllables take both spellings: l-u-e and l-v-e offer the same
// characters, 略 and 掠 among them (n-u-e and n-v-e: 虐 and 疟).
TEST(SoftKeyboard, UmlautSyllablesAreTypedWithUOrV)
{
    const struct {
        const char* typedU;
        const char* typedV;
        std::string expected;
    } cases[] = {
        {"lue", "lve", "\xC2\xD3\xC2\xD4\xEF\xB2"},
        {"nue", "nve", "\xC5\xB0\xC5\xB1"},
    };
    for (const auto& c : cases) {
        // Both spellings must give the same candidate row, and the letter just typed stays in
        // Pinyin.
        for (const char* typed : {c.typedU, c.typedV}) {
            SCOPED_TRACE(typed);
            KeyboardRig rig;
            rig.Open(3);
            rig.Type(typed);
            EXPECT_EQ(rig.kb.Pinyin, typed) << "the last letter is taken";
            EXPECT_EQ(Candidates(rig.kb), c.expected);
            // 129 is the second slot, so bytes 2 and 3 of the row are inserted.
            rig.Tap(129);
            EXPECT_EQ(rig.Edit(), c.expected.substr(2, 2)) << "the second candidate is inserted";
        }
    }
}

TEST(SoftKeyboard, CandidatePagingThenCaretMoves)
{
    ASSERT_EQ(Row("lv").size(), 40u) << "20 candidates";
    KeyboardRig rig;
    rig.Open(3, "ab");
    // 20 candidates at 9 slots per line give first candidates 0, 9 and 18. The last line fills
    // only slots 0 and 1.
    ASSERT_EQ(rig.kb.SlotsPerLine, 9);
    rig.Tap(149);
    // The caret starts at the end, 2, after "ab".
    EXPECT_EQ(rig.kb.Caret, 1) << "without pinyin 149 moves the caret";
    rig.Type("lv");
    ASSERT_EQ(rig.kb.Pinyin, "lv");
    rig.Tap(150);
    EXPECT_EQ(rig.kb.FirstCandidate, 9);
    rig.Tap(150);
    EXPECT_EQ(rig.kb.FirstCandidate, 18);
    EXPECT_EQ(rig.kb.Slots[1].code, 129);
    EXPECT_EQ(rig.kb.Slots[2].code, 0) << "candidates 19 and 20 only";
    // From the last candidate line, 150 falls through to moving the caret right. It went back to 1
    // earlier, so it reaches 2 and stops there.
    rig.Tap(150);
    EXPECT_EQ(rig.kb.FirstCandidate, 18);
    EXPECT_EQ(rig.kb.Caret, 2) << "the third 150 moves the caret right";
    rig.Tap(150);
    EXPECT_EQ(rig.kb.Caret, 2) << "never past the text";
    rig.Tap(149);
    EXPECT_EQ(rig.kb.FirstCandidate, 9);
    // Paging back from 9 reaches 0; the next 149 moves the caret instead, from 2 to 1.
    rig.Tap(149);
    rig.Tap(149);
    EXPECT_EQ(rig.kb.FirstCandidate, 0);
    EXPECT_EQ(rig.kb.Caret, 1);
    rig.Tap(149);
    rig.Tap(149);
    EXPECT_EQ(rig.kb.Caret, 0) << "never before the text";
}

TEST(SoftKeyboard, BackspaceTakesPinyinLettersBeforeText)
{
    KeyboardRig rig;
    rig.Open(3, "a" + kZhong);
    rig.Type("ni");
    // Backspace removes pinyin letters first: "ni" becomes "n", whose prefix lookup lands on the
    // "na" row.
    rig.Tap(8);
    EXPECT_EQ(rig.kb.Pinyin, "n");
    EXPECT_EQ(Candidates(rig.kb), Row("na")) << "n alone looks up na";
    rig.Tap(8);
    EXPECT_EQ(rig.kb.Pinyin, "");
    EXPECT_EQ(rig.Edit(), "a" + kZhong);
    // Only when Pinyin is empty does backspace reach the text. It removes the two-byte character
    // as a whole, then single bytes.
    rig.Tap(8);
    EXPECT_EQ(rig.Edit(), "a") << "a double-byte character goes whole";
    rig.Tap(8);
    rig.Tap(8);
    EXPECT_EQ(rig.Edit(), "");
}

// ---- Text keys and their limits

struct KeyCase {
    const char* name;
    uint8_t type;
    std::string text;
    uint8_t max;
    std::vector<uint8_t> keys;
    std::string expected;
};

TEST(SoftKeyboard, KeysAndTheirRules)
{
    // Expected two-byte results, compared by bytes.
    const std::string blank = "\xA1\xA1", comma = "\xA3\xAC", zero = "\xA3\xB0", one = "\xA3\xB1";
    // The maximum is clamped to 128: 127 q's take one more byte and refuse the next. A two-byte
    // key needs two free places, so with a maximum of 1 it inserts nothing.
    const std::vector<KeyCase> cases = {
        {"type 1 takes digits and signs only", 1, "", 128, {'1', '+', '-', '.', 'x'}, "1+-."},
        {"type 2 letters", 2, "", 128, {'a', 'b', 200}, "ab"},
        {"at the maximum nothing more", 2, "", 3, {'a', 'b', 'c', 'd'}, "abc"},
        {"maximum above 128 acts as 128", 2, std::string(127, 'q'), 200, {'a', 'b'}, std::string(127, 'q') + "a"},
        {"maximum 0 refuses all", 2, "", 0, {'a'}, ""},
        {"a pair needs two places", 3, "", 1, {160}, ""},
        {"page 0 punctuation and blank", 3, "", 128, {160, 0x7E}, comma + blank},
        {"symbols page", 3, "", 128, {145, 0x30, 0x31, 0x20, 160}, zero + one + blank + comma},
        {"symbol codes outside the table insert nothing", 3, "", 128, {145, 0x62, 0x63, 0x2F}, "\xA1\xAD"},
        {"clear", 2, "abc", 128, {12}, ""},
        {"clear with the caret at 0 does nothing", 2, "abc", 128, {149, 149, 149, 12}, "abc"},
        {"insert inside the text", 2, "ac", 128, {149, 'b'}, "abc"},
        {"backspace inside the text", 2, "abc", 128, {149, 8}, "ac"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardRig rig;
        rig.Open(c.type, c.text, c.max);
        ASSERT_TRUE(rig.kb.IsShown());
        for (uint8_t k : c.keys)
            rig.Tap(k);
        EXPECT_EQ(rig.Edit(), c.expected);
    }
}

TEST(SoftKeyboard, PageKeysByInputType)
{
    KeyboardRig rig;
    // The page switches depend on the input type. Type 1 stays on page 5, type 2 swaps between 5
    // and 3 and ignores 144, and type 3 runs 0 to 1 on 145, 1 to 2 on 18, then 2 to 3 and 3 to 0
    // on 144.
    rig.Open(1);
    rig.Tap(145);
    EXPECT_EQ(rig.kb.CurrentPage, 5) << "type 1 stays on the digits";
    rig.kb.Close();
    rig.Open(2);
    rig.Tap(145);
    EXPECT_EQ(rig.kb.CurrentPage, 5);
    rig.Tap(145);
    EXPECT_EQ(rig.kb.CurrentPage, 3);
    rig.Tap(144);
    EXPECT_EQ(rig.kb.CurrentPage, 3) << "pinyin only for type 3";
    rig.kb.Close();
    rig.Open(3);
    rig.Tap(145);
    EXPECT_EQ(rig.kb.CurrentPage, 1);
    rig.Tap(18);
    EXPECT_EQ(rig.kb.CurrentPage, 2);
    EXPECT_EQ(rig.PageColorShown(), Widen565To32(kPageColors[2]));
    rig.Tap(144);
    EXPECT_EQ(rig.kb.CurrentPage, 3);
    rig.Tap(144);
    EXPECT_EQ(rig.kb.CurrentPage, 0);
}

TEST(SoftKeyboard, PasswordTypesShowStarsInTheEditLine)
{
    // Type 4 hides the text, so its screen must equal type 2 showing the literal "**". The
    // comparison is repeated after a caret move, which redraws the edit line.
    KeyboardRig clear, hidden, stars;
    clear.Open(2, "ab");
    hidden.Open(4, "ab");
    stars.Open(2, "**");
    EXPECT_NE(hidden.Screen(), clear.Screen());
    EXPECT_EQ(hidden.Screen(), stars.Screen()) << "from the moment it opens";
    hidden.Tap(149);
    stars.Tap(149);
    EXPECT_EQ(hidden.Screen(), stars.Screen());
}

TEST(SoftKeyboard, GetTextGivesAtMost128Bytes)
{
    KeyboardRig rig;
    // Text over 128 bytes is cut to 128, and the caret is placed at the end of what is kept.
    rig.kb.SetText(Bytes(200, 'w'));
    EXPECT_EQ(rig.kb.GetLength(), 128);
    EXPECT_EQ(rig.kb.GetText().size(), 128u);
    EXPECT_EQ(rig.kb.Caret, 128);
}

// ---- Addresses

struct AddressCase {
    const char* name;
    std::string keys;
    std::string expected;
    std::string start = "";
};

TEST(SoftKeyboard, Ipv4Entry)
{
    // Each group is checked as it grows. "192" completes a group and gains a point. In "192300",
    // "30" is accepted and the next 0 is refused because 300 exceeds 255. A point or blank with an
    // empty group first gets a 0. The fourth group takes no point.
    const std::vector<AddressCase> cases = {
        {"a full group gets its point", "192", "192."},
        {"300 is refused at its second 0", "192300", "192.30"},
        {"a point first gets a 0", ".", "0."},
        {"a point after a point gets a 0", "1..", "1.0."},
        {"a blank is a point", "1 2", "1.2"},
        {"no fourth point", "1.2.3.4.", "1.2.3.4"},
        {"letters refused", "1a", "1"},
        {"after the last group no point", "1.2.3.255", "1.2.3.255"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddressEdit edit;
        for (char k : c.keys)
            TypeIpv4(edit, uint8_t(k), 128);
        EXPECT_EQ(edit.text, c.expected);
        EXPECT_EQ(edit.caret, edit.text.size());
    }
}

TEST(SoftKeyboard, Ipv4CommitCompletesOrRefuses)
{
    const std::vector<std::pair<std::string, std::string>> done = {
        {"10.1", "10.1.0.0"}, {"192.", "192.0.0.0"}, {"", ""}, {"1.2.3.4", "1.2.3.4"}};
    for (const auto& [in, out] : done) {
        std::string t = in;
        EXPECT_TRUE(CompleteIpv4(t, 128)) << in;
        EXPECT_EQ(t, out);
    }
    std::string tooLong = "10.1";
    EXPECT_FALSE(CompleteIpv4(tooLong, 7)) << "10.1.0.0 does not fit 7 bytes";
    EXPECT_EQ(tooLong, "10.1");
    std::string bad = "1.2.3.4.5";
    EXPECT_FALSE(CompleteIpv4(bad, 128));

    KeyboardRig rig;
    rig.Open(7, "10.1");
    // Type 7 completes the address on commit. If the completion does not fit, commit is only
    // consumed and the keyboard stays open for more editing.
    EXPECT_EQ(rig.Tap(13), kKeyboardCommitted);
    EXPECT_EQ(rig.kb.GetText(), Text("10.1.0.0"));
    KeyboardRig small;
    small.Open(7, "10.1", 7);
    EXPECT_EQ(small.Tap(13), kKeyboardConsumed) << "the completion would not fit: the keyboard stays open";
    EXPECT_TRUE(small.kb.IsShown());
}

TEST(SoftKeyboard, Ipv6Entry)
{
    // Letters are upper-cased, and a fourth digit adds a colon, so the start "ABCD" refuses a
    // fifth. A blank becomes a colon. One empty group "::" is allowed; the second is refused,
    // keeping "1::2:".
    const std::vector<AddressCase> cases = {
        {"upper case", "ab", "AB"},
        {"four digits get a colon", "abcd", "ABCD:"},
        {"a fifth digit refused", "e", "ABCD", "ABCD"},
        {"a blank is a colon", "1 2", "1:2"},
        {"one empty group", "1::2", "1::2"},
        {"a second empty group refused", "1::2::", "1::2:"},
        {"not hexadecimal", "1g", "1"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The caret starts at the end of the given text.
        AddressEdit edit{c.start, c.start.size()};
        for (char k : c.keys)
            TypeIpv6(edit, uint8_t(k), 128);
        EXPECT_EQ(edit.text, c.expected);
    }
    KeyboardRig rig;
    rig.Open(8);
    // Through the keyboard, type 8 starts on page 3, whose ':' key is accepted directly.
    rig.Type("ab:");
    EXPECT_EQ(rig.Edit(), "AB:");
}

// ---- Through the view: the page's keyboard element, a string box's tap, the commit

// Element 0x70: item 0, edit fonts (0xFFFF, 0x8001, black), candidate fonts (0xFFFF, 0x8001, blue), no vector size.
Bytes KeyboardElementFrame()
{
    // Fifteen bytes in the order the comment above lists them.
    Bytes data{0x00, 0x00, 0xFF, 0xFF, 0x80, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x80, 0x01, 0x00, 0x1F, 0x00};
    return EncodeFrame(0x70, data);
}

struct KeyboardView {
    KeyboardView()
    {
        TvrWriter w;
        w.AddItem(SoftKeyboardItem(FullKeyboard()));
        TvrPage page = FilledPage(0x0010);
        page.frames.push_back(KeyboardElementFrame());
        page.frames.push_back(StringBoxRecordFrame({.id = 0x0123, .rect = {10, 10, 200, 40}, .inputType = 2}));
        w.AddPage(page);
        ViewOptions options;
        options.bodyClasses = classes;
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        rig->view->OnInitialUpdate();
    }
    CTavi_BodyStringEdit& Box() { return static_cast<CTavi_BodyStringEdit&>(*rig->view->FindBody(0x0123)); }
    void TapBox()
    {
        // 50, 20 lies inside the box's rectangle. Only the release, passed through TouchResult and
        // AfterBodyEvent, reaches the view, which then opens the keyboard.
        TouchEvent press{kTouchPress, 50, 20}, release{kTouchRelease, 50, 20};
        Box().OnTouch(press);
        uint8_t r = Box().OnTouch(release);
        rig->view->AfterBodyEvent(Box(), Box().TouchResult(r, release));
    }
    uint8_t TapKey(uint8_t code)
    {
        CTavi_StringInputBox& kb = rig->view->Keyboard();
        for (const KeyEntry& k : kb.PageKeys[kb.CurrentPage]) {
            if (k.code != code)
                continue;
            // Presses one pixel inside the key's top-left corner, in screen coordinates. Only keys
            // on the current page are searched, so 0 means the key is not shown.
            TouchEvent t{kTouchPress, uint16_t(kb.Left + kb.PageOriginX + k.left + 1),
                         uint16_t(kb.Top + kb.PageOriginY + k.top + 1)};
            rig->view->KeyboardTouch(t);
            t.kind = kTouchRelease;
            return rig->view->KeyboardTouch(t);
        }
        return 0;
    }
    Bytes Screen() const
    {
        auto f = rig->view->FrameBits();
        return Bytes(f.begin(), f.end());
    }
    std::array<BodyClass, 1> classes{StringBoxClass()};
    std::unique_ptr<ViewRig> rig;
};

TEST(SoftKeyboard, TheViewOpensItForABoxAndCommitsIntoTheBox)
{
    KeyboardView v;
    ASSERT_TRUE(v.rig->view->Keyboard().IsLoaded()) << "the page's element loaded it";
    // The first two bytes address body 0x0123, and the rest, "hi", becomes the box's text.
    v.rig->view->SetBodyData(Bytes{0x01, 0x23, 'h', 'i'}, false);
    Bytes before = v.Screen();
    v.TapBox();
    CTavi_StringInputBox& kb = v.rig->view->Keyboard();
    ASSERT_TRUE(kb.IsShown());
    EXPECT_EQ(kb.GetText(), Text("hi"));
    EXPECT_EQ(kb.Left, 200) << "opened at the box's lower right corner";
    // While the keyboard is open the view records the box as popup owner, and the box reports the
    // keyboard-open state.
    EXPECT_EQ(v.rig->view->PopupOwner(), 0x0123);
    EXPECT_EQ(v.Box().GetEditState(), kStringKeyboardOpen);

    v.TapKey('a');
    EXPECT_EQ(v.TapKey(13), kKeyboardCommitted);
    EXPECT_FALSE(kb.IsShown());
    EXPECT_EQ(v.rig->view->PopupOwner(), kNoBody);
    EXPECT_EQ(v.Box().GetEditState(), kStringIdle);
    EXPECT_EQ(std::string(v.Box().GetText().begin(), v.Box().GetText().end()), "hia");
    ReportEntry report;
    // The commit queues one report for the box: type 0x23, with the new length 3 of "hia" in d[0].
    ASSERT_TRUE(v.rig->view->DequeueReport(report));
    EXPECT_EQ(report.report.bodyId, 0x0123);
    EXPECT_EQ(report.report.type, 0x23);
    EXPECT_EQ(report.report.d[0], 3) << "the text's length";
    EXPECT_EQ(v.Screen(), before) << "the keyboard's pixels are back; the box redraws at the update";
}

TEST(SoftKeyboard, ItsCloseKeyFreesTheBoxAndUncoversThePage)
{
    KeyboardView v;
    Bytes before = v.Screen();
    v.TapBox();
    ASSERT_TRUE(v.rig->view->Keyboard().IsShown());
    // Close (27) returns kKeyboardClosed and releases the popup owner just as commit does. The box
    // keeps its text.
    EXPECT_EQ(v.TapKey(27), kKeyboardClosed);
    EXPECT_FALSE(v.rig->view->Keyboard().IsShown());
    EXPECT_EQ(v.rig->view->PopupOwner(), kNoBody) << "controls under the keyboard take touches again";
    EXPECT_EQ(v.Box().GetEditState(), kStringIdle);
    EXPECT_EQ(v.Screen(), before);
}

TEST(SoftKeyboard, ClosingThePopupsPutsTheScreenBackAndFreesTheBox)
{
    KeyboardView v;
    Bytes before = v.Screen();
    v.TapBox();
    ASSERT_TRUE(v.rig->view->Keyboard().IsShown());
    // Closing from the view side, without any key, must also restore the pixels and reset the
    // box's state.
    v.rig->view->ClosePopupInput();
    EXPECT_FALSE(v.rig->view->Keyboard().IsShown());
    EXPECT_EQ(v.Box().GetEditState(), kStringIdle);
    EXPECT_EQ(v.Screen(), before);
}

// ---- The generated pinyin table

TEST(PinyinTable, KeepsTheModulesRowsAndShape)
{
    // Exact rows for a few syllables. The empty rows for i, u and v are the ones
    // LookupFollowsTheTableOrder relies on.
    const std::map<std::string, Bytes> given = {
        {"a", {0xB0, 0xA1, 0xB0, 0xA2, 0xDF, 0xB9, 0xE0, 0xC4, 0xEB, 0xE7, 0xEF, 0xB9}},
        {"ni", {0xC4, 0xD8, 0xC4, 0xDD, 0xC4, 0xDE, 0xC4, 0xDF, 0xC4, 0xE0, 0xC4, 0xE1, 0xC4, 0xE2, 0xC4, 0xE3,
                0xC4, 0xE4, 0xC4, 0xE5, 0xC4, 0xE6, 0xC4, 0xE7, 0xD9, 0xA3, 0xDB, 0xE8, 0xE2, 0xA5, 0xE2, 0xF5,
                0xEA, 0xC7, 0xEC, 0xBB, 0xEC, 0xF2, 0xED, 0xAB, 0xED, 0xFE, 0xEE, 0xEA, 0xF6, 0xF2}},
        {"zhong", {0xD6, 0xD0, 0xD6, 0xD1, 0xD6, 0xD2, 0xD6, 0xD3, 0xD6, 0xD4, 0xD6, 0xD5, 0xD6, 0xD6, 0xD6, 0xD7,
                   0xD6, 0xD8, 0xD6, 0xD9, 0xD6, 0xDA, 0xDA, 0xA3, 0xE2, 0xEC, 0xEF, 0xF1, 0xF3, 0xAE, 0xF4, 0xB1,
                   0xF5, 0xE0}},
        {"nve", {0xC5, 0xB0, 0xC5, 0xB1}},
        {"i", {}},
        {"u", {}},
        {"v", {}},
    };
    for (const auto& [syllable, bytes] : given) {
        SCOPED_TRACE(syllable);
        std::string row = Row(syllable);
        EXPECT_EQ(Bytes(row.begin(), row.end()), bytes);
    }
    const auto& table = PinyinTable();
    // Order is checked only at the first three rows and the last.
    EXPECT_EQ(table.front().syllable, "a");
    EXPECT_EQ(table[1].syllable, "ba");
    EXPECT_EQ(table[2].syllable, "ca");
    EXPECT_EQ(table.back().syllable, "zou");
    size_t filled = 0;
    for (const PinyinEntry& e : table) {
        SCOPED_TRACE(std::string(e.syllable));
        // Every row holds whole two-byte characters, no more than kPinyinMaxCandidates of them,
        // and each lead byte is at least 0xB0.
        EXPECT_EQ(e.candidates.size() % 2, 0u);
        EXPECT_LE(e.candidates.size(), 2 * kPinyinMaxCandidates);
        for (size_t i = 0; i < e.candidates.size(); i += 2)
            EXPECT_GE(e.candidates[i], 0xB0) << "GB2312 characters only";
        filled += !e.candidates.empty();
    }
    // Over 390 rows must offer at least one candidate.
    EXPECT_GT(filled, 390u);
}

} // namespace
} // namespace tavi::test
