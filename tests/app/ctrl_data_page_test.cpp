/*
 * Tests the control-data page against a real simulated view built from an in-memory resource file:
 * choosing a control by typed ID, showing and writing values with clamping and input checks,
 * enabling by port mode, page state, and work on the page after its view is destroyed. `PageRig`
 * ties the page to the view, to `RecordingRequests` (requests arrive as "code value" strings) and
 * to a dialog script that records message boxes. The `ControlPanel` tests go through `CMainFrame`
 * and `SimulateViewAdapter` instead, where a write lands in the simulated control itself.
 */
#include <gtest/gtest.h>

#include <bit>

#include <QTabWidget>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/app_main_frame.h"
#include "app/control_panel_bar.h"
#include "app/ctrl_data_page.h"
#include "app/simulate_view_adapter.h"
#include "tests/app/app_test_support.h"
#include "tests/app/ctrl_data_fakes.h"
#include "writers/records/drop_down_list_record.h"
#include "writers/records/number_box_record.h"
#include "writers/records/progress_bar_record.h"
#include "tests/support/fake_view_host.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Both the edition and the UI language are English, which the expected texts in these tests depend
// on.
const AppLocale kEnglish{Edition::English, UiLanguage::English};

// Page 0: a progress bar 1 (maximum 1000) and a float number box 12 with two
// decimals; page 1: another progress bar 1.
TvrWriter ControlsFile()
{
    TvrWriter w;
    w.header.width = 200;
    w.header.height = 100;
    w.header.touchEnabled = 0;
    w.header.startPage = 0;
    TvrPage first;
    // Page 0 holds bar 1 and box 12, and page 1 holds another bar 1. The control list therefore
    // has three entries with two sharing ID 1.
    first.frames.push_back(ProgressBarRecordFrame({.id = 1, .rect = {10, 10, 109, 19}, .max = 1000}));
    first.frames.push_back(NumberBoxRecordFrame(
        {.id = 12, .rect = {10, 30, 109, 49}, .format = 2, .minValue = -1000, .maxValue = 1000, .decimals = 2}));
    w.AddPage(std::move(first));
    TvrPage second;
    second.frames.push_back(ProgressBarRecordFrame({.id = 1, .rect = {10, 10, 109, 19}, .max = 50}));
    w.AddPage(std::move(second));
    return w;
}

