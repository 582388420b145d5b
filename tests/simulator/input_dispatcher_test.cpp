// Touch, keys and focus on a simulated module with the real controls: the
// mouse as the touch screen (a drag off the screen, mouse input the module
// does not take), the touch dispatch (pop-ups first, an open list first, a
// release on an empty spot), the key focus (TAB, select, Esc), the MCU's key
// and select commands, the key timers, and the reports each input produces.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "controls/number_box/number_box.h"
#include "controls/number_keypad/number_keypad.h"
#include "controls/slider/slider.h"
#include "controls/string_box/string_box.h"
#include "controls/touch_area/touch_area.h"
#include "resource/module_packet.h"
#include "simulator/serial/com_event.h"
#include "tests/simulator/report_rig.h"
#include "writers/records/number_box_record.h"
#include "writers/records/number_keypad_item.h"
#include "writers/records/slider_record.h"
#include "writers/records/soft_keyboard_item.h"
#include "writers/records/string_box_record.h"
#include "writers/records/touch_area_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

// These are module key codes carried in the 0xEA key command: TAB moves the focus, Enter acts on
// the focused control, and Esc ends an edit or drops the focus.
constexpr uint8_t kTab = 0x0D, kEnter = 0x5A, kEsc = 0x1B;

// A report packet as the log lists it: 0xEB, id, type, d0-d3.
Bytes Report(uint16_t id, uint8_t type, uint8_t d0, uint8_t d1 = 0, uint8_t d2 = 0, uint8_t d3 = 0)
{
    // The id goes high byte first, so Report(0x0123, 0x20, 2) is EB 01 23 20 02 00 00 00.
    return {0xEB, uint8_t(id >> 8), uint8_t(id), type, d0, d1, d2, d3};
}

// A drop-down list as the view sees it through the contract: an open list
// (set up by the test) takes the touches inside its list rectangle, a closed
// one those on itself.
class FakeList : public FakeBody {
public:
    bool OwnsListPopup() const override { return true; }
    // Every call is counted; a press and its release both reach the list, so one Tap on it makes
    // touches 2. The bounds are inclusive.
    uint8_t OnTouch(TouchEvent& touch) override
    {
        ++touches;
        // The conditional yields a copy rather than listRect itself, and binding it to a const
        // reference keeps that temporary alive for the rest of the call.
        const RecordRect& r = open ? listRect : RecordRect{uint16_t(X0), uint16_t(Y0), uint16_t(X1), uint16_t(Y1)};
        bool inside = touch.x >= r.x0 && touch.x <= r.x1 && touch.y >= r.y0 && touch.y <= r.y1;
        return inside ? kTouchConsumed : kTouchNotMine;
    }
    // The view calls this when it closes this list's pop-up; the list test checks that it runs
    // exactly once.
    void OnPopupClosed() override
    {
        open = false;
        ++closes;
    }
    bool open = false;
    RecordRect listRect;
    int touches = 0;
    int closes = 0;
};

// A 40 x 30 keypad: keys '1' (x 2-9), '2' (11-18), commit (27-32), close (34-37), rows 20-28.
NumberKeypadDef SmallKeypad()
{
    NumberKeypadDef def;
    def.width = 40;
    def.height = 30;
    def.box = {2, 2, 37, 18};
    def.boxColor = 0x001F;
    // The tests tap at offsets x 5, 11 and 30 and y 22 from the keypad's corner. These fall in 2-9
    // for '1', 11-18 for '2', 27-32 for code 13 (the commit), and row 20-28.
    def.keys = {{{2, 20, 9, 28}, '1'}, {{11, 20, 18, 28}, '2'}, {{27, 20, 32, 28}, 13}, {{34, 20, 37, 28}, 27}};
    def.fill = 0xF800;
    return def;
}

Bytes KeypadElement(bool placed, uint16_t x, uint16_t y)
{
    // placed selects a fixed position from x and y, both written high byte first. When it is
    // unplaced, the tests find the keypad at the box's lower right corner.
    Bytes data{0x00, 0x01, 0, 0x80, 0x01, 0xFF, 0xE0, 0, 0, uint8_t(placed), uint8_t(x >> 8), uint8_t(x),
               uint8_t(y >> 8), uint8_t(y)};
    return EncodeFrame(0x50, data);
}

