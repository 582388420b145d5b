// The page engine alone: a real document and frame buffer, the report
// pipeline and the key focus faked. What a page show, a switch and a back
// ask of the reports, how the history walks, and what the shown page offers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource/module_packet.h"
#include "simulator/page_actions.h"
#include "simulator/page_engine.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

using Strings = std::vector<std::string>;

// Records each call the engine makes on its reports as a line of text, so a test can compare the
// order of report, flush and event calls.
class FakeReports : public PageReports {
public:
    // The page number is d0 high and d1 low, so d0 0 and d1 2 log as page 2; the two unnamed bytes
    // are not logged.
    void QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t, uint8_t, uint8_t send) override
    {
        calls.push_back("report " + std::to_string(type) + " " + std::to_string(id) + " page " +
                        std::to_string(d0 << 8 | d1) + " send " + std::to_string(send));
    }
    void FlushReports() override { calls.push_back("flush"); }
    void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent&) override
    {
        calls.push_back("event " + std::to_string(body.BodyID));
    }
    Strings calls;
};

// Keeps the last key focus index the engine set, so a test can see a page show clear it.
class FakeFocus : public PageFocus {
public:
    void SetKeyFocus(uint16_t index) override { focus = index; }
    uint16_t focus = 0;
};

// The line a page show logs: type 255, id 0, the page number and send 1.
std::string Shown(uint16_t page)
{
    return "report 255 0 page " + std::to_string(page) + " send 1";
}

TvrPage SmallPage(std::vector<std::vector<uint8_t>> frames = {})
{
    // Covers the whole 80 x 48 module, from 0,0 to 79,47.
    TvrPage page = FilledPage(0x0000, 0, 0, 79, 47);
    for (auto& f : frames)
        page.frames.push_back(std::move(f));
    return page;
}

// An 80 x 48 module of these pages.
TvrWriter Module(std::vector<TvrPage> pages, uint16_t start = 0)
{
    TvrWriter w;
    w.header.width = 80;
    w.header.height = 48;
    w.header.startPage = start;
    for (TvrPage& page : pages)
        w.AddPage(std::move(page));
    return w;
}

TvrWriter Pages(uint16_t count, uint16_t start = 0)
{
    // count copies of one small page, with start as the start page.
    return Module(std::vector<TvrPage>(count, SmallPage()), start);
}

ViewOptions EngineOptions(Sleeper& sleeper)
{
    ViewOptions options;
    options.bodyClasses = FakeBodyTable();
    options.sleeper = &sleeper;
    return options;
}

// The engine over the document as the view's initial update prepares it.
// The ViewRig gives the document only; its view is not used. The rooms are
// made in the view's order, each with references to the ones made after it.
struct EngineRig {
    explicit EngineRig(const TvrWriter& writer) : docRig(&writer)
    {
        EXPECT_TRUE(docRig.opened);
        // The steps follow the view's initial update: document facts before the frame buffer, then
        // popups and pages reset and every page's controls built. Last, the history is emptied so
        // that ShowStartPage's push becomes its first entry.
        ctx.doc = &docRig.doc;
        ctx.TakeDocumentFacts();
        EXPECT_TRUE(ctx.MakeFrameBuffer());
        popups.ResetPopups();
        engine.ResetPages();
        for (uint16_t page = 0; page < engine.PageCount(); ++page)
            engine.BuildPageBodies(page);
        engine.History().Clear();
    }

    std::vector<uint16_t> ShownIds()
    {
        std::vector<uint16_t> ids;
        // The shown page's controls are the index range first to end in the engine's body list;
        // before any show the range is empty.
        BodyRun run = engine.ShownRun();
        for (size_t i = run.first; i < run.end; ++i)
            ids.push_back(engine.BodyAt(i).BodyID);
        return ids;
    }

    ViewRig docRig;
    FakeViewHost host;
    FakeSleeper sleeper{&host};
    ViewOptions options = EngineOptions(sleeper);
    ViewContext ctx{ViewHosts(host, host, host, host), options};
    FakeReports reports;
    FakeFocus focus;
    PopupInputRoom popups{ctx, engine, reports};
    PageEngine engine{ctx, reports, focus, popups};
};

TEST(PageEngineRooms, TheStartPageIsShownReportedFlushedAndFirstInTheHistory)
{
    // Three pages, with page 2 as the start page.
    EngineRig r(Pages(3, 2));
    // A nonzero focus, so the show's reset is visible.
    r.focus.focus = 5;
    r.engine.ShowStartPage();
    EXPECT_EQ(r.engine.CurrentPage(), 2);
    EXPECT_TRUE(r.engine.PageShown());
    EXPECT_EQ(r.reports.calls, (Strings{Shown(2), "flush"}));
    EXPECT_EQ(r.focus.focus, 0xFFFF) << "a page show drops the key focus";
    EXPECT_EQ(r.host.calls.back(), "CtrlData.UpdateGuiState 2");
    EXPECT_EQ(r.engine.History().Top(), 0);
    EXPECT_EQ(r.engine.History().At(0), 2);
}