// The value write of the line (0xE5): id, then the value bytes.
void WriteLine(CTavi_SimulateView& view, uint16_t id, uint32_t value)
{
    // The ID and the value go most significant byte first: ID 12 gives 0x00 0x0C.
    std::vector<uint8_t> data = {uint8_t(id >> 8), uint8_t(id),          uint8_t(value >> 24),
                                 uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    view.SetBodyData(data, false);
}

template <class W>
W* Child(QWidget& page, const char* name)
{
    // Looks the widget up by object name. A missing one is recorded as a test failure, and null is
    // still returned to the caller.
    W* w = page.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QString Text(QWidget& page, const char* name)
{
    return Child<QLineEdit>(page, name)->text();
}

// A real view over ControlsFile, the page on it, on-line over the UART.
struct PageRig {
    TvrWriter file;
    ViewRig view;
    DialogScript dialogs;
    RecordingRequests requests;
    CCtrlDataPage page{kEnglish, dialogs.Runner()};

    // The `file` member is declared before `view`, so the view is built over a file that already
    // exists, and the page exists before this body runs. The view must be initialised before the
    // page takes it and refreshes its lists. Port mode 2 comes last.
    explicit PageRig(TvrWriter writer = ControlsFile()) : file(std::move(writer)), view(&file, ViewOptions{})
    {
        EnsureQtApp();
        view.view->OnInitialUpdate();
        page.SetRequestTarget(&requests);
        page.SetView(view.view.get());
        page.RefreshLists();
        page.SetPortMode(2);
    }
    QComboBox* List() { return Child<QComboBox>(page, "ctrlList"); }
    QString Kind() { return Child<QLabel>(page, "kindText")->text(); }
};

TEST(CtrlDataPage, TypingOneThenTwelveChoosesByIdAsTyped)
{
    PageRig rig;
    // Three entries: bar 1 and box 12 on page 0, and bar 1 on page 1.
    ASSERT_EQ(rig.List()->count(), 3);
    QLineEdit* entry = rig.List()->lineEdit();
    QTest::keyClicks(entry, "1");
    EXPECT_EQ(rig.List()->currentIndex(), 0);
    EXPECT_EQ(rig.Kind(), "Progress Ctrl,Integer number can be set");
    // The typed text is taken whole: after "1" then "2" the entry holds "12", so box 12 is chosen
    // rather than a second match on 1.
    QTest::keyClicks(entry, "2");
    EXPECT_EQ(rig.List()->currentIndex(), 1);
    EXPECT_EQ(entry->text(), "12");
    EXPECT_EQ(rig.Kind(), "Number Edit Ctrl,Floating point number can be set");
    // When the text "123" matches no ID, the current choice is kept and no entry is added.
    QTest::keyClicks(entry, "3");
    EXPECT_EQ(rig.List()->currentIndex(), 1) << "no entry 123: the choice stays";
    EXPECT_EQ(rig.List()->count(), 3) << "typing adds no entry";
}

TEST(CtrlDataPage, FloatBoxShowsTwoDecimalsThenTheWholeValueAfterARefresh)
{
    PageRig rig;
    // The float's bits are written as the raw 32-bit value.
    WriteLine(*rig.view.view, 12, std::bit_cast<uint32_t>(3.14159f));
    rig.List()->setCurrentIndex(1);
    // The two-decimal format of box 12 applies when the control is chosen, while `RefreshValue`
    // shows every digit the view holds.
    EXPECT_EQ(Text(rig.page, "floatValue"), "3.14");
    EXPECT_TRUE(Child<QLineEdit>(rig.page, "floatValue")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(rig.page, "intValue")->isEnabled());
    rig.page.RefreshValue(12);
    EXPECT_EQ(Text(rig.page, "floatValue"), "3.14159");
}

TEST(CtrlDataPage, ARefreshDiscardsEntriesNotYetSent)
{
    PageRig rig;
    WriteLine(*rig.view.view, 1, 40);
    rig.List()->setCurrentIndex(0);
    EXPECT_EQ(Text(rig.page, "intValue"), "40");
    QLineEdit* integer = Child<QLineEdit>(rig.page, "intValue");
    // The typed 77 is never sent, so the refresh replaces it with the view's 41.
    integer->clear();
    QTest::keyClicks(integer, "77");
    WriteLine(*rig.view.view, 1, 41);
    rig.page.RefreshValue(1);
    EXPECT_EQ(Text(rig.page, "intValue"), "41");
}

TEST(CtrlDataPage, SetCutsTheValueToTheMaximumAndShowsIt)
{
    PageRig rig;
    rig.List()->setCurrentIndex(0);
    QLineEdit* integer = Child<QLineEdit>(rig.page, "intValue");
    // 70000 is above bar 1's maximum of 1000. It is cut to 1000 both in the request and in the
    // box, with no dialog.
    integer->setText("70000");
    QTest::mouseClick(Child<QPushButton>(rig.page, "setValue"), Qt::LeftButton);
    EXPECT_EQ(rig.requests.sent, (std::vector<std::string>{"10 1000"}));
    EXPECT_EQ(integer->text(), "1000");
    EXPECT_TRUE(rig.dialogs.runs.empty());
}

// A drop-down list of 4 items: 9 is cut to the last item, 255 (none) passes.
TEST(CtrlDataPage, DropDownWriteIsCutToItsItems)
{
    TvrWriter w;
    w.header.width = 200;
    w.header.height = 100;
    TvrPage page;
    page.frames.push_back(DropDownListRecordFrame({.id = 5, .rect = {10, 10, 109, 29}, .items = {"a", "b", "c", "d"}}));
    w.AddPage(std::move(page));
    PageRig rig(std::move(w));
    rig.List()->setCurrentIndex(0);
    EXPECT_EQ(rig.Kind(), "ComBox Ctrl,Integer number can be set");
    QLineEdit* integer = Child<QLineEdit>(rig.page, "intValue");
    // Before any item is chosen, the box shows 255.
    EXPECT_EQ(integer->text(), "255") << "no item chosen";
    integer->setText("9");
    QTest::mouseClick(Child<QPushButton>(rig.page, "setValue"), Qt::LeftButton);
    // Four items give indexes 0-3, so 9 is cut to the last index, 3. 255 is sent unchanged.
    EXPECT_EQ(integer->text(), "3");
    integer->setText("255");
    QTest::mouseClick(Child<QPushButton>(rig.page, "setValue"), Qt::LeftButton);
    EXPECT_EQ(rig.requests.sent, (std::vector<std::string>{"10 3", "10 255"}));
}

TEST(CtrlDataPage, AnIntegerThatDoesNotParseShowsAMessageAndSendsNothing)
{
    PageRig rig;
    rig.List()->setCurrentIndex(0);
    // Input with trailing letters does not parse as an integer, so no request is sent.
    Child<QLineEdit>(rig.page, "intValue")->setText("12abc");
    QTest::mouseClick(Child<QPushButton>(rig.page, "setValue"), Qt::LeftButton);
    ASSERT_EQ(rig.dialogs.runs.size(), 1u);
    EXPECT_EQ(rig.dialogs.runs[0].text, "Please enter an integer.");
    EXPECT_TRUE(rig.requests.sent.empty());
}

TEST(CtrlDataPage, SoftSimulationLeavesOnlyTheTwoLists)
{
    PageRig rig;
    rig.List()->setCurrentIndex(0);
    rig.page.SetPortMode(0);
    for (QWidget* w : rig.page.findChildren<QWidget*>()) {
        // A line edit inside a combo box counts as part of that list and is left out of the check,
        // as is the read-only "pageState".
        bool isList = qobject_cast<QComboBox*>(w) || (w->parentWidget() && qobject_cast<QComboBox*>(w->parentWidget()));
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w) ||
            (qobject_cast<QLineEdit*>(w) && !isList && w->objectName() != "pageState")) {
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        }
    }
    EXPECT_TRUE(rig.List()->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(rig.page, "pageList")->isEnabled());
}