// A 300 x 160 keyboard (item 0) with a few keys on each page, keys from page y 60.
KeyboardDef SmallKeyboard()
{
    KeyboardDef def;
    for (uint8_t page = 0; page < 6; ++page) {
        // Each page is 300 x 100 with its own fill, from 0x0011 for page 0 up to 0x0066 for page
        // 5.
        KeyPageDef keys{300, 100, uint16_t(0x0011 * (page + 1)), {}};
        const std::array<uint8_t, 6> codes{'a', 'b', 8, 12, 13, 27};
        for (size_t i = 0; i < codes.size(); ++i)
            keys.keys.push_back({codes[i], uint16_t(i * 15), 0, uint16_t(i * 15 + 13), 10});
        def.pages[page] = keys;
    }
    return def;
}

Bytes KeyboardElement()
{
    return EncodeFrame(0x70, Bytes{0x00, 0x00, 0xFF, 0xFF, 0x80, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x80, 0x01, 0x00,
                                   0x1F, 0x00});
}

// touch goes into the header's touch flag; the default of 1 makes a touch module unless a test
// sets it to 0.
struct ModuleSpec {
    uint8_t touch = 1;
    std::vector<Bytes> frames; // page 0's, after its fill
    bool pages = true;         // false: a file without pages
};

// Page 0 (the start page) holds the frames; page 1 is plain. Item 0 is the
// keyboard, item 1 the keypad. The log is cleared after the start.
struct InputRig {
    // Items are added before pages, and page 0's frames follow its fill, so its controls are drawn
    // over that fill.
    explicit InputRig(const ModuleSpec& module)
    {
        TvrWriter w;
        w.header.touchEnabled = module.touch;
        w.header.startPage = 0;
        w.AddItem(SoftKeyboardItem(SmallKeyboard()));
        w.AddItem(NumberKeypadItem(SmallKeypad()));
        if (module.pages) {
            TvrPage zero = FilledPage(0x0000);
            zero.frames.insert(zero.frames.end(), module.frames.begin(), module.frames.end());
            w.AddPage(zero);
            w.AddPage(FilledPage(0x001F));
        }
        ViewOptions options;
        options.bodyClasses = classes;
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        // The log is cleared only after OnInitialUpdate, so Reports and the packet checks see only
        // what the test itself causes.
        view().OnInitialUpdate();
        host().loggedPackets.clear();
    }
    CTavi_SimulateView& view() { return *rig->view; }
    FakeViewHost& host() { return rig->host; }
    // The cast is unchecked: the id must name a body that was built as T on the shown page.
    template <class T> T& Body(uint16_t id) { return static_cast<T&>(*view().FindBody(id)); }
    // A press and a release at the same point, with no move between them.
    void Tap(int32_t x, int32_t y)
    {
        view().OnLButtonDown(x, y);
        view().OnLButtonUp(x, y);
    }
    void Command(uint8_t cmd, Bytes data)
    {
        ComEvent e;
        e.cmd = cmd;
        e.bytes = std::move(data);
        view().OnCommRx(e);
    }
    void Key(uint8_t key, uint8_t event = 0) { Command(0xEA, {key, event}); }
    // The id goes high byte first, as in the reports; 0xFFFF selects no control and drops the
    // focus.
    void Select(uint16_t id) { Command(0xEC, {uint8_t(id >> 8), uint8_t(id)}); }
    uint16_t FocusId()
    {
        uint16_t index = view().KeyFocus();
        // KeyFocus is an index into Bodies(). 0xFFFF means no focus and maps to kNoBody; any other
        // index maps to that body's id.
        return index == 0xFFFF ? kNoBody : view().Bodies()[index]->BodyID;
    }
    std::vector<Bytes> Reports() const
    {
        std::vector<Bytes> out;
        for (const Bytes& p : rig->host.loggedPackets)
            if (!p.empty() && p[0] == 0xEB)
                out.push_back(p);
        return out;
    }

    // Type 0x25 builds a FakeList and marks it as owning a pop-up, so the list tests can open and
    // close lists by hand.
    std::array<BodyClass, 5> classes{TouchAreaClass(), SliderClass(), NumberBoxClass(), StringBoxClass(),
                                     BodyClass{.type = 0x25, .build = BuildWithTail<FakeList>, .ownsPopup = true}};
    std::unique_ptr<ViewRig> rig;
};

