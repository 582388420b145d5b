// The on-line connection and its port, over a scripted line: the second
// before a reopening runs on timer 3 while the window lives on, a connect
// ends when its port goes or is not open, a connect or a download ends when
// the user chooses another mode, and the erase is refused for an
// identification answer the view is not waiting for.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <numeric>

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
    // Until the receive thread waits on the line at the slow poll's pace: for
    // what is left of a second's silence, more than the fast poll's period.
    bool WatchesTheLineSlowly()
    {
        std::unique_lock lock(line->mutex);
        return line->changed.wait_for(lock, std::chrono::seconds(5), [&] { return line->waitMs > kFastPollMs; });
    }
    // A UART connect up to its first requests.
    void ConnectUart(int requests)
    {
        view().OnPanelConnect();
        ASSERT_TRUE(rig.EndReopenWait());
        rig.Tick(kTimerHandshake, requests * 50);
    }
    void ChooseMode(uint8_t mode)
    {
        switch (mode) {
        case kSimulatorSoft: view().OnSoftSimulateMode(); break;
        case kSimulatorUsbDebug: view().OnModuleUsbMode(); break;
        default: view().OnModuleUartMode(); break;
        }
    }
    // The page's erase request after each answer, as the programming page
    // sends it; the view's answers to it.
    std::shared_ptr<std::vector<PanelAnswer>> EraseAfterEachAnswer()
    {
        auto answers = std::make_shared<std::vector<PanelAnswer>>();
        rig.host.onAnswer = [this, answers] { answers->push_back(view().OnPanelCmd(panel::Erase{false})); };
        return answers;
    }
    // An acknowledgement of the module (the erase's or a packet's) is handled.
    void Acknowledge(uint8_t cmd)
    {
        const size_t before = rig.host.progress.size();
        line->Arrive(EncodeFrame(cmd, {}));
        ASSERT_TRUE(rig.host.PumpUntil(view(), [&] { return rig.host.progress.size() > before; }));
    }
    // The module's answer arrives and is handled.
    bool Answer()
    {
        size_t before = rig.host.answers.size();
        line->Arrive(EncodeFrame(kCmdIdentify, AnswerBytes()));
        return rig.host.PumpUntil(view(), [&] { return rig.host.answers.size() > before; });
    }
    // The module's answer arrives and is handled, shown on the page or only
    // logged (the log is shown).
    bool AnswerShownOrLogged()
    {
        const size_t shown = rig.host.answers.size(), logged = rig.host.loggedPackets.size();
        line->Arrive(EncodeFrame(kCmdIdentify, AnswerBytes()));
        return rig.host.PumpUntil(view(), [&] {
            return rig.host.answers.size() > shown || rig.host.loggedPackets.size() > logged;
        });
    }
    static Bytes AnswerBytes() { return HandshakeAnswerBytes(0xBBBB0000 | 4300, 800, 480, 1u << 20); }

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
    {
        SCOPED_TRACE("unasked");
        LinkedModule m(kSimulatorUsbDebug);
        auto answers = m.EraseAfterEachAnswer();
        ASSERT_TRUE(m.Answer());
        EXPECT_EQ(*answers, std::vector<PanelAnswer>{PanelAnswer{}});
        EXPECT_EQ(m.Writes(kCmdErase), 0u);
    }
    {
        SCOPED_TRACE("asked, then again during the download");
        LinkedModule m(kSimulatorUsbDebug);
        auto answers = m.EraseAfterEachAnswer();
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
        auto answers = m.EraseAfterEachAnswer();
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
        m.EraseAfterEachAnswer();
        m.view().OnPanelConnect();
        ASSERT_TRUE(m.Answer());
        ASSERT_EQ(m.view().DownloadState(), 1);
        for (int k = 0; k < c.acknowledgements; ++k)
            m.Acknowledge(k == 0 ? kCmdErase : kCmdDataPacket);
        m.Unplug();
        EXPECT_EQ(m.rig.host.failures, std::vector<uint32_t>{c.bytesSent});
        EXPECT_EQ(m.view().DownloadState(), 0);
        EXPECT_EQ(m.view().ConnectPhase(), 0);
        EXPECT_TRUE(m.rig.host.messages.empty()) << "no box";
    }
}

