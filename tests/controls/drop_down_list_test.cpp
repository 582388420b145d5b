// The drop-down list: its record by LEN and its items, the list's place on
// the screen, its rows and paging, touch (press and release on one row),
// keys, the selection's setter and value operations, the line's read and
// write, drawing, and on a page: the view opening and closing the list.

#include "controls/drop_down_list/drop_down_list.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_record.h"
#include "resource/module_packet.h"
#include "tests/display/driver_test_screen.h"
#include "writers/records/drop_down_list_record.h"
#include "tests/support/view_rig.h"

namespace tavi {
namespace {

using test::DropDownListRecord;
using test::DropDownListRecordFrame;
using test::RecordRect;
using test::Rgb;
using test::TestScreen;
using Bytes = std::vector<uint8_t>;

// Key codes the tests pass to OnKey. kPress, kRelease and kClick are the event kinds; Enter acts
// on release or click, not on press.
constexpr uint8_t kEnter = 0x5A, kEsc = 0x1B, kLeft = 0x6B, kDown = 0x72, kRight = 0x74, kUp = 0x75;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kPress = 2, kRelease = 1, kClick = 0;

// Widened RGB565 colours (B, G, R), by hand: 5-bit channels << 3, green << 2.
constexpr Rgb kWhite{248, 252, 248};      // 0xFFFF, the list's background
// 0xC618 has red and blue of 24 in five bits and green of 48 in six: 24 << 3 = 192 and 48 << 2 =
// 192.
constexpr Rgb kSilver{192, 192, 192};     // 0xC618, an item row
// 0xC618 ^ 0xFFFF = 0x39E7: red and blue of 7 widen to 56, and green of 15 widens to 60. A held
// row is its fill inverted.
constexpr Rgb kSilverXor{56, 60, 56};     // 0xC618 ^ 0xFFFF widened, a held row
// Only blue's five bits are set, so 31 << 3 = 248 lands in the first, blue, slot.
constexpr Rgb kBlueFrame{248, 0, 0};      // 0x001F, the list's frame
// List fills both buffers with this colour, so any pixel put back from the backup reads as it.
constexpr Rgb kPage{40, 80, 120};         // what the page shows
constexpr uint16_t kBlue565 = 0x001F;
constexpr uint16_t kNavy565 = 0x0010;
// 0x0010 is blue 16, which widens to 128.
constexpr Rgb kNavy{128, 0, 0};

// n items "A0", "B0", ... (two ASCII bytes each).
std::vector<std::string> Items(int n)
{
    // Item i is a letter cycling A to Z and a digit counting completed cycles: 0 is A0, 25 is Z0
    // and 26 is A1. Each item is two bytes, so three items take 9 record bytes with their
    // terminators.
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i)
        items.push_back(std::string{char('A' + i % 26), char('0' + i / 26)});
    return items;
}

// Parses and builds like the dial's builder, with the touch flag as the context's last field; the
// key tests pass 0 here. The cast relies on DropDownListClass building a CTavi_BodyComboxSel.
std::unique_ptr<CTavi_BodyComboxSel> Build(const Bytes& frame, CTavi_BackBMPDriver* driver, uint8_t touch = 1)
{
    BodyClass cls = DropDownListClass();
    std::optional<BodyRecord> record = ReadBodyRecord(frame);
    if (!record)
        return nullptr;
    auto body = BuildBody(std::span(&cls, 1), *record, BodyContext{driver, 0, 0, touch});
    return std::unique_ptr<CTavi_BodyComboxSel>(static_cast<CTavi_BodyComboxSel*>(body.release()));
}

// A list on a screen whose page (main and backup buffers) is one colour.
struct List {
    // The page colour goes into the main and backup buffers before the body is built, so anything
    // the list restores from the backup comes back as kPage.
    explicit List(const DropDownListRecord& record, uint16_t w = 800, uint16_t h = 480, uint8_t touch = 1)
        : screen(w, h)
    {
        screen.Fill(kPage);
        screen.Fill(kPage, kBufferBackup);
        body = Build(DropDownListRecordFrame(record), &screen.driver, touch);
    }
    CTavi_BodyComboxSel* operator->() { return body.get(); }
    uint8_t Touch(uint8_t kind, uint16_t x, uint16_t y)
    {
        // The event is kept in last because OnTouch writes its result into it; the tests read
        // reportCode and bodyId from there.
        last = TouchEvent{kind, x, y};
        return body->OnTouch(last);
    }
    // A tap on the control, and the list opened as the view opens it.
    void Open(uint16_t x, uint16_t y)
    {
        // Opening takes three steps. The press is consumed, the release asks for the list with
        // kTouchOpenList, and OpenOwnPopup, normally called by the view, then puts the list on the
        // screen.
        ASSERT_EQ(Touch(kTouchPress, x, y), kTouchConsumed);
        ASSERT_EQ(Touch(kTouchRelease, x, y), kTouchOpenList);
        ASSERT_TRUE(body->OpenOwnPopup());
    }
    // A press and release on one spot of the open list.
    uint8_t Tap(uint16_t x, uint16_t y)
    {
        // Only the release's result is returned. The press on the same spot is what lets that
        // release choose a row.
        Touch(kTouchPress, x, y);
        return Touch(kTouchRelease, x, y);
    }
    uint16_t Key(uint8_t key, uint8_t event = kClick) { return body->OnKey(KeyInput{key, event}); }
    std::vector<Rgb> Region(int x1, int y1, int x2, int y2)
    {
        std::vector<Rgb> pixels;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                pixels.push_back(screen.Px(x, y));
        return pixels;
    }
    // Counts the pixels of one colour in an inclusive box, for text whose exact pixels the tests
    // do not fix.
    int Count(Rgb colour, int x1, int y1, int x2, int y2)
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += screen.Px(x, y) == colour;
        return n;
    }
    TestScreen screen;
    std::unique_ptr<CTavi_BodyComboxSel> body;
    TouchEvent last;
};

DropDownListRecord FourItems()
{
    // A 100 x 21 control at (200, 100) with four items and a blue list frame; most layout numbers
    // below follow from it.
    return {.id = 100, .rect = {200, 100, 299, 120}, .listFrameColor = kBlue565, .items = Items(4)};
}

// ---- Record

struct TailCase {
    // A record, the LEN its frame must carry, and the fields parsing must give.
    const char* name;
    DropDownListRecord record;
    size_t len;
    uint8_t report;
    uint16_t link;
    uint16_t vectorSize;
    uint8_t selection;
    uint16_t itemHeight;
    uint16_t fontId;
};