Bytes Area(uint16_t id, RecordRect rect)
{
    return TouchAreaRecordFrame({.id = id, .rect = rect});
}

// ---- The mouse as the touch screen

TEST(MouseTouch, ADragOffTheScreenReleasesThereAndMovingBackDoesNothing)
{
    InputRig r({.frames = {Area(101, {10, 10, 59, 39})}});
    auto& area = r.Body<CTavi_BodyTouchArea>(101);
    r.view().OnLButtonDown(20, 20);
    EXPECT_TRUE(r.view().Pressed());
    EXPECT_EQ(area.GetPressState(), kPressHeld);
    // y 479 is still on the 480-row screen but off the area, so the area goes idle while the press
    // goes on; at y 480 the press ends.
    r.view().OnMouseMove(30, 479);
    EXPECT_EQ(area.GetPressState(), kPressIdle) << "dragged off the area but still on the screen";
    r.view().OnMouseMove(30, 480);
    EXPECT_FALSE(r.view().Pressed()) << "off the screen: the press ends";
    r.view().OnMouseMove(20, 20);
    r.view().OnLButtonUp(20, 20);
    EXPECT_EQ(area.GetPressState(), kPressIdle) << "moving back does nothing";
    // One press report and one release report: leaving the area, leaving the screen and moving
    // back add nothing more.
    EXPECT_EQ(r.Reports(), (std::vector<Bytes>{Report(101, 0x20, 2), Report(101, 0x20, 1)}));
}

TEST(MouseTouch, AReleaseOffTheScreenWithoutAMoveStillEndsThePress)
{
    InputRig r({.frames = {Area(101, {0, 0, 59, 39})}});
    r.view().OnLButtonDown(5, 5);
    r.view().OnLButtonUp(-3, 5); // the window's grab delivers it off the left edge
    EXPECT_FALSE(r.view().Pressed());
    EXPECT_EQ(r.Body<CTavi_BodyTouchArea>(101).GetPressState(), kPressIdle);
    EXPECT_EQ(r.Reports(), (std::vector<Bytes>{Report(101, 0x20, 2), Report(101, 0x20, 1)}));
}

