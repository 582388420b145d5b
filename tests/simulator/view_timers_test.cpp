// The view's timer ticks: control timers in their own id space, the tick
// going to the shown page's control, covered controls, the file-change poll
// around a download, and the identification resend with its time-out.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "controls/animation/animation.h"
#include "controls/number_box/number_box.h"
#include "controls/time_display/time_display.h"
#include "controls/touch_area/touch_area.h"
#include "resource/module_packet.h"
#include "tests/simulator/fake_serial_device.h"
#include "tests/simulator/port_view_rig.h"
#include "tests/support/fake_body.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Controls that count their ticks; their page runs their timer of the
// record's period. Each type steps as its control class does.
class TickBody : public FakeBody {
public:
    // Returns the period that Control wrote into the record.
    uint32_t TimerPeriodMs() const override { return period; }
    // Drawing clears the Updated mark.
    void Draw() override { Updated = 0; }
    uint8_t Update() override
    {
        // Counted so tests can see which tick reached which control.
        ++updates;
        return result;
    }
    uint8_t result = 0;
    int updates = 0;
    int steps = 0;
    bool lastCovered = false;
};

// Only valid for bodies built from kTickClasses.
TickBody& AsTick(CTavi_BodyGlo& body)
{
    return static_cast<TickBody&>(body);
}

// An animation steps even when covered; bit 7 reports the end of a loop.
class TickAnimation : public TickBody {
public:
    // Counts the step and records covered without calling Update. drew follows kUpdateDrawn in
    // result, and kUpdateReport adds a report with code 0 and asks for a follow-up.
    BodyEvent TimerStep(bool covered) override
    {
        ++steps;
        lastCovered = covered;
        BodyEvent event;
        event.drew = result & kUpdateDrawn;
        if (result & kUpdateReport) {
            event.report = ReportOf(BodyID, Type, 0);
            event.followUp = true;
        }
        return event;
    }
};

// A clock redraws when not covered.
class TickClock : public TickBody {
public:
    BodyEvent TimerStep(bool covered) override
    {
        BodyEvent event;
        // When covered, && skips Update entirely, so updates does not grow; the covered-clock test
        // relies on this.
        event.drew = !covered && (Update() & kUpdateDrawn);
        return event;
    }
};

// A touch area's key click: bit 7 is the release, reported, and the timer stops.
class TickTouchArea : public TickBody {
public:
    BodyEvent TimerStep(bool) override
    {
        // Update runs on every tick. Only a result with kUpdateReport draws, reports the low code
        // bits and stops the timer. Any nonzero result asks for a follow-up.
        uint8_t r = Update();
        BodyEvent event;
        if (r & kUpdateReport) {
            event.drew = true;
            event.report = ReportOf(BodyID, Type, r & kUpdateReportCode);
            event.timer = BodyTimer::Stop;
        }
        event.followUp = r != 0;
        return event;
    }
};

// A number box redraws its caret.
class TickNumberBox : public TickBody {
public:
    BodyEvent TimerStep(bool) override
    {
        BodyEvent event;
        // Any nonzero Update result counts as a redraw.
        event.drew = Update() != 0;
        return event;
    }
};

// All four types start their timer when shown and stop it on release. The number box also owns a
// popup, which is the type used below to cover controls.
const std::array<BodyClass, 4> kTickClasses = {{
    {.type = kBodyAnimation, .build = BuildWithTail<TickAnimation>, .timerAtShow = true, .stopTimerOnRelease = true},
    {.type = kBodyTimeDisplay, .build = BuildWithTail<TickClock>, .timerAtShow = true, .stopTimerOnRelease = true},
    {.type = kBodyTouchArea, .build = BuildWithTail<TickTouchArea>, .timerAtShow = true, .stopTimerOnRelease = true},
    {.type = kBodyNumberBox,
     .build = BuildWithTail<TickNumberBox>,
     .timerAtShow = true,
     .stopTimerOnRelease = true,
     .ownsPopup = true},
}};

