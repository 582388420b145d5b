// The view over a serial device whose last close waits, as a USB serial
// adapter's waits until its driver has sent what it holds: no close keeps the
// window, an opening of the same device waits for that close on timer 4 with
// the status bar saying so and then goes on by itself, another device opens
// at once, and the view's end leaves the close to finish on its own.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>

#include "tests/simulator/fake_serial_device.h"
#include "tests/simulator/port_view_rig.h"
#include "tests/support/view_rig.h"
#include "tests/support/wait_for.h"

namespace tavi::test {
namespace {

TvrWriter OnePage()
{
    TvrWriter w;
    w.AddPage(FilledPage(0x001F));
    return w;
}

// The view with its port open on a held line.
struct HeldLine {
    HeldLine() : line(std::make_shared<FakeLine>()), rig(std::make_unique<FakeSerialDevice>(line), &writer)
    {
        device = rig.Folder() + "ttyUSB0";
        rig.view->OnInitialUpdate();
        rig.Configure(device, 115200);
        rig.view->OnOpenClosePort();
        EXPECT_TRUE(rig.view->PortOpen());
        line->HoldCloses();
        rig.host.Clear();
    }
    ~HeldLine() { line->ReleaseCloses(); }
    CTavi_SimulateView& view() { return *rig.view; }
    bool Running(uint32_t id) const { return rig.host.runningTimers.count(id) != 0; }
    int Opens()
    {
        std::lock_guard lock(line->mutex);
        return line->opens;
    }
    // The device's close is let go and has finished.
    bool Release()
    {
        line->ReleaseCloses();
        return WaitFor([&] { return !view().ComPort().DeviceClosing(device); });
    }
    std::string Waiting() const { return "Waiting for " + device + " to close before opening..."; }
    std::string OpenOk() const { return device + " Open OK!  115200bps"; }