TEST(MouseTouch, IgnoredWithoutTouchOutsideSoftSimulationWithoutAPageOrOffTheScreen)
{
    struct Case {
        const char* name;
        uint8_t touch;
        bool online;
        bool pages;
        int32_t x, y;
    };
    // Each case must leave the mouse without effect: no press, no report and no present.
    const Case cases[] = {
        {"no touch flag", 0, false, true, 20, 20},
        {"on-line debugging", 1, true, true, 20, 20},
        {"no page shown", 1, false, false, 20, 20},
        {"press off the screen", 1, false, true, 800, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig r({.touch = c.touch, .frames = {Area(101, {10, 10, 59, 39})}, .pages = c.pages});
        if (c.online)
            r.view().OnOnlineDebugMode();
        // presents is reset after the rig's start, so any redraw caused by the mouse would show
        // up.
        r.host().presents = 0;
        r.view().OnLButtonDown(c.x, c.y);
        EXPECT_FALSE(r.view().Pressed());
        // The move and the release go one column further, so the move path is exercised as well.
        r.view().OnMouseMove(c.x + 1, c.y);
        r.view().OnLButtonUp(c.x + 1, c.y);
        EXPECT_TRUE(r.Reports().empty());
        EXPECT_EQ(r.host().presents, 0);
    }
}

// ---- Touch dispatch

TEST(TouchDispatch, AnOpenKeyboardTakesItsTouchesAndAReleaseOnAnEmptySpotClosesIt)
{
    // The box's keyboard opens at (200, 40)-(499, 199). The bar at columns
    // 320-330 runs through it from above to below, so the cover test leaves
    // it uncovered: only the keyboard's turn keeps the touch from it.
    InputRig r({.frames = {KeyboardElement(),
                           StringBoxRecordFrame({.id = 0x0123, .rect = {10, 10, 200, 40}, .inputType = 2}),
                           Area(102, {320, 30, 330, 250})}});
    // The tap inside the string box opens its keyboard and makes the box the pop-up owner.
    r.Tap(50, 20);
    CTavi_StringInputBox& kb = r.view().Keyboard();
    ASSERT_TRUE(kb.IsShown());
    EXPECT_EQ(r.view().PopupOwner(), 0x0123);
    ASSERT_FALSE(r.view().IsCoveredByPopup(320, 30, 330, 250));
    // (325, 150) lies on the bar and inside the keyboard; the keyboard, asked first, takes it.
    r.Tap(325, 150);
    EXPECT_TRUE(kb.IsShown());
    EXPECT_TRUE(r.Reports().empty()) << "the area under the keyboard got nothing";

    r.Tap(325, 250); // on the area, off the keyboard
    // The two reports are the area's press and its release.
    EXPECT_EQ(r.Reports().size(), 2u);
    EXPECT_TRUE(kb.IsShown()) << "a touch a control takes leaves the keyboard open";

    // (600, 300) is on the screen but on no control. The release that nothing takes closes the
    // keyboard and returns the box to idle.
    r.Tap(600, 300);
    EXPECT_FALSE(kb.IsShown());
    EXPECT_EQ(r.view().PopupOwner(), kNoBody);
    EXPECT_EQ(r.Body<CTavi_BodyStringEdit>(0x0123).GetEditState(), kStringIdle);
}

TEST(TouchDispatch, AReleaseOnAnEmptySpotClosesTheKeypadAndKeepsTheValue)
{
    InputRig r({.frames = {KeypadElement(false, 0, 0),
                           NumberBoxRecordFrame({.id = 105, .rect = {10, 300, 100, 319}, .format = 1, .touchLook = 1,
                                                 .frameKind = 20, .minValue = -1000, .maxValue = 1000})}});
    auto& box = r.Body<CTavi_BodyNumberEdit>(105);
    box.SetValueInt(7);
    r.Tap(20, 310);
    ASSERT_EQ(r.view().NumberKeypad().Shown, 1);
    r.Tap(100 + 5, 319 + 22); // '1' on the keypad beside the box
    // The edit ends without a commit, so the typed '1' is dropped, the value stays 7 and no report
    // goes out.
    r.Tap(600, 100);
    EXPECT_EQ(r.view().NumberKeypad().Shown, 0);
    EXPECT_EQ(r.view().PopupOwner(), kNoBody);
    EXPECT_EQ(box.GetValueBits(), 7u);
    EXPECT_EQ(box.GetEditState(), kEditIdle);
    EXPECT_TRUE(r.Reports().empty());
}

TEST(TouchDispatch, AnOpenListIsAskedFirstAndListsUnderItStillGetTouches)
{
    // The open list of 120 covers (100, 100)-(300, 300). Area 110 comes first
    // in the list order and is not counted as covered (its rows span the
    // list); area 111 and list 121 are covered.
    InputRig r({.frames = {Area(110, {150, 90, 160, 310}),
                           FakeRecordFrame({.type = 0x25, .id = 120, .rect = {100, 60, 300, 90}}),
                           Area(111, {250, 200, 350, 240}),
                           FakeRecordFrame({.type = 0x25, .id = 121, .rect = {250, 280, 350, 320}})}});
    auto& open = r.Body<FakeList>(120);
    auto& other = r.Body<FakeList>(121);
    open.open = true;
    open.listRect = {100, 100, 300, 300};
    // 120 becomes the pop-up owner over its list rectangle with type 0x25, so the cover test and
    // the list-first turn both apply.
    r.view().SetPopupOwner(120, 100, 100, 300, 300, 0x25);

    // (155, 200) lies in both area 110 and the open list; the list, asked first, takes both the
    // press and the release.
    r.Tap(155, 200);
    EXPECT_EQ(open.touches, 2);
    EXPECT_EQ(r.Body<CTavi_BodyTouchArea>(110).GetPressState(), kPressIdle);
    EXPECT_TRUE(r.Reports().empty()) << "the list took it before the area before it";

    // (320, 310) is right of the open list (x 320 > 300) but inside list 121, which, closed, takes
    // touches on its own rectangle. The release is taken, so the pop-up stays open.
    r.Tap(320, 310);
    EXPECT_EQ(other.touches, 2) << "a covered list still gets touches";
    EXPECT_EQ(r.view().PopupOwner(), 120);

    // (320, 220) lies in area 111, which the open list covers. The open list refuses the touch
    // too, so the release goes untaken.
    r.Tap(320, 220);
    EXPECT_TRUE(r.Reports().empty()) << "a covered area gets none";
    EXPECT_EQ(r.view().PopupOwner(), kNoBody) << "nothing took the release: the list closed";
    EXPECT_EQ(open.closes, 1);

    // With the list closed nothing covers area 111 any more, so the same tap now reports.
    r.Tap(320, 220);
    EXPECT_EQ(r.Reports(), (std::vector<Bytes>{Report(111, 0x20, 2), Report(111, 0x20, 1)}));
}

TEST(TouchDispatch, ATouchAreaReportsPressThenReleaseAndItsPageActionRunsAfterTheRelease)
{
    // The page action tied to area 101 switches to page 1.
    InputRig r({.frames = {Area(101, {10, 10, 59, 39}), ActionFrame(101, 0, 0, 1)}});
    r.view().OnLButtonDown(20, 20);
    EXPECT_EQ(r.view().CurrentPage(), 0) << "the press runs no action";
    r.view().OnLButtonUp(20, 20);
    EXPECT_EQ(r.view().CurrentPage(), 1);
    std::vector<Bytes> reports = r.Reports();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], Report(101, 0x20, 2));
    EXPECT_EQ(reports[1], Report(101, 0x20, 1));
    // Index 3 of a packet is its type byte, so the third packet has type 0xFF.
    EXPECT_EQ(reports[2][3], 0xFF) << "the page switch follows the release";
}

