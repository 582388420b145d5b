// The on-line connection and its port, over a scripted line: the second
// before a reopening runs on timer 3 while the window lives on, a connect
// ends when its port goes, and the erase is refused for an identification
// answer the view is not waiting for.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "tests/simulator/fake_serial_device.h"
#include "tests/simulator/module_peer.h"
#include "tests/simulator/port_view_rig.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

TvrWriter TwoPages()
{
    TvrWriter w;
    w.AddPage(FilledPage(0x001F));
    w.AddPage(FilledPage(0x07E0));
    return w;
}

// The view with its port open in an on-line mode on a link to /dev/null, so
// that the presence watch sees the device go when the link goes.
struct LinkedModule {
    explicit LinkedModule(uint8_t mode)
        : line(std::make_shared<FakeLine>()), rig(std::make_unique<FakeSerialDevice>(line), &writer)
    {
        link = rig.Folder() + "ttyModule";
        Plug();
        rig.view->OnInitialUpdate();
        rig.Configure(link, 115200);
        mode == kSimulatorUsbDebug ? rig.view->OnModuleUsbMode() : rig.view->OnModuleUartMode();
        rig.view->OnOpenClosePort();
        rig.host.Clear();
    }
    CTavi_SimulateView& view() { return *rig.view; }
    void Plug() { EXPECT_EQ(::symlink("/dev/null", link.c_str()), 0); }
    void Unplug()
    {
        EXPECT_EQ(::unlink(link.c_str()), 0);
        rig.Tick(kTimerPortWatch);
    }
    void RefuseOpening()
    {
        std::lock_guard lock(line->mutex);
        line->openResult = SerialOpenResult{SerialOpenStatus::CannotOpen, "", ENOENT};
    }
    size_t Writes(uint8_t cmd)
    {
        std::lock_guard lock(line->mutex);
        return size_t(std::count_if(line->writes.begin(), line->writes.end(),
                                    [cmd](const Bytes& w) { return w.size() > 2 && w[2] == cmd; }));
    }
    bool Running(uint32_t id) const { return rig.host.runningTimers.count(id) != 0; }
    // A UART connect up to its first requests.
    void ConnectUart(int requests)
    {
        view().OnPanelConnect();
        ASSERT_TRUE(rig.EndReopenWait());
        rig.Tick(kTimerHandshake, requests * 50);
    }
    // The module's answer arrives and is handled.
    bool Answer()
    {
        size_t before = rig.host.answers.size();
        line->Arrive(EncodeFrame(kCmdIdentify, HandshakeAnswerBytes(0xBBBB0000 | 4300, 800, 480, 1u << 20)));
        return rig.host.PumpUntil(view(), [&] { return rig.host.answers.size() > before; });
    }

    TvrWriter writer = TwoPages();
    std::shared_ptr<FakeLine> line;
    PortViewRig rig;
    std::string link;
};

// ---- The second before a reopening