    TvrWriter writer = OnePage();
    std::shared_ptr<FakeLine> line;
    PortViewRig rig;
    std::string device;
};

TEST(HeldClose, TheUsersCloseReturnsAtOnceAndOpeningAgainWaitsForItWithoutTheWindow)
{
    HeldLine h;
    h.view().OnOpenClosePort();
    EXPECT_FALSE(h.view().PortOpen());
    EXPECT_EQ(h.line->ClosesHeld(), 1) << "the close returned while the device's close goes on";
    EXPECT_EQ(h.rig.LastStatus(), "COM Close!");

    h.view().OnOpenClosePort();
    EXPECT_FALSE(h.view().PortOpen());
    EXPECT_EQ(h.Opens(), 1) << "the device is not tried while its close goes on";
    EXPECT_EQ(h.rig.LastStatus(), h.Waiting());
    EXPECT_EQ(h.rig.host.runningTimers[kTimerPortCloseWait], kPortCloseLookMs);
    h.rig.Tick(kTimerPortCloseWait, 3);
    h.rig.Tick(kTimerTextCursor);
    EXPECT_FALSE(h.view().PortOpen());
    EXPECT_TRUE(h.rig.host.messages.empty());

    ASSERT_TRUE(h.Release());
    h.rig.Tick(kTimerPortCloseWait);
    EXPECT_TRUE(h.view().PortOpen());
    EXPECT_EQ(h.Opens(), 2);
    EXPECT_EQ(h.rig.LastStatus(), h.OpenOk());
    EXPECT_FALSE(h.Running(kTimerPortCloseWait));
    EXPECT_EQ(h.rig.host.runningTimers[kTimerPortWatch], kPortWatchPeriodMs);
    EXPECT_TRUE(h.rig.host.messages.empty());
}

TEST(HeldClose, AnotherDeviceOpensAtOnce)
{
    HeldLine h;
    h.view().OnOpenClosePort();
    h.rig.Configure(h.rig.Folder() + "ttyUSB1", 9600);
    h.view().OnOpenClosePort();
    EXPECT_TRUE(h.view().PortOpen());
    EXPECT_EQ(h.rig.LastStatus(), h.rig.Folder() + "ttyUSB1 Open OK!  9600bps");
    EXPECT_FALSE(h.Running(kTimerPortCloseWait));
    EXPECT_EQ(h.line->ClosesHeld(), 1);
}

// What the user asks for while an opening waits takes its place.
TEST(HeldClose, AnOpeningAskedForMeanwhileTakesTheWaitingOnesPlace)
{
    HeldLine h;
    h.view().OnOpenClosePort();
    h.view().OnOpenClosePort();
    EXPECT_EQ(h.rig.LastStatus(), h.Waiting());
    h.rig.Configure(h.rig.Folder() + "ttyUSB1", 9600);
    h.view().OnOpenClosePort();
    EXPECT_TRUE(h.view().PortOpen());
    EXPECT_FALSE(h.Running(kTimerPortCloseWait));
    ASSERT_TRUE(h.Release());
    h.rig.Tick(kTimerPortCloseWait);
    EXPECT_EQ(h.view().SerialDevicePath(), h.rig.Folder() + "ttyUSB1") << "the waiting opening is gone";
}

// The on-line connection's reopenings close the port and open it a second
// later: when the device's close is still going on then, the opening waits
// for it and the connection hears of it once it is made.
TEST(HeldClose, TheOnlineReopeningWaitsForTheDevicesClose)
{
    const struct {
        const char* name;
        bool refuse;            // the device does not open again
        int handshakeTicks;     // after the connect's reopening: 51 * 50 end the session
    } cases[] = {
        {"connect", false, 0},
        {"connect, the device gone meanwhile", true, 0},
        {"end of the session (no answer)", false, 51 * 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeldLine h;
        h.view().OnModuleUartMode();
        if (c.handshakeTicks) {
            h.line->ReleaseCloses();
            h.view().OnPanelConnect();
            ASSERT_TRUE(h.rig.EndReopenWait());
            ASSERT_TRUE(h.Running(kTimerHandshake));
            h.line->HoldCloses();
            h.rig.Tick(kTimerHandshake, c.handshakeTicks);
            ASSERT_FALSE(h.Running(kTimerHandshake));
        } else {
            h.view().OnPanelConnect();
        }
        EXPECT_FALSE(h.view().PortOpen());
        EXPECT_EQ(h.line->ClosesHeld(), 1);
        const int opens = h.Opens();
        ASSERT_TRUE(h.rig.EndReopenWait());
        EXPECT_FALSE(h.view().PortOpen());
        EXPECT_EQ(h.Opens(), opens);
        EXPECT_EQ(h.rig.LastStatus(), h.Waiting());
        h.rig.Tick(kTimerPortCloseWait, 2);
        EXPECT_FALSE(h.view().PortOpen());
        EXPECT_FALSE(h.Running(kTimerHandshake));

        if (c.refuse) {
            std::lock_guard lock(h.line->mutex);
            h.line->openResult = SerialOpenResult{SerialOpenStatus::CannotOpen, "", ENOENT};
        }
        ASSERT_TRUE(h.Release());
        h.rig.Tick(kTimerPortCloseWait);
        EXPECT_FALSE(h.Running(kTimerPortCloseWait));
        EXPECT_TRUE(h.rig.host.messages.empty()) << "a reopening fails quietly";
        if (c.refuse) {
            EXPECT_FALSE(h.view().PortOpen());
            EXPECT_EQ(h.rig.LastStatus(), "COM Close!");
            EXPECT_EQ(h.rig.host.connectEnds, (std::vector<ConnectEnd>{ConnectEnd::PortLost}));
            continue;
        }
        EXPECT_TRUE(h.view().PortOpen());
        EXPECT_EQ(h.rig.LastStatus(), h.OpenOk());
        EXPECT_EQ(h.Running(kTimerHandshake), c.handshakeTicks == 0) << "the connect goes on from the reopening";
        EXPECT_TRUE(h.rig.sleeper.sleeps.empty());
    }
}

TEST(HeldClose, TheViewsEndLeavesTheDevicesCloseToFinishOnItsOwn)
{
    HeldLine h;
    h.rig.view.reset();
    EXPECT_EQ(h.line->ClosesHeld(), 1) << "the view ended while its device's close goes on";
    h.line->ReleaseCloses();
    EXPECT_TRUE(WaitFor([&] { return h.line->ClosesHeld() == 0; }));
}

} // namespace
} // namespace tavi::test