TEST(DropDownListRecordTail, EveryLength)
{
    const std::vector<std::string> three = Items(3); // U = 9
    const RecordRect rect{10, 20, 109, 49};
    // Without the optional fields a list reports, has no link, no selection (255), pitch 16 and
    // font 0x8001. A vector flag of 1 takes the pitch from the vector size and sets font 0xC001,
    // or 0xC002 with a first font of 0xFFFF. The pitch from the height gives 29 (49 - 20 for this
    // rect), even over the vector size.
    const TailCase cases[] = {
        {"no items, LEN 32", {.id = 7, .rect = rect}, 32, 1, kNoBody, 0, 255, 16, 0x8001},
        {"items only", {.id = 7, .rect = rect, .items = three}, 41, 1, kNoBody, 0, 255, 16, 0x8001},
        {"link, LEN U + 34", {.id = 7, .rect = rect, .items = three, .link = 42}, 43, 1, 42, 0, 255, 16, 0x8001},
        {"report flag, LEN U + 35", {.id = 7, .rect = rect, .items = three, .link = 42, .report = 0}, 44, 0, 42, 0,
         255, 16, 0x8001},
        {"vector font, LEN U + 38",
         {.id = 7, .rect = rect, .items = three, .report = 0, .vectorFlag = 1, .vectorSize = 24}, 47, 0, kNoBody,
         24, 255, 24, 0xC001},
        {"vector flag 0 keeps the bitmap fonts",
         {.id = 7, .rect = rect, .items = three, .vectorFlag = 0, .vectorSize = 24}, 47, 1, kNoBody, 0, 255, 16,
         0x8001},
        {"vector font without a first font",
         {.id = 7, .rect = rect, .font = 0xFFFF, .items = three, .vectorFlag = 1, .vectorSize = 24}, 47, 1, kNoBody,
         24, 255, 24, 0xC002},
        {"initial index and pitch, LEN U + 40",
         {.id = 7, .rect = rect, .items = three, .initialIndex = 1, .pitchFromHeight = 1}, 49, 1, kNoBody, 0, 1, 29,
         0x8001},
        {"pitch from height beats the vector size",
         {.id = 7, .rect = rect, .items = three, .vectorFlag = 1, .vectorSize = 24, .initialIndex = 255,
          .pitchFromHeight = 1},
         49, 1, kNoBody, 24, 255, 29, 0xC001},
    };
    TestScreen screen(800, 480);
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes frame = DropDownListRecordFrame(c.record);
        // LEN is 32 plus the 9 item bytes plus each tail field present: 41, then 43 with the
        // two-byte link, 44 with the report flag, 47 with the vector fields, and 49 with the index
        // and pitch.
        ASSERT_EQ(frame[1], c.len);
        auto list = Build(frame, &screen.driver);
        ASSERT_TRUE(list);
        // 0x25 is the list's type for every record; it is also the third byte of each report
        // below.
        EXPECT_EQ(list->Type, 0x25);
        EXPECT_EQ(list->BodyID, 7);
        EXPECT_EQ(list->ReportToMcu, c.report);
        EXPECT_EQ(list->LinkBodyID, c.link);
        EXPECT_EQ(list->GetVectorPixelSize(), c.vectorSize);
        EXPECT_EQ(list->GetSel(), c.selection);
        EXPECT_EQ(list->GetItemHeight(), c.itemHeight);
        EXPECT_EQ(list->GetFontId(), c.fontId);
        EXPECT_EQ(list->GetItemCount(), c.record.items.size());
        // These four come out the same in every case, whatever tail the record has.
        EXPECT_EQ(list->GetTouchLook(), 1);
        EXPECT_EQ(list->GetListBackColor(), 0xFFFF);
        EXPECT_EQ(list->GetItemBackColor(), 0xC618);
        EXPECT_EQ(list->GetAlign(), 0x11);
    }
}

TEST(DropDownListRecordTail, ShorterThanItsFixedFieldsIsRefused)
{
    Bytes frame = DropDownListRecordFrame({.id = 7});
    // The payload is one byte fewer than the fixed fields need, so the frame is refused and Build
    // returns nullptr; parsing needs no driver.
    Bytes payload(frame.begin() + 3, frame.end() - 3); // LEN 32: 31 payload bytes
    payload.pop_back();
    EXPECT_FALSE(Build(EncodeFrame(0xE0, payload), nullptr));
}

TEST(DropDownListRecordTail, ItemsAreCutKeptToFiftyAndBoundedByTheRecord)
{
    // 51 items with a 30-byte first one. Each item is kept to 24 bytes and at most 50 are kept,
    // yet the parser steps over all 51 to reach the link 300 behind them.
    std::vector<std::string> many = Items(51);
    many[0] = std::string(30, 'x');
    auto list = Build(DropDownListRecordFrame({.id = 7, .rect = {0, 0, 9, 9}, .items = many, .link = 300}), nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetItemCount(), 50) << "the 51st item is stepped over";
    EXPECT_EQ(list->GetItems()[0], std::string(24, 'x')) << "cut to 24 bytes";
    EXPECT_EQ(list->GetItems()[49], many[49]);
    EXPECT_EQ(list->LinkBodyID, 300) << "the link after all 51 items";

    // The count says 3, the record holds one item without its NUL.
    auto cut = Build(DropDownListRecordFrame({.id = 7, .rect = {0, 0, 9, 9}, .items = {std::string(30, 'y')},
                                              .itemCount = 3, .lastItemEnded = false}),
                     nullptr);
    ASSERT_TRUE(cut);
    // The record ends inside its one item. That item is still kept, cut to 24 bytes, and the
    // report flag and link, never reached, keep their defaults 1 and kNoBody.
    EXPECT_EQ(cut->GetItemCount(), 1);
    EXPECT_EQ(cut->GetItems()[0], std::string(24, 'y'));
    EXPECT_EQ(cut->ReportToMcu, 1);
    EXPECT_EQ(cut->LinkBodyID, kNoBody);
}

TEST(DropDownListRecordTail, TheTouchFlagIsZeroOrOne)
{
    TestScreen screen(100, 100);
    // A touch flag of 5 in the context is stored as 1.
    auto list = Build(DropDownListRecordFrame({.id = 7, .rect = {0, 0, 9, 9}}), &screen.driver, 5);
    EXPECT_EQ(list->TouchEnabled, 1);
}

// ---- Layout