TEST(TouchDispatch, ASliderReportsOnlyOnReleaseAndLinksWhileDragged)
{
    InputRig r({.frames = {SliderRecordFrame({.id = 103, .rect = {100, 100, 299, 119}, .max = 100, .link = 105}),
                           NumberBoxRecordFrame({.id = 105, .rect = {10, 300, 100, 319}, .maxValue = 1000})}});
    auto& slider = r.Body<CTavi_BodySliderCtrl>(103);
    auto& box = r.Body<CTavi_BodyNumberEdit>(105);
    // The press at x 110 starts the drag, and the move to x 200 must raise the value above 0.
    r.view().OnLButtonDown(110, 110);
    r.view().OnMouseMove(200, 110);
    ASSERT_GT(slider.GetValue(), 0);
    EXPECT_EQ(box.GetValueBits(), slider.GetValue()) << "the link follows the drag";
    EXPECT_TRUE(r.Reports().empty());
    r.view().OnMouseMove(250, 110);
    r.view().OnLButtonUp(250, 110);
    uint16_t v = slider.GetValue();
    // There is a single report, of type 0x16, with the value high byte first in d0 and d1.
    EXPECT_EQ(r.Reports(), (std::vector<Bytes>{Report(103, 0x16, uint8_t(v >> 8), uint8_t(v))}));
    EXPECT_EQ(box.GetValueBits(), v);
}

// ---- Key focus and keys

std::vector<Bytes> FocusPage()
{
    // The page order is 101, 102, slider 103, 104, box 105, 106; the focus tests disable 102 and
    // hide 104.
    return {Area(101, {10, 10, 59, 39}),
            Area(102, {70, 10, 119, 39}),
            SliderRecordFrame({.id = 103, .rect = {10, 100, 209, 119}}),
            Area(104, {130, 10, 179, 39}),
            NumberBoxRecordFrame({.id = 105, .rect = {10, 300, 100, 319}, .format = 1, .touchLook = 1,
                                  .frameKind = 20, .minValue = -1000, .maxValue = 1000}),
            Area(106, {190, 10, 239, 39})};
}

