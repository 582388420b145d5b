// The view given four separate hosts, one per concern: every room reaches
// the window, the boxes, the log and the panel pages through the host of
// that concern, never through another's.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "simulator/simulate_view.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Records each presentation call as a short string, so tests can look for it with Has.
struct Presenter : ViewPresenter {
    void PresentFrame(bool) override { calls.push_back("present"); }
    void SetScrollSizes(uint16_t w, uint16_t h) override { calls.push_back("scroll " + Num(w) + " " + Num(h)); }
    void StartTimer(uint32_t id, uint32_t) override { calls.push_back("start " + Num(id)); }
    void StopTimer(uint32_t id) override { calls.push_back("stop " + Num(id)); }
    static std::string Num(uint32_t v) { return std::to_string(v); }
    std::vector<std::string> calls;
};

// Both kinds of message go to one list; the error box's title is dropped.
struct Dialogs : ViewDialogs {
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowErrorBox(const std::string&, const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

struct Log : CommLogSink {
    // Always claims the log is shown; only the command byte of each packet is kept.
    bool IsLogShown() const override { return true; }
    void LogSentPacket(uint8_t cmd, std::span<const uint8_t>) override { sent.push_back(cmd); }
    void LogReceivedPacket(uint8_t cmd, std::span<const uint8_t>, bool) override { received.push_back(cmd); }
    std::vector<uint8_t> sent;
    std::vector<uint8_t> received;
};

// Records panel calls by name, with the mode, page or attempt number appended.
struct Panel : PanelSink {
    void PanelSetFileLoaded(PanelPage, bool) override { calls.push_back("file"); }
    void PanelSetPortMode(PanelPage, uint8_t mode, uint8_t) override { calls.push_back("mode " + Presenter::Num(mode)); }
    void PanelSetView(CTavi_SimulateView*) override { calls.push_back("view"); }
    void PanelUpdateGuiState(uint16_t page) override { calls.push_back("page " + Presenter::Num(page)); }
    void PanelShowHandshakeProgress(uint8_t attempt) override { calls.push_back("handshake " + Presenter::Num(attempt)); }
    std::vector<std::string> calls;
};

// Builds a one-page document and opens it through ViewRig. It then builds the view with four
// separate hosts and with the rig's sleeper in its options.
struct FourHosts : ::testing::Test {
    FourHosts()
    {
        writer.AddPage(FilledPage(0x07E0));
        rig = std::make_unique<ViewRig>(&writer);
        ViewOptions options = FakeViewOptions();
        options.sleeper = &rig->sleeper;
        view = std::make_unique<CTavi_SimulateView>(ViewHosts{presenter, dialogs, log, panel}, std::move(options));
        // Attaches the opened document; each test then runs the initial update on it.
        view->SetDocument(&rig->doc, CTavi_SimulateView::DocWatch::Yes);
    }
    bool Has(const std::vector<std::string>& calls, const std::string& call) const
    {
        // True when exactly this call string was recorded.
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    TvrWriter writer;
    std::unique_ptr<ViewRig> rig;
    Presenter presenter;
    Dialogs dialogs;
    Log log;
    Panel panel;
    std::unique_ptr<CTavi_SimulateView> view;
};

TEST_F(FourHosts, TheInitialUpdateReachesEachHostForItsOwnConcern)
{
    ASSERT_TRUE(rig->opened);
    // The initial update must reach the presenter, the panel and the log, and must show no dialog.
    view->OnInitialUpdate();

    EXPECT_TRUE(Has(presenter.calls, "scroll 800 480"));
    EXPECT_TRUE(Has(presenter.calls, "start 0")) << "text cursor";
    EXPECT_TRUE(Has(presenter.calls, "start 1")) << "file watch";
    EXPECT_TRUE(Has(presenter.calls, "present"));
    EXPECT_TRUE(Has(panel.calls, "file"));
    EXPECT_TRUE(Has(panel.calls, "view"));
    EXPECT_TRUE(Has(panel.calls, "mode 0"));
    EXPECT_TRUE(Has(panel.calls, "page 0")) << "the page engine's switch";
    EXPECT_EQ(log.sent, std::vector<uint8_t>{0xEB}) << "the report pipeline logs the start page's report";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FourHosts, CommandsModesPortAndOnlineTimerUseTheirHosts)
{
    ASSERT_TRUE(rig->opened);
    view->OnInitialUpdate();
    // Clears what the initial update recorded, so only the calls below count.
    presenter.calls.clear();
    panel.calls.clear();
    log.sent.clear();

    // A frame with command 0xE9 arrives as if sent by the MCU, and the module answers with the
    // same command.
    ComEvent readPage;
    readPage.kind = ComEventKind::Frame;
    readPage.cmd = 0xE9;
    view->OnCommRx(readPage);
    EXPECT_EQ(log.received, std::vector<uint8_t>{0xE9}) << "the serial connection logs what the MCU sent";
    EXPECT_EQ(log.sent, std::vector<uint8_t>{0xE9}) << "and the module's answer";

    view->OnOpenClosePort(); // no port chosen
    // The missing port is reported as a message on the dialogs host.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Please choose the correct port number first!"});

    // Switching to UART mode tells the panel mode 2.
    view->OnModuleUartMode();
    EXPECT_TRUE(Has(panel.calls, "mode 2"));
    view->OnTimer(kTimerHandshake); // the port is closed: the on-line connection stops its timer
    // Only the stop of timer 2 reaches the presenter.
    EXPECT_EQ(presenter.calls, std::vector<std::string>{"stop 2"});
    // The stopped resend adds no second dialog.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

} // namespace
} // namespace tavi::test