TEST(DropDownListLayout, TheListLiesBesideTheControlOnTheScreen)
{
    struct Case {
        uint16_t x0, x1;
        int32_t listX0, listX1;
    };
    // The list is 10 pixels wider than the control. It starts at the control's right edge if it
    // fits (0-59 gives 59-128). Otherwise it ends at the control's left edge (700-779 gives
    // 611-700). Failing both, it lies against the screen's right edge (799 - 769 = 30). Wider than
    // the 800-pixel screen, it is clamped to 0-799.
    const Case cases[] = {
        {0, 59, 59, 128},    // right of it
        {700, 779, 611, 700}, // left of it
        {20, 779, 30, 799},   // against the right edge
        {0, 799, 0, 799},     // wider than the screen: clamped
    };
    TestScreen screen(800, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        auto list = Build(DropDownListRecordFrame({.id = 1, .rect = {c.x0, 100, c.x1, 120}, .items = Items(2)}),
                          &screen.driver);
        EXPECT_EQ(list->GetListX0(), c.listX0);
        EXPECT_EQ(list->GetListX1(), c.listX1);
    }
}

TEST(DropDownListLayout, DownFromTheTopOrUpFromTheBottom)
{
    TestScreen screen(800, 480);
    // Four rows at pitch 20 plus 5 lines above and below make 90 lines, from the control's top 100
    // down to 190. From 400 that would end at 490, past row 479, so the list instead ends at the
    // control's bottom 420 and reaches up to 330.
    auto down = Build(DropDownListRecordFrame(FourItems()), &screen.driver);
    EXPECT_EQ(down->GetListDown(), 1);
    EXPECT_EQ(down->GetListY0(), 100);
    EXPECT_EQ(down->GetListY1(), 190);
    auto up = Build(DropDownListRecordFrame({.id = 1, .rect = {200, 400, 299, 420}, .items = Items(4)}),
                    &screen.driver);
    EXPECT_EQ(up->GetListDown(), 0);
    EXPECT_EQ(up->GetListY0(), 330);
    EXPECT_EQ(up->GetListY1(), 420);
}

// ---- The open list

TEST(DropDownListOpen, FourItemsAtPitchTwenty)
{
    List l(FourItems());
    l.Open(250, 110);
    EXPECT_EQ(l->GetEditState(), kComboChoosing);
    // The screen rect is 299-408 x 100-190, as the layout gives, with the blue frame at its
    // corners.
    ClippedRect r = l->ListScreenRect();
    EXPECT_EQ(r.x1, 299);
    EXPECT_EQ(r.x2, 408);
    EXPECT_EQ(r.y1, 100);
    EXPECT_EQ(r.y2, 190);
    EXPECT_EQ(l.screen.Px(299, 100), kBlueFrame);
    EXPECT_EQ(l.screen.Px(408, 190), kBlueFrame);
    EXPECT_EQ(l.screen.Px(302, 150), kWhite) << "the list's background left of the rows";
    // Row tops are 100 + 5 + 20i. Each row's fill covers 19 lines and stops at x 403, 5 pixels in
    // from the frame at 408, leaving a white line between rows.
    for (int top : {105, 125, 145, 165}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(l.screen.Px(403, top - 1), kWhite);
        EXPECT_EQ(l.screen.Px(403, top), kSilver) << "a row's fill: 19 lines from its top";
        EXPECT_EQ(l.screen.Px(403, top + 18), kSilver);
        EXPECT_EQ(l.screen.Px(404, top), kWhite) << "5 pixels in from the right";
        EXPECT_GT(l.Count(Rgb{0, 0, 0}, 304, top, 403, top + 18), 0) << "the item's text in black";
    }
    // 184 is one line past the last row's fill, which ends at 165 + 18.
    EXPECT_EQ(l.screen.Px(403, 184), kWhite);

    EXPECT_EQ(l.Touch(kTouchPress, 350, 170), kTouchConsumed);
    // (170 - 105) / 20 = 3 in integer division, so the press holds row 3 and inverts its fill.
    EXPECT_EQ(l->GetHighlight(), 3) << "y 170 is row 3";
    EXPECT_EQ(l.screen.Px(403, 165), kSilverXor);
    EXPECT_EQ(l.Touch(kTouchDrag, 350, 110), kTouchHeld) << "the highlight does not follow the finger";
    // The release on the held row chooses it, writes kReportReleased and the body id into the
    // event, and closes the list, putting the page back.
    EXPECT_EQ(l.Touch(kTouchRelease, 350, 170), kTouchConsumed);
    EXPECT_EQ(l->GetSel(), 3);
    EXPECT_EQ(l.last.reportCode, kReportReleased);
    EXPECT_EQ(l.last.bodyId, 100);
    EXPECT_EQ(l->GetEditState(), kComboIdle) << "the choice closed the list";
    EXPECT_EQ(l.screen.Px(403, 165), kPage);
}

TEST(DropDownListOpen, OpenThenCloseLeavesTheScreenAsItWas)
{
    List l(FourItems());
    l.screen.Scramble();
    l->Draw();
    // The page is scrambled and the control drawn on it, so the final check shows that closing
    // puts back exactly the pixels the open list covered.
    Bytes before = l.screen.main;
    l.Open(250, 110);
    EXPECT_NE(l.screen.main, before);
    l.Touch(kTouchPress, 350, 130);
    l->OnPopupClosed(); // the view closes it with a row still held
    EXPECT_EQ(l->GetEditState(), kComboIdle);
    EXPECT_EQ(l.screen.main, before);
}

TEST(DropDownListOpen, PressOnOneRowAndReleaseOnAnotherChoosesNothing)
{
    List l(FourItems());
    l.Open(250, 110);
    // The open-list picture with nothing held, which the failed choice must return to.
    Bytes open = l.screen.main;
    l.Touch(kTouchPress, 350, 110);
    EXPECT_EQ(l.Touch(kTouchRelease, 350, 150), kTouchConsumed);
    EXPECT_EQ(l->GetSel(), 255);
    EXPECT_EQ(l.last.reportCode, 0);
    EXPECT_EQ(l->GetEditState(), kComboChoosing) << "the list stays open";
    EXPECT_EQ(l.screen.main, open) << "the held row's highlight is gone";
}

TEST(DropDownListOpen, TouchesOutsideTheList)
{
    List l(FourItems());
    l.Open(250, 110);
    Bytes open = l.screen.main;
    EXPECT_EQ(l.Touch(kTouchPress, 250, 110), kTouchNotMine) << "a tap on the control itself is not its own";
    EXPECT_EQ(l.Touch(kTouchRelease, 250, 110), kTouchNotMine);
    EXPECT_EQ(l.Touch(kTouchRelease, 350, 130), kTouchHeld) << "a release without a press in the list";
    l.Touch(kTouchPress, 350, 130);
    // A drag from a held row out to x 600 drops the press and the highlight. The later release
    // then finds no press and chooses nothing.
    EXPECT_EQ(l.Touch(kTouchDrag, 600, 130), kTouchNotMine);
    EXPECT_EQ(l->GetListPressed(), 0);
    EXPECT_EQ(l->GetHighlight(), 255);
    EXPECT_EQ(l.screen.main, open) << "leaving the list takes the highlight away";
    EXPECT_EQ(l.Touch(kTouchRelease, 350, 130), kTouchHeld);
    EXPECT_EQ(l->GetSel(), 255);
}