TEST(ReopenWait, TheSecondRunsOnTimer3AndTheUserMeetsAClosedPort)
{
    LinkedModule m(kSimulatorUartDebug);
    m.view().OnPanelConnect();
    EXPECT_FALSE(m.view().PortOpen());
    EXPECT_EQ(m.rig.LastStatus(), "COM Close!");
    EXPECT_FALSE(m.Running(kTimerPortWatch));
    EXPECT_EQ(m.rig.host.runningTimers[kTimerPortReopen], 1000u);
    EXPECT_TRUE(m.rig.sleeper.sleeps.empty()) << "the user-interface thread does not sleep";
    const std::vector<std::string>& calls = m.rig.host.calls;
    EXPECT_LT(std::find(calls.begin(), calls.end(), "stop 12"), std::find(calls.begin(), calls.end(), "start 3 1000"));

    // Meanwhile the window works and the panel's requests meet a closed port.
    m.rig.Tick(kTimerTextCursor);
    EXPECT_EQ(m.view().OnPanelCmd(panel::Key{0x0D}), (PanelAnswer{true, false}));
    EXPECT_EQ(m.view().OnPanelCmd(panel::SyncClock{}), (PanelAnswer{true, false}));
    m.view().OnPanelConnect();
    EXPECT_EQ(m.rig.host.runningTimers[kTimerPortReopen], 1000u) << "the wait goes on";
    EXPECT_TRUE(m.line->writes.empty());

    ASSERT_TRUE(m.rig.EndReopenWait());
    EXPECT_TRUE(m.view().PortOpen());
    EXPECT_EQ(m.rig.LastStatus(), m.link + " Open OK!  115200bps");
    EXPECT_FALSE(m.Running(kTimerPortReopen));
    EXPECT_EQ(m.rig.host.runningTimers[kTimerPortWatch], 300u);
    EXPECT_EQ(m.rig.host.runningTimers[kTimerHandshake], 5u);
    m.rig.Tick(kTimerHandshake, 50);
    EXPECT_EQ(m.Writes(kCmdIdentify), 1u) << "the first request 250 ms after the reopening";

    m.rig.Tick(kTimerPortReopen);
    EXPECT_TRUE(m.view().PortOpen()) << "a stray tick changes nothing";
    EXPECT_EQ(m.rig.docHost.statusTexts.back(), m.link + " Open OK!  115200bps");
}

// The user's opening in that second is the reopening: the connect goes on
// from it, and the timer's tick no longer comes.
TEST(ReopenWait, OpeningThePortMeanwhileIsTheReopening)
{
    LinkedModule m(kSimulatorUartDebug);
    m.view().OnPanelConnect();
    m.view().OnOpenClosePort();
    EXPECT_TRUE(m.view().PortOpen());
    EXPECT_FALSE(m.Running(kTimerPortReopen));
    EXPECT_EQ(m.rig.host.runningTimers[kTimerHandshake], 5u);
    const size_t statuses = m.rig.docHost.statusTexts.size();
    m.rig.Tick(kTimerPortReopen);
    EXPECT_EQ(m.rig.docHost.statusTexts.size(), statuses) << "not closed and opened once more";
    m.rig.Tick(kTimerHandshake, 50);
    EXPECT_EQ(m.Writes(kCmdIdentify), 1u);
}

// ---- A connect ends with its port

struct EndCase {
    const char* name;
    uint8_t mode;
    std::function<void(LinkedModule&)> steps;
    std::vector<ConnectEnd> ends;
};

TEST(ConnectEnds, ClosingThePortEndsAConnectThatWaitsForTheModule)
{
    const EndCase cases[] = {
        {"unplugged during the UART resend", kSimulatorUartDebug,
         [](LinkedModule& m) {
             m.ConnectUart(16);
             m.Unplug();
         },
         {ConnectEnd::PortLost}},
        {"closed by the user during the UART resend", kSimulatorUartDebug,
         [](LinkedModule& m) {
             m.ConnectUart(16);
             m.view().OnOpenClosePort();
         },
         {ConnectEnd::PortClosed}},
        {"not opened again for the UART connect", kSimulatorUartDebug,
         [](LinkedModule& m) {
             m.view().OnPanelConnect();
             m.RefuseOpening();
             ASSERT_TRUE(m.rig.EndReopenWait());
         },
         {ConnectEnd::PortLost}},
        {"unplugged before the USB answer", kSimulatorUsbDebug,
         [](LinkedModule& m) {
             m.view().OnPanelConnect();
             m.Unplug();
         },
         {ConnectEnd::PortLost}},
        {"unplugged after the answer", kSimulatorUsbDebug,
         [](LinkedModule& m) {
             m.view().OnPanelConnect();
             ASSERT_TRUE(m.Answer());
             m.Unplug();
         },
         {}},
        {"unplugged with no connect", kSimulatorUartDebug, [](LinkedModule& m) { m.Unplug(); }, {}},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedModule m(c.mode);
        c.steps(m);
        EXPECT_FALSE(m.view().PortOpen());
        EXPECT_EQ(m.rig.host.connectEnds, c.ends);
        EXPECT_FALSE(m.Running(kTimerHandshake));
        EXPECT_TRUE(m.rig.host.messages.empty()) << "no box";
        if (!c.ends.empty()) {
            EXPECT_EQ(m.view().ConnectPhase(), 0) << "the connect starts anew with the next press";
        }
        const size_t attempts = m.rig.host.handshake.size();
        m.rig.Tick(kTimerHandshake, 100);
        EXPECT_EQ(m.rig.host.handshake.size(), attempts) << "the counter does not go on";
    }
}