ViewOptions TickOptions()
{
    ViewOptions options;
    // Only the body classes differ from the default options.
    options.bodyClasses = kTickClasses;
    return options;
}

TvrPage PageOf(std::vector<std::vector<uint8_t>> controls)
{
    // Starts from a page filled with 0x0000 and appends the control frames after it.
    TvrPage page = FilledPage(0x0000);
    for (auto& frame : controls)
        page.frames.push_back(std::move(frame));
    return page;
}

std::vector<uint8_t> Control(uint8_t type, uint16_t id, uint16_t period, uint16_t x = 10)
{
    // A 50 by 50 control at columns x to x+49 and rows 10 to 59, with its timer period in the
    // record.
    return FakeRecordFrame({.type = type, .id = id, .rect = {x, 10, uint16_t(x + 49), 59}, .color = 0xFFFF, .period = period});
}

struct TimerView {
    explicit TimerView(const TvrWriter& writer) : rig(&writer, TickOptions())
    {
        EXPECT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
    }
    // Indexes the view's bodies across all pages in record order; at throws on a bad index.
    TickBody& Body(size_t index) { return AsTick(*rig.view->Bodies().at(index)); }

    ViewRig rig;
};

// ---- Control timers

TEST(ControlTimers, OnlyIdsFrom100OnRunControlTimersAndTheViewsOwnStayTheirs)
{
    TvrWriter w;
    w.AddPage(PageOf({Control(kBodyAnimation, 0, 40), Control(kBodyAnimation, 1, 40),
                      Control(kBodyAnimation, 2, 40), Control(kBodyAnimation, 12, 40),
                      Control(kBodyAnimation, 99, 40), Control(kBodyAnimation, 100, 40),
                      Control(kBodyAnimation, 500, 70)}));
    w.AddPage(FilledPage(0x07E0));
    TimerView t(w);
    FakeViewHost& host = t.rig.host;
    // Ids 0 and 1 are the view's own timers, with periods 500 and 2000. Of the animations, only
    // 100 and 500 got a timer.
    EXPECT_EQ(host.runningTimers, (std::map<uint32_t, uint32_t>{{0, 500}, {1, 2000}, {100, 40}, {500, 70}}));
    // No animation with an id under 100 started a timer of its own.
    for (const char* call : {"start 2 40", "start 12 40", "start 99 40", "start 0 40", "start 1 40"})
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), call), 0) << call;

    host.Clear();
    // Showing page 1 leaves the animations' page.
    t.rig.view->GuiSwitch(1);
    EXPECT_EQ(host.runningTimers, (std::map<uint32_t, uint32_t>{{0, 500}, {1, 2000}}))
        << "leaving the page stops the controls' timers, not the view's";
    EXPECT_TRUE(host.CallsStartingWith("stop 0").empty());
    // The trailing space keeps this prefix from matching a stop of control timer 100.
    EXPECT_TRUE(host.CallsStartingWith("stop 1 ").empty());
}

TEST(ControlTimers, ATickGoesToTheControlOnTheShownPage)
{
    TvrWriter w;
    w.AddPage(PageOf({Control(kBodyTimeDisplay, 150, 200)}));
    w.AddPage(PageOf({Control(kBodyTimeDisplay, 150, 200)}));
    TimerView t(w);
    t.rig.view->GuiSwitch(1);
    // Showing the pages may have updated the clocks, so the counts start from zero here.
    t.Body(0).updates = t.Body(1).updates = 0;
    // Both pages have a clock with id 150; the tick must go to the one on the shown page 1.
    t.rig.view->OnTimer(150);
    EXPECT_EQ(t.Body(0).updates, 0);
    EXPECT_EQ(t.Body(1).updates, 1);
}

TEST(ControlTimers, TicksOfUnknownIdsAndOtherTypesDoNothing)
{
    TvrWriter w;
    w.AddPage(PageOf({Control(kBodyTimeDisplay, 150, 200)}));
    TimerView t(w);
    t.rig.host.Clear();
    // 151 has no control, 99 and 5 are below the control range, 0xFFFF is an id the view refuses,
    // and 0x10000 does not fit 16 bits.
    for (uint32_t id : {151u, 99u, 5u, 0xFFFFu, 0x10000u})
        t.rig.view->OnTimer(id);
    EXPECT_EQ(t.Body(0).updates, 0);
    EXPECT_TRUE(t.rig.host.calls.empty());
}