// 30 items below row 100 of 480 at pitch 20: 16 item rows between the paging rows.
TEST(DropDownListOpen, ThirtyItemsArePaged)
{
    List l({.id = 100, .rect = {200, 100, 299, 120}, .items = Items(30)});
    // 30 rows at pitch 20 cannot fit. With a 20-line paging row at top and bottom, 5 + 20 + 16 *
    // 20 + 20 + 5 = 370 lines end at 470; a seventeenth item row would end at 490, past 479.
    EXPECT_EQ(l->GetListPaged(), 1);
    EXPECT_EQ(l->WindowRows(), 16);
    EXPECT_EQ(l->GetListY1(), 470);
    l.Open(250, 110);
    // upRow 110 lies in the up row, 105-124. downRow 450 lies in the down row, 445-464, after the
    // 16 item rows.
    const uint16_t upRow = 110, downRow = 100 + 5 + 17 * 20 + 5;
    EXPECT_EQ(l.Count(kSilver, 304, 105, 403, 123), 0) << "the paging rows have no row fill";
    EXPECT_GT(l.Count(Rgb{0, 0, 0}, 304, 105, 403, 123), 0) << "\"<< Up  \"";
    EXPECT_GT(l.Count(Rgb{0, 0, 0}, 304, 445, 403, 463), 0) << "\">> Down\"";
    EXPECT_EQ(l.screen.Px(403, 125), kSilver);

    EXPECT_EQ(l.Tap(350, upRow), kTouchConsumed);
    EXPECT_EQ(l->GetFirstShown(), 0) << "no page up from the first item";
    int downs = 0;
    // Each tap on the down row moves the window by one item. 14 taps take the first item shown
    // from 0 to 14, showing items 14 to 29; the loop's limit of 40 only stops a runaway.
    while (l->GetLastShown() < 29 && downs < 40) {
        l.Tap(350, downRow);
        ++downs;
    }
    EXPECT_EQ(downs, 14);
    EXPECT_EQ(l->GetFirstShown(), 14);
    l.Tap(350, downRow);
    EXPECT_EQ(l->GetLastShown(), 29) << "no page down past the last item";
    EXPECT_EQ(l->GetSel(), 255) << "paging chooses nothing";
    int ups = 0;
    while (l->GetFirstShown() > 0 && ups < 40) {
        l.Tap(350, upRow);
        ++ups;
    }
    EXPECT_EQ(ups, 14);

    // One down tap shows items 1 to 16, so y 130, in the first item row 125-143, is item 1.
    l.Tap(350, downRow);
    EXPECT_EQ(l.Tap(350, 130), kTouchConsumed) << "the first item row";
    EXPECT_EQ(l->GetSel(), 1);
    EXPECT_EQ(l.last.reportCode, kReportReleased);
}

TEST(DropDownListOpen, AWindowPastTheLastItemShowsEmptyRows)
{
    // The initial index 28 starts the window there: items 28 and 29, then 14 empty rows.
    List l({.id = 100, .rect = {200, 100, 299, 120}, .items = Items(30), .initialIndex = 28, .pitchFromHeight = 0});
    // With the pitch from the height off, the window stays at item 0 despite the initial index 28.
    EXPECT_EQ(l->GetFirstShown(), 0) << "the factory laid the list out before the index";
    List relaid({.id = 100, .rect = {200, 100, 299, 116}, .items = Items(30), .initialIndex = 28,
                 .pitchFromHeight = 1});
    EXPECT_EQ(relaid->GetFirstShown(), 28) << "the pitch from the height laid it out again";
    // Rect 100-116 gives pitch 116 - 100 = 16. Rows then run from 105: the up row to 120, item 28
    // from 121, item 29 from 137, then empty rows from 153.
    EXPECT_EQ(relaid->GetItemHeight(), 16);
    relaid.Open(250, 110);
    EXPECT_EQ(relaid.screen.Px(403, 145), kSilver) << "item 29";
    EXPECT_EQ(relaid.screen.Px(403, 165), kWhite) << "no row past the last item";
    // y 170 falls in an empty row past item 29. No choice is made, the selection stays at the
    // initial 28, and the list stays open.
    EXPECT_EQ(relaid.Tap(350, 170), kTouchConsumed);
    EXPECT_EQ(relaid->GetSel(), 28) << "nothing chosen";
    EXPECT_EQ(relaid->GetEditState(), kComboChoosing);
}

TEST(DropDownListOpen, NoItemRowFitsBetweenThePagingRows)
{
    // 70 lines: room 64 below row 5 holds the two paging rows (50) and no item row.
    List l({.id = 1, .rect = {10, 5, 59, 25}, .items = Items(5)}, 200, 70);
    EXPECT_EQ(l->GetListPaged(), 1);
    EXPECT_EQ(l->WindowRows(), 0);
    // 5 lines above, two 20-line paging rows and 5 below: 5 + 5 + 40 + 5 = 55.
    EXPECT_EQ(l->GetListY1(), 55);
    l.Open(30, 15);
    EXPECT_EQ(l.Count(kSilver, 0, 0, 199, 69), 0) << "no item rows";
    // y 10 hits the up row and y 35 the down row; with no item rows, neither pages nor chooses.
    l.Tap(100, 10);
    l.Tap(100, 35);
    EXPECT_EQ(l->GetSel(), 255);
    EXPECT_EQ(l->GetFirstShown(), 0);
    EXPECT_EQ(l->GetEditState(), kComboChoosing);
}

TEST(DropDownListOpen, AListTallerThanTheScreenIsClampedAndPutBackWhole)
{
    // On a 40-line screen, the list that would end at 55 is clamped to 39.
    List l({.id = 1, .rect = {10, 5, 59, 25}, .items = Items(5)}, 200, 40);
    EXPECT_EQ(l->GetListY1(), 39);
    // Closing after a tap must restore the scrambled page exactly, down to the clamped last line.
    l.screen.Scramble();
    Bytes before = l.screen.main;
    l.Open(30, 15);
    l.Tap(100, 30);
    EXPECT_TRUE(l->CloseList());
    EXPECT_EQ(l.screen.main, before);
}

