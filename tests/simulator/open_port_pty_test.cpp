// Soft simulation end to end over a pseudo-terminal: the view takes the slave
// path through the serial dialog, opens it with the menu's command, and the
// test plays the MCU on the master side.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "resource/module_packet.h"
#include "tests/simulator/port_view_rig.h"
#include "tests/support/pty_pair.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

bool Contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

struct SoftSimulationOnPty : ::testing::Test {
    SoftSimulationOnPty() : rig(nullptr, &Writer()) {}
    static const TvrWriter& Writer()
    {
        static const TvrWriter writer = [] {
            TvrWriter w;
            w.AddPage(FilledPage(0xF800));
            w.AddPage(FilledPage(0x07E0));
            return w;
        }();
        return writer;
    }
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
    }
    void OpenThrough(const std::string& device)
    {
        rig.Configure(device, 115200);
        rig.view->OnOpenClosePort();
    }
    // Plays the UI thread: drains what the port queued and collects what the
    // view wrote, until want has arrived or about five seconds passed.
    Bytes ServeUntil(const Bytes& want)
    {
        Bytes got;
        for (int round = 0; round < 250 && !Contains(got, want); ++round) {
            rig.view->DrainSerialEvents();
            Bytes part = pty.Read(64, 20);
            got.insert(got.end(), part.begin(), part.end());
        }
        return got;
    }
    void SwitchAndQuery(uint16_t page)
    {
        Bytes mcu = EncodeFrame(0xE8, Bytes{uint8_t(page >> 8), uint8_t(page)});
        Bytes query = EncodeFrame(0xE9, Bytes{});
        mcu.insert(mcu.end(), query.begin(), query.end());
        ASSERT_TRUE(pty.Write(mcu));
        const Bytes answer = EncodeFrame(0xE9, Bytes{uint8_t(page >> 8), uint8_t(page)});
        EXPECT_TRUE(Contains(ServeUntil(answer), answer)) << "the page query is answered";
        EXPECT_EQ(rig.view->CurrentPage(), page);
    }

    PtyPair pty;
    PortViewRig rig;
};

TEST_F(SoftSimulationOnPty, TheMcuSwitchesAPageAndReadsItBack)
{
    OpenThrough(pty.slavePath());
    ASSERT_TRUE(rig.view->PortOpen()) << (rig.host.messages.empty() ? "" : rig.host.messages[0]);
    EXPECT_EQ(rig.view->SimulatorMode(), kSimulatorSoft);
    EXPECT_EQ(rig.LastStatus(), pty.slavePath() + " Open OK!  115200bps");
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    SwitchAndQuery(1);
    SwitchAndQuery(0);
    EXPECT_GT(rig.host.wakeUps, 0) << "the receive thread asked for the drain";

    rig.view->OnOpenClosePort();
    EXPECT_EQ(rig.LastStatus(), "COM Close!");
}

TEST_F(SoftSimulationOnPty, UnplugAndReplugThroughALink)
{
    const std::string link = rig.Folder() + "ttyMCU";
    ASSERT_EQ(::symlink(pty.slavePath().c_str(), link.c_str()), 0);
    OpenThrough(link);
    ASSERT_TRUE(rig.view->PortOpen());

    ASSERT_EQ(::unlink(link.c_str()), 0);
    rig.Tick(kTimerPortWatch);
    EXPECT_FALSE(rig.view->PortOpen());
    EXPECT_EQ(rig.LastStatus(), "COM Close!");

    ASSERT_EQ(::symlink(pty.slavePath().c_str(), link.c_str()), 0);
    rig.Tick(kTimerPortWatch);
    ASSERT_TRUE(rig.view->PortOpen());
    EXPECT_EQ(rig.LastStatus(), link + " Open OK!  115200bps");
    SwitchAndQuery(1);
    EXPECT_TRUE(rig.host.messages.empty());
}

// The port hands frames over as the mode's receive mode has them: from the
// linear buffer on-line over USB, from the ring otherwise.
TEST_F(SoftSimulationOnPty, EachModeSetsItsReceiveMode)
{
    OpenThrough(pty.slavePath());
    ASSERT_TRUE(rig.view->PortOpen());
    struct Case {
        void (CTavi_SimulateView::*command)();
        ComEventKind kind;
    };
    for (Case c : {Case{&CTavi_SimulateView::OnModuleUsbMode, ComEventKind::LinearFrame},
                   Case{&CTavi_SimulateView::OnModuleUartMode, ComEventKind::Frame},
                   Case{&CTavi_SimulateView::OnOnlineDebugMode, ComEventKind::Frame}, // stays in UART mode
                   Case{&CTavi_SimulateView::OnSoftSimulateMode, ComEventKind::Frame},
                   Case{&CTavi_SimulateView::OnOnlineDebugMode, ComEventKind::LinearFrame}}) {
        SCOPED_TRACE(int(rig.view->SimulatorMode()));
        (rig.view.get()->*c.command)();
        ASSERT_TRUE(pty.Write(EncodeFrame(0x70, Bytes{0x01, 0x02})));
        std::vector<ComEventKind> kinds;
        for (int round = 0; round < 250 && kinds.empty(); ++round) {
            rig.view->ComPort().DrainEvents([&](const ComEvent& e) { kinds.push_back(e.kind); });
            if (kinds.empty())
                pty.Read(1, 20);
        }
        EXPECT_EQ(kinds, std::vector<ComEventKind>{c.kind});
    }
}

TEST_F(SoftSimulationOnPty, AMissingDeviceCannotBeOpened)
{
    OpenThrough(rig.Folder() + "nothing");
    EXPECT_FALSE(rig.view->PortOpen());
    EXPECT_EQ(rig.host.messages, std::vector<std::string>{"Unable to open port"});
}

} // namespace
} // namespace tavi::test
