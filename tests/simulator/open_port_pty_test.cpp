// Soft simulation end to end over a pseudo-terminal: the view takes the slave
// path through the serial dialog, opens it with the menu's command, and the
// test plays the MCU on the master side.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_util.h"
#include "resource/module_packet.h"
#include "tests/simulator/fake_identity_source.h"
#include "tests/simulator/port_view_rig.h"
#include "tests/simulator/serial/queue_waits.h"
#include "tests/support/line_writer.h"
#include "tests/support/pty_pair.h"
#include "tests/support/view_rig.h"
#include "tests/support/wait_for.h"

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
            for (uint16_t color : {0x001F, 0xFFE0}) { // pages 2 and 3 fade in
                TvrPage faded = FilledPage(color);
                faded.transition = 0xA55A0100; // a fade: ten steps of 80 ms
                w.AddPage(faded);
            }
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
    // Opens the port and has the MCU flood page switches while the window is
    // behind, until the port holds the line back.
    bool FloodUntilHeldBack()
    {
        OpenThrough(pty.slavePath());
        flood.emplace(pty.masterFd(), PageSwitches(), LineWriter::OverAndOver);
        return HeldBack(rig.view->ComPort());
    }
    // The port is closed, and what it received before runs no more: drains
    // present nothing after the presents counted.
    void ExpectClosedAndQuiet(int presents, const char* why)
    {
        EXPECT_FALSE(rig.view->PortOpen());
        EXPECT_EQ(rig.LastStatus(), "COM Close!");
        for (int i = 0; i < 5; ++i)
            rig.view->DrainSerialEvents();
        EXPECT_EQ(rig.host.presents, presents) << why;
    }

    // The pages the view read back to the MCU (command 0xE9), in order: one
    // for each page read that ran, answered or not.
    std::vector<uint16_t> PagesReadBack() const
    {
        std::vector<uint16_t> pages;
        for (const Bytes& packet : rig.host.loggedPackets)
            if (packet.size() == 3 && packet[0] == 0xE9)
                pages.push_back(uint16_t(packet[1] << 8 | packet[2]));
        return pages;
    }
    // Page switches to pages 1, 0, 1, ... each followed by a page read.
    static Bytes SwitchesAndReads(int count)
    {
        Bytes frames;
        for (int i = 1; i <= count; ++i) {
            for (const Bytes& f : {EncodeFrame(0xE8, Bytes{0x00, uint8_t(i & 1)}), EncodeFrame(0xE9, Bytes{})})
                frames.insert(frames.end(), f.begin(), f.end());
        }
        return frames;
    }
    static std::vector<uint16_t> AlternatingPages(int count)
    {
        std::vector<uint16_t> pages;
        for (int i = 1; i <= count; ++i)
            pages.push_back(uint16_t(i & 1));
        return pages;
    }
    // The MCU's end goes away once the port has queued what it wrote, so
    // that the kernel, which drops what the program has not read when the
    // line hangs up, has nothing of it left.
    void HangUpOnceQueued(size_t events)
    {
        ASSERT_TRUE(WaitFor([&] { return rig.view->ComPort().QueuedBytes() >= events * sizeof(ComEvent); }));
        const size_t held = rig.view->ComPort().QueuedBytes();
        pty.HangUp();
        ASSERT_TRUE(QueuedMore(rig.view->ComPort(), held)) << "the device gone is told";
    }
    void ExpectClosedWithoutABox()
    {
        EXPECT_FALSE(rig.view->PortOpen());
        EXPECT_EQ(rig.LastStatus(), "COM Close!");
        EXPECT_TRUE(rig.host.errorBoxes.empty());
        EXPECT_TRUE(rig.host.messages.empty());
    }

    PtyPair pty;
    PortViewRig rig;
    std::optional<LineWriter> flood; // declared last: it stops before the line closes

private:
    // Page switches between pages 0 and 1, for the MCU to write over and over.
    static Bytes PageSwitches()
    {
        Bytes frames;
        for (uint8_t i = 0; i < 200; ++i) {
            const Bytes f = EncodeFrame(0xE8, Bytes{0x00, uint8_t(i & 1)});
            frames.insert(frames.end(), f.begin(), f.end());
        }
        return frames;
    }
};

