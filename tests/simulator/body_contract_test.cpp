// The control contract end to end: a fake control added by one descriptor is
// built from its named record, takes line writes through its own WriteValue
// (also a write without value bytes, which the control decides on), and its
// events reach the view's after-event step.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "controls/drop_down_list/drop_down_list.h"
#include "controls/string_box/string_box.h"
#include "tests/support/fake_body.h"
#include "tests/support/fake_clock.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// A text control: a write sets its text, an empty write clears it; it reports
// each write as a local release (seen by page actions, never sent).
class TextFake : public FakeBody {
public:
    // Copies the value bytes as text, even when there are none. It counts the write and returns an
    // event that asks for a refresh and passes the new text on.
    BodyEvent WriteValue(const BodyWrite& write) override
    {
        text.assign(write.value.begin(), write.value.end());
        ++writes;
        BodyEvent event;
        event.refresh = true;
        event.passOn = BodyValue::Text(text);
        return event;
    }
    // One timer step reports the control with a value of 1, stops its timer and asks for a
    // follow-up. The test at 494 checks the packet that results.
    BodyEvent TimerStep(bool) override
    {
        BodyEvent event;
        event.report = ReportOf(BodyID, Type, 1);
        event.timer = BodyTimer::Stop;
        event.followUp = true;
        return event;
    }
    // Starts as "old" so that the first write, and an empty one, visibly change it.
    std::string text = "old";
    int writes = 0;
};

// A control whose pop-up is its own drawing: it fills the 20 x 10 pixels
// right of itself while open and puts them back black when closed.
class OwnPopupFake : public FakeBody {
public:
    std::optional<ClippedRect> OpenOwnPopup() override
    {
        ++opened;
        // For list 302, with rect {10, 40, 29, 49}, X1 is 29, so the pop-up covers x 30 to 49 and
        // y 40 to 49.
        Driver->FillRect565(uint16_t(X1 + 1), uint16_t(Y0), uint16_t(X1 + 20), uint16_t(Y0 + 9), 0xFFFF);
        // The rectangle returned is the painted area clipped to the screen; the view keeps it as
        // the pop-up's area.
        return ClipToScreen(X1 + 1, Y0, X1 + 20, Y0 + 9, Driver->Width(), Driver->Height());
    }
    void OnPopupClosed() override
    {
        ++closed;
        Driver->FillRect565(uint16_t(X1 + 1), uint16_t(Y0), uint16_t(X1 + 20), uint16_t(Y0 + 9), 0x0000);
    }
    int opened = 0;
    int closed = 0;
};

// The whole of adding it: one descriptor.
const std::array<BodyClass, 3> kClasses = {{
    {.type = kBodyStringBox, .build = BuildWithTail<TextFake>, .takesText = true, .ownsPopup = true},
    FakeClass(0x10), // a control that needs value bytes: a write without any does nothing
    {.type = kBodyDropDownList, .build = BuildWithTail<OwnPopupFake>, .ownsPopup = true},
}};

// Builds a page with the four controls: the text control at id 300, the control needing bytes at
// 301, and two lists at 302 and 303 that share one descriptor. It opens the page in a ViewRig with
// kClasses and an optional clock, and runs OnInitialUpdate. Clearing the host afterwards means
// each test sees only what it causes itself.
struct ContractView {
    explicit ContractView(std::unique_ptr<Clock> clock = nullptr)
    {
        TvrPage page = FilledPage(0x0000);
        page.frames.push_back(FakeRecordFrame({.type = kBodyStringBox, .id = 300, .rect = {10, 10, 49, 29}}));
        page.frames.push_back(FakeRecordFrame({.type = 0x10, .id = 301, .rect = {60, 10, 99, 29}}));
        page.frames.push_back(FakeRecordFrame({.type = kBodyDropDownList, .id = 302, .rect = {10, 40, 29, 49}}));
        page.frames.push_back(FakeRecordFrame({.type = kBodyDropDownList, .id = 303, .rect = {10, 60, 29, 69}}));
        TvrWriter w;
        w.AddPage(page);
        ViewOptions options;
        options.bodyClasses = kClasses;
        options.clock = std::move(clock);
        rig = std::make_unique<ViewRig>(&w, std::move(options));
        EXPECT_TRUE(rig->opened);
        rig->view->OnInitialUpdate();
        rig->host.Clear();
    }
    // The casts hold only because ids 300, 302 and 303 were given the types whose builders make
    // these fakes.
    TextFake& Text() { return static_cast<TextFake&>(*rig->view->FindBody(300)); }
    OwnPopupFake& List(uint16_t id) { return static_cast<OwnPopupFake&>(*rig->view->FindBody(id)); }
    std::unique_ptr<ViewRig> rig;
};

TEST(BodyContract, AControlOfOneDescriptorIsBuiltAndTiedToIt)
{
    ContractView v;
    ASSERT_EQ(v.rig->view->BodyCount(), 4);
    // The built control points back at the exact descriptor it came from, and Init ran once.
    EXPECT_EQ(v.Text().Class(), &kClasses[0]);
    EXPECT_EQ(v.Text().inits, 1);
}

TEST(BodyContract, AControlReadsTheViewsClock)
{
    auto clock = std::make_unique<FakeClock>();
    clock->now.hour = 21;
    const Clock* given = clock.get();
    ContractView v(std::move(clock));
    // The clock handed in through the view options is the very one the control reads.
    ASSERT_EQ(v.Text().SystemClock, given);
    EXPECT_EQ(v.Text().SystemClock->Now().hour, 21);
}