TEST(DropDownListOpen, CloseListDoesNothingWhileDisabled)
{
    List l(FourItems());
    l.Open(250, 110);
    // A disabled list refuses CloseList: it stays choosing, and its rows stay drawn.
    l->SetState(kBodyDisabled);
    EXPECT_FALSE(l->CloseList());
    EXPECT_EQ(l->GetEditState(), kComboChoosing);
    EXPECT_EQ(l.screen.Px(403, 105), kSilver) << "the list stays on the screen";
}

// ---- Touch on the closed control

TEST(DropDownListTouch, PressAndReleaseOnTheControl)
{
    List l(FourItems());
    // A release with no press before it is not the control's.
    EXPECT_EQ(l.Touch(kTouchRelease, 250, 110), kTouchNotMine);
    EXPECT_EQ(l.Touch(kTouchPress, 250, 110), kTouchConsumed);
    EXPECT_EQ(l->GetEditState(), kComboFocused);
    EXPECT_EQ(l.Touch(kTouchDrag, 251, 111), kTouchHeld);
    EXPECT_EQ(l.Touch(kTouchRelease, 250, 110), kTouchOpenList);
    // TouchResult turns kTouchOpenList into an event asking the view to open the list. The pressed
    // look counts as drawn, and nothing is reported yet.
    BodyEvent e = l->TouchResult(kTouchOpenList, l.last);
    EXPECT_TRUE(e.openPopup);
    EXPECT_TRUE(e.drew);
    EXPECT_FALSE(e.report);

    List moved(FourItems());
    moved.Touch(kTouchPress, 250, 110);
    EXPECT_EQ(moved.Touch(kTouchDrag, 50, 50), kTouchConsumed) << "leaving the control lets it go";
    EXPECT_EQ(moved->GetEditState(), kComboIdle);
    // (200, 100) is the control's corner; kPage there shows the pressed look was removed.
    EXPECT_EQ(moved.screen.Px(200, 100), kPage) << "the pressed look is gone";

    List empty({.id = 1, .rect = {200, 100, 299, 120}});
    empty.Touch(kTouchPress, 250, 110);
    // Without items a release is still consumed, but no list opens and the control returns to
    // idle.
    EXPECT_EQ(empty.Touch(kTouchRelease, 250, 110), kTouchConsumed) << "no items: no list";
    EXPECT_EQ(empty->GetEditState(), kComboIdle);

    // With touch look 0x20 the control does not take the press at all.
    List untouchable({.id = 1, .rect = {200, 100, 299, 120}, .touchLook = 0x20, .items = Items(2)});
    EXPECT_EQ(untouchable.Touch(kTouchPress, 250, 110), kTouchNotMine);
}

TEST(DropDownListTouch, TheChoiceIsReportedHandedOnAndTheListForgotten)
{
    List l(FourItems());
    l.Open(250, 110);
    l.Tap(350, 130);
    BodyEvent e = l->TouchResult(kTouchConsumed, l.last);
    ASSERT_TRUE(e.report);
    // Report bytes: the body id 100 as high and low byte, type 0x25, the chosen row 1, then three
    // zeros.
    EXPECT_EQ(e.report->Payload(), (std::array<uint8_t, 7>{0, 100, 0x25, 1, 0, 0, 0}));
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->n, 1u);
    EXPECT_TRUE(e.popupClosed);
    EXPECT_FALSE(e.reportLocal);
    // The next Update draws the chosen item's text.
    EXPECT_EQ(l->Update(), kUpdateDrawn);
    EXPECT_EQ(l->GetShownText(), Items(4)[1]);
}

TEST(DropDownListTouch, ThePressedLookIsAnInsetXorFrameOrFill)
{
    // Touch look 0x21 with frame kind 20 changes only the ring one pixel in. The edge, the next
    // ring and the middle keep the page colour.
    List framed({.id = 1, .rect = {200, 100, 299, 120}, .touchLook = 0x21, .frameKind = 20, .items = Items(2)});
    framed.Touch(kTouchPress, 250, 110);
    EXPECT_EQ(framed.screen.Px(200, 100), kPage);
    EXPECT_NE(framed.screen.Px(201, 101), kPage) << "a select frame of width 1 around the rectangle two pixels in";
    EXPECT_EQ(framed.screen.Px(202, 102), kPage);
    EXPECT_EQ(framed.screen.Px(250, 110), kPage);

    List filled({.id = 1, .rect = {200, 100, 299, 120}, .touchLook = 0x0A, .frameKind = 20, .items = Items(2)});
    filled.Touch(kTouchPress, 250, 110);
    // Touch look 0x0A inverts the fill: each page channel is XORed with white's 248, 252, 248.
    // Dragging away restores the page.
    EXPECT_EQ(filled.screen.Px(250, 110), (Rgb{40 ^ 248, 80 ^ 252, 120 ^ 248}));
    filled.Touch(kTouchDrag, 10, 10);
    EXPECT_EQ(filled.screen.Px(250, 110), kPage);
}

// ---- Keys

TEST(DropDownListKeys, Results)
{
    // Touch flag 0 in the context, so the list is driven by keys.
    List l({.id = 1, .rect = {200, 100, 299, 120}, .items = Items(5), .initialIndex = 1, .pitchFromHeight = 0}, 800,
           480, 0);
    // Before it has the focus, a key returns kComboKeyTaken. Focusing returns kComboFocusDrew only
    // the first time.
    EXPECT_EQ(l.Key(kDown), kComboKeyTaken) << "without the focus";
    EXPECT_EQ(l->SetFocus(true, 0), kComboFocusDrew);
    EXPECT_EQ(l->SetFocus(true, 0), 0) << "already focused";
    // Focused but not choosing, arrows return 0. Enter acts on its release, which starts the
    // choice with the selection 1 highlighted.
    EXPECT_EQ(l.Key(kDown), 0x0000) << "arrows wait for Enter";
    EXPECT_EQ(l.Key(kEnter, kPress), 0x00FF) << "Enter acts on its release";
    EXPECT_EQ(l->GetEditState(), kComboFocused);
    EXPECT_EQ(l.Key(kEnter, kRelease), 0x01FF);
    EXPECT_EQ(l->GetEditState(), kComboChoosing);
    EXPECT_EQ(l->GetHighlight(), 1);
    // While choosing, Tab returns 0x00FF, as do the digit of the item already highlighted and '5',
    // past items 0 to 4.
    EXPECT_EQ(l.Key(kTab), 0x00FF);
    EXPECT_EQ(l.Key('1'), 0x00FF) << "the digit of the item shown";
    EXPECT_EQ(l.Key('5'), 0x00FF) << "past the items";
    // Enter as a click ends the choice and keeps selection 1; 0x015A carries Enter's code 0x5A in
    // its low byte.
    EXPECT_EQ(l.Key(kEnter, kClick), 0x015A);
    EXPECT_EQ(l->GetSel(), 1);

    // With touch look 0, focus is refused and Enter returns 0.
    List untouchable({.id = 1, .rect = {200, 100, 299, 120}, .touchLook = 0, .items = Items(5)});
    EXPECT_EQ(untouchable->SetFocus(true, 0), 0);
    EXPECT_EQ(untouchable.Key(kEnter), 0);
}