// The MCU floods page switches while the window is behind, then the user
// closes the port: what came before runs no more, and the close and the
// opening after it are quick with a full queue.
TEST_F(SoftSimulationOnPty, AClosedPortRunsNothingThatCameBefore)
{
    ASSERT_TRUE(FloodUntilHeldBack());
    const int presents = rig.host.presents;
    rig.view->DrainSerialEvents();
    ASSERT_GT(rig.host.presents, presents) << "the frames run while the port is open";

    const int beforeClose = rig.host.presents;
    const auto start = std::chrono::steady_clock::now();
    rig.view->OnOpenClosePort();
    ExpectClosedAndQuiet(beforeClose, "a frame ran after the close");

    rig.view->OnOpenClosePort();
    EXPECT_TRUE(rig.view->PortOpen());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// The user closes the port during a flood: what came before runs no more,
// and the log says how many frames were dropped.
TEST_F(SoftSimulationOnPty, AClosedPortSaysWhatItDropped)
{
    ASSERT_TRUE(FloodUntilHeldBack());
    rig.view->OnOpenClosePort();
    ASSERT_EQ(rig.host.logNotes.size(), 1u);
    const std::string prefix = "Serial port: received frames dropped before they ran: ";
    ASSERT_EQ(rig.host.logNotes[0].rfind(prefix, 0), 0u) << rig.host.logNotes[0];
    EXPECT_GT(std::stoul(rig.host.logNotes[0].substr(prefix.size())), 1000u);
}

// A software MCU sends a burst and ends 50 ms later, as a script does: what
// reached the program before the line went runs, in order, though its
// answers go nowhere; the port shows closed and no box comes up. The window
// is idle: it drains as the frames come.
TEST_F(SoftSimulationOnPty, AnMcuThatSendsABurstAndEndsHasItRunWithTheWindowIdle)
{
    OpenThrough(pty.slavePath());
    ASSERT_TRUE(rig.view->PortOpen());
    std::thread mcu([&] {
        pty.Write(SwitchesAndReads(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pty.HangUp();
    });
    EXPECT_TRUE(WaitFor([&] {
        rig.view->DrainSerialEvents();
        return !rig.view->PortOpen() && PagesReadBack().size() >= 10;
    }));
    mcu.join();
    EXPECT_EQ(PagesReadBack(), AlternatingPages(10));
    ExpectClosedWithoutABox();
    EXPECT_TRUE(rig.host.logNotes.empty()) << "nothing was dropped";
}

// The same burst and end while the window is busy playing a page's
// transition: the line is gone before the window gets to the frames, and
// they run all the same, after the port closed.
TEST_F(SoftSimulationOnPty, AnMcuThatSendsABurstAndEndsHasItRunWithTheWindowBusy)
{
    OpenThrough(pty.slavePath());
    ASSERT_TRUE(rig.view->PortOpen());
    bool busy = false;
    rig.sleeper.onSleep = [&](uint32_t) {
        if (std::exchange(busy, true))
            return;
        ASSERT_TRUE(pty.Write(SwitchesAndReads(10)));
        HangUpOnceQueued(20);
    };
    ASSERT_TRUE(pty.Write(EncodeFrame(0xE8, Bytes{0x00, 0x02})));
    ASSERT_TRUE(WaitFor([&] {
        rig.view->DrainSerialEvents();
        return PagesReadBack().size() == 10;
    }));
    EXPECT_TRUE(busy) << "the transition played";
    EXPECT_EQ(PagesReadBack(), AlternatingPages(10));
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    ExpectClosedWithoutABox();
    EXPECT_TRUE(rig.host.logNotes.empty()) << "nothing was dropped";
}

// A flood of page transitions, then the line goes: what came before runs for
// three seconds after it went, and what is left then is dropped, with a line
// in the log. The transitions take their real time here.
TEST_F(SoftSimulationOnPty, AFloodLeftWhenTheLineGoesStopsWithinThreeSeconds)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kSwitches = 40; // some 30 s of transitions
    std::vector<Clock::time_point> steps;
    rig.sleeper.onSleep = [&](uint32_t ms) {
        steps.push_back(Clock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    OpenThrough(pty.slavePath());
    ASSERT_TRUE(rig.view->PortOpen());
    Bytes switches;
    for (int i = 0; i < kSwitches; ++i) {
        const Bytes f = EncodeFrame(0xE8, Bytes{0x00, uint8_t(2 + (i & 1))});
        switches.insert(switches.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(pty.Write(switches));
    HangUpOnceQueued(kSwitches);
    const Clock::time_point gone = Clock::now();

    while (Clock::now() - gone < std::chrono::seconds(5))
        rig.view->DrainSerialEvents();
    ASSERT_FALSE(steps.empty());
    const size_t ranAfter = size_t(std::count_if(steps.begin(), steps.end(), [&](auto t) { return t > gone; }));
    EXPECT_GT(ranAfter, 10u) << "what came before the line went runs after it";
    const auto lastStep = steps.back() - gone;
    EXPECT_LT(lastStep, kRunAfterLineGone + std::chrono::milliseconds(800 + 300))
        << "a transition started later than three seconds after the line went";
    ExpectClosedWithoutABox();
    ASSERT_EQ(rig.host.logNotes.size(), 1u);
    const std::string prefix = "Serial port: received frames dropped before they ran: ";
    ASSERT_EQ(rig.host.logNotes[0].rfind(prefix, 0), 0u) << rig.host.logNotes[0];
    const size_t dropped = std::stoul(rig.host.logNotes[0].substr(prefix.size()));
    EXPECT_GT(dropped, 30u);
    EXPECT_LT(dropped, size_t(kSwitches));
}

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

// The pty the user chose goes away; the system hands its number, or the link,
// to another program's pty. The port closes quietly and never opens the other.
TEST_F(SoftSimulationOnPty, AVanishedPtyIsNeverReopenedUnderItsName)
{
    const std::string link = rig.Folder() + "ttyMCU";
    ASSERT_EQ(::symlink(pty.slavePath().c_str(), link.c_str()), 0);
    OpenThrough(link);
    ASSERT_TRUE(rig.view->PortOpen());

    pty.HangUp();
    for (int round = 0; round < 250 && rig.view->PortOpen(); ++round) {
        rig.view->DrainSerialEvents();
        if (rig.view->PortOpen())
            ::usleep(20000); // the receive thread notices the hang-up
    }
    EXPECT_FALSE(rig.view->PortOpen());
    EXPECT_EQ(rig.LastStatus(), "COM Close!");
    EXPECT_TRUE(rig.host.errorBoxes.empty()) << "a device that went away shows no box";
    EXPECT_TRUE(rig.host.messages.empty());

    PtyPair other;
    ASSERT_TRUE(other.ok());
    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_EQ(::symlink(other.slavePath().c_str(), link.c_str()), 0);
    rig.Tick(kTimerPortWatch, 3);
    EXPECT_FALSE(rig.view->PortOpen()) << "another pty under the same name";
    EXPECT_EQ(rig.host.runningTimers.count(kTimerPortWatch), 1u) << "the watch waits";
    ASSERT_TRUE(other.Write(EncodeFrame(0xE9, Bytes{})));
    rig.view->DrainSerialEvents();
    EXPECT_TRUE(other.Read(1, 50).empty()) << "nothing is answered into the other program's pty";
}

// A link swapped to another device while the port is open closes the port.
TEST_F(SoftSimulationOnPty, ALinkSwappedToAnotherPtyClosesThePort)
{
    const std::string link = rig.Folder() + "ttyMCU";
    ASSERT_EQ(::symlink(pty.slavePath().c_str(), link.c_str()), 0);
    OpenThrough(link);
    ASSERT_TRUE(rig.view->PortOpen());
    rig.Tick(kTimerPortWatch);
    EXPECT_TRUE(rig.view->PortOpen()) << "the open pty is still there";

    PtyPair other;
    ASSERT_TRUE(other.ok());
    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_EQ(::symlink(other.slavePath().c_str(), link.c_str()), 0);
    rig.Tick(kTimerPortWatch, 2);
    EXPECT_FALSE(rig.view->PortOpen());
    EXPECT_EQ(rig.LastStatus(), "COM Close!");
}

// A USB adapter as the kernel names it; the test says which device the link
// names at each moment.
struct UsbAdapterOnPty : SoftSimulationOnPty {
    UsbAdapterOnPty() : usb(std::make_shared<FakeIdentities>()), usbRig(nullptr, &Writer(), WithIdentities(usb)) {}
    std::shared_ptr<FakeIdentities> usb;
    PortViewRig usbRig;
};

TEST_F(UsbAdapterOnPty, TheSameAdapterComesBackAnotherOneIsNotOpened)
{
    usb->now = Adapter(0, "A10K3");
    usbRig.Configure(pty.slavePath(), 115200);
    usbRig.view->OnOpenClosePort();
    ASSERT_TRUE(usbRig.view->PortOpen());

    usb->now.reset(); // pulled
    usbRig.Tick(kTimerPortWatch);
    EXPECT_FALSE(usbRig.view->PortOpen());
    EXPECT_EQ(usbRig.LastStatus(), "COM Close!");

    usb->now = Adapter(0, "B77Q2"); // another adapter of the same make takes the name
    usbRig.Tick(kTimerPortWatch, 2);
    EXPECT_FALSE(usbRig.view->PortOpen());

    usb->now = Adapter(1, "A10K3"); // the user's adapter, on another minor
    usbRig.Tick(kTimerPortWatch);
    EXPECT_TRUE(usbRig.view->PortOpen());
    EXPECT_EQ(usbRig.LastStatus(), pty.slavePath() + " Open OK!  115200bps");
    EXPECT_TRUE(usbRig.host.messages.empty());
    EXPECT_TRUE(usbRig.host.errorBoxes.empty());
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
    EXPECT_EQ(rig.host.messages, std::vector<std::string>{"Unable to open port\n" + rig.Folder() +
                                                          "nothing: No such device: it is not plugged in, or the "
                                                          "path is mistyped."});
}

// A path that opens but is no terminal (/dev/null, /dev/zero, a plain file)
// is refused like a missing device: one message in the edition's language,
// no "Application Error" box, the port closed and no watch to open it again.
TEST(OpeningAPathThatIsNoSerialDevice, IsRefusedWithOneMessageInTheEditionsLanguage)
{
    struct Case {
        Edition edition;
        const char* reason;
    };
    for (Case c : {Case{Edition::English, "Unable to open port\n%s: This path is not a serial device."},
                   Case{Edition::Chinese, "无法打开端口\n%s：该路径不是串口设备。"}}) {
        ViewOptions options;
        options.edition = c.edition;
        PortViewRig rig(nullptr, &SoftSimulationOnPty::Writer(), std::move(options));
        ASSERT_TRUE(rig.opened);
        rig.view->OnInitialUpdate();
        TempFile file = TempFile::Create(rig.Folder(), "capture");
        const Bytes frame{0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA};
        ASSERT_TRUE(!file.empty() && file.WriteAll(frame.data(), frame.size()));
        for (const std::string& path : {std::string("/dev/null"), std::string("/dev/zero"), file.path()}) {
            SCOPED_TRACE(path);
            rig.host.messages.clear();
            rig.Configure(path, 115200);
            rig.view->OnOpenClosePort();
            rig.view->DrainSerialEvents();
            rig.Tick(kTimerPortWatch, 5);
            rig.view->DrainSerialEvents();
            EXPECT_FALSE(rig.view->PortOpen());
            std::string reason = c.reason;
            reason.replace(reason.find("%s"), 2, path);
            EXPECT_EQ(rig.host.messages, std::vector<std::string>{reason});
            EXPECT_TRUE(rig.host.errorBoxes.empty()) << rig.host.errorBoxes.front();
            EXPECT_EQ(rig.host.runningTimers.count(kTimerPortWatch), 0u);
            EXPECT_EQ(rig.LastStatus(), "COM Close!");
        }
    }
}

} // namespace
} // namespace tavi::test