TEST(KeyFocus, TabCyclesTheShownEnabledControlsAndSelectMovesTheFocus)
{
    InputRig r({.touch = 0, .frames = FocusPage()});
    r.view().SetBodyState(102, 0); // disabled
    r.view().SetBodyState(104, 2); // hidden
    // After 106, a TAB leaves no focus before starting over at 101. The slider 103 is passed over
    // as well, so as built here it takes no TAB focus.
    const uint16_t expected[] = {101, 105, 106, kNoBody, 101};
    for (uint16_t id : expected) {
        r.Key(kTab);
        EXPECT_EQ(r.FocusId(), id);
    }
    r.Select(106);
    EXPECT_EQ(r.FocusId(), 106);
    EXPECT_EQ(r.Body<CTavi_BodyTouchArea>(101).GetPressState(), kPressIdle) << "the old focus is gone";
    r.Select(102);
    EXPECT_EQ(r.FocusId(), kNoBody) << "a disabled control takes no focus, and the old one is dropped";
    r.Select(105);
    // Selecting 0xFFFF selects nothing and drops the focus that 105 had.
    r.Select(0xFFFF);
    EXPECT_EQ(r.FocusId(), kNoBody);
    r.Key(kEnter);
    EXPECT_TRUE(r.Reports().empty()) << "without focus only TAB acts";
}

TEST(KeyFocus, EscDropsATouchAreasFocusButGoesToANumberBoxBeingEdited)
{
    InputRig r({.touch = 0, .frames = FocusPage()});
    r.Select(101);
    r.Key(kEsc);
    EXPECT_EQ(r.FocusId(), kNoBody);

    r.Select(105);
    // Enter on the focused box starts editing; the first Esc only ends that edit.
    r.Key(kEnter);
    ASSERT_EQ(r.Body<CTavi_BodyNumberEdit>(105).GetEditState(), kEditEditing);
    r.Key(kEsc);
    EXPECT_EQ(r.FocusId(), 105) << "Esc cancelled the edit, the focus stays";
    EXPECT_EQ(r.Body<CTavi_BodyNumberEdit>(105).GetEditState(), kEditFocused);
    r.Key(kEsc);
    EXPECT_EQ(r.FocusId(), kNoBody) << "not editing: Esc is the view's";
}

TEST(KeyFocus, PanelKeysAndSelectsActOnTheSimulatedScreen)
{
    InputRig r({.touch = 0, .frames = FocusPage()});
    // The panel's select and key calls act just as the MCU's 0xEC and 0xEA commands do.
    r.view().OnPanelSelect(105);
    EXPECT_EQ(r.FocusId(), 105);
    r.view().OnPanelKey(kTab, 0);
    EXPECT_EQ(r.FocusId(), 106) << "the panel's TAB moves the focus like the MCU's";
    r.view().OnPanelSelect(0xFFFF);
    EXPECT_EQ(r.FocusId(), kNoBody);
}

TEST(KeyFocus, KeyAndSelectCommandsDoNothingOnATouchModule)
{
    // On a touch module the key and select commands change nothing: no focus, no present and no
    // report.
    InputRig r({.touch = 1, .frames = FocusPage()});
    r.host().presents = 0;
    r.Select(101);
    r.Key(kTab);
    r.Key(kEnter);
    EXPECT_EQ(r.FocusId(), kNoBody);
    EXPECT_EQ(r.host().presents, 0);
    EXPECT_TRUE(r.Reports().empty());
}

TEST(KeyTimers, EnterClicksATouchAreaWhoseReleaseComesOnTheKeyTimer)
{
    InputRig r({.touch = 0, .frames = FocusPage()});
    r.Select(101);
    r.Key(kEnter, 0);
    // Enter presses the area and sends the press report at once. Its release waits on a timer
    // keyed by the body id and set to 300.
    EXPECT_EQ(r.host().runningTimers[101], 300u);
    EXPECT_EQ(r.Reports(), (std::vector<Bytes>{Report(101, 0x20, 2)}));
    // Firing the timer stops it and sends the release report.
    r.view().OnTimer(101);
    EXPECT_EQ(r.host().runningTimers.count(101), 0u);
    EXPECT_EQ(r.Reports(), (std::vector<Bytes>{Report(101, 0x20, 2), Report(101, 0x20, 1)}));
}

TEST(KeyTimers, ASpinEditBlinksOnItsTimerUntilTheFocusMovesOn)
{
    InputRig r({.touch = 0, .frames = FocusPage()});
    r.Select(105);
    r.Key(kEnter);
    // Editing starts a blink timer of 500 keyed by the box's id; moving the focus with TAB stops
    // it.
    EXPECT_EQ(r.host().runningTimers[105], 500u);
    r.Key(kTab);
    EXPECT_EQ(r.FocusId(), 106);
    EXPECT_EQ(r.host().runningTimers.count(105), 0u) << "losing the focus stopped the blink";
}

