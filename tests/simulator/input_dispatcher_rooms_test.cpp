// The input dispatcher alone, against fakes of the rooms it reaches: where a
// touch goes, what the dispatch ends with, and how the key focus moves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/module_keys.h"
#include "simulator/input_dispatcher.h"
#include "simulator/simulator_modes.h"
#include "simulator/view_context.h"
#include "tests/support/fake_view_host.h"

namespace tavi {
namespace {

// Takes a touch inside its rectangle with report code 1; takes the focus when focusable.
class TouchControl : public CTavi_BodyGlo {
public:
    // The control spans x0 to x1 over rows 0-20 and starts shown, so a touch at y 10 is inside
    // whenever its x is.
    TouchControl(uint16_t id, int32_t x0, int32_t x1, bool focusable = false) : focusable_(focusable)
    {
        BodyID = id;
        X0 = x0, Y0 = 0, X1 = x1, Y1 = 20;
        State = kBodyShown;
    }
    // Every call is counted, taken or not, so a count of 0 proves the dispatcher never asked this
    // control. A touch outside x0-x1 (bounds inclusive) is refused. One inside sets report code 1
    // and is taken, and the log shows it as an event with " report".
    uint8_t OnTouch(TouchEvent& touch) override
    {
        ++touches;
        if (touch.x < X0 || touch.x > X1)
            return kTouchNotMine;
        touch.reportCode = 1;
        return 1;
    }
    // A control built unfocusable answers 0 and leaves focused as it was; the tests read 0 as a
    // refusal of the focus.
    uint16_t SetFocus(bool on, uint8_t) override
    {
        if (!focusable_)
            return 0;
        focused = on;
        return 1;
    }
    int touches = 0;
    bool focused = false;

private:
    bool focusable_;
};

// Every room's call as one line, in order.
struct FakeRooms : InputModes, InputPages, InputPopups, InputReports {
    uint8_t SimulatorMode() const override { return kSimulatorSoft; }
    bool NumberKeyMode() const override { return false; }

    bool PageShown() const override { return true; }
    // The shown run spans all of bodies, so each added control is on the page in the order it was
    // added.
    BodyRun ShownRun() const override { return {0, bodies.size()}; }
    CTavi_BodyGlo& BodyAt(size_t index) override { return *bodies[index]; }
    CTavi_BodyGlo* FindBody(uint16_t id) override
    {
        for (auto& b : bodies)
            if (b->BodyID == id)
                return b.get();
        return nullptr;
    }
    void RedrawChangedMerge(CTavi_BodyGlo&) override {}
    void UpdatePageBodies(uint16_t exceptId) override { calls.push_back("update " + std::to_string(exceptId)); }

    uint8_t KeyboardTouch(const TouchEvent&) override { return keyboardTakes; }
    uint8_t OfferTouchToPopups(uint8_t, uint16_t, uint16_t) override { return 0; }
    std::vector<TouchKeyStep> TakeTouchKeySteps() override { return {}; }
    CTavi_BodyGlo* PopupOwnerBody() override { return nullptr; }
    // Only the body whose id equals coveredId counts as covered; with the default kNoBody, none of
    // the tests' ids match.
    bool IsCovered(const CTavi_BodyGlo& body) const override { return body.BodyID == coveredId; }
    void ClosePopupInput() override { calls.push_back("close pop-up"); }

    void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) override
    {
        calls.push_back("event " + std::to_string(body.BodyID) + (event.report ? " report" : ""));
    }
    void RunPageActions() override { calls.push_back("actions"); }
    void FlushReports() override { calls.push_back("flush"); }
    // This logs actions, flush and update in that order. A log with flush and update but no
    // actions therefore means the dispatcher called those two itself rather than FollowUp.
    void FollowUp(uint16_t exceptId) override
    {
        RunPageActions();
        FlushReports();
        UpdatePageBodies(exceptId);
    }

