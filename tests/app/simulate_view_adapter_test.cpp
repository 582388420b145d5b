/*
 * Checks the adapter that connects the simulated view to the Qt main window: it paints the frame
 * buffer, passes mouse clicks and PC keys to the module, runs the view's timers, and raises the
 * serial error boxes. Most tests write a module with TvrWriter, open it through ViewRig, attach a
 * SimulateViewAdapter to a CMainFrame and run the view's initial update before probing. The frame
 * is declared before the adapter and so outlives it, which is why tests that attach the view
 * detach it with SetView(nullptr) before leaving scope.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "app/app_main_frame.h"
#include "app/frame_view.h"
#include "app/simulate_view_adapter.h"
#include "tests/app/app_test_support.h"
#include "resource/module_packet.h"
#include "writers/records/touch_area_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// The view area paints the frame buffer as it lies in memory (bottom-up
// B-G-R rows): the top-left of the window is the last row in memory.
TEST(SimulateViewAdapter, ViewAreaShowsTheFrameBufferUpright)
{
    EnsureQtApp();
    TvrWriter w;
    w.header.width = 64;
    w.header.height = 32;
    w.AddPage(FilledPage(0xF800, 0, 0, 9, 4)); // red top-left block on the blue fill
    ViewRig rig(&w);
    ASSERT_TRUE(rig.opened);

    CMainFrame frame({Edition::English, UiLanguage::English});
    SimulateViewAdapter adapter(frame, rig.doc, Edition::English);
    frame.SetView(&adapter);
    frame.RunViewInitialUpdate();

    FrameBufferRef ref = adapter.Frame();
    ASSERT_FALSE(ref.empty());
    EXPECT_EQ(ref.width, 64);
    EXPECT_EQ(ref.height, 32);
    // 64 pixels times 3 bytes per B-G-R pixel gives a stride of 192.
    EXPECT_EQ(ref.stride, 192);
    EXPECT_EQ(ref.bits, adapter.View().FrameBits().data()) << "no copy of the pixels";

    QWidget* canvas = frame.ViewArea().Canvas();
    EXPECT_EQ(canvas->size(), QSize(64, 32));
    // The shot is filled black first, so any pixel the canvas leaves unpainted would read black
    // rather than red or blue.
    QImage shot(64, 32, QImage::Format_RGB32);
    shot.fill(Qt::black);
    canvas->render(&shot);
    // (2,2) near the window's top-left shows the block, while (20,20) and the bottom-right corner
    // (63,31) show the fill. Since memory is bottom-up, this confirms the canvas flips rows when
    // painting.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(248, 0, 0));
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(0, 0, 248));
    EXPECT_EQ(shot.pixelColor(63, 31), QColor(0, 0, 248));
    frame.SetView(nullptr);
}

// A click on the real widget works a touch area, whose page action switches
// to page 1; on a module without touch, TAB from the PC keyboard focuses it.
TEST(SimulateViewAdapter, MouseAndPcKeysWorkTheSimulatedModule)
{
    EnsureQtApp();
    // Runs once with touch enabled and once without. The same click and key then have opposite
    // effects.
    for (uint8_t touch : {1, 0}) {
        SCOPED_TRACE(int(touch));
        TvrWriter w;
        w.header.touchEnabled = touch;
        w.header.startPage = 0;
        TvrPage zero;
        // Touch area 101 spans (10,10) to (59,39), so the click at (20,20) lands inside it.
        zero.frames = {TouchAreaRecordFrame({.id = 101, .rect = {10, 10, 59, 39}}),
                       EncodeFrame(0xC0, std::vector<uint8_t>{0, 101, 0, 0, 0, 1, 0})}; // release: page 1
        w.AddPage(zero);
        w.AddPage(FilledPage(0x0000));
        ViewRig rig(&w);
        ASSERT_TRUE(rig.opened);
        CMainFrame frame({Edition::English, UiLanguage::English});
        SimulateViewAdapter adapter(frame, rig.doc, Edition::English);
        frame.SetView(&adapter);
        frame.RunViewInitialUpdate();
        QWidget* canvas = frame.ViewArea().Canvas();

        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(20, 20));
        // With touch disabled, the click is ignored and the page stays 0.
        EXPECT_EQ(adapter.View().CurrentPage(), touch ? 1 : 0);
        QTest::keyClick(canvas, Qt::Key_Tab);
        // The test expects 0xFFFF as the key focus with touch enabled and 0 without.
        EXPECT_EQ(adapter.View().KeyFocus(), touch ? 0xFFFF : 0) << "keys act on a module without touch";
        frame.SetView(nullptr);
    }
}

TEST(SimulateViewAdapter, HostRunsTheViewTimersAndMessages)
{
    EnsureQtApp();
    CMainFrame frame({Edition::English, UiLanguage::English});
    QuietDocumentHost docHost;
    // A document with empty paths and no file loaded, enough to drive the adapter's host.
    CTavi_SimulateDoc doc(Edition::English, DocumentPaths{}, &docHost);
    SimulateViewAdapter adapter(frame, doc, Edition::English);
    // OnInitialUpdate is called directly without attaching the view, and it starts both the
    // text-cursor and file-watch timers.
    adapter.OnInitialUpdate();
    EXPECT_TRUE(adapter.Host().IsTimerRunning(kTimerTextCursor));
    EXPECT_TRUE(adapter.Host().IsTimerRunning(kTimerFileWatch));
    adapter.Host().StopTimer(kTimerTextCursor);
    EXPECT_FALSE(adapter.Host().IsTimerRunning(kTimerTextCursor));
    // An id that was never started reports as not running.
    EXPECT_FALSE(adapter.Host().IsTimerRunning(123));
    // With no file loaded, the frame the adapter exposes is 800 wide.
    EXPECT_EQ(adapter.Frame().width, 800);
}

// The serial port's error boxes: their own caption and the error icon, in
// both editions.
TEST(SimulateViewAdapter, SerialErrorBoxesCarryTheErrorCaptionAndIcon)
{
    EnsureQtApp();
    for (Edition edition : {Edition::English, Edition::Chinese}) {
        DialogScript dialogs;
        // Each edition is shown in its own language. The caption is expected to be "Application
        // Error" in both.
        const UiLanguage language = edition == Edition::Chinese ? UiLanguage::Chinese : UiLanguage::English;
        CMainFrame frame({edition, language}, dialogs.Runner());
        QuietDocumentHost docHost;
        CTavi_SimulateDoc doc(edition, DocumentPaths{}, &docHost);
        SimulateViewAdapter adapter(frame, doc, edition);
        // The text is passed through verbatim, double space included, and the box shows it
        // unchanged.
        adapter.Host().ShowErrorBox(kComErrorCaption, "WARNING:  write() Failed");
        ASSERT_EQ(dialogs.runs.size(), 1u);
        EXPECT_EQ(dialogs.runs[0].title, "Application Error");
        EXPECT_EQ(dialogs.runs[0].icon, QMessageBox::Critical);
        EXPECT_EQ(dialogs.runs[0].text, "WARNING:  write() Failed");
    }
}

} // namespace
} // namespace tavi::test
