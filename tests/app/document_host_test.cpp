// The document's questions and messages through the program's dialogs, and
// what it hands to the main window.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "app/app_main_frame.h"
#include "app/qt_document_host.h"
#include "tests/app/app_test_support.h"

namespace tavi::test {
namespace {

// The host acts on the main frame. Every dialog the frame opens goes through the dialogs runner,
// so each test answers it from dialogs.handler. dialogs is declared first because the frame's
// initializer takes its runner.
struct HostFixture {
    explicit HostFixture(Edition edition = Edition::English)
        : frame({edition, edition == Edition::Chinese ? UiLanguage::Chinese : UiLanguage::English},
                dialogs.Runner()),
          host(frame)
    {
    }
    DialogScript dialogs;
    CMainFrame frame;
    QtDocumentHost host;
};

TEST(QtDocumentHost, YesIsTheThirdButtonNoIsOk)
{
    EnsureQtApp();
    HostFixture f(Edition::Chinese);
    QString yesCaption;
    QString noCaption;
    // Records both captions, then answers with the third button. That makes AskYesNo true: yes is
    // button3 and no is OK.
    f.dialogs.handler = [&](QDialog& d) {
        yesCaption = d.findChild<QPushButton*>("button3")->text();
        noCaption = d.findChild<QPushButton*>("ok")->text();
        ClickButton(d, "button3");
    };
    EXPECT_TRUE(f.host.AskYesNo("复制字库?"));
    EXPECT_EQ(yesCaption, "是");
    EXPECT_EQ(noCaption, "否");
    f.dialogs.handler = [](QDialog& d) { ClickButton(d, "ok"); };
    EXPECT_FALSE(f.host.AskYesNo("?"));
    // With no handler the dialog ends without any button press, and AskYesNo reads that as no.
    f.dialogs.handler = nullptr;  // cancelled
    EXPECT_FALSE(f.host.AskYesNo("?"));
}

TEST(QtDocumentHost, MemoryCacheOnlyForOkWithUse)
{
    EnsureQtApp();
    HostFixture f;
    f.dialogs.handler = [](QDialog& d) {
        d.findChild<QRadioButton*>("use")->click();
        ClickButton(d, "ok");
    };
    EXPECT_TRUE(f.host.AskUseMemoryCache());
    f.dialogs.handler = [](QDialog& d) { ClickButton(d, "ok"); };
    EXPECT_FALSE(f.host.AskUseMemoryCache());
    f.dialogs.handler = [](QDialog& d) {
        d.findChild<QRadioButton*>("use")->click();
        ClickButton(d, "cancel");
    };
    EXPECT_FALSE(f.host.AskUseMemoryCache());
    // One run per question, three in all. The recorded class name shows that the memory-cache
    // dialog was the one opened.
    EXPECT_EQ(f.dialogs.runs.size(), 3u);
    EXPECT_EQ(f.dialogs.runs[0].className, "tavi::CMemCacheDlg");
}

TEST(QtDocumentHost, MessagesStatusSummaryAndRebuild)
{
    EnsureQtApp();
    HostFixture f;
    f.host.ShowMessage("Font library copied.");
    ASSERT_EQ(f.dialogs.runs.size(), 1u);
    EXPECT_EQ(f.dialogs.runs[0].text, "Font library copied.");

    f.host.SetPortStatusText("COM Close!");
    // Pane 2 of the frame carries the port status text.
    EXPECT_EQ(f.frame.PaneText(2), "COM Close!");

    ResourceSummary summary;
    summary.fileSize = 4096;
    f.host.ShowResourceSummary(summary);
    ASSERT_TRUE(f.frame.LastSummary());
    EXPECT_EQ(f.frame.LastSummary()->fileSize, 4096u);

    FakeView view;
    f.frame.SetView(&view);
    // With a view set, RunInitialUpdate runs its initial update exactly once. With no view it must
    // simply return.
    f.host.RunInitialUpdate();
    EXPECT_EQ(view.initialUpdates, 1);
    f.frame.SetView(nullptr);
    f.host.RunInitialUpdate();  // no view: nothing to rebuild
}

} // namespace
} // namespace tavi::test