TEST(BodyContract, AWriteWithoutValueBytesReachesTheControl)
{
    ContractView v;
    // The first two bytes, 0x01 0x2C, make 0x012C = 300, which selects the text control. The rest,
    // "AB", is the value.
    v.rig->view->SetBodyData(std::vector<uint8_t>{0x01, 0x2C, 'A', 'B'}, false);
    EXPECT_EQ(v.Text().text, "AB");
    v.rig->view->SetBodyData(std::vector<uint8_t>{0x01, 0x2C}, false);
    EXPECT_EQ(v.Text().text, "") << "an empty write clears the text";
    EXPECT_EQ(v.Text().writes, 2);
    EXPECT_EQ(v.rig->host.refreshedValues, (std::vector<uint16_t>{300, 300}));

    const auto& bar = static_cast<const FakeBody&>(*v.rig->view->FindBody(301));
    const int draws = bar.draws;
    // 0x01 0x2D is 301, the FakeClass(0x10) control. With no value bytes it refuses the write and
    // does not redraw.
    v.rig->view->SetBodyData(std::vector<uint8_t>{0x01, 0x2D}, false);
    EXPECT_EQ(bar.draws, draws)
        << "a control that needs bytes refuses an empty write";
    EXPECT_EQ(v.rig->host.refreshedValues, (std::vector<uint16_t>{300, 300, 301}))
        << "the data page refreshes after a refused write too";
}

TEST(BodyContract, ATimerStepsEventGoesThroughTheAfterEventStep)
{
    ContractView v;
    // Starts the timer of control 300; OnTimer then runs its TimerStep.
    v.rig->view->StartBodyTimer(300, 300);
    v.rig->view->OnTimer(300);
    EXPECT_EQ(v.rig->host.runningTimers.count(300), 0u) << "the event stopped the timer";
    // 0x01 0x2C is the id 300 in two bytes, followed by the control's type and the value 1 that
    // TimerStep reported.
    EXPECT_EQ(v.rig->host.loggedPackets,
              (std::vector<std::vector<uint8_t>>{{0xEB, 0x01, 0x2C, kBodyStringBox, 0x01, 0, 0, 0}}))
        << "the report was queued with the control's ReportToMcu and flushed";
}

TEST(BodyContract, AnEventThatAsksForItsPopupIsRecordedForTheControl)
{
    ContractView v;
    EXPECT_EQ(v.rig->view->PopupRequest(), kNoBody);
    BodyEvent plain;
    // An event without openPopup leaves the request empty.
    v.rig->view->AfterBodyEvent(v.Text(), plain);
    EXPECT_EQ(v.rig->view->PopupRequest(), kNoBody);
    BodyEvent asks;
    asks.openPopup = true;
    v.rig->view->AfterBodyEvent(v.Text(), asks);
    EXPECT_EQ(v.rig->view->PopupRequest(), 300);
    // Running OnInitialUpdate again counts as a new document and drops the pending request.
    v.rig->view->OnInitialUpdate();
    EXPECT_EQ(v.rig->view->PopupRequest(), kNoBody) << "a new document forgets the request";
}

TEST(BodyContract, AControlsOwnPopupOpensAfterTheOpenOneClosedAndIsForgottenWhenItCloses)
{
    ContractView v;
    CTavi_SimulateView& view = *v.rig->view;
    BodyEvent asks;
    asks.openPopup = true;
    // A list owns its pop-up, so asking opens it at once through OpenOwnPopup, and no request is
    // left waiting.
    view.AfterBodyEvent(v.List(302), asks);
    EXPECT_EQ(v.List(302).opened, 1);
    EXPECT_EQ(view.PopupOwner(), 302);
    EXPECT_EQ(view.PopupRequest(), kNoBody) << "an own pop-up is open, not requested";
    // The point (35, 42) to (45, 45) lies inside list 302's pop-up area of x 30 to 49 and y 40 to
    // 49.
    EXPECT_TRUE(view.IsCoveredByPopup(35, 42, 45, 45)) << "the owner record holds the rectangle it gave";

    // Only one pop-up is open at a time, so 302's pop-up is closed before 303's is opened.
    view.AfterBodyEvent(v.List(303), asks);
    EXPECT_EQ(v.List(302).closed, 1) << "the open pop-up closed before the next opened";
    EXPECT_EQ(view.PopupOwner(), 303);

    BodyEvent closedItself;
    closedItself.popupClosed = true;
    // popupClosed says the control closed the pop-up itself. The view only forgets the owner and
    // does not call OnPopupClosed.
    view.AfterBodyEvent(v.List(303), closedItself);
    EXPECT_EQ(view.PopupOwner(), kNoBody);
    EXPECT_EQ(v.List(303).closed, 0) << "a control that closed its pop-up is not told again";

    view.AfterBodyEvent(v.List(302), asks);
    // Switching pages closes the open pop-up; this is 302's second close.
    view.GuiSwitch(0);
    EXPECT_EQ(v.List(302).closed, 2) << "a page switch closes the open pop-up";
    EXPECT_EQ(view.PopupOwner(), kNoBody);
}

} // namespace
} // namespace tavi::test