    std::vector<std::unique_ptr<CTavi_BodyGlo>> bodies;
    uint16_t coveredId = kNoBody;
    // KeyboardTouch returns this value; a nonzero value makes the keyboard take the touch before
    // any control is asked.
    uint8_t keyboardTakes = 0;
    std::vector<std::string> calls;
};

// The module is 100 x 50, so x 0-99 and y 0-49 are on the screen; touch sets whether it takes
// touches at all.
struct DispatcherRig {
    explicit DispatcherRig(bool touch)
    {
        ctx.module.width = 100;
        ctx.module.height = 50;
        ctx.module.touchEnabled = touch;
    }
    TouchControl& Add(std::unique_ptr<TouchControl> body)
    {
        TouchControl& b = *body;
        rooms.bodies.push_back(std::move(body));
        return b;
    }
    test::FakeViewHost host;
    ViewOptions options;
    // Members are built in declaration order: host and options come before ctx, which takes them,
    // and ctx and rooms come before input.
    ViewContext ctx{ViewHosts(host, host, host, host), options};
    FakeRooms rooms;
    InputDispatcher input{InputRooms{ctx, rooms, rooms, rooms, rooms}};
};

TEST(InputDispatcherRooms, ATouchGoesToTheFirstUncoveredTakerThenActionsFlushAndUpdate)
{
    DispatcherRig r(true);
    TouchControl& covered = r.Add(std::make_unique<TouchControl>(1, 0, 99));
    TouchControl& taker = r.Add(std::make_unique<TouchControl>(2, 0, 99));
    TouchControl& after = r.Add(std::make_unique<TouchControl>(3, 0, 99));
    // The touch at x 10 lies in all three rectangles; body 1 is under the pop-up and must be
    // passed over.
    r.rooms.coveredId = 1;

    r.input.OnLButtonDown(10, 10);

    EXPECT_EQ(covered.touches, 0) << "a control under the pop-up is passed over";
    EXPECT_EQ(taker.touches, 1);
    EXPECT_EQ(after.touches, 0) << "the first taker wins";
    // Body 2 takes the touch with report code 1, which logs one reported event. The follow-up then
    // runs actions, flush and update, with the except id 0xFFFF.
    EXPECT_EQ(r.rooms.calls, (std::vector<std::string>{"event 2 report", "actions", "flush", "update 65535"}));
}

TEST(InputDispatcherRooms, TheKeyboardTakesATouchFirstAndAnUntakenReleaseClosesThePopup)
{
    DispatcherRig r(true);
    TouchControl& body = r.Add(std::make_unique<TouchControl>(1, 0, 40));
    r.rooms.keyboardTakes = 1;
    r.input.OnLButtonDown(10, 10);
    EXPECT_EQ(body.touches, 0);
    EXPECT_EQ(r.rooms.calls, (std::vector<std::string>{"flush", "update 65535"})) << "no page actions without a report";

    r.rooms.keyboardTakes = 0;
    r.rooms.calls.clear();
    // x 90 lies outside the body's 0-40, so the body is asked and refuses; with nothing taking the
    // release, the pop-up input closes.
    r.input.DispatchTouch({kTouchRelease, 90, 10});
    EXPECT_EQ(body.touches, 1);
    EXPECT_EQ(r.rooms.calls, (std::vector<std::string>{"close pop-up", "flush", "update 65535"}))
        << "the control passed the release on with nothing to report: no event, the pop-up closes";
}

TEST(InputDispatcherRooms, OffScreenAndTouchlessModulesGetNoTouch)
{
    for (bool touch : {false, true}) {
        DispatcherRig r(touch);
        TouchControl& body = r.Add(std::make_unique<TouchControl>(1, 0, 99));
        // With touch off, the press at x 10 is on the screen but the module takes no touches. With
        // touch on, x 100 equals the width, one past the last column 99.
        r.input.OnLButtonDown(touch ? 100 : 10, 10); // x == width lies off the screen
        EXPECT_EQ(body.touches, 0) << "touch " << touch;
        EXPECT_TRUE(r.rooms.calls.empty());
    }
}

TEST(InputDispatcherRooms, SelectAndTabMoveTheFocusOverControlsThatTakeIt)
{
    DispatcherRig r(false);
    TouchControl& first = r.Add(std::make_unique<TouchControl>(1, 0, 10, true));
    r.Add(std::make_unique<TouchControl>(2, 20, 30, false));
    TouchControl& third = r.Add(std::make_unique<TouchControl>(3, 40, 50, true));

    // SelectBody takes a body id, but KeyFocus answers the index into the page's bodies, so id 3,
    // added third, is index 2.
    EXPECT_EQ(r.input.SelectBody(3, 0), 1);
    EXPECT_EQ(r.input.KeyFocus(), 2);
    EXPECT_TRUE(third.focused);
    EXPECT_EQ(r.input.SelectBody(2, 0), 0) << "the control refuses the focus";
    EXPECT_FALSE(third.focused) << "the old focus was dropped";
    EXPECT_EQ(r.input.KeyFocus(), 0xFFFF);

    // TAB with no focus searches from the start and index 0 takes it. The next TAB tries index 1,
    // which refuses, and lands on index 2.
    EXPECT_EQ(r.input.OnKeyMsg(kModuleKeyTab, 0, 0), 1);
    EXPECT_TRUE(first.focused) << "TAB from no focus: the first that takes it";
    r.input.OnKeyMsg(kModuleKeyTab, 0, 0);
    EXPECT_FALSE(first.focused);
    EXPECT_TRUE(third.focused) << "TAB skips a control that refuses";
}

TEST(InputDispatcherRooms, TheMcuCannotMoveTheFocusOfATouchModule)
{
    DispatcherRig r(true);
    TouchControl& body = r.Add(std::make_unique<TouchControl>(1, 0, 10, true));
    // On a touch module, a select with second argument 0 is refused. With 1, the path a touch's
    // own select uses, it goes through.
    EXPECT_EQ(r.input.SelectBody(1, 0), 0);
    EXPECT_FALSE(body.focused);
    EXPECT_EQ(r.input.SelectBody(1, 1), 1) << "a touch's own select still works";
    EXPECT_TRUE(body.focused);
}

} // namespace
} // namespace tavi