TEST(DropDownListKeys, ArrowsStepAndWrap)
{
    List l({.id = 1, .rect = {200, 100, 299, 120}, .items = Items(3)}, 800, 480, 0);
    l->SetFocus(true, 0);
    l.Key(kEnter);
    struct Step {
        uint8_t key;
        uint8_t highlight;
    };
    // With three items and nothing highlighted, Up and Right step back and Down and Left step
    // forward, wrapping at both ends. Up from none gives 2, Right from 0 gives 2, Down from 2
    // gives 0. A digit jumps to that item, and each step changes the shown text.
    const Step steps[] = {{kUp, 2}, {kUp, 1}, {kRight, 0}, {kRight, 2}, {kDown, 0}, {kLeft, 1}, {kLeft, 2},
                          {kDown, 0}, {'2', 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.key));
        EXPECT_EQ(l.Key(s.key), 0x01FF);
        EXPECT_EQ(l->GetHighlight(), s.highlight);
        EXPECT_EQ(l->GetShownText(), Items(3)[s.highlight]);
    }
    EXPECT_EQ(l->GetSel(), 255) << "stepping chooses nothing";

    List down({.id = 1, .rect = {200, 100, 299, 120}, .items = Items(3)}, 800, 480, 0);
    down->SetFocus(true, 0);
    down.Key(kEnter);
    down.Key(kLeft);
    EXPECT_EQ(down->GetHighlight(), 0) << "from none the next item is the first";

    List empty({.id = 1, .rect = {200, 100, 299, 120}}, 800, 480, 0);
    empty->SetFocus(true, 0);
    EXPECT_EQ(empty.Key(kEnter), 0x01FF) << "Enter starts a choice without items";
    EXPECT_EQ(empty.Key(kDown), 0x00FF);
    // Without items, arrows and digits return 0x00FF, and the closing Enter leaves no selection.
    EXPECT_EQ(empty.Key('0'), 0x00FF);
    EXPECT_EQ(empty.Key(kEnter), 0x015A);
    EXPECT_EQ(empty->GetSel(), 255);
}

TEST(DropDownListKeys, EscKeepsTheSelection)
{
    List l({.id = 1, .rect = {200, 100, 299, 120}, .items = Items(5), .initialIndex = 1, .pitchFromHeight = 0}, 800,
           480, 0);
    l->Draw();
    l->SetFocus(true, 0);
    // The drawn text pixels for selection 1, kept to compare after Esc.
    std::vector<Rgb> text = l.Region(202, 102, 297, 118);
    l.Key(kEnter);
    l.Key(kDown);
    l.Key(kDown);
    EXPECT_EQ(l->GetShownText(), Items(5)[3]);
    // Esc after stepping to item 3 ends the choice and returns to focused, with selection 1 and
    // its text again.
    EXPECT_EQ(l.Key(kEsc), 0x01FF);
    EXPECT_EQ(l->GetEditState(), kComboFocused);
    EXPECT_EQ(l->GetSel(), 1);
    EXPECT_EQ(l->GetShownText(), Items(5)[1]);
    EXPECT_EQ(l->Update(), kUpdateDrawn);
    EXPECT_EQ(l.Region(202, 102, 297, 118), text) << "the chosen item's text again";
}

TEST(DropDownListKeys, ADigitAndEnterChooseAndReport)
{
    List l({.id = 9, .rect = {200, 100, 299, 120}, .items = Items(5)}, 800, 480, 0);
    l->SetFocus(true, 0);
    l.Key(kEnter);
    // Digit '3' highlights item 3, and Enter then chooses it.
    EXPECT_EQ(l.Key('3'), 0x01FF);
    uint16_t result = l.Key(kEnter);
    EXPECT_EQ(result, 0x015A);
    EXPECT_EQ(l->GetSel(), 3);
    // KeyResult turns the key result into an event: a report with id 9 and item 3, the value 3
    // passed on, and the control redrawn.
    BodyEvent e = l->KeyResult(result);
    ASSERT_TRUE(e.report);
    EXPECT_EQ(e.report->Payload(), (std::array<uint8_t, 7>{0, 9, 0x25, 3, 0, 0, 0}));
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->n, 3u);
    EXPECT_TRUE(e.drew);
    EXPECT_FALSE(l->KeyResult(0x0000).taken) << "a key not for the list is the view's";
    // 0x01FF, a step within the choice, reports nothing.
    EXPECT_FALSE(l->KeyResult(0x01FF).report);
}

TEST(DropDownListKeys, LosingTheFocusWhileChoosing)
{
    List l({.id = 1, .rect = {200, 100, 299, 120}, .items = Items(5), .initialIndex = 2, .pitchFromHeight = 0}, 800,
           480, 0);
    l->SetFocus(true, 0);
    l.Key(kEnter);
    l.Key('4');
    // Losing the focus mid-choice makes the list idle. The text returns to selection 2 rather than
    // the highlighted 4, the changed flag is set, and kComboFocusUpdatePass is added to
    // kComboFocusDrew.
    EXPECT_EQ(l->SetFocus(false, 0), kComboFocusDrew | kComboFocusUpdatePass);
    EXPECT_EQ(l->GetEditState(), kComboIdle);
    EXPECT_EQ(l->GetShownText(), Items(5)[2]);
    EXPECT_EQ(l->GetChanged(), 1);
    l->SetFocus(true, 0);
    // Losing the focus again with no choice in progress only redraws, and a third loss does
    // nothing.
    EXPECT_EQ(l->SetFocus(false, 0), kComboFocusDrew);
    EXPECT_EQ(l->SetFocus(false, 0), 0);
}

// ---- Values