// Index 2 is bar 1 on page 1. Until page 1 is shown its state reads "Hide", and a progress bar
// never enables Select.
TEST(CtrlDataPage, SameIdOnTheLaterPageSelectsOnlyWhileThatPageIsShown)
{
    PageRig rig;
    rig.List()->setCurrentIndex(2);
    EXPECT_EQ(Text(rig.page, "pageState"), "Hide");
    QPushButton* select = Child<QPushButton>(rig.page, "select");
    ASSERT_FALSE(select->isEnabled()) << "a progress bar takes no selection";
    rig.view.view->GuiSwitch(1);
    rig.page.UpdateGuiState();
    EXPECT_EQ(Text(rig.page, "pageState"), "Current GUI");
    Child<QComboBox>(rig.page, "pageList")->setCurrentIndex(0);
    // Choosing page 0 and clicking guiSwitch sends "13 0". The read then asks for ID 1, the chosen
    // bar.
    QTest::mouseClick(Child<QPushButton>(rig.page, "guiSwitch"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(rig.page, "readValue"), Qt::LeftButton);
    EXPECT_EQ(rig.requests.sent, (std::vector<std::string>{"13 0", "14 1"}));
}

TEST(ControlPanel, TabsInTheirOrderWithTheDataPageLast)
{
    EnsureQtApp();
    struct Case {
        Edition edition;
        QStringList captions;
    };
    const Case cases[] = {
        {Edition::Chinese, {"下载资源", "控制按键", "数字按键", "控件设置"}},
        {Edition::English, {"Prog", "Contral key", "Number key", "GUI/Ctrl"}},
    };
    for (const Case& c : cases) {
        // The captions follow the edition even with the UI language fixed to English.
        CMainFrame frame({c.edition, UiLanguage::English});
        CControlPanelBar& panel = frame.ControlPanel();
        QTabWidget& tabs = panel.Tabs();
        QStringList captions;
        for (int i = 0; i < tabs.count(); ++i)
            captions << tabs.tabText(i);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(tabs.widget(3), static_cast<QWidget*>(&panel.CtrlDataPage()));
        EXPECT_EQ(tabs.currentIndex(), 0);
        EXPECT_EQ(frame.ControlPanelDock()->widget(), &panel);
    }
}

// Through the program: the view pushes into the page, the page's write goes
// straight to the view, and a reload lets go of the choice.
TEST(ControlPanel, DataPageWritesTheSimulatedControlAndLosesItsChoiceOnReload)
{
    EnsureQtApp();
    TvrWriter w = ControlsFile();
    ViewRig rig(&w);
    ASSERT_TRUE(rig.opened);
    CMainFrame frame(kEnglish);
    SimulateViewAdapter adapter(frame, rig.doc, Edition::English);
    frame.SetView(&adapter);
    frame.RunViewInitialUpdate();
    CCtrlDataPage& page = frame.ControlPanel().CtrlDataPage();
    auto* list = Child<QComboBox>(page, "ctrlList");
    ASSERT_EQ(list->count(), 3);
    // Page 1 has no name, so its entry shows only its number and an empty quoted name.
    EXPECT_EQ(Child<QComboBox>(page, "pageList")->itemText(1), "NO:1 \"\"");

    page.SetPortMode(2);
    list->setCurrentIndex(0);
    Child<QLineEdit>(page, "intValue")->setText("250");
    QTest::mouseClick(Child<QPushButton>(page, "setValue"), Qt::LeftButton);
    // The page's write goes straight to the simulated body. The first two bytes of its stored
    // value read back 250 most significant first.
    std::optional<std::vector<uint8_t>> read = adapter.View().FindBody(1)->ReadValue();
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[0] * 256 + (*read)[1], 250);
    EXPECT_EQ(Text(page, "intValue"), "250");

    // Reloading the view clears both the list choice and the presenter's selected ID.
    frame.RunViewInitialUpdate();
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(page.Presenter().Fields().selectedId, kNoBody);
    // The adapter is declared after the frame and so is destroyed first. Clearing the view here
    // keeps the frame from holding it past that point.
    frame.SetView(nullptr);
}