TEST(ControlTimers, ACoveredAnimationStillStepsACoveredClockDoesNotRedraw)
{
    TvrWriter w;
    // The animation sits at x 10 and the clock at x 100, and neither is covered yet.
    w.AddPage(PageOf({Control(kBodyAnimation, 120, 100, 10), Control(kBodyTimeDisplay, 130, 200, 100)}));
    TimerView t(w);
    TickBody& animation = t.Body(0);
    TickBody& clock = t.Body(1);
    animation.result = kUpdateDrawn;
    clock.result = kUpdateDrawn;
    t.rig.host.Clear();

    t.rig.view->OnTimer(120);
    t.rig.view->OnTimer(130);
    EXPECT_EQ(animation.steps, 1);
    EXPECT_FALSE(animation.lastCovered);
    EXPECT_EQ(clock.updates, 1);
    // Each drawn tick presents once.
    EXPECT_EQ(t.rig.host.presents, 2);

    // A number-box popup from 0,0 to 300,300 covers both controls.
    t.rig.view->SetPopupOwner(999, 0, 0, 300, 300, kBodyNumberBox);
    t.rig.host.Clear();
    t.rig.view->OnTimer(120);
    t.rig.view->OnTimer(130);
    EXPECT_EQ(animation.steps, 2);
    EXPECT_TRUE(animation.lastCovered);
    EXPECT_EQ(clock.updates, 1) << "a covered clock is left alone";
    // Only the animation's drawn step presents.
    EXPECT_EQ(t.rig.host.presents, 1);
}

TEST(ControlTimers, AKeyClickReleaseOfATouchAreaIsReportedAndStopsItsTimer)
{
    TvrWriter w;
    w.AddPage(PageOf({Control(kBodyTouchArea, 140, 300)}));
    TimerView t(w);
    // Starts the touch area's timer directly before the ticks.
    t.rig.view->StartBodyTimer(140, 300);
    t.rig.host.Clear();
    t.rig.view->OnTimer(140);
    EXPECT_TRUE(t.rig.host.loggedPackets.empty()) << "no release yet";
    EXPECT_EQ(t.rig.host.runningTimers.count(140), 1u);

    // The kUpdateReport bit plus code 1, the release.
    t.Body(0).result = kUpdateReport | 1;
    t.rig.view->OnTimer(140);
    EXPECT_EQ(t.rig.host.runningTimers.count(140), 0u);
    EXPECT_GE(t.rig.host.presents, 1);
    // The report packet is 0xEB, the id's high and low bytes, the type, the code and three zero
    // bytes; here 140 fits in the low byte.
    EXPECT_EQ(t.rig.host.loggedPackets,
              (std::vector<std::vector<uint8_t>>{{0xEB, 0x00, 140, kBodyTouchArea, 0x01, 0, 0, 0}}));
}

TEST(ControlTimers, AnAnimationStepWithAReportSendsIt)
{
    TvrWriter w;
    w.AddPage(PageOf({Control(kBodyAnimation, 0x1234, 100)}));
    TimerView t(w);
    t.Body(0).result = kUpdateReport;
    t.rig.host.Clear();
    t.rig.view->OnTimer(0x1234);
    // Id 0x1234 is sent high byte first.
    EXPECT_EQ(t.rig.host.loggedPackets,
              (std::vector<std::vector<uint8_t>>{{0xEB, 0x12, 0x34, kBodyAnimation, 0, 0, 0, 0}}));
}