TEST(PageEngineRooms, SwitchAndBackWalkTheHistoryAndStopAtItsStart)
{
    EngineRig r(Pages(4));
    r.engine.ShowStartPage();
    r.engine.GuiSwitch(1);
    // The history is now 0, 1, 3, with page 3 shown.
    r.engine.GuiSwitch(3);
    r.reports.calls.clear();

    struct Step {
        bool back;
        uint16_t page;     // for a switch
        uint16_t shown;    // the page shown after the step
        Strings calls;
    };
    // Each step starts from the page the step before left. After the back to 0, the switch to 2
    // overwrites 1 in the history, so the last back returns to 0, not to 1.
    const Step steps[] = {
        {true, 0, 1, {Shown(1), "flush"}},
        {false, 4, 1, {}}, // no such page: nothing happens
        {true, 0, 0, {Shown(0), "flush"}},
        {true, 0, 0, {}}, // the history's start: back does nothing
        {false, 2, 2, {Shown(2), "flush"}},
        {true, 0, 0, {Shown(0), "flush"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.back ? "back" : "switch ") << (s.back ? "" : std::to_string(s.page)));
        r.reports.calls.clear();
        if (s.back)
            r.engine.GuiBack();
        else
            r.engine.GuiSwitch(s.page);
        EXPECT_EQ(r.engine.CurrentPage(), s.shown);
        EXPECT_EQ(r.reports.calls, s.calls);
    }
}

TEST(PageEngineRooms, ThePageHeaderDecidesWhetherItsSwitchReportIsSent)
{
    struct Case {
        uint8_t valid, flag, send;
    };
    // Each case is the valid byte, the flag and the expected send. Of the valid bytes shown, 0xA5
    // alone makes the flag count: with it, flag 1 sends and flag 0 does not.
    const Case cases[] = {{0, 0, 1}, {0xA5, 1, 1}, {0xA5, 0, 0}, {0xA4, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.valid) << " " << int(c.flag));
        TvrPage page = SmallPage();
        page.reportFlagValid = c.valid;
        page.reportFlag = c.flag;
        EngineRig r(Module({page}));
        r.engine.ShowStartPage();
        ASSERT_FALSE(r.reports.calls.empty());
        // The first call is the show's switch report, whose send field is under test.
        EXPECT_EQ(r.reports.calls[0], "report 255 0 page 0 send " + std::to_string(c.send));
    }
}

TEST(PageEngineRooms, TheShownPageOffersItsOwnControlsAndActions)
{
    // Page 0 holds controls 10 and 11 and one action frame: source 10, condition 0, switch to page
    // 1. Page 1 holds control 20.
    EngineRig r(Module({SmallPage({FakeRecordFrame({.id = 10}), FakeRecordFrame({.id = 11}),
                                   EncodeFrame(0xC0, std::vector<uint8_t>{0, 10, 0, kActionSwitchPage, 0, 1, 0})}),
                        SmallPage({FakeRecordFrame({.id = 20})})}));
    EXPECT_TRUE(r.ShownIds().empty()) << "no page shown yet";
    EXPECT_FALSE(r.engine.PageShown());

    r.engine.ShowStartPage();
    EXPECT_EQ(r.ShownIds(), (std::vector<uint16_t>{10, 11}));
    EXPECT_FALSE(r.engine.ActionList().empty());

    r.engine.GuiSwitch(1);
    EXPECT_EQ(r.ShownIds(), std::vector<uint16_t>{20});
    EXPECT_TRUE(r.engine.ActionList().empty()) << "the old page's actions are gone";
    EXPECT_EQ(r.engine.FindBodyOnPage(10), nullptr);
    ASSERT_NE(r.engine.FindBody(10), nullptr) << "every page's controls stay built";

    r.engine.GuiBack();
    EXPECT_EQ(r.ShownIds(), (std::vector<uint16_t>{10, 11}));
    EXPECT_FALSE(r.engine.ActionList().empty());
}

TEST(PageEngineRooms, ASwitchClosesTheOpenPopupThroughItsOwner)
{
    EngineRig r(Module({SmallPage({FakeRecordFrame({.type = 0x22, .id = 30})}), SmallPage()}));
    r.engine.ShowStartPage();
    // Control 30, a type 0x22 control on page 0, becomes the popup owner; the switch must close
    // the popup through it, leaving kNoBody.
    r.popups.SetPopupOwner(30, 0, 0, 20, 20, 0x22);
    r.engine.GuiSwitch(1);
    EXPECT_EQ(r.popups.PopupOwner(), kNoBody);
}

} // namespace
} // namespace tavi::test