// ---- Connect with the port closed

TEST(ConnectWithThePortClosed, ThePageSaysToOpenItFirst)
{
    for (uint8_t mode : {kSimulatorUsbDebug, kSimulatorUartDebug}) {
        SCOPED_TRACE(int(mode));
        LinkedModule m(mode);
        m.view().OnOpenClosePort();
        ASSERT_FALSE(m.view().PortOpen());
        m.view().OnPanelConnect();
        EXPECT_EQ(m.rig.host.connectEnds, std::vector<ConnectEnd>{ConnectEnd::PortNotOpen});
        EXPECT_EQ(m.view().ConnectPhase(), 1);
        EXPECT_FALSE(m.Running(kTimerPortReopen));
        EXPECT_FALSE(m.Running(kTimerHandshake));
        EXPECT_EQ(m.Writes(kCmdIdentify), 0u);
        EXPECT_TRUE(m.rig.host.messages.empty()) << "no box";
    }
}

// The port is closed for the second before a reopening (after a UART
// session's end, or for a connect that another mode ended): a connect then
// takes the reopening over and goes on once the port is open.
TEST(ConnectWithThePortClosed, InTheSecondBeforeAReopeningTheConnectGoesOnOnceOpen)
{
    struct Case {
        const char* name;
        std::function<void(LinkedModule&)> closeForASecond;
        uint32_t handshakeTimer; // over the UART
    };
    const Case cases[] = {
        {"after the UART time-out", [](LinkedModule& m) { m.ConnectUart(51); }, 5},
        {"a UART connect given up for USB",
         [](LinkedModule& m) {
             m.view().OnPanelConnect();
             m.view().OnModuleUsbMode();
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedModule m(kSimulatorUartDebug);
        c.closeForASecond(m);
        ASSERT_FALSE(m.view().PortOpen());
        m.rig.host.connectEnds.clear();
        const size_t requests = m.Writes(kCmdIdentify);
        m.view().OnPanelConnect();
        EXPECT_TRUE(m.rig.host.connectEnds.empty());
        ASSERT_TRUE(m.rig.EndReopenWait());
        if (c.handshakeTimer) {
            EXPECT_EQ(m.rig.host.runningTimers[kTimerHandshake], c.handshakeTimer);
            m.rig.Tick(kTimerHandshake, 50);
        }
        EXPECT_EQ(m.Writes(kCmdIdentify), requests + 1);
        EXPECT_EQ(m.view().ConnectPhase(), 1);
    }
}

// ---- Another mode ends what the connection did with the module of the old one

// A connect that waits for the module, and the modes the user then chooses.
struct EndedConnect {
    const char* name;
    uint8_t mode;
    std::function<void(LinkedModule&)> connect;
    std::vector<uint8_t> modes; // chosen one after the other
};

std::vector<EndedConnect> ConnectsEndedByAMode()
{
    const auto uartResend = [](LinkedModule& m) { m.ConnectUart(16); };
    const auto press = [](LinkedModule& m) { m.view().OnPanelConnect(); };
    return {
        {"UART resend, to USB", kSimulatorUartDebug, uartResend, {kSimulatorUsbDebug}},
        {"UART resend, to soft simulation", kSimulatorUartDebug, uartResend, {kSimulatorSoft}},
        {"UART reopening, to USB", kSimulatorUartDebug, press, {kSimulatorUsbDebug}},
        {"UART reopening, to USB and back", kSimulatorUartDebug, press, {kSimulatorUsbDebug, kSimulatorUartDebug}},
        {"USB request, to UART", kSimulatorUsbDebug, press, {kSimulatorUartDebug}},
        {"USB request, to soft simulation", kSimulatorUsbDebug, press, {kSimulatorSoft}},
    };
}

TEST(ModeChange, AnotherModeEndsAConnectThatWaitsForTheModule)
{
    for (const EndedConnect& c : ConnectsEndedByAMode()) {
        SCOPED_TRACE(c.name);
        LinkedModule m(c.mode);
        c.connect(m);
        const size_t requests = m.Writes(kCmdIdentify);
        for (uint8_t mode : c.modes)
            m.ChooseMode(mode);
        EXPECT_EQ(m.rig.host.connectEnds, std::vector<ConnectEnd>{ConnectEnd::ModeChanged});
        EXPECT_TRUE(m.rig.host.messages.empty()) << "no box";
        if (m.Running(kTimerPortReopen)) {
            ASSERT_TRUE(m.rig.EndReopenWait()) << "the port opens again all the same";
        }
        EXPECT_TRUE(m.view().PortOpen());
        EXPECT_EQ(m.view().ConnectPhase(), 0);
        EXPECT_FALSE(m.Running(kTimerHandshake)) << "no handshake in the new mode";
        EXPECT_TRUE(m.WatchesTheLineSlowly()) << "the line is watched at its normal pace again";
        EXPECT_EQ(m.Writes(kCmdIdentify), requests);
    }
    LinkedModule same(kSimulatorUsbDebug);
    auto erases = same.EraseAfterEachAnswer();
    same.view().OnPanelConnect();
    same.view().OnModuleUsbMode();
    EXPECT_TRUE(same.rig.host.connectEnds.empty());
    ASSERT_TRUE(same.Answer());
    EXPECT_EQ(*erases, (std::vector<PanelAnswer>{{true, true}})) << "the same mode chosen again ends nothing";
}

// The module's answers to a connect that another mode ended come too late:
// the page goes on saying that the connect ended, also once the user is back
// in the connect's mode, and the log alone shows them. Nothing erases. The
// next connect takes its answer as ever.
TEST(ModeChange, AnAnswerToTheEndedConnectIsOnlyLogged)
{
    const Bytes logged = [] {
        Bytes packet{kCmdIdentify};
        Bytes answer = LinkedModule::AnswerBytes();
        packet.insert(packet.end(), answer.begin(), answer.end());
        return packet;
    }();
    for (const EndedConnect& c : ConnectsEndedByAMode()) {
        SCOPED_TRACE(c.name);
        LinkedModule m(c.mode);
        m.rig.host.logShown = true;
        auto erases = m.EraseAfterEachAnswer();
        c.connect(m);
        for (uint8_t mode : c.modes)
            m.ChooseMode(mode);
        if (m.Running(kTimerPortReopen)) {
            ASSERT_TRUE(m.rig.EndReopenWait());
        }
        m.rig.host.loggedPackets.clear();
        for (bool back : {false, true}) {
            SCOPED_TRACE(back ? "back in the connect's mode" : "in the new mode");
            if (back)
                m.ChooseMode(c.mode);
            else if (m.view().SimulatorMode() == kSimulatorSoft)
                continue; // the module's answer is a command from an MCU there
            ASSERT_TRUE(m.AnswerShownOrLogged());
            EXPECT_TRUE(m.rig.host.answers.empty()) << "no identification on the page";
            EXPECT_EQ(m.rig.host.connectEnds, std::vector<ConnectEnd>{ConnectEnd::ModeChanged});
            ASSERT_FALSE(m.rig.host.loggedPackets.empty());
            EXPECT_EQ(m.rig.host.loggedPackets.back(), logged);
            EXPECT_TRUE(erases->empty());
            EXPECT_EQ(m.Writes(kCmdErase), 0u);
        }
        if (c.mode == kSimulatorUartDebug)
            m.ConnectUart(1);
        else
            m.view().OnPanelConnect();
        ASSERT_TRUE(m.Answer());
        EXPECT_EQ(*erases, (std::vector<PanelAnswer>{{true, true}})) << "the next connect's answer erases";
    }
}

TEST(ModeChange, AnotherModeEndsADownloadThatWaitsForTheModule)
{
    struct Case {
        const char* name;
        uint8_t mode;
        int acknowledgements; // the erase's, then the packets'
        uint8_t to;
        uint32_t bytesSent;
    };
    const Case cases[] = {
        {"USB packets, waiting for the erase, to UART", kSimulatorUsbDebug, 0, kSimulatorUartDebug, 0},
        {"USB packets, waiting for the second acknowledgement, to UART", kSimulatorUsbDebug, 2, kSimulatorUartDebug,
         64},
        {"UART stream, waiting for the erase, to USB", kSimulatorUartDebug, 0, kSimulatorUsbDebug, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkedModule m(c.mode);
        m.EraseAfterEachAnswer();
        if (c.mode == kSimulatorUartDebug)
            m.ConnectUart(1);
        else
            m.view().OnPanelConnect();
        ASSERT_TRUE(m.Answer());
        ASSERT_NE(m.view().DownloadState(), 0);
        for (int k = 0; k < c.acknowledgements; ++k)
            m.Acknowledge(k == 0 ? kCmdErase : kCmdDataPacket);
        const size_t packets = m.Writes(kCmdDataPacket);
        m.ChooseMode(c.to);
        EXPECT_EQ(m.rig.host.failures, std::vector<uint32_t>{c.bytesSent});
        EXPECT_EQ(m.view().DownloadState(), 0);
        EXPECT_EQ(m.view().ConnectPhase(), 0);
        EXPECT_TRUE(m.view().PortOpen());
        EXPECT_FALSE(m.Running(kTimerPortReopen));
        EXPECT_TRUE(m.rig.host.messages.empty()) << "no box";

        // Late acknowledgements, then an answer behind them: nothing goes on.
        m.line->Arrive(EncodeFrame(kCmdErase, {}));
        m.line->Arrive(EncodeFrame(kCmdDataPacket, {}));
        ASSERT_TRUE(m.Answer());
        EXPECT_EQ(m.Writes(kCmdDataPacket), packets);
        EXPECT_EQ(m.Writes(kCmdErase), 1u);
        EXPECT_EQ(m.view().DownloadState(), 0);
    }
}

// Soft simulation stays refused while a download runs.
TEST(ModeChange, SoftSimulationWaitsForTheDownload)
{
    LinkedModule m(kSimulatorUsbDebug);
    m.EraseAfterEachAnswer();
    m.view().OnPanelConnect();
    ASSERT_TRUE(m.Answer());
    m.view().OnSoftSimulateMode();
    EXPECT_EQ(m.rig.host.messages, std::vector<std::string>{"Tvr file downloading....!!Error"});
    EXPECT_EQ(m.view().SimulatorMode(), kSimulatorUsbDebug);
    EXPECT_EQ(m.view().DownloadState(), 1);
    EXPECT_TRUE(m.rig.host.failures.empty());
    m.Acknowledge(kCmdErase);
    EXPECT_EQ(m.rig.host.progress.back(), 32u) << "the download goes on";
}

// A stream that runs is stopped: its writes end where the page says. The line
// refuses writes long before the file's end, so the stream never finishes
// before the mode changes.
TEST(ModeChange, AnotherModeStopsARunningStream)
{
    constexpr uint32_t kLength = 4u << 20;
    LinkedModule m(kSimulatorUsbDebug);
    m.view().OnPanelConnect();
    ASSERT_TRUE(m.Answer());
    const std::string path = m.rig.Folder() + "stream.bin";
    std::ofstream(path, std::ios::binary).write(std::vector<char>(kLength, 0x5A).data(), kLength);
    ASSERT_TRUE(m.view().Online().StartDownload(path, kLength, true));
    size_t erase = 0;
    {
        std::lock_guard lock(m.line->mutex);
        erase = m.line->writes.size();
        m.line->failWritesFrom = erase + kLength / kDownloadBlock / 2;
    }
    m.line->Arrive(EncodeFrame(kCmdErase, {}));
    ASSERT_TRUE(m.rig.host.PumpUntil(m.view(), [&] { return m.view().Online().BytesSent() > 0; }));

    m.view().OnModuleUartMode();
    ASSERT_EQ(m.rig.host.failures.size(), 1u);
    std::lock_guard lock(m.line->mutex);
    const size_t streamed = std::accumulate(m.line->writes.begin() + ptrdiff_t(erase), m.line->writes.end(), size_t(0),
                                            [](size_t n, const Bytes& w) { return n + w.size(); });
    EXPECT_EQ(m.rig.host.failures[0], streamed) << "how far it came";
    EXPECT_LT(streamed, kLength);
    EXPECT_EQ(m.view().DownloadState(), 0);
    EXPECT_EQ(m.view().ConnectPhase(), 0);
    EXPECT_TRUE(m.view().PortOpen());
}

} // namespace
} // namespace tavi::test