TEST(ControlTimers, StartAndStopRefuseTheViewsIds)
{
    // No document is loaded; only the view's timer calls are checked.
    ViewRig rig;
    // Ids under 100 and 0xFFFF are refused, so neither the start nor the stop reaches the host.
    for (uint16_t id : {0, 1, 2, 12, 99, 0xFFFF}) {
        rig.view->StartBodyTimer(id, 10);
        rig.view->StopBodyTimer(id);
    }
    EXPECT_TRUE(rig.host.calls.empty());
    rig.view->StartBodyTimer(100, 10);
    EXPECT_EQ(rig.host.calls, std::vector<std::string>{"start 100 10"});
}

// ---- Text cursor

TEST(TextCursorTimer, ABlinkThatDrawsIsPresented)
{
    TvrWriter w;
    w.AddPage(FilledPage(0x0000));
    ViewRig rig(&w);
    rig.view->OnInitialUpdate();
    rig.host.Clear();
    // With no cursor enabled, the blink has nothing to draw.
    rig.view->OnTimer(kTimerTextCursor);
    EXPECT_EQ(rig.host.presents, 0) << "no cursor shown, nothing to draw";

    rig.view->Driver().MoveTextCursor(20, 20);
    rig.view->Driver().EnableTextCursor(1);
    rig.host.Clear();
    // Each blink draws, so two ticks give two presents.
    rig.view->OnTimer(kTimerTextCursor);
    rig.view->OnTimer(kTimerTextCursor);
    EXPECT_EQ(rig.host.presents, 2);
}

// ---- File-change poll

struct FileWatch : ::testing::Test {
    void SetUp() override
    {
        TvrWriter w;
        w.AddPage(FilledPage(0x07E0));
        // The port view rig gets no device and this one-page module.
        rig = std::make_unique<PortViewRig>(nullptr, &w);
        ASSERT_TRUE(rig->opened);
        // Without a reload the watch is not armed, and no tick could report a change.
        ASSERT_TRUE(rig->doc.ReloadFromDisk(rig->filePath)); // a reload arms the watch
    }
    void TouchFile(int seconds)
    {
        namespace fs = std::filesystem;
        // Moves the file's write time forward, so the next poll sees a change without the file
        // being rewritten.
        fs::last_write_time(rig->filePath, fs::last_write_time(rig->filePath) + std::chrono::seconds(seconds));
    }

    std::unique_ptr<PortViewRig> rig;
};

TEST_F(FileWatch, NoPromptWhileADownloadRunsAndOneAfterIt)
{
    // An untouched file causes no prompt.
    rig->Tick(kTimerFileWatch);
    EXPECT_EQ(rig->host.fileChanges, 0);
    // While a download runs, a changed file must not prompt.
    rig->view->SetDownloadState(1);
    TouchFile(10);
    rig->Tick(kTimerFileWatch, 3);
    EXPECT_EQ(rig->host.fileChanges, 0);
    rig->view->SetDownloadState(0);
    // The change held back during the download is asked about once the download ends.
    rig->Tick(kTimerFileWatch);
    EXPECT_EQ(rig->host.fileChanges, 1);
    rig->Tick(kTimerFileWatch);
    EXPECT_EQ(rig->host.fileChanges, 1) << "once per change";
}

TEST_F(FileWatch, TicksDuringThePromptWaitAndTheChangeIsAskedAfterIt)
{
    TouchFile(10);
    // Runs inside the first prompt. It clears itself so it fires only once, changes the file
    // again, and ticks twice as the prompt's event loop would.
    rig->host.onFileChanged = [this] {
        rig->host.onFileChanged = nullptr;
        TouchFile(20);
        rig->Tick(kTimerFileWatch, 2); // the prompt's event loop keeps the timer going
    };
    rig->Tick(kTimerFileWatch);
    EXPECT_EQ(rig->host.fileChanges, 1) << "no second prompt over the first";
    rig->Tick(kTimerFileWatch);
    EXPECT_EQ(rig->host.fileChanges, 2) << "the change made meanwhile is not lost";
}

// ---- Identification resend over the UART