// A host that hands the view to a data page as the program's does.
class DataPageHost : public FakeViewHost {
public:
    // Only three calls are forwarded: handing the view over, refreshing the lists, and the data
    // page's port mode. Port modes for the other pages are dropped.
    explicit DataPageHost(CCtrlDataPage& page) : page_(page) {}
    void PanelSetView(CTavi_SimulateView* view) override { page_.SetView(view); }
    void PanelRefreshLists() override { page_.RefreshLists(); }
    void PanelSetPortMode(PanelPage page, uint8_t mode, uint8_t) override
    {
        if (page == PanelPage::CtrlData)
            page_.SetPortMode(mode);
    }

private:
    CCtrlDataPage& page_;
};

// The page reads the view's controls through its query: the view lets go of
// it when it goes, so working the page afterwards reads nothing of the gone
// view (AddressSanitizer sees any such read).
void WorkThePage(CCtrlDataPage& page)
{
    // Each call below runs with no view. After the refresh the list is empty, and typing 12
    // chooses nothing.
    EXPECT_EQ(page.Presenter().Fields().selectedId, kNoBody) << "the choice went with the view";
    page.RefreshValue(12);
    page.UpdateGuiState();
    page.SetPortMode(1);
    for (const char* button : {"setValue", "readValue", "select", "deselect", "guiSwitch"})
        QTest::mouseClick(Child<QPushButton>(page, button), Qt::LeftButton);
    page.RefreshLists();
    auto* list = Child<QComboBox>(page, "ctrlList");
    EXPECT_EQ(list->count(), 0);
    QTest::keyClicks(list->lineEdit(), "12");
    EXPECT_EQ(list->currentIndex(), -1);
}

TEST(CtrlDataPage, IsSafeToWorkAfterTheViewIsGone)
{
    EnsureQtApp();
    TvrWriter w = ControlsFile();
    ViewRig file(&w);
    ASSERT_TRUE(file.opened);
    DialogScript dialogs;
    RecordingRequests requests;
    CCtrlDataPage page{kEnglish, dialogs.Runner()};
    page.SetRequestTarget(&requests);
    DataPageHost host(page);
    // Built on the host, the view hands itself to the page through `PanelSetView`. UART mode then
    // enables the page before a control is chosen.
    auto view = std::make_unique<CTavi_SimulateView>(host, ViewOptions{});
    view->SetDocument(&file.doc, CTavi_SimulateView::DocWatch::No);
    view->OnInitialUpdate();
    view->OnModuleUartMode();
    Child<QComboBox>(page, "ctrlList")->setCurrentIndex(1);
    ASSERT_EQ(page.Presenter().Fields().selectedId, 12);
    // Destroying the view here must clear the page's query and choice before `WorkThePage` runs.
    view.reset();
    WorkThePage(page);
}

// The same through the program: the main window's page outlives the view.
TEST(ControlPanel, DataPageIsSafeToWorkAfterTheViewIsGone)
{
    EnsureQtApp();
    TvrWriter w = ControlsFile();
    ViewRig rig(&w);
    ASSERT_TRUE(rig.opened);
    CMainFrame frame(kEnglish);
    auto adapter = std::make_unique<SimulateViewAdapter>(frame, rig.doc, Edition::English);
    frame.SetView(adapter.get());
    frame.RunViewInitialUpdate();
    CCtrlDataPage& page = frame.ControlPanel().CtrlDataPage();
    page.SetPortMode(2);
    Child<QComboBox>(page, "ctrlList")->setCurrentIndex(1);
    ASSERT_EQ(page.Presenter().Fields().selectedId, 12);
    // The frame drops the adapter's view first, and only then is the adapter destroyed, leaving
    // the page with no view to read.
    frame.SetView(nullptr);
    adapter.reset();
    WorkThePage(page);
}

} // namespace
} // namespace tavi::test
