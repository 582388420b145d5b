/*
 * Checks how the simulate view sets itself up and loads a module file. It covers the values before
 * any file, the frame buffer's size and stride, which page each start page shows, the order of
 * timer starts and panel pushes on load, what a reload resets, and what happens when the frame
 * buffer cannot be allocated. Each test builds a ViewRig, optionally from a TvrWriter, calls
 * OnInitialUpdate, and then reads back pixels, counters and the host's recorded calls.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "display/color565.h"
#include "simulator/simulate_view.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Pixels are compared in the buffer's byte order, blue first and red last. 565 colors widen by
// shifting, so 5-bit 31 becomes 248 and 6-bit green 63 becomes 252.
constexpr Pixel kBlue{248, 0, 0};   // 0x001F widened
constexpr Pixel kWhite{248, 252, 248};
constexpr Pixel kRed{0, 0, 248};     // 0xF800
constexpr Pixel kGreen{0, 252, 0};   // 0x07E0

// Two pages fill the same square (100,100)-(199,199), the first red and the second green, so the
// colour at (150,150) tells which page is showing. The white 4x4 item 0 draws over columns and
// rows 0..3.
TvrWriter TwoPageWriter()
{
    TvrWriter w;
    w.AddItem(SolidItem565(4, 4, 0xFFFF));
    w.AddPage(FilledPage(0xF800, 100, 100, 199, 199));
    w.AddPage(FilledPage(0x07E0, 100, 100, 199, 199));
    return w;
}

// Before OnInitialUpdate, the pages, key focus, keyboard element and pop-up owner all read 0xFFFF
// and no controls exist. With an empty frame buffer, PresentFrame has nothing to hand to the host.
TEST(SimulateView, ConstructionValues)
{
    ViewRig rig;
    CTavi_SimulateView& v = *rig.view;
    EXPECT_EQ(v.Width(), 800);
    EXPECT_EQ(v.Height(), 480);
    EXPECT_EQ(v.StartPage(), 0xFFFF);
    EXPECT_EQ(v.CurrentPage(), 0xFFFF);
    EXPECT_EQ(v.ScreenPrintMode(), 1);
    EXPECT_EQ(v.SimulatorMode(), 0);
    EXPECT_EQ(v.NumberKeyMode(), 0);
    EXPECT_EQ(v.KeyFocus(), 0xFFFF);
    EXPECT_EQ(v.KeyboardElementIndex(), 0xFFFF);
    EXPECT_EQ(v.PopupOwner(), 0xFFFF);
    EXPECT_EQ(v.BodyCount(), 0);
    EXPECT_FALSE(v.FileLoaded());
    EXPECT_TRUE(v.FrameBits().empty());
    v.PresentFrame();
    EXPECT_EQ(rig.host.presents, 0) << "no frame buffer, nothing to present";
}

TEST(SimulateView, StrideAndScrollSizesFollowTheModuleWidth)
{
    struct Case {
        uint16_t width;
        uint32_t stride;
    };
    // The stride is three bytes per pixel rounded up to a multiple of four: 320 gives 960, 321
    // gives 963 rounded to 964, 1 gives 3 rounded to 4, and 800 gives 2400 exactly.
    for (Case c : {Case{320, 960}, Case{321, 964}, Case{1, 4}, Case{800, 2400}}) {
        SCOPED_TRACE(c.width);
        TvrWriter w;
        w.header.width = c.width;
        w.header.height = 240;
        ViewRig rig(&w);
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
        EXPECT_EQ(rig.view->Stride(), c.stride);
        EXPECT_EQ(rig.host.scrollWidth, c.width);
        EXPECT_EQ(rig.host.scrollHeight, 240);
        // The buffer holds a full padded row for every line, so width 321 gives 964 * 240 bytes.
        EXPECT_EQ(rig.view->FrameBits().size(), size_t(c.stride) * 240);
        // The driver is checked for the same stride the view computed, since both address the same
        // buffer rows.
        EXPECT_EQ(rig.view->Driver().Stride(), c.stride);
        // The bottom-right pixel shows that the blue fill reaches the last real column of the last
        // row, not only the padded row starts.
        EXPECT_EQ(rig.Px(c.width - 1, 239), kBlue);
    }
}

// With no file, the view keeps the 800x480 default and fills it blue. It reports the file as not
// loaded exactly once, presents once, and leaves its history without a page.
TEST(SimulateView, EmptyDocumentGivesABlueScreenAndNoPage)
{
    ViewRig rig;
    rig.view->OnInitialUpdate();
    CTavi_SimulateView& v = *rig.view;
    EXPECT_EQ(v.Width(), 800);
    EXPECT_EQ(v.Height(), 480);
    EXPECT_EQ(v.PageCount(), 0);
    EXPECT_EQ(v.CurrentPage(), 0xFFFF);
    for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {0, 479}, {799, 479}, {400, 240}})
        EXPECT_EQ(rig.Px(x, y), kBlue) << x << "," << y;
    EXPECT_EQ(rig.host.CallsStartingWith("Download.SetFileLoaded"), std::vector<std::string>{"Download.SetFileLoaded 0"});
    EXPECT_EQ(rig.host.presents, 1);
    EXPECT_TRUE(v.History().Top() == kNoPage);
}

// A start page of 0xFFFF falls back to page 0. Its red square and the white item both draw, and
// the panel hears of the page switch exactly once.
TEST(SimulateView, StartPageFFFFShowsPageZero)
{
    TvrWriter w = TwoPageWriter();
    w.header.startPage = 0xFFFF;
    ViewRig rig(&w);
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    EXPECT_EQ(rig.Px(150, 150), kRed);
    EXPECT_EQ(rig.Px(1, 1), kWhite) << "item 0 at the top-left corner";
    // (4,4) is the first pixel past the 4x4 item, so the blue fill shows there.
    EXPECT_EQ(rig.Px(4, 4), kBlue);
    EXPECT_EQ(rig.host.CallsStartingWith("CtrlData.UpdateGuiState"),
              std::vector<std::string>{"CtrlData.UpdateGuiState 0"});
}

// With two pages, indexes 0 and 1, a start page of 2 names no page. Only the fill and item 0 draw,
// no page switch is pushed to the panel, and no packet is logged.
TEST(SimulateView, StartPageAtThePageCountShowsOnlyTheFillAndItemZero)
{
    TvrWriter w = TwoPageWriter();
    w.header.startPage = 2;
    ViewRig rig(&w);
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    EXPECT_EQ(rig.view->CurrentPage(), 0xFFFF);
    EXPECT_EQ(rig.Px(3, 3), kWhite);
    EXPECT_EQ(rig.Px(150, 150), kBlue);
    EXPECT_TRUE(rig.host.CallsStartingWith("CtrlData.UpdateGuiState").empty());
    EXPECT_TRUE(rig.host.loggedPackets.empty());
}

TEST(SimulateView, StartPageOneShowsPageOne)
{
    TvrWriter w = TwoPageWriter();
    w.header.startPage = 1;
    ViewRig rig(&w);
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    EXPECT_EQ(rig.view->CurrentPage(), 1);
    EXPECT_EQ(rig.Px(150, 150), kGreen);
}

// Only timer starts and dotted panel calls are kept from the host's record, and their whole
// sequence is compared. The data page first drops the old controls and gets the start page's
// switch. Timers 0 and 1 start with 500 and 2000, and then each panel page is told of the load,
// the touch mode and the port mode, in a fixed page order.
TEST(SimulateView, TimersAndPanelPushesInTheirOrder)
{
    TvrWriter w = TwoPageWriter();
    w.header.touchEnabled = 1;
    ViewRig rig(&w);
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    std::vector<std::string> seen;
    for (const std::string& call : rig.host.calls)
        if (call.rfind("start", 0) == 0 || call.find('.') != std::string::npos)
            seen.push_back(call);
    const std::vector<std::string> expected = {
        "CtrlData.SetView none",     // the data page lets go of the old controls
        "CtrlData.UpdateGuiState 0", // the start page's switch
        "start 0 500",
        "start 1 2000",
        "Download.SetFileLoaded 1",
        "Download.SetTouchMode 1 0",
        "CtrlKey.SetTouchMode 1 0",
        "NumKey.SetTouchMode 1 0",
        "CtrlData.SetTouchMode 1 0",
        "CtrlData.SetView",
        "CtrlData.SetFileLoaded 1",
        "CtrlData.RefreshLists",
        "Download.SetPortMode 0 0",
        "CtrlKey.SetPortMode 0 0",
        "NumKey.SetPortMode 0 0",
        "CtrlData.SetPortMode 0 0",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(rig.host.calls.back(), "present") << "the window is repainted last";
}

// Any nonzero touch flag, 5 included, maps to 1 for both the number-key mode and the touch flag
// the view reports.
TEST(SimulateView, TouchFlagSetsNumberKeyMode)
{
    for (uint8_t touch : {0, 1, 5}) {
        SCOPED_TRACE(int(touch));
        TvrWriter w = TwoPageWriter();
        w.header.touchEnabled = touch;
        ViewRig rig(&w);
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
        EXPECT_EQ(rig.view->NumberKeyMode(), touch ? 1 : 0);
        EXPECT_EQ(rig.view->TouchEnabled(), touch ? 1 : 0);
    }
}

// Page 0 holds two recorded controls, 101 and 102, over a black fill. Control 101 is disabled and
// the view switches to page 1. The reload then rebuilds every control from the file, so 101 is
// shown again after exactly one init and one draw, page 0 is current, and the history restarts at
// it.
TEST(SimulateView, ReloadRebuildsEveryControl)
{
    TvrWriter w;
    TvrPage page = FilledPage(0x0000);
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 101, .rect = {10, 10, 49, 49}, .color = 0xF800}));
    page.frames.push_back(FakeRecordFrame({.type = 0x22, .id = 102, .rect = {60, 10, 99, 49}, .color = 0x07E0}));
    w.AddPage(page);
    w.AddPage(FilledPage(0x0000));
    ViewRig rig(&w, FakeViewOptions());
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    ASSERT_EQ(rig.view->BodyCount(), 2);
    rig.view->SetBodyState(101, kBodyDisabled);
    rig.view->GuiSwitch(1);
    // The disabled state survives a page switch, so only the reload below can be what resets it.
    EXPECT_EQ(rig.view->FindBody(101)->State, kBodyDisabled);

    rig.view->OnInitialUpdate();
    ASSERT_EQ(rig.view->BodyCount(), 2);
    auto& first = static_cast<FakeBody&>(*rig.view->FindBody(101));
    EXPECT_EQ(first.State, kBodyShown) << "what was set before the reload is gone";
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(first.draws, 1);
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    EXPECT_EQ(rig.view->History().Top(), 0) << "the history starts again";
    EXPECT_EQ(rig.Px(20, 20), kRed);
}

// After a reload with a one-page file, the old current page 1 is out of range and the new start
// page 5 names no page either. Nothing is current until GuiSwitch(0) draws the green square at the
// new origin.
TEST(SimulateView, ReloadWithAnotherFileDropsTheOldPages)
{
    TvrWriter w = TwoPageWriter();
    w.header.startPage = 1;
    ViewRig rig(&w);
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    ASSERT_EQ(rig.view->CurrentPage(), 1);
    TvrWriter other;
    other.header.width = 320;
    other.header.height = 240;
    other.header.startPage = 5;
    other.AddPage(FilledPage(0x07E0, 0, 0, 10, 10));
    ASSERT_TRUE(rig.Reopen(other));
    rig.view->OnInitialUpdate();
    EXPECT_EQ(rig.view->PageCount(), 1);
    EXPECT_EQ(rig.view->CurrentPage(), 0xFFFF) << "page 1 of the old file is not a page of this one";
    EXPECT_TRUE(rig.view->CurrentPageData().empty());
    // (319,239) is the last pixel of the new 320x240 screen, so the buffer was resized to the new
    // file.
    EXPECT_EQ(rig.Px(319, 239), kBlue);
    rig.view->GuiSwitch(0);
    EXPECT_EQ(rig.Px(5, 5), kGreen);
}

// Here allocateFrame refuses, so the buffer stays empty. The view shows one memory message, builds
// no controls and picks no page. It presents nothing even when GuiSwitch and PresentFrame are
// called later, yet it still starts its text cursor timer.
TEST(SimulateView, FrameBufferThatCannotBeMadeSkipsDrawingBuildingAndShowing)
{
    TvrWriter w = TwoPageWriter();
    w.AddPage(FilledPage(0));
    ViewOptions options = FakeViewOptions();
    options.allocateFrame = [](std::vector<uint8_t>&, size_t) { return false; };
    ViewRig rig(&w, std::move(options));
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    EXPECT_TRUE(rig.view->FrameBits().empty());
    EXPECT_EQ(rig.host.presents, 0);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0], "Not enough memory for the module's screen buffer.");
    EXPECT_EQ(rig.view->BodyCount(), 0);
    EXPECT_EQ(rig.view->CurrentPage(), 0xFFFF);
    rig.view->GuiSwitch(1);
    rig.view->PresentFrame();
    EXPECT_EQ(rig.host.presents, 0);
    EXPECT_EQ(rig.host.runningTimers.count(kTimerTextCursor), 1u) << "the view keeps running without a screen";
}

// The edition alone selects the message's language. With nullptr there is no file, yet the
// allocation is still tried and its failure still reported.
TEST(SimulateView, AllocationFailureMessageInTheChineseEdition)
{
    ViewOptions options;
    options.edition = Edition::Chinese;
    options.allocateFrame = [](std::vector<uint8_t>&, size_t) { return false; };
    ViewRig rig(nullptr, std::move(options));
    rig.view->OnInitialUpdate();
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0], "内存不足，无法建立模块屏幕的显示缓冲区。");
}

} // namespace
} // namespace tavi::test