TEST(DropDownListValues, SetSel)
{
    struct Case {
        uint8_t items, from, index, selection;
        bool changed;
    };
    // An index past the items becomes the last item, and 255 means none. The same index is no
    // change, and without items nothing is taken.
    const Case cases[] = {
        {5, 255, 7, 4, true},    // past the items: the last
        {5, 2, 255, 255, true},  // none
        {5, 2, 2, 2, false},     // the same index
        {0, 255, 0, 255, false}, // no items: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.index));
        List l({.id = 1, .rect = {200, 100, 299, 120}, .items = Items(c.items)});
        l->SetSel(c.from);
        // Clearing the changed flag after the first SetSel makes GetChanged reflect only the
        // second call.
        l->ClearChangedForTest();
        l->SetSel(c.index);
        EXPECT_EQ(l->GetSel(), c.selection);
        EXPECT_EQ(l->GetChanged() != 0, c.changed);
        EXPECT_EQ(l->GetShownText(), c.selection < c.items ? Items(c.items)[c.selection] : std::string());
    }
}

TEST(DropDownListValues, RecordIndexSevenWithFiveItemsShowsTheLast)
{
    // The record's index 7 is clamped the same way, to the last of five items.
    List l({.id = 1, .rect = {200, 100, 299, 120}, .items = Items(5), .initialIndex = 7, .pitchFromHeight = 0});
    EXPECT_EQ(l->GetSel(), 4);
    EXPECT_EQ(l->GetShownText(), Items(5)[4]);
}

TEST(DropDownListValues, Operations)
{
    struct Case {
        uint8_t from;
        uint8_t op;
        uint32_t n;
        uint8_t selection;
        bool passed;
    };
    // In every row, refresh and passOn are present exactly when the selection changed. Add and
    // subtract clamp to 0-4, and add from none (255) gives 0. Set keeps the low byte (0x102 gives
    // 2), keeps 255 as none, and turns 40 into 4. Op 7 does nothing.
    const Case cases[] = {
        {3, kOpReset, 0, 0, true},   {0, kOpReset, 0, 0, false},   {1, kOpAdd, 2, 3, true},
        {3, kOpAdd, 9, 4, true},     {255, kOpAdd, 1, 0, true},    {4, kOpAdd, 1, 4, false},
        {3, kOpSubtract, 2, 1, true}, {3, kOpSubtract, 9, 0, true}, {3, kOpSet, 0x102, 2, true},
        {3, kOpSet, 255, 255, true}, {3, kOpSet, 40, 4, true},      {3, 7, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << " op " << int(c.op) << " " << c.n);
        List l({.id = 1, .rect = {200, 100, 299, 120}, .items = Items(5)});
        l->SetSel(c.from);
        BodyEvent e = l->ApplyOp(c.op, BodyValue::Integer(c.n));
        EXPECT_EQ(l->GetSel(), c.selection);
        EXPECT_EQ(e.refresh, c.passed);
        ASSERT_EQ(e.passOn.has_value(), c.passed);
        if (c.passed) {
            EXPECT_EQ(e.passOn->n, c.selection);
        }
    }
}

TEST(DropDownListValues, LineReadWriteAndPanelWrite)
{
    List l({.id = 0x0102, .rect = {200, 100, 299, 120}, .items = Items(5)});
    // Nothing chosen reads as the single byte 255.
    EXPECT_EQ(l->ReadValue(), (Bytes{255}));
    const std::array<uint8_t, 1> seven{7};
    // 7 is past five items, so the selection becomes 4 and the local report carries 4, yet the
    // value passed on is the 7 as written.
    BodyEvent e = l->WriteValue({seven});
    EXPECT_EQ(l->GetSel(), 4);
    EXPECT_EQ(l->ReadValue(), (Bytes{4}));
    ASSERT_TRUE(e.report);
    EXPECT_EQ(e.report->Payload(), (std::array<uint8_t, 7>{1, 2, 0x25, 4, 0, 0, 0})) << "the resulting selection";
    EXPECT_TRUE(e.reportLocal);
    EXPECT_TRUE(e.refresh);
    ASSERT_TRUE(e.passOn);
    EXPECT_EQ(e.passOn->n, 7u) << "the index as written";
    // A write with no bytes is not taken.
    EXPECT_FALSE(l->WriteValue({}).taken);

    // The panel write sets selection 2 and sends it as one byte; its report is also run locally.
    PanelWriteResult p = l->WritePanelValue(PanelWrite{.value = 2});
    EXPECT_EQ(p.packet, (Bytes{2}));
    EXPECT_EQ(l->GetSel(), 2);
    EXPECT_TRUE(p.event.reportLocal);
    EXPECT_EQ(p.event.report->d[0], 2);
}

// ---- Drawing

TEST(DropDownListDraw, FrameFillOrPageAndTheText)
{
    // Frame kind 1 draws the frame colour at the edge and leaves the page inside. The shown item's
    // text comes out white, and no white falls in any row above 100 or below 120.
    List framed({.id = 1, .rect = {200, 100, 299, 120}, .frameKind = 1, .frameColor = kNavy565, .items = Items(5),
                 .initialIndex = 2, .pitchFromHeight = 0});
    framed->Draw();
    EXPECT_EQ(framed.screen.Px(200, 100), kNavy);
    EXPECT_EQ(framed.screen.Px(299, 120), kNavy);
    EXPECT_EQ(framed.screen.Px(202, 102), kPage) << "the page shows inside a frame";
    int text = framed.Count(kWhite, 201, 101, 298, 119);
    EXPECT_GT(text, 0) << "the shown item in the text colour";
    EXPECT_EQ(framed.Count(kWhite, 0, 0, 799, 99) + framed.Count(kWhite, 0, 121, 799, 479), 0);

    // Frame kind 12 fills the whole rect with the back colour.
    List filled({.id = 1, .rect = {200, 100, 299, 120}, .frameKind = 12, .backColor = kNavy565});
    filled->Draw();
    EXPECT_EQ(filled.screen.Px(200, 100), kNavy);
    EXPECT_EQ(filled.screen.Px(250, 110), kNavy);

    List plain({.id = 1, .rect = {200, 100, 299, 120}, .frameKind = 16, .backColor = kNavy565});
    // Only the main buffer is refilled. Frame kind 16 draws the page from the backup, which still
    // holds kPage.
    plain.screen.Fill(Rgb{1, 2, 3});
    plain->Draw();
    EXPECT_EQ(plain.screen.Px(250, 110), kPage) << "the page from the backup buffer";
}

