/*
 * Tests the page engine through the whole simulated view: switching pages and going back through
 * the page history, and the page-switch reports sent to the host. It also covers the transition
 * effects played on a switch or back, which page elements are drawn, replayed or kept, and how
 * controls are hidden, shown, redrawn, focused, timed and paired. Each Rig opens a written module
 * and runs the view's initial update to show the start page. It then clears the host's log, so
 * expectations see only the calls the test causes. Pixels are read back through Px and compared
 * with 565 colours widened to eight bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "resource/module_packet.h"
#include "simulator/page_history.h"
#include "simulator/page_transition.h"
#include "simulator/simulate_view.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Red is the third field. 0xF800 widens its five red bits, 31, to 31 << 3 = 248, and 0x07E0 widens
// its six green bits, 63, to 63 << 2 = 252.
constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kRed{0, 0, 248};    // 0xF800
constexpr Pixel kGreen{0, 252, 0};  // 0x07E0
constexpr Pixel kBlue{248, 0, 0};   // 0x001F

// Puts 0xA55A in the high half, the effect in bits 8 to 15 and the parameter in the low byte;
// Transition(2, 40) is 0xA55A0228.
uint32_t Transition(uint8_t effect, uint8_t parameter)
{
    return 0xA55A0000u | uint32_t(effect) << 8 | parameter;
}

// Seven data bytes: source high and low, condition 0, the action, target high and low, and operand
// 0.
std::vector<uint8_t> ActionRecord(uint16_t source, uint8_t action, uint16_t target)
{
    return EncodeFrame(0xC0, std::vector<uint8_t>{uint8_t(source >> 8), uint8_t(source), 0, action,
                                                  uint8_t(target >> 8), uint8_t(target), 0});
}

// Pages 0..count-1, page n filled black with a marker square of colour 0x0800 * n at (0,0)-(9,9).
TvrWriter NumberedPages(uint16_t count)
{
    TvrWriter w;
    w.header.startPage = 0;
    for (uint16_t n = 0; n < count; ++n) {
        TvrPage page = FilledPage(0x0000);
        // Page 3's marker is 0x1800; page 0's is 0x0000, the same black as its fill.
        page.frames.push_back(DrawModeElement(1, uint16_t(0x0800 * n)));
        page.frames.push_back(FillElement(0, 0, 9, 9));
        w.AddPage(page);
    }
    return w;
}

// One green page with a red fake control 101 at (10,10)-(19,19).
TvrWriter GreenPageWithRedControl()
{
    TvrWriter w;
    TvrPage page = FilledPage(0x07E0);
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 101, .rect = {10, 10, 19, 19}, .color = 0xF800}));
    w.AddPage(page);
    return w;
}

// The page-switch reports the view logged as sent, as page numbers.
std::vector<uint16_t> LoggedPageReports(const FakeViewHost& host)
{
    // Keeps eight-byte packets that start with 0xEB and have 0xFF in byte 3, and reads the page
    // big-endian from bytes 4 and 5.
    std::vector<uint16_t> pages;
    for (const auto& p : host.loggedPackets)
        if (p.size() == 8 && p[0] == 0xEB && p[3] == 0xFF)
            pages.push_back(uint16_t(p[4] << 8 | p[5]));
    return pages;
}

Pixel MarkerOf(uint16_t n)
{
    // The marker colour as Px returns it, for comparing pixels.
    return Widened(uint16_t(0x0800 * n));
}

struct Rig {
    explicit Rig(const TvrWriter& w) : rig(&w, FakeViewOptions())
    {
        EXPECT_TRUE(rig.opened);
        // Shows the start page; the Clear after it hides that show's calls and packets from every
        // test that uses Rig.
        rig.view->OnInitialUpdate();
        rig.host.Clear();
    }
    CTavi_SimulateView& view() { return *rig.view; }
    ViewRig rig;
};

// ---- History

TEST(PageHistory, PushBackAndOverwrite)
{
    PageHistory h;
    EXPECT_FALSE(h.Back(600).has_value()) << "empty";
    h.Push(7);
    EXPECT_FALSE(h.Back(600).has_value()) << "nothing before the first page";
    EXPECT_EQ(h.Top(), 0);
    // 301 pushes in all, into 256 slots. Push k lands in slot k % 256, where push 0 is page 7 and
    // each later push k is page k - 1.
    for (uint16_t p = 0; p < 300; ++p)
        h.Push(p);
    // 301 pushes: the top went round once; the first 45 entries were overwritten.
    EXPECT_EQ(h.Top(), 300 % 256);
    // Slot 0 last took push 256, page 255; slot 44 took push 300, page 299; slot 45 took only push
    // 45, page 44.
    EXPECT_EQ(h.At(0), 255);
    EXPECT_EQ(h.At(44), 299);
    EXPECT_EQ(h.At(45), 44);
    // Each Back steps the top down one slot and returns the page stored there if it is below the
    // given page count; slot 43 holds 298.
    EXPECT_EQ(h.Back(600), 298);
    EXPECT_EQ(h.Back(600), 297);
    EXPECT_FALSE(h.Back(100).has_value()) << "page 296 is past the page count";
    // The refused back leaves the top at slot 42, which is 298 % 256.
    EXPECT_EQ(h.Top(), 298 % 256);
}

// ---- Switch, back and reports

TEST(PageEngine, SwitchBackAndSecondBack)
{
    // Six pages, page n marked with colour 0x0800 * n.
    Rig r(NumberedPages(6));
    r.view().GuiSwitch(3);
    r.view().GuiSwitch(5);
    EXPECT_EQ(r.rig.Px(5, 5), MarkerOf(5));
    r.view().GuiBack();
    EXPECT_EQ(r.view().CurrentPage(), 3);
    EXPECT_EQ(r.rig.Px(5, 5), MarkerOf(3));
    ASSERT_FALSE(LoggedPageReports(r.rig.host).empty());
    EXPECT_EQ(LoggedPageReports(r.rig.host).back(), 3);
    r.view().GuiBack();
    EXPECT_EQ(r.view().CurrentPage(), 0) << "the start page came before 3";
    EXPECT_EQ(r.rig.Px(5, 5), MarkerOf(0));
    r.view().GuiBack();
    EXPECT_EQ(r.view().CurrentPage(), 0) << "nothing before the start page";
    // The start page's own report came before the Clear, so the log starts at 3.
    EXPECT_EQ(LoggedPageReports(r.rig.host), (std::vector<uint16_t>{3, 5, 3, 0}));
}

TEST(PageEngine, BackRightAfterLoadDoesNothing)
{
    Rig r(NumberedPages(3));
    r.view().GuiBack();
    EXPECT_EQ(r.view().CurrentPage(), 0);
    EXPECT_EQ(r.view().History().Top(), 0);
    // Nothing was shown, so there is no packet and no host call.
    EXPECT_TRUE(r.rig.host.loggedPackets.empty());
    EXPECT_TRUE(r.rig.host.calls.empty());
}

TEST(PageEngine, PagesPastTheCountAreIgnored)
{
    Rig r(NumberedPages(3));
    // Page 3 is one past the last of three pages; neither switch changes the page or the history.
    r.view().GuiSwitch(3);
    r.view().GuiSwitch(0xFFFF);
    EXPECT_EQ(r.view().CurrentPage(), 0);
    EXPECT_EQ(r.view().History().Top(), 0);
}

TEST(PageEngine, PageSwitchReportGoesToTheMcuUnlessTheHeaderKeepsItLocal)
{
    struct Case {
        uint8_t flag, valid, send;
    };
    // Each case is the flag, the valid byte and the expected send. Under 0xA5, flags 0 and 2 keep
    // the report local; with the other valid bytes shown, it is sent whatever the flag.
    for (Case c : {Case{0, 0xA5, 0}, Case{1, 0xA5, 1}, Case{2, 0xA5, 0}, Case{0, 0x00, 1}, Case{0, 0xA4, 1}}) {
        SCOPED_TRACE(testing::Message() << int(c.flag) << " " << int(c.valid));
        TvrWriter w = NumberedPages(2);
        TvrPage page = FilledPage(0x07E0);
        page.reportFlag = c.flag;
        page.reportFlagValid = c.valid;
        w.AddPage(page);
        Rig r(w);
        // Page 2 is the added page that carries the flags under test.
        r.view().GuiSwitch(2);
        // A local report stays inside the module: neither sent nor logged.
        EXPECT_EQ(LoggedPageReports(r.rig.host), c.send ? std::vector<uint16_t>{2} : std::vector<uint16_t>{});
    }
}

// ---- Transitions

TEST(PageEngine, FirstPageAfterLoadRunsNoTransition)
{
    // Page 0 is the start page; give it a fade.
    TvrWriter faded;
    faded.header.startPage = 0;
    TvrPage first = FilledPage(0xF800);
    first.transition = Transition(1, 0);
    faded.AddPage(first);
    ViewRig rig(&faded, FakeViewOptions());
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    // No sleep and no step presents, although page 0 carries a fade.
    EXPECT_TRUE(rig.sleeper.sleeps.empty());
    EXPECT_TRUE(rig.host.CallsStartingWith("present now").empty());
    EXPECT_EQ(rig.Px(400, 240), kRed);
}

struct StepCase {
    const char* name;
    uint32_t word;
    uint32_t sleepMs;
};

TEST(PageEngine, TransitionStepsSleepAndPresent)
{
    // Each row gives an effect and its parameter, and the milliseconds every step must sleep.
    const StepCase cases[] = {
        {"fade", Transition(1, 0), 80},
        {"column blinds", Transition(2, 40), 10},
        {"row blinds", Transition(3, 43), 10},
        {"dissolve", Transition(4, 100), 3},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TvrWriter w = NumberedPages(1);
        TvrPage page = FilledPage(0xF800);
        page.transition = c.word;
        w.AddPage(page);
        Rig r(w);
        r.view().GuiSwitch(1);
        const auto& calls = r.rig.host.calls;
        auto first = std::find(calls.begin(), calls.end(), "present now");
        ASSERT_NE(first, calls.end());
        // From the first present of the transition to the end of the log.
        std::vector<std::string> steps(first, calls.end());
        // present now, then (sleep, present now) per step, then a last present now.
        ASSERT_GE(steps.size(), 4u);
        // The switch ends with the GUI state update naming page 1, after the transition has run.
        EXPECT_EQ(steps.back(), "CtrlData.UpdateGuiState 1");
        steps.pop_back();
        EXPECT_EQ(steps.back(), "present now");
        EXPECT_EQ(steps[steps.size() - 2], "present now");
        // Pairs run from index 1 up to the closing present: for 8 entries, k takes 1, 3 and 5.
        for (size_t k = 1; k + 2 < steps.size(); k += 2) {
            EXPECT_EQ(steps[k], "sleep " + std::to_string(c.sleepMs));
            EXPECT_EQ(steps[k + 1], "present now");
        }
        EXPECT_FALSE(r.rig.sleeper.sleeps.empty());
        // After a transition, the main buffer must be current again and hold the new page.
        EXPECT_EQ(r.view().Driver().CurrentBuffer(), kBufferMain);
        EXPECT_EQ(r.rig.Px(400, 240), kRed);
    }
}

TEST(PageEngine, EffectZeroCopiesAndEffectsFromFiveOnRunNone)
{
    struct Case {
        uint32_t word;
        int immediatePresents;
    };
    // Effect 0 presents once with no sleep, and effects 5 and 7 present nothing. 0x12340100 has
    // effect 1 but lacks 0xA55A in its high half, so it runs nothing either.
    for (Case c : {Case{Transition(0, 0), 1}, Case{Transition(5, 0), 0}, Case{Transition(7, 9), 0},
                   Case{0x12340100u, 0}}) {
        SCOPED_TRACE(c.word);
        TvrWriter w = NumberedPages(1);
        TvrPage page = FilledPage(0xF800);
        page.transition = c.word;
        w.AddPage(page);
        Rig r(w);
        r.view().GuiSwitch(1);
        EXPECT_EQ(int(r.rig.host.CallsStartingWith("present now").size()), c.immediatePresents);
        EXPECT_TRUE(r.rig.sleeper.sleeps.empty());
        EXPECT_EQ(r.view().Driver().CurrentBuffer(), kBufferMain);
        EXPECT_EQ(r.rig.Px(400, 240), kRed);
    }
}

TEST(PageEngine, BackPlaysTheTransitionOfThePageShown)
{
    TvrWriter w = NumberedPages(1);
    TvrPage faded = FilledPage(0xF800);
    faded.transition = Transition(2, 40);
    w.AddPage(faded);
    w.AddPage(FilledPage(0x07E0));
    Rig r(w);
    // The history is 0, 1, 2.
    r.view().GuiSwitch(1);
    r.view().GuiSwitch(2);
    // Only the back's sleeps are checked.
    r.rig.sleeper.sleeps.clear();
    r.view().GuiBack();
    EXPECT_EQ(r.view().CurrentPage(), 1);
    EXPECT_FALSE(r.rig.sleeper.sleeps.empty());
    // Page 1's column blinds with parameter 40 sleep 10 per step, as in the step test.
    EXPECT_EQ(r.rig.sleeper.sleeps.front(), 10u);
    EXPECT_EQ(r.rig.Px(400, 240), kRed);
}

TEST(PageTransition, DecodesTheWord)
{
    // 0xA55A0310 gives effect 3 and parameter 0x10.
    PageTransition t = DecodeTransition(0xA55A0310);
    EXPECT_TRUE(t.present);
    EXPECT_EQ(t.effect, 3);
    EXPECT_EQ(t.parameter, 0x10);
    EXPECT_TRUE(t.Runs());
    // A wrong high half, effect 5 or effect 0xFF each keep the transition from running.
    EXPECT_FALSE(DecodeTransition(0xA55B0310).Runs());
    EXPECT_FALSE(DecodeTransition(0xA55A0510).Runs());
    EXPECT_FALSE(DecodeTransition(0xA55AFF10).Runs());
}

// ---- Elements

TEST(PageEngine, ElementsAfterControlRecordsAreDrawnButNotReplayed)
{
    TvrWriter w;
    TvrPage page = FilledPage(0x0000);                               // elements 0, 1
    page.frames.push_back(DrawModeElement(1, 0xF800));                // 2
    page.frames.push_back(FillElement(10, 10, 19, 19));               // 3
    page.frames.push_back(FakeRecordFrame({.type = 0x11, .id = 50, .rect = {0, 0, 1, 1}})); // no class: built as nothing
    page.frames.push_back(FillElement(30, 10, 39, 19));               // 4
    w.AddPage(page);
    Rig r(w);
    EXPECT_EQ(r.rig.Px(15, 15), kRed);
    EXPECT_EQ(r.rig.Px(35, 15), kRed);
    EXPECT_EQ(r.view().BodyCount(), 0);

    // Changes the draw state and paints blue over both squares, so each replay shows whether it
    // drew.
    r.view().Driver().SetDrawMode(1, 0x07E0);
    r.view().Driver().FillRect565(0, 0, 50, 50, 0x001F);
    r.view().ReplayDrawElement(3);
    EXPECT_EQ(r.rig.Px(15, 15), kGreen) << "element 3 drawn in the colour set now";
    r.view().ReplayDrawElement(4);
    EXPECT_EQ(r.rig.Px(35, 15), kBlue) << "the replay stops at the control record";
    EXPECT_TRUE(r.rig.host.calls.empty()) << "the replay presents nothing";
}

TEST(PageEngine, ElementsAfterTheFirstActionRecordAreNotDrawn)
{
    for (bool goodEnd : {true, false}) {
        SCOPED_TRACE(goodEnd);
        TvrWriter w;
        TvrPage page = FilledPage(0x0000);
        page.frames.push_back(DrawModeElement(1, 0xF800));
        page.frames.push_back(FillElement(10, 10, 19, 19));
        // Source 5, action 0, target 1. The bad-end pass shows that drawing stops at this frame
        // even when its end byte is wrong.
        std::vector<uint8_t> action = ActionRecord(5, 0, 1);
        if (!goodEnd)
            action.back() = 0xAB;
        page.frames.push_back(action);
        page.frames.push_back(FillElement(30, 10, 39, 19));
        w.AddPage(page);
        Rig r(w);
        EXPECT_EQ(r.rig.Px(15, 15), kRed);
        EXPECT_EQ(r.rig.Px(35, 15), kBlack);
        ASSERT_FALSE(r.view().ActionList().empty());
        // The list is kept from the action frame's first byte: 0x55 at offset 0 and its command
        // 0xC0 at offset 2.
        EXPECT_EQ(r.view().ActionList()[0], 0x55);
        EXPECT_EQ(r.view().ActionList()[2], 0xC0);
    }
}

TEST(PageEngine, PageWithoutActionsHasNoActionList)
{
    Rig r(NumberedPages(1));
    EXPECT_TRUE(r.view().ActionList().empty());
}

TEST(PageEngine, DrawStateSetByThePageDoesNotOutliveIt)
{
    Rig r(NumberedPages(2));
    // Set before the switch. Page 1's own draw-mode element sets width 1 and colour 0x0800, which
    // must not remain after the page is drawn.
    r.view().Driver().SetDrawMode(3, 0x1234);
    r.view().GuiSwitch(1);
    EXPECT_EQ(r.view().Driver().LineWidth(), 3);
    EXPECT_EQ(r.view().Driver().DrawColor565(), 0x1234);
}

TEST(PageEngine, BackupBufferHoldsThePageWithoutItsControls)
{
    Rig r(GreenPageWithRedControl());
    EXPECT_EQ(r.rig.Px(15, 15), kRed);
    // The hide copies the control's rectangle back from the backup buffer, which holds the page as
    // drawn before its controls.
    r.view().HideBody(101, false);
    EXPECT_EQ(r.rig.Px(15, 15), kGreen) << "restored from the backup buffer";
    // A single plain present, with no transition step presents.
    EXPECT_EQ(r.rig.host.calls, std::vector<std::string>{"present"});
}

TEST(PageEngine, KeypadAndKeyboardElementsAreKeptForThePopups)
{
    TvrWriter w;
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(EncodeFrame(0x50, std::vector<uint8_t>{0, 3, 1, 0x00, 0x05, 0xFF, 0xFF, 0, 24, 1, 0, 100, 0,
                                                                 50}));
    page.frames.push_back(EncodeFrame(0x70, std::vector<uint8_t>{0, 4, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}));
    w.AddPage(page);
    Rig r(w);
    ASSERT_TRUE(r.view().PageKeypad().has_value());
    const KeypadElement& k = *r.view().PageKeypad();
    EXPECT_EQ(k.item, 3);
    EXPECT_EQ(k.mode, 1);
    EXPECT_EQ(k.font, 5);
    EXPECT_EQ(k.color, 0xFFFF);
    EXPECT_EQ(k.vectorSize, 0) << "no vector-font library";
    EXPECT_TRUE(k.hasPlacement);
    EXPECT_EQ(k.placed, 1);
    EXPECT_EQ(k.x, 100);
    EXPECT_EQ(k.y, 50);
    ASSERT_TRUE(r.view().PageKeyboard().has_value());
    EXPECT_EQ(r.view().PageKeyboard()->item, 4);
    EXPECT_EQ(r.view().PageKeyboard()->candidateLine[2], 6);
    EXPECT_EQ(r.view().KeyboardElementIndex(), 3) << "after the two fill elements and the keypad";
    EXPECT_FALSE(r.view().IsKeypadDefined());
}

TEST(PageEngine, ShortKeypadElementHasNoPlacement)
{
    TvrWriter w;
    TvrPage page;
    // Only three data bytes, so the fields past them read as 0 and there is no placement.
    page.frames.push_back(EncodeFrame(0x50, std::vector<uint8_t>{0, 3, 1}));
    w.AddPage(page);
    Rig r(w);
    ASSERT_TRUE(r.view().PageKeypad().has_value());
    EXPECT_FALSE(r.view().PageKeypad()->hasPlacement);
    EXPECT_EQ(r.view().PageKeypad()->font, 0) << "missing fields read as 0";
}

TEST(PageEngine, MalformedPageDataNeverCrashes)
{
    // A fixed seed keeps the forty rounds the same on every run.
    std::mt19937 random(1234);
    for (int round = 0; round < 40; ++round) {
        TvrWriter w;
        TvrPage page;
        std::vector<uint8_t> noise(200 + random() % 300);
        for (auto& b : noise) {
            uint32_t pick = random() % 8;
            // One byte in eight is each of 0x55, 0xAA and 0xE0, and the rest are random, in 200 to
            // 499 bytes.
            b = pick == 0 ? 0x55 : pick == 1 ? 0xAA : pick == 2 ? uint8_t(0xE0) : uint8_t(random());
        }
        // The noise is the page's trailer; page 1 is well formed, so the switch and back have a
        // page to go to.
        page.trailer = noise;
        w.AddPage(page);
        w.AddPage(FilledPage(0x07E0));
        ViewRig rig(&w, FakeViewOptions());
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
        // Passes if opening, showing, switching, going back and replaying ten elements all finish.
        rig.view->GuiSwitch(1);
        rig.view->GuiBack();
        for (uint16_t n = 0; n < 10; ++n)
            rig.view->ReplayDrawElement(n);
    }
}

// ---- Controls of the page

TEST(PageEngine, HiddenAndShownStatePersistsForPagesNotShown)
{
    TvrWriter w = NumberedPages(1);
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 101, .rect = {10, 10, 19, 19}, .color = 0xF800}));
    w.AddPage(page);
    Rig r(w);
    // Control 101 is on page 1 while page 0 is shown.
    r.view().SetBodyState(101, kBodyHidden);
    r.view().GuiSwitch(1);
    EXPECT_EQ(r.rig.Px(15, 15), kBlack) << "hidden while its page was not shown";
    // Back on page 0, the show is set while 101 is off screen again.
    r.view().GuiSwitch(0);
    r.view().SetBodyState(101, kBodyShown);
    EXPECT_EQ(r.view().FindBody(101)->State, kBodyShown);
    r.view().GuiSwitch(1);
    EXPECT_EQ(r.rig.Px(15, 15), kRed) << "shown again while its page was not shown";
}

TEST(PageEngine, HideAndShowOnTheShownPage)
{
    TvrWriter w;
    TvrPage page = FilledPage(0x07E0);
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 101, .rect = {10, 10, 19, 19}, .color = 0xF800, .frame = 4}));
    w.AddPage(page);
    Rig r(w);
    // Paints blue all round, so the restored area shows green against it.
    r.view().Driver().FillRect565(0, 0, 40, 40, 0x001F); // paint around it
    r.view().SetBodyState(101, kBodyHidden);
    EXPECT_EQ(r.rig.Px(15, 15), kGreen);
    EXPECT_EQ(r.rig.Px(8, 8), kGreen) << "a frame of 4 grows the restored rectangle by 2";
    EXPECT_EQ(r.rig.Px(7, 7), kBlue);
    // The rectangle 10..19 grows by 2 on each side, to 8..21.
    EXPECT_EQ(r.rig.Px(21, 21), kGreen);
    EXPECT_EQ(r.rig.Px(22, 22), kBlue);
    EXPECT_EQ(r.view().FindBody(101)->State, kBodyHidden);
    r.view().SetBodyState(101, kBodyShown);
    EXPECT_EQ(r.rig.Px(15, 15), kRed);
    // One present for the hide and one for the show.
    EXPECT_EQ(r.rig.host.presents, 2);
}

TEST(PageEngine, HideInSimpleResourceModeLeavesThePixels)
{
    TvrWriter w = GreenPageWithRedControl();
    // In resource mode 1 a hide changes the state only, with no restore and no present.
    w.header.resourceMode = 1;
    Rig r(w);
    r.view().SetBodyState(101, kBodyHidden);
    EXPECT_EQ(r.rig.Px(15, 15), kRed);
    EXPECT_EQ(r.rig.host.presents, 0);
    EXPECT_EQ(r.view().FindBody(101)->State, kBodyHidden);
}

TEST(PageEngine, HideUnderAPopupNeedsTheCloseFlag)
{
    Rig r(GreenPageWithRedControl());
    // Control 300 owns a popup, given as 0,0 to 100,100 with type 0x22, lying over control 101.
    r.view().SetPopupOwner(300, 0, 0, 100, 100, 0x22);
    // Without the close flag, the hide leaves the pixels and the popup as they are.
    r.view().HideBody(101, false);
    EXPECT_EQ(r.rig.Px(15, 15), kRed);
    EXPECT_EQ(r.view().PopupOwner(), 300);
    // With the flag, the popup closes and the control's area is restored.
    r.view().HideBody(101, true);
    EXPECT_EQ(r.view().PopupOwner(), kNoBody);
    EXPECT_EQ(r.rig.Px(15, 15), kGreen);
}

TEST(PageEngine, ShowUnderAPopupNeedsTheCloseFlag)
{
    Rig r(GreenPageWithRedControl());
    r.view().SetBodyState(101, kBodyHidden);
    ASSERT_EQ(r.rig.Px(15, 15), kGreen);
    r.view().SetPopupOwner(300, 0, 0, 100, 100, 0x22);
    // Refused under the popup: the state stays hidden and nothing is drawn.
    r.view().ShowBody(101, false);
    EXPECT_EQ(r.rig.Px(15, 15), kGreen);
    EXPECT_EQ(r.view().FindBody(101)->State, kBodyHidden);
    EXPECT_EQ(r.view().PopupOwner(), 300);
    r.view().ShowBody(101, true);
    EXPECT_EQ(r.view().PopupOwner(), kNoBody);
    EXPECT_EQ(r.rig.Px(15, 15), kRed);
}

TEST(PageEngine, DisableKeepsTheControlDrawn)
{
    Rig r(GreenPageWithRedControl());
    // State 0 leaves the control disabled and still drawn; id 999 belongs to no control, and the
    // call is passed over.
    r.view().SetBodyState(101, 0);
    r.view().SetBodyState(999, kBodyHidden);
    EXPECT_EQ(r.view().FindBody(101)->State, kBodyDisabled);
    EXPECT_EQ(r.rig.Px(15, 15), kRed);
}

TEST(PageEngine, RedrawInRectDrawsOnlyWhollyInsideVisibleControls)
{
    TvrWriter w;
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 101, .rect = {10, 10, 19, 19}, .color = 0xF800}));
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 102, .rect = {30, 10, 39, 19}, .color = 0xF800}));
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 103, .rect = {45, 10, 70, 19}, .color = 0xF800}));
    w.AddPage(page);
    Rig r(w);
    // Each control was drawn once when the page was shown, so each count starts at 1.
    r.view().SetBodyState(102, kBodyHidden);
    auto draws = [&](uint16_t id) { return static_cast<FakeBody*>(r.view().FindBody(id))->draws; };
    // In the rectangle 0,0 to 60,60, 101 lies wholly inside and is redrawn. 102 is hidden, and 103
    // ends at 70, outside it.
    r.view().RedrawBodiesInRect(kNoBody, 0, 0, 60, 60);
    EXPECT_EQ(draws(101), 2);
    EXPECT_EQ(draws(102), 1) << "hidden";
    EXPECT_EQ(draws(103), 1) << "reaches past the rectangle";
    // Widened to 100, the rectangle now holds 103 as well, while 101 is named as the control to
    // skip.
    r.view().RedrawBodiesInRect(101, 0, 0, 100, 60);
    EXPECT_EQ(draws(101), 2) << "the excepted control";
    EXPECT_EQ(draws(103), 2);
}

TEST(PageEngine, FocusedControlBecomesTheKeyFocusLastOneWins)
{
    TvrWriter w;
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 101, .rect = {10, 10, 19, 19}, .color = 0xF800, .variant = 1}));
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 102, .rect = {30, 10, 39, 19}, .color = 0xF800}));
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 103, .rect = {50, 10, 59, 19}, .color = 0xF800, .variant = 1}));
    w.AddPage(page);
    w.AddPage(FilledPage(0));
    Rig r(w);
    // Controls 101 and 103, at indexes 0 and 2, carry variant 1; the later one, index 2, takes the
    // focus.
    EXPECT_EQ(r.view().KeyFocus(), 2);
    r.view().GuiSwitch(1);
    // Page 1 has no controls, so the focus is cleared.
    EXPECT_EQ(r.view().KeyFocus(), kNoIndex);
}

TEST(PageEngine, TimersStartOnShowAndStopOnRelease)
{
    TvrWriter w;
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(FakeRecordFrame({.type = 0x12, .id = 150, .rect = {10, 10, 19, 19}, .color = 0xF800, .period = 250}));
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 151, .rect = {30, 10, 39, 19}, .color = 0xF800}));
    w.AddPage(page);
    w.AddPage(FilledPage(0));
    Rig r(w);
    // Animation 150, with period 250, starts its timer when its page is shown.
    EXPECT_EQ(r.rig.host.runningTimers.at(150), 250u);
    r.view().GuiSwitch(1);
    EXPECT_EQ(r.rig.host.runningTimers.count(150), 0u);
    EXPECT_EQ(r.view().FindBody(150)->OnScreen, 0);
    EXPECT_EQ(r.rig.host.CallsStartingWith("stop 151").size(), 1u) << "every control of the page left";
    r.view().GuiBack();
    EXPECT_EQ(r.rig.host.runningTimers.at(150), 250u) << "started again on the back";
    EXPECT_EQ(r.view().FindBody(150)->OnScreen, 1);
}

TEST(PageEngine, ValueBoxesPairOnTheSamePageOnly)
{
    TvrWriter w;
    TvrPage page0;
    page0.frames.push_back(FakeRecordFrame({.type = 0x10, .id = 10, .rect = {0, 0, 9, 9}, .color = 0, .valueBox = 20})); // bar before its box
    page0.frames.push_back(FakeRecordFrame({.type = 0x22, .id = 20, .rect = {0, 20, 9, 29}}));
    page0.frames.push_back(FakeRecordFrame({.type = 0x22, .id = 30, .rect = {0, 40, 9, 49}}));   // box before its bar
    w.AddPage(page0);
    TvrPage page1;
    page1.frames.push_back(FakeRecordFrame({.type = 0x10, .id = 31, .rect = {0, 0, 9, 9}, .color = 0, .valueBox = 30}));
    page1.frames.push_back(FakeRecordFrame({.type = 0x10, .id = 41, .rect = {0, 20, 9, 29}, .color = 0, .valueBox = 40})); // box on the next page
    w.AddPage(page1);
    TvrPage page2;
    page2.frames.push_back(FakeRecordFrame({.type = 0x22, .id = 40, .rect = {0, 0, 9, 9}}));
    w.AddPage(page2);
    Rig r(w);
    auto linked = [&](uint16_t id) { return static_cast<FakeBody*>(r.view().FindBody(id))->linkedBar; };
    // Box 20 follows its bar on page 0. Box 30 was built before bar 31 and is linked at once. Bar
    // 41's box, 40, comes only on page 2, after bar 41's page has ended.
    EXPECT_EQ(linked(20), 10);
    EXPECT_EQ(linked(30), 31) << "a box built earlier, on any page, is marked at once";
    EXPECT_EQ(linked(40), kNoBody) << "the pending pair ends with its page";
    auto box = static_cast<FakeBody*>(r.view().FindBody(20));
    EXPECT_EQ(box->valueTextDraws, 1) << "drawn after its bar at page show";
}

TEST(PageEngine, PageRecordsHoldEachPageRun)
{
    TvrWriter w;
    TvrPage page0;
    page0.name = {'a', 'b'};
    page0.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 1, .rect = {0, 0, 9, 9}}));
    page0.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 2, .rect = {0, 0, 9, 9}}));
    page0.frames.push_back(ActionRecord(1, 0, 1));
    page0.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 3, .rect = {0, 0, 9, 9}})); // after the actions: still built
    w.AddPage(page0);
    w.AddPage(TvrPage{});
    TvrPage page2;
    page2.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 1, .rect = {0, 0, 9, 9}})); // the same id again
    w.AddPage(page2);
    Rig r(w);
    // Page 0's run is bodies 0 to 2, including control 3 though it follows the action frame. Page
    // 1 is empty and starts where page 2 does, at 3.
    EXPECT_EQ(r.view().PageRecordAt(0).firstBody, 0);
    EXPECT_EQ(r.view().PageRecordAt(0).bodyCount, 3);
    EXPECT_EQ(r.view().PageRecordAt(0).header[0], 'a');
    EXPECT_EQ(r.view().PageRecordAt(1).firstBody, 3);
    EXPECT_EQ(r.view().PageRecordAt(1).bodyCount, 0);
    EXPECT_EQ(r.view().PageRecordAt(2).firstBody, 3);
    EXPECT_EQ(r.view().PageRecordAt(2).bodyCount, 1);
    // There is no page 3, so it has no first body.
    EXPECT_EQ(r.view().PageRecordAt(3).firstBody, kNoIndex);
    EXPECT_EQ(r.view().FindBody(1), r.view().Bodies()[0].get()) << "first in list order";
    EXPECT_EQ(r.view().FindBody(1)->Page, 0);
    r.view().GuiSwitch(2);
    // With page 2 shown, id 1 resolves to page 2's control at index 3, and id 2, which is only on
    // page 0, is not found.
    EXPECT_EQ(r.view().FindBodyOnPage(1), r.view().Bodies()[3].get());
    EXPECT_EQ(r.view().FindBodyOnPage(2), nullptr);
}

} // namespace
} // namespace tavi::test