// ---- The erase follows only an answer the view waits for

TEST(EraseAnswer, OnlyAnAnswerToTheConnectStartsTheErase)
{
    const auto eraseAfterEachAnswer = [](LinkedModule& m) {
        auto answers = std::make_shared<std::vector<PanelAnswer>>();
        m.rig.host.onAnswer = [&m, answers] { answers->push_back(m.view().OnPanelCmd(panel::Erase{false})); };
        return answers;
    };
    {
        SCOPED_TRACE("unasked");
        LinkedModule m(kSimulatorUsbDebug);
        auto answers = eraseAfterEachAnswer(m);
        ASSERT_TRUE(m.Answer());
        EXPECT_EQ(*answers, std::vector<PanelAnswer>{PanelAnswer{}});
        EXPECT_EQ(m.Writes(kCmdErase), 0u);
    }
    {
        SCOPED_TRACE("asked, then again during the download");
        LinkedModule m(kSimulatorUsbDebug);
        auto answers = eraseAfterEachAnswer(m);
        m.view().OnPanelConnect();
        ASSERT_TRUE(m.Answer());
        ASSERT_TRUE(m.Answer());
        EXPECT_EQ(*answers, (std::vector<PanelAnswer>{{true, true}, {}}));
        EXPECT_EQ(m.Writes(kCmdErase), 1u);
        EXPECT_EQ(m.view().DownloadState(), 1);
    }
    {
        SCOPED_TRACE("late, after the UART time-out");
        LinkedModule m(kSimulatorUartDebug);
        auto answers = eraseAfterEachAnswer(m);
        m.ConnectUart(51);
        ASSERT_EQ(m.rig.host.handshake.back(), kHandshakeTimedOut);
        ASSERT_TRUE(m.rig.EndReopenWait());
        ASSERT_TRUE(m.Answer());
        EXPECT_EQ(*answers, std::vector<PanelAnswer>{PanelAnswer{}});
        EXPECT_EQ(m.Writes(kCmdErase), 0u);
    }
}


// ---- A download that waits for the module ends with its port

TEST(DownloadEnds, ALostPortEndsATransferThatWaitsForTheModule)
{
    struct Case {
        const char* name;
        int acknowledgements; // the erase's, then the packets'
        uint32_t bytesSent;
    };
    const Case cases[] = {
        {"waiting for the erase", 0, 0},
        {"waiting for the first packet's acknowledgement", 1, 32},
        {"waiting for the second packet's acknowledgement", 2, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedModule m(kSimulatorUsbDebug);
        m.rig.host.onAnswer = [&m] { m.view().OnPanelCmd(panel::Erase{false}); };
        m.view().OnPanelConnect();
        ASSERT_TRUE(m.Answer());
        ASSERT_EQ(m.view().DownloadState(), 1);
        for (int k = 0; k < c.acknowledgements; ++k) {
            const size_t before = m.rig.host.progress.size();
            m.line->Arrive(EncodeFrame(k == 0 ? kCmdErase : kCmdDataPacket, {}));
            ASSERT_TRUE(m.rig.host.PumpUntil(m.view(), [&] { return m.rig.host.progress.size() > before; }));
        }
        m.Unplug();
        EXPECT_EQ(m.rig.host.failures, std::vector<uint32_t>{c.bytesSent});
        EXPECT_EQ(m.view().DownloadState(), 0);
        EXPECT_EQ(m.view().ConnectPhase(), 0);
        EXPECT_TRUE(m.rig.host.messages.empty()) << "no box";
    }
}

} // namespace
} // namespace tavi::test