TEST(DropDownListDraw, AnUpdateDrawsTheNewSelectionOnlyWhenIdle)
{
    List l({.id = 1, .rect = {200, 100, 299, 120}, .frameKind = 12, .backColor = kNavy565, .items = Items(5)});
    l->Draw();
    // Draw leaves no change pending, so Update returns 0.
    EXPECT_EQ(l->Update(), 0) << "nothing changed";
    l->SetSel(1);
    Bytes one;
    EXPECT_EQ(l->Update(), kUpdateDrawn);
    one = l.screen.main;
    l->SetSel(2);
    // A held press on a touch module keeps Update from drawing the new selection 2. A drag away
    // releases it, and the next Update draws.
    l.Touch(kTouchPress, 250, 110);
    EXPECT_EQ(l->Update(), 0) << "pressed on a touch module";
    l.Touch(kTouchDrag, 10, 10);
    EXPECT_EQ(l->Update(), kUpdateDrawn);
    EXPECT_NE(l.screen.main, one);
    l->SetSel(1);
    l->Update();
    EXPECT_EQ(l.screen.main, one) << "the text's background is renewed";
}

// ---- On a page: the view opens and closes the list

struct ListPage {
    ListPage()
    {
        // A two-page file: page 0 in 0x0410 with both lists and an action frame, and page 1 blank.
        // The rig opens it with the list as the only body class.
        test::TvrWriter w;
        w.header.width = 800;
        w.header.height = 480;
        w.header.touchEnabled = 1;
        test::TvrPage page = test::FilledPage(0x0410);
        page.frames.push_back(DropDownListRecordFrame(FourItems()));
        page.frames.push_back(DropDownListRecordFrame({.id = 101, .rect = {500, 100, 599, 120}, .items = Items(3)}));
        page.frames.push_back(EncodeFrame(0xC0, Bytes{0, 100, 3, 0, 0, 1, 0})); // index 3: to page 1
        w.AddPage(page);
        w.AddPage(test::FilledPage(0));
        ViewOptions options;
        options.bodyClasses = kClasses;
        rig = std::make_unique<test::ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        // The initial update draws page 0, and the host log is cleared so each test sees only the
        // packets it causes.
        rig->view->OnInitialUpdate();
        rig->host.Clear();
    }
    CTavi_BodyComboxSel& Body(uint16_t id)
    {
        return static_cast<CTavi_BodyComboxSel&>(*rig->view->FindBody(id));
    }
    // A touch as the view will hand it: the control, then its after-event step.
    uint8_t Touch(uint16_t id, uint8_t kind, uint16_t x, uint16_t y)
    {
        TouchEvent t{kind, x, y};
        uint8_t r = Body(id).OnTouch(t);
        // Only a nonzero result is turned into an event and handed to AfterBodyEvent.
        if (r)
            rig->view->AfterBodyEvent(Body(id), Body(id).TouchResult(r, t));
        return r;
    }
    // A copy of the view's frame buffer, to compare pictures before and after.
    Bytes Frame() const { return {rig->view->FrameBits().begin(), rig->view->FrameBits().end()}; }
    static inline const std::array<BodyClass, 1> kClasses = {DropDownListClass()};
    std::unique_ptr<test::ViewRig> rig;
};

TEST(DropDownListOnAPage, TheViewOwnsTheOpenListUntilAChoiceOrAnotherList)
{
    ListPage p;
    // The page before any list opens, to compare once everything is put back.
    Bytes shown = p.Frame();
    p.Touch(100, kTouchPress, 250, 110);
    p.Touch(100, kTouchRelease, 250, 110);
    EXPECT_EQ(p.rig->view->PopupOwner(), 100);
    EXPECT_EQ(p.Body(100).GetEditState(), kComboChoosing);
    // (310, 120)-(320, 130) lies inside list 100's rect, 299-408 x 100-190.
    EXPECT_TRUE(p.rig->view->IsCoveredByPopup(310, 120, 320, 130));

    p.Touch(101, kTouchPress, 550, 110);
    p.Touch(101, kTouchRelease, 550, 110);
    EXPECT_EQ(p.rig->view->PopupOwner(), 101) << "the second list's opening closed the first";
    EXPECT_EQ(p.Body(100).GetEditState(), kComboIdle);

    // List 101, at 500-599, opens at 599-708, and y 130 is its row 1 (125-143).
    p.Touch(101, kTouchPress, 650, 130);
    p.Touch(101, kTouchRelease, 650, 130);
    EXPECT_EQ(p.Body(101).GetSel(), 1);
    EXPECT_EQ(p.rig->view->PopupOwner(), kNoBody) << "a choice forgets the open list";
    // The report reaches the host as 0xEB followed by the seven payload bytes.
    EXPECT_EQ(p.rig->host.loggedPackets, (std::vector<Bytes>{{0xEB, 0, 101, 0x25, 1, 0, 0, 0}}));
    p.Body(101).SetSel(255);
    p.rig->view->UpdatePageBodies(kNoBody);
    // Clearing the selection and updating returns the frame to the page as first shown.
    EXPECT_EQ(p.Frame(), shown);
}

TEST(DropDownListOnAPage, APageSwitchClosesTheOpenList)
{
    ListPage p;
    p.Touch(100, kTouchPress, 250, 110);
    p.Touch(100, kTouchRelease, 250, 110);
    Bytes open = p.Frame();
    // Switching to page 1 closes the open list and clears its owner; back on page 0, the list area
    // shows the page colour 0x0410 again.
    p.rig->view->GuiSwitch(1);
    EXPECT_EQ(p.rig->view->PopupOwner(), kNoBody);
    EXPECT_EQ(p.Body(100).GetEditState(), kComboIdle);
    p.rig->view->GuiSwitch(0);
    EXPECT_NE(p.Frame(), open) << "the page shows without the list";
    EXPECT_EQ(p.rig->Px(350, 150), test::Widened(0x0410));
}

TEST(DropDownListOnAPage, ReadAndWriteOverTheLine)
{
    ListPage p;
    p.rig->view->ReadBodyData(100, true);
    // Writes 9 to body 100 over the line; with four items it becomes 3.
    p.rig->view->SetBodyData(Bytes{0, 100, 9}, false);
    p.rig->view->ReadBodyData(100, true);
    const std::vector<Bytes>& logged = p.rig->host.loggedPackets;
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged.front(), (Bytes{0xE0, 0, 100, 0x25, 255}));
    EXPECT_EQ(logged.back(), (Bytes{0xE0, 0, 100, 0x25, 3})) << "the written index became the last item";
    for (const Bytes& packet : logged)
        EXPECT_FALSE(packet[0] == kReportCommand && packet[3] == 0x25) << "the list's report is never sent";
    EXPECT_EQ(p.rig->view->CurrentPage(), 1) << "the local report ran the page's action";
}

} // namespace
} // namespace tavi