struct Handshake : ::testing::Test {
    // The line is shared, so the test can read what the fake device wrote.
    Handshake() : line(std::make_shared<FakeLine>()), rig(std::make_unique<FakeSerialDevice>(line)) {}
    void SetUp() override
    {
        // The path and the 115200 baud rate reappear in the status text checked later.
        rig.Configure("/dev/null", 115200);
        rig.view->OnModuleUartMode();
        rig.view->OnOpenClosePort();
        ASSERT_TRUE(rig.view->PortOpen());
        // Starts the identification resend on the open UART port; Clear then drops the calls made
        // during setup.
        rig.view->StartHandshakeResend();
        rig.host.Clear();
    }
    size_t Writes()
    {
        // Reads the writes under the line's mutex.
        std::lock_guard lock(line->mutex);
        return line->writes.size();
    }

    std::shared_ptr<FakeLine> line;
    PortViewRig rig;
};

TEST_F(Handshake, ARequestEvery50TicksFiftyTimesThenTheTimeOut)
{
    EXPECT_EQ(rig.host.runningTimers.count(kTimerHandshake), 1u);
    // Ticks 1 to 49 write nothing; tick 50 sends the first request.
    rig.Tick(kTimerHandshake, 49);
    EXPECT_EQ(Writes(), 0u) << "the first request 250 ms after the start";
    rig.Tick(kTimerHandshake);
    ASSERT_EQ(Writes(), 1u);
    // The request is command 0x00 carrying the identification text TAVI-SIM.
    const std::vector<uint8_t> request = EncodeFrame(0x00, std::vector<uint8_t>{'T', 'A', 'V', 'I', '-', 'S', 'I', 'M'});
    EXPECT_EQ(line->writes[0], request);

    // 2450 more ticks bring the count to tick 2500, with one request every 50 ticks: 50 requests
    // in all, reported to the host as attempts 1 to 50.
    rig.Tick(kTimerHandshake, 49 * 50);
    EXPECT_EQ(Writes(), 50u);
    std::vector<uint8_t> attempts(50);
    for (size_t i = 0; i < attempts.size(); ++i)
        attempts[i] = uint8_t(i + 1);
    EXPECT_EQ(rig.host.handshake, attempts);
    // Ticks up to 2549 add no request and no attempt.
    rig.Tick(kTimerHandshake, 49);
    EXPECT_EQ(rig.host.handshake.size(), 50u);

    // Tick 2550 sends nothing more. The host gets kHandshakeTimedOut, the timer stops and the port
    // closes.
    rig.Tick(kTimerHandshake);
    EXPECT_EQ(Writes(), 50u);
    EXPECT_EQ(rig.host.handshake.back(), kHandshakeTimedOut);
    EXPECT_EQ(rig.host.runningTimers.count(kTimerHandshake), 0u);
    EXPECT_FALSE(rig.view->PortOpen()) << "closed for a second";
    // Ending the reopen wait opens the port again and restarts the port watch with period 300.
    ASSERT_TRUE(rig.EndReopenWait());
    EXPECT_TRUE(rig.view->PortOpen());
    EXPECT_EQ(rig.host.runningTimers[kTimerPortWatch], 300u);
    EXPECT_EQ(rig.docHost.statusTexts.back(), "/dev/null Open OK!  115200bps");
    // The status shows the close before the reopen.
    EXPECT_EQ(rig.docHost.statusTexts[rig.docHost.statusTexts.size() - 2], "COM Close!");
    EXPECT_TRUE(rig.host.messages.empty());
}

TEST_F(Handshake, StopsWhenThePortClosesOrTheModeChanges)
{
    // Leaving UART mode makes the next tick stop the resend.
    rig.view->OnModuleUsbMode();
    rig.Tick(kTimerHandshake);
    EXPECT_EQ(rig.host.runningTimers.count(kTimerHandshake), 0u);

    rig.view->OnModuleUartMode();
    rig.view->StartHandshakeResend();
    // The port was open, so this call closes it; otherwise 60 ticks would have sent one request at
    // tick 50.
    rig.view->OnOpenClosePort();
    rig.Tick(kTimerHandshake, 60);
    EXPECT_EQ(rig.host.runningTimers.count(kTimerHandshake), 0u);
    EXPECT_EQ(Writes(), 0u);
}

} // namespace
} // namespace tavi::test