// ---- Number boxes: the placed keypad, fixed point

TEST(NumberBoxInput, ATapWithAPlacedKeypadFocusesTheBoxAndItsKeysEditIt)
{
    InputRig r({.touch = 1,
                .frames = {KeypadElement(true, 300, 300),
                           NumberBoxRecordFrame({.id = 105, .rect = {10, 300, 100, 319}, .format = 1, .touchLook = 1,
                                                 .frameKind = 20, .minValue = -1000, .maxValue = 1000})}});
    auto& box = r.Body<CTavi_BodyNumberEdit>(105);
    // A placed keypad opens no pop-up: the tap focuses the box and begins the edit straight away.
    r.Tap(20, 310);
    EXPECT_EQ(r.FocusId(), 105);
    EXPECT_EQ(box.GetEditState(), kEditEditing) << "Enter began the edit";
    EXPECT_EQ(r.view().PopupOwner(), kNoBody);
    r.Tap(300 + 5, 300 + 22);  // '1'
    r.Tap(300 + 11, 300 + 22); // '2'
    r.Tap(300 + 30, 300 + 22); // commit: Enter, then no focus
    EXPECT_EQ(box.GetValueBits(), 12u);
    EXPECT_EQ(r.FocusId(), kNoBody);
    // The value 12 with no decimals goes out as 00 00 00 0C in d0-d3.
    EXPECT_EQ(r.Reports(), (std::vector<Bytes>{Report(105, 0x22, 0, 0, 0, 12)}));
}

// Box 105 holds two decimals and links to the float box 107.
std::vector<Bytes> FixedPointPage(bool keypad)
{
    std::vector<Bytes> frames{
        NumberBoxRecordFrame({.id = 105, .rect = {10, 300, 100, 319}, .format = 5, .touchLook = 1, .frameKind = 20,
                              .maxValue = 100000, .decimals = 2, .link = 107}),
        NumberBoxRecordFrame({.id = 107, .rect = {10, 400, 100, 419}, .format = 2, .maxValue = 100000})};
    if (keypad)
        frames.insert(frames.begin(), KeypadElement(false, 0, 0));
    return frames;
}

TEST(NumberBoxInput, FixedPointReportsTheValueTimesTenToTheDecimalsAndLinksAFloat)
{
    // 12 with two decimals is reported as 12 * 100 = 1200 = 0x04B0, so d2 is 0x04 and d3 is 0xB0.
    const Bytes twelveHundred = Report(105, 0x22, 0, 0, 0x04, 0xB0);
    {
        SCOPED_TRACE("by module keys");
        InputRig r({.touch = 0, .frames = FixedPointPage(false)});
        r.Command(0xC1, {}); // number keys on
        r.Select(105);
        // The first Enter opens the edit, '1' and '2' type 12, and the last Enter commits.
        for (uint8_t key : {kEnter, uint8_t('1'), uint8_t('2'), kEnter})
            r.Key(key);
        EXPECT_EQ(r.Reports(), (std::vector<Bytes>{twelveHundred}));
        EXPECT_FLOAT_EQ(r.Body<CTavi_BodyNumberEdit>(107).GetValueFloat(), 12.0f);
    }
    {
        SCOPED_TRACE("by the keypad");
        InputRig r({.touch = 1, .frames = FixedPointPage(true)});
        // Unplaced, the keypad opens at the box's corner (100, 319), so its keys lie at
        // SmallKeypad's offsets from there.
        r.Tap(20, 310);
        ASSERT_EQ(r.view().NumberKeypad().Shown, 1);
        r.Tap(100 + 5, 319 + 22);
        r.Tap(100 + 11, 319 + 22);
        r.Tap(100 + 30, 319 + 22);
        EXPECT_EQ(r.Reports(), (std::vector<Bytes>{twelveHundred}));
        EXPECT_FLOAT_EQ(r.Body<CTavi_BodyNumberEdit>(107).GetValueFloat(), 12.0f);
    }
}

} // namespace
} // namespace tavi::test
