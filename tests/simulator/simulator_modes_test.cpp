// The Config menu's mode and serial-port commands: modes and their menu
// states, the serial dialog, opening and closing with their messages and
// status texts, and the presence watch through a link that comes and goes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "resource/module_packet.h"
#include "tests/simulator/fake_identity_source.h"
#include "tests/simulator/fake_serial_device.h"
#include "tests/simulator/port_view_rig.h"
#include "tests/support/wait_for.h"

namespace tavi::test {
namespace {

// A raw write no test stops.
const std::atomic<bool> kNoStop{false};

// A fixture that pairs a port-capable view with a fake serial line. The line is held through a
// shared_ptr, so a test can open, fail and inspect the line from outside while the view's port
// uses the same object.
struct ModeView : ::testing::Test {
    explicit ModeView(ViewOptions options = {})
        : line(std::make_shared<FakeLine>()), rig(std::make_unique<FakeSerialDevice>(line), nullptr, std::move(options))
    {
    }

    CTavi_SimulateView& view() { return *rig.view; }
    // The line's fields are read under its mutex because the port's receive thread touches them
    // too.
    bool LineOpen()
    {
        std::lock_guard lock(line->mutex);
        return line->open;
    }
    // Every later open of the line reports CannotOpen with ENOENT. The view words this as a
    // missing device, as the expected messages below show.
    void RefuseOpening()
    {
        std::lock_guard lock(line->mutex);
        line->openResult = SerialOpenResult{SerialOpenStatus::CannotOpen, "", ENOENT};
    }
    // A timer counts as running while its id is in the host's set; stopping a timer removes the
    // id.
    bool Running(uint32_t id) const { return rig.host.runningTimers.count(id) != 0; }

    // Declared before rig, so it is constructed first: the fixture's initializer list hands line
    // to the device rig owns.
    std::shared_ptr<FakeLine> line;
    PortViewRig rig;
};

// ---- Modes

enum class Cmd { Soft, Online, Usb, Uart };

// Maps each Cmd to the menu handler it stands for, so the cases below can script sequences of
// commands.
void RunMode(CTavi_SimulateView& v, Cmd cmd)
{
    switch (cmd) {
    case Cmd::Soft: v.OnSoftSimulateMode(); break;
    case Cmd::Online: v.OnOnlineDebugMode(); break;
    case Cmd::Usb: v.OnModuleUsbMode(); break;
    case Cmd::Uart: v.OnModuleUartMode(); break;
    }
}

// Each case starts from soft simulation and then runs its steps. The results show that On Line
// Debug enters mode 1 only from mode 0 and changes nothing in modes 1 or 2. USB sets mode 1 and
// UART sets mode 2 from any mode, and Soft always returns to 0.
TEST_F(ModeView, ModeCommandsMoveBetweenTheThreeModes)
{
    struct Case {
        std::vector<Cmd> steps;
        uint8_t mode;
    };
    const Case cases[] = {
        {{}, 0},
        {{Cmd::Online}, 1},
        {{Cmd::Usb}, 1},
        {{Cmd::Uart}, 2},
        {{Cmd::Uart, Cmd::Online}, 2}, // On Line Debug only leaves soft simulation
        {{Cmd::Online, Cmd::Online}, 1},
        {{Cmd::Uart, Cmd::Usb}, 1},
        {{Cmd::Usb, Cmd::Uart}, 2},
        {{Cmd::Uart, Cmd::Soft}, 0},
        {{Cmd::Soft}, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // This resets to mode 0 so no case inherits the previous case's mode.
        view().OnSoftSimulateMode();
        for (Cmd cmd : cases[i].steps)
            RunMode(view(), cmd);
        EXPECT_EQ(view().SimulatorMode(), cases[i].mode);
    }
}

// In all three modes, the soft and online items are enabled and checked by mode. USB and UART are
// enabled only outside mode 0, and the QOR item is never enabled or checked.
TEST_F(ModeView, MenuStatesFollowTheMode)
{
    struct Case {
        Cmd enter;
        uint8_t mode;
        bool softChecked, onlineChecked, subEnabled, usbChecked, uartChecked;
    };
    for (Case c : {Case{Cmd::Soft, 0, true, false, false, false, false},
                   Case{Cmd::Usb, 1, false, true, true, true, false},
                   Case{Cmd::Uart, 2, false, true, true, false, true}}) {
        SCOPED_TRACE(int(c.mode));
        RunMode(view(), c.enter);
        ASSERT_EQ(view().SimulatorMode(), c.mode);
        EXPECT_TRUE(view().OnUpdateSoftSimulateMode().enabled);
        EXPECT_EQ(view().OnUpdateSoftSimulateMode().checked, c.softChecked);
        EXPECT_TRUE(view().OnUpdateOnlineDebugMode().enabled);
        EXPECT_EQ(view().OnUpdateOnlineDebugMode().checked, c.onlineChecked);
        EXPECT_EQ(view().OnUpdateModuleUsbMode().enabled, c.subEnabled);
        EXPECT_EQ(view().OnUpdateModuleUsbMode().checked, c.usbChecked);
        EXPECT_EQ(view().OnUpdateModuleUartMode().enabled, c.subEnabled);
        EXPECT_EQ(view().OnUpdateModuleUartMode().checked, c.uartChecked);
        EXPECT_FALSE(view().OnUpdateQORModeSelect().enabled);
        EXPECT_FALSE(view().OnUpdateQORModeSelect().checked);
    }
}

// An empty prefix matches every recorded call. So the UART command makes exactly four port-mode
// pushes, one per panel page in a fixed order, each carrying the new mode 2.
TEST_F(ModeView, AModeIsPushedToThePanelPagesInOrder)
{
    view().OnModuleUartMode();
    EXPECT_EQ(rig.host.CallsStartingWith(""),
              (std::vector<std::string>{"Download.SetPortMode 2 0", "CtrlKey.SetPortMode 2 0",
                                        "NumKey.SetPortMode 2 0", "CtrlData.SetPortMode 2 0"}));
}

// While the download state is nonzero, Soft shows an error, keeps mode 2, pushes nothing and
// leaves the download state as it was. Once the state is 0, the same command reaches mode 0.
TEST_F(ModeView, SoftSimulationIsRefusedWhileADownloadRuns)
{
    view().OnModuleUartMode();
    view().SetDownloadState(2);
    // The record is cleared so that only the refused command's effects are checked.
    rig.host.Clear();
    view().OnSoftSimulateMode();
    EXPECT_EQ(view().SimulatorMode(), 2);
    EXPECT_EQ(rig.host.messages, std::vector<std::string>{"Tvr file downloading....!!Error"});
    EXPECT_TRUE(rig.host.CallsStartingWith("Download.").empty()) << "nothing pushed";
    EXPECT_EQ(view().DownloadState(), 2) << "the download is not touched";

    view().SetDownloadState(0);
    view().OnSoftSimulateMode();
    EXPECT_EQ(view().SimulatorMode(), 0);
}

TEST(ModeViewChinese, DownloadRefusalInTheChineseEdition)
{
    ViewOptions options;
    options.edition = Edition::Chinese;
    PortViewRig rig(std::make_unique<FakeSerialDevice>(std::make_shared<FakeLine>()), nullptr, std::move(options));
    rig.view->SetDownloadState(1);
    rig.view->OnSoftSimulateMode();
    EXPECT_EQ(rig.host.messages, std::vector<std::string>{"资源下载中....!!Error"});
}

// The first open, with no port configured, asks for one. The second, to a configured path the line
// refuses with ENOENT, gives the missing-device text in Chinese.
TEST(ModeViewChinese, PortMessagesInTheChineseEdition)
{
    auto line = std::make_shared<FakeLine>();
    line->openResult = SerialOpenResult{SerialOpenStatus::CannotOpen, "", ENOENT};
    ViewOptions options;
    options.edition = Edition::Chinese;
    PortViewRig rig(std::make_unique<FakeSerialDevice>(line), nullptr, std::move(options));
    rig.view->OnOpenClosePort();
    rig.Configure("/dev/null", 9600);
    rig.view->OnOpenClosePort();
    EXPECT_EQ(rig.host.messages,
              (std::vector<std::string>{"请配置正确的端口号!", "无法打开端口\n/dev/null：设备不存在：没有插入，或路径有误。"}));
}

// A view in the edition with its port open over line.
std::unique_ptr<PortViewRig> OpenedOver(const std::shared_ptr<FakeLine>& line, Edition edition)
{
    ViewOptions options;
    options.edition = edition;
    auto rig = std::make_unique<PortViewRig>(std::make_unique<FakeSerialDevice>(line), nullptr, std::move(options));
    // The port is configured first, because an open with no path stops at the "choose a port"
    // message.
    rig->Configure("/dev/null", 9600);
    rig->view->OnOpenClosePort();
    return rig;
}

// The log's lines for received frames dropped unrun and for writes lost,
// with how many, in the edition's language.
TEST(PortLogNotes, DroppedFramesAndLostWritesInEachEdition)
{
    // Each edition runs one failed write and two undrained frames, then closes the port and
    // compares the log lines word for word.
    struct Case {
        Edition edition;
        std::vector<std::string> notes;
    };
    for (const Case& c : {Case{Edition::English,
                               {"Serial port: writes lost, not taken by the line: 1",
                                "Serial port: received frames dropped before they ran: 2"}},
                          Case{Edition::Chinese, {"串口：线路未接收而丢失的写入：1 次", "串口：未执行即丢弃的接收帧：2 个"}}}) {
        auto line = std::make_shared<FakeLine>();
        const std::unique_ptr<PortViewRig> opened = OpenedOver(line, c.edition);
        PortViewRig& rig = *opened;
        ASSERT_TRUE(rig.view->PortOpen());
        {
            std::lock_guard lock(line->mutex);
            // With EPERM set, the packet write fails and counts as one lost write. The drain right
            // after it shows that failure's single error box.
            line->writeError = EPERM;
        }
        EXPECT_FALSE(rig.view->ComPort().WritePacket(0xE9, std::vector<uint8_t>{0x00}));
        rig.view->DrainSerialEvents();
        line->Arrive(EncodeFrame(0xE9, {}));
        line->Arrive(EncodeFrame(0xE9, {}));
        // The wait is for two queued ComEvents, one per arriving frame. Nothing drains them, so
        // they are still waiting when the port closes.
        ASSERT_TRUE(WaitFor([&] { return rig.view->ComPort().QueuedBytes() >= 2 * sizeof(ComEvent); }));
        // Closing with the frames undrained logs the lost-write count first and then the two
        // dropped frames, each with its count.
        rig.view->OnOpenClosePort();
        EXPECT_EQ(rig.host.logNotes, c.notes);
        EXPECT_EQ(rig.host.errorBoxes.size(), 1u);
    }
}

// A stall is two lines in the log, the second with how many writes it lost,
// in the edition's language; a close ends the stall, and what waited to be
// told when the port closed is told after the close.
TEST(PortLogNotes, AStallIsTwoLinesAndWhatACloseDroppedIsStillTold)
{
    // The stall notes come in two groups: the one logged when writes stop being taken, and the two
    // logged at close.
    struct Case {
        Edition edition;
        std::vector<std::string> stalled, closed;
    };
    for (const Case& c : {Case{Edition::English,
                               {"Serial port: line stalled, writes are being lost"},
                               {"Serial port: writes lost, not taken by the line: 1",
                                "Serial port: stall over, writes lost in it: 3"}},
                          Case{Edition::Chinese,
                               {"串口：线路停滞，写入开始丢失"},
                               {"串口：线路未接收而丢失的写入：1 次", "串口：线路停滞结束，其间丢失的写入：3 次"}}}) {
        auto line = std::make_shared<FakeLine>();
        const std::unique_ptr<PortViewRig> opened = OpenedOver(line, c.edition);
        PortViewRig& rig = *opened;
        ASSERT_TRUE(rig.view->PortOpen());
        // A line with no room takes nothing, so the two packet writes are accepted by the port but
        // never leave it, and the port reports a stall.
        line->SetRoom(0);
        CComPort& port = rig.view->ComPort();
        ASSERT_TRUE(port.WritePacket(0xE9, std::vector<uint8_t>{0x00}));
        ASSERT_TRUE(port.WritePacket(0xE9, std::vector<uint8_t>{0x01}));
        // The drain runs inside the wait, because stall notes reach the host's log only through
        // DrainSerialEvents.
        ASSERT_TRUE(WaitFor([&] {
            rig.view->DrainSerialEvents();
            return !rig.host.logNotes.empty();
        }));
        EXPECT_EQ(rig.host.logNotes, c.stalled);

        {
            std::lock_guard lock(line->mutex);
            // A hard failure during the stall fails its write at once and is counted apart from
            // the stall's losses.
            line->writeError = EPERM;
        }
        EXPECT_FALSE(port.WritePacket(0xE9, std::vector<uint8_t>{0x02})) << "a failure, no box again";
        {
            std::lock_guard lock(line->mutex);
            line->writeError = 0;
        }
        // The numbers trace this way: writes 0x00, 0x01 and 0x03 are caught by the stall, which
        // gives the stall count 3, and 0x02 failed outright, which gives the lost-write count 1.
        ASSERT_TRUE(port.WritePacket(0xE9, std::vector<uint8_t>{0x03}));
        std::this_thread::sleep_for(kWriteStall + std::chrono::milliseconds(300)); // the stall takes it too
        // Earlier notes are dropped so that only what the close tells is compared.
        rig.host.logNotes.clear();
        // The close ends the stall and still reports what waited: the hard failure's count first,
        // then the stall's end with its own count.
        rig.view->OnOpenClosePort();
        EXPECT_FALSE(rig.view->PortOpen());
        EXPECT_EQ(rig.host.logNotes, c.closed);
        EXPECT_EQ(rig.host.errorBoxes.size(), 1u);
    }
}

// Mode commands never touch the port: it stays open through every mode, and so does the line
// underneath.
TEST_F(ModeView, ModesNeitherOpenNorCloseThePort)
{
    rig.Configure("/dev/null", 115200);
    view().OnOpenClosePort();
    ASSERT_TRUE(view().PortOpen());
    for (Cmd cmd : {Cmd::Online, Cmd::Uart, Cmd::Usb, Cmd::Soft})
        RunMode(view(), cmd);
    EXPECT_TRUE(view().PortOpen());
    EXPECT_TRUE(LineOpen());
}

// ---- Serial settings, opening and closing

TEST_F(ModeView, SerialDialogStartsFromTheSettingsAndOkStoresThem)
{
    // Before any dialog, the path is empty and the baud rate is 9600.
    EXPECT_EQ(view().SerialDevicePath(), "");
    EXPECT_EQ(view().BaudRate(), 9600u);
    rig.Configure("/dev/ttyUSB1", 115200);
    // The dialog opens with the stored settings shown as path and baud, so an empty path reads "
    // 9600".
    EXPECT_EQ(rig.host.dialogShown, std::vector<std::string>{" 9600"});
    EXPECT_EQ(view().SerialDevicePath(), "/dev/ttyUSB1");
    EXPECT_EQ(view().BaudRate(), 115200u);

    // This time Cancel is chosen with another device typed in, so the dialog's values must be
    // dropped.
    rig.host.dialogOk = false;
    rig.host.dialogDevice = "/dev/ttyS0";
    view().OnSerialConfig();
    EXPECT_EQ(rig.host.dialogShown.back(), "/dev/ttyUSB1 115200");
    EXPECT_EQ(view().SerialDevicePath(), "/dev/ttyUSB1") << "Cancel keeps the settings";
    EXPECT_TRUE(view().OnUpdateOpenClosePort().enabled);
}

// An empty path stops the open before any device is touched: the line stays closed, the watch
// timer does not start, and no status text is set.
TEST_F(ModeView, OpeningWithNoPortConfiguredAsksForOneAndTouchesNoDevice)
{
    view().OnOpenClosePort();
    EXPECT_EQ(rig.host.messages, std::vector<std::string>{"Please choose the correct port number first!"});
    EXPECT_FALSE(LineOpen());
    EXPECT_FALSE(view().PortOpen());
    EXPECT_FALSE(Running(kTimerPortWatch));
    EXPECT_TRUE(rig.docHost.statusTexts.empty());
}

// Opening sets the status to path and rate, checks the menu item and starts the port watch with
// 300. Closing reverses each of these and stops the watch.
TEST_F(ModeView, OpenThenCloseShowsTheStatusAndRunsTheWatchMeanwhile)
{
    rig.Configure("/dev/null", 115200);
    view().OnOpenClosePort();
    EXPECT_TRUE(view().PortOpen());
    EXPECT_TRUE(LineOpen());
    EXPECT_TRUE(view().OnUpdateOpenClosePort().checked);
    EXPECT_EQ(rig.LastStatus(), "/dev/null Open OK!  115200bps");
    EXPECT_EQ(rig.host.runningTimers[kTimerPortWatch], 300u);
    EXPECT_TRUE(rig.host.messages.empty());

    view().OnOpenClosePort();
    EXPECT_FALSE(view().PortOpen());
    EXPECT_FALSE(LineOpen());
    EXPECT_FALSE(view().OnUpdateOpenClosePort().checked);
    EXPECT_EQ(rig.LastStatus(), "COM Close!");
    EXPECT_FALSE(Running(kTimerPortWatch));
}

// Configuring while the port is open stores the new settings but leaves the open port, its status
// and the watched device alone. A close followed by a reopen picks up /dev/zero at 9600.
TEST_F(ModeView, NewSettingsTakeEffectAtTheNextOpening)
{
    rig.Configure("/dev/null", 115200);
    view().OnOpenClosePort();
    rig.Configure("/dev/zero", 9600);
    EXPECT_EQ(rig.LastStatus(), "/dev/null Open OK!  115200bps") << "an open port keeps its settings";
    // /dev/null is still present, so these ticks find nothing to close, even though /dev/zero is
    // now the stored path.
    rig.Tick(kTimerPortWatch, 3);
    EXPECT_TRUE(view().PortOpen()) << "the watch looks at the device that is open";
    view().OnOpenClosePort();
    view().OnOpenClosePort();
    EXPECT_EQ(rig.LastStatus(), "/dev/zero Open OK!  9600bps");
}

// A refused open shows the path with the missing-device reason, and the port, its status and the
// watch all stay in the closed state.
TEST_F(ModeView, APortThatCannotBeOpenedSaysSoAndStaysClosed)
{
    rig.Configure("/dev/null", 9600);
    RefuseOpening();
    view().OnOpenClosePort();
    EXPECT_EQ(rig.host.messages, std::vector<std::string>{"Unable to open port\n/dev/null: No such device: it is "
                                                          "not plugged in, or the path is mistyped."});
    EXPECT_FALSE(view().PortOpen());
    EXPECT_EQ(rig.LastStatus(), "COM Close!");
    EXPECT_FALSE(Running(kTimerPortWatch));
}

// The serial connection is the port's listener: an event the port queues
// (here a failed write's box) wakes the host for the drain.
TEST_F(ModeView, AnEventThePortQueuesWakesTheHost)
{
    rig.Configure("/dev/null", 115200);
    view().OnOpenClosePort();
    ASSERT_TRUE(view().PortOpen());
    {
        std::lock_guard lock(line->mutex);
        line->writeError = EPERM;
    }
    // Wake-ups are counted first, so the event queued by the failed raw write shows up as an
    // increase.
    const int before = rig.host.wakeUps;
    EXPECT_FALSE(view().ComPort().WriteRaw(std::vector<uint8_t>{0x01}, kNoStop));
    EXPECT_GT(rig.host.wakeUps, before);
    // The drain turns the queued failure into exactly one error box.
    view().DrainSerialEvents();
    EXPECT_EQ(rig.host.errorBoxes.size(), 1u);
}

// ---- Presence watch

struct WatchedLink : ModeView {
    // The port is opened through a symlink in the rig's folder that points at /dev/null. Removing
    // and restoring the link makes the device vanish and return while the line stays fake. Clear
    // drops the setup's calls, so each test sees only its own.
    void SetUp() override
    {
        link = rig.Folder() + "ttyMCU";
        Plug();
        rig.Configure(link, 57600);
        view().OnOpenClosePort();
        ASSERT_TRUE(view().PortOpen());
        rig.host.Clear();
    }
    // symlink fails if the link already exists and unlink fails if it does not, so Plug and Unplug
    // must alternate.
    void Plug() { ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0); }
    void Unplug() { ASSERT_EQ(::unlink(link.c_str()), 0); }

    std::string link;
};

// While the link exists, ticks leave the port open. After an unplug, one tick closes it while the
// watch keeps running. After a replug, one tick reopens it with the same status a user open gives,
// and no message is shown either way.
TEST_F(WatchedLink, UnplugClosesWithinOneTickAndReplugReopens)
{
    rig.Tick(kTimerPortWatch, 2);
    EXPECT_TRUE(view().PortOpen()) << "a present device is left alone";

    Unplug();
    rig.Tick(kTimerPortWatch);
    EXPECT_FALSE(view().PortOpen());
    EXPECT_FALSE(LineOpen());
    EXPECT_EQ(rig.LastStatus(), "COM Close!");
    EXPECT_TRUE(Running(kTimerPortWatch)) << "the watch goes on";
    rig.Tick(kTimerPortWatch, 2);
    EXPECT_FALSE(view().PortOpen());

    Plug();
    rig.Tick(kTimerPortWatch);
    EXPECT_TRUE(view().PortOpen());
    EXPECT_TRUE(LineOpen());
    EXPECT_EQ(rig.LastStatus(), link + " Open OK!  57600bps");
    EXPECT_TRUE(rig.host.messages.empty()) << "coming and going is quiet";
}

// A link whose target does not exist counts as absent even though the link file itself exists.
TEST_F(WatchedLink, ALinkToNothingIsAbsent)
{
    Unplug();
    ASSERT_EQ(::symlink((rig.Folder() + "gone").c_str(), link.c_str()), 0);
    rig.Tick(kTimerPortWatch);
    EXPECT_FALSE(view().PortOpen());
}

// After an unplug has closed the port, a replug whose open is refused shows exactly one message,
// and the watch is left stopped.
TEST_F(WatchedLink, AReturnThatCannotBeOpenedSaysSoOnceAndStopsTheWatchFirst)
{
    Unplug();
    rig.Tick(kTimerPortWatch);
    RefuseOpening();
    Plug();
    rig.Tick(kTimerPortWatch);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0].rfind("Unable to open port\n" + link + ": No such device", 0), 0u);
    // The order is checked in the host's record: the stop call must come before the message call,
    // so no tick can fire while the box is up.
    auto stop = std::find(rig.host.calls.begin(), rig.host.calls.end(), "stop 12");
    auto box = std::find(rig.host.calls.begin(), rig.host.calls.end(), "message");
    EXPECT_LT(stop, box) << "the watch stops before the box, so boxes never stack";
    EXPECT_FALSE(Running(kTimerPortWatch));
}

// ---- Serial failures

void FailReads(FakeLine& line, int error)
{
    std::lock_guard lock(line.mutex);
    line.readError = error;
    // All waiters on changed are woken, so a read that is blocked picks up the new error at once.
    line.changed.notify_all();
}

// Waits until the receive thread has read at least n times.
bool ReadsReached(FakeLine& line, int n)
{
    std::unique_lock lock(line.mutex);
    // This gives up after five seconds without n reads, so a stuck receive thread fails the test
    // instead of hanging it.
    return line.changed.wait_for(lock, std::chrono::seconds(5), [&] { return line.reads >= n; });
}

// An EIO on reads closes the port with no box or message. Because the link still exists, the watch
// does not reopen the port; only an unplug followed by a replug does.
TEST_F(WatchedLink, ADeviceThatGoesAwayClosesQuietlyAndTheWatchGoesOn)
{
    FailReads(*line, EIO);
    // Two reads guarantee that at least one read has run with the error set.
    ASSERT_TRUE(ReadsReached(*line, 2));
    view().DrainSerialEvents();
    EXPECT_FALSE(view().PortOpen());
    EXPECT_FALSE(LineOpen());
    EXPECT_EQ(rig.LastStatus(), "COM Close!");
    EXPECT_TRUE(rig.host.errorBoxes.empty());
    EXPECT_TRUE(rig.host.messages.empty());
    EXPECT_TRUE(Running(kTimerPortWatch));

    FailReads(*line, 0);
    rig.Tick(kTimerPortWatch, 3);
    EXPECT_FALSE(view().PortOpen()) << "the device never went (the link names /dev/null): nothing came back";
    Unplug();
    rig.Tick(kTimerPortWatch);
    Plug();
    rig.Tick(kTimerPortWatch);
    EXPECT_TRUE(view().PortOpen()) << "gone and back";
}

// A USB adapter whose presence the test sets.
struct WatchedAdapter : ModeView {
    // The constructor delegates so that the same FakeIdentities object reaches both the view's
    // options and the usb member the test changes.
    WatchedAdapter() : WatchedAdapter(std::make_shared<FakeIdentities>()) {}
    explicit WatchedAdapter(std::shared_ptr<FakeIdentities> state) : ModeView(WithIdentities(state)), usb(std::move(state))
    {
        // The adapter is present from the start under the name the test later plugs back in.
        usb->now = Adapter(0, "A10K3");
        rig.Configure("/dev/ttyUSB0", 115200);
    }
    // The line counts its opens under the mutex, which shows whether the watch tried to reopen.
    int Opens()
    {
        std::lock_guard lock(line->mutex);
        return line->opens;
    }

    std::shared_ptr<FakeIdentities> usb;
};

// A line that ends at once while its device stays (as /dev/null read): the
// port closes quietly, and the watch never opens it again, which would only
// close it again, for ever. Pulled and plugged back, the adapter reopens.
TEST_F(WatchedAdapter, APortClosedUnderAPresentDeviceWaitsForTheDeviceToGoAndComeBack)
{
    // Reads fail before the port opens, so the line ends right after each open while the adapter
    // stays present.
    FailReads(*line, EIO);
    view().OnOpenClosePort();
    ASSERT_TRUE(view().PortOpen());
    // Each of forty rounds pumps until the port is closed and then ticks the watch. If any tick
    // reopened the port, Opens would rise above 1.
    for (int tick = 0; tick < 40; ++tick) {
        ASSERT_TRUE(rig.host.PumpUntil(view(), [&] { return !view().PortOpen(); })) << tick;
        rig.Tick(kTimerPortWatch);
    }
    EXPECT_FALSE(view().PortOpen());
    EXPECT_EQ(Opens(), 1);
    EXPECT_TRUE(Running(kTimerPortWatch)) << "the watch goes on for the adapter's return";
    EXPECT_EQ(rig.LastStatus(), "COM Close!");
    EXPECT_TRUE(rig.host.messages.empty());
    EXPECT_TRUE(rig.host.errorBoxes.empty());

    FailReads(*line, 0);
    // Clearing the identity makes the adapter absent to the watch.
    usb->now.reset(); // pulled
    rig.Tick(kTimerPortWatch, 2);
    EXPECT_FALSE(view().PortOpen());
    // The same name on another minor counts as the adapter's return, so one tick reopens it.
    usb->now = Adapter(1, "A10K3"); // plugged back, on another minor
    rig.Tick(kTimerPortWatch);
    EXPECT_TRUE(view().PortOpen());
    EXPECT_EQ(Opens(), 2);
    EXPECT_EQ(rig.LastStatus(), "/dev/ttyUSB0 Open OK!  115200bps");
    // Three more ticks with the port open leave the open count at 2.
    rig.Tick(kTimerPortWatch, 3);
    EXPECT_EQ(Opens(), 2) << "an open port is left alone";
}

// A real failure of a live device gets its box, with the error caption; an
// error that comes while that box is up is logged, not stacked on it.
TEST_F(WatchedLink, SerialErrorsShowOneBoxAtATime)
{
    {
        std::lock_guard lock(line->mutex);
        line->writeError = EPERM;
    }
    // The first failure, the EPERM write, is the one that gets the box.
    EXPECT_FALSE(view().ComPort().WriteRaw(std::vector<uint8_t>{0x01}, kNoStop));
    FailReads(*line, EINVAL);
    ASSERT_TRUE(ReadsReached(*line, 2));
    // A drain runs while the box is up, as the box's own event loop would. The EINVAL read error
    // therefore arrives during the box and goes to the log, not to a second box.
    rig.host.onErrorBox = [this] { view().DrainSerialEvents(); }; // the box's own event loop
    view().DrainSerialEvents();

    ASSERT_EQ(rig.host.errorBoxes.size(), 1u);
    EXPECT_EQ(rig.host.errorBoxes[0], "Application Error: WARNING:  write() Failed with the following error: \n"
                                      "Operation not permitted\nPort: " + link + "\n");
    ASSERT_EQ(rig.host.logNotes.size(), 2u);
    EXPECT_EQ(rig.host.logNotes[0], "Serial port: writes lost, not taken by the line: 1");
    EXPECT_EQ(rig.host.logNotes[1].rfind("WARNING:  read() Failed", 0), 0u) << rig.host.logNotes[1];
    EXPECT_TRUE(view().PortOpen()) << "a live device stays open";
    EXPECT_TRUE(rig.host.messages.empty());
}

// Frames that wait behind a box's notice are left to the box's own event
// loop: it hears of them before the box shows, so the module goes on
// answering while the box is up.
TEST_F(WatchedLink, AnErrorBoxLeavesTheFramesBehindItToItsEventLoop)
{
    // Three copies of one empty 0xE9 frame arrive in a single chunk and are queued as three
    // events.
    const std::vector<uint8_t> read = EncodeFrame(0xE9, {});
    std::vector<uint8_t> reads;
    for (int i = 0; i < 3; ++i)
        reads.insert(reads.end(), read.begin(), read.end());
    line->Arrive(reads);
    ASSERT_TRUE(WaitFor([this] { return view().ComPort().QueuedBytes() >= 3 * sizeof(ComEvent); }))
        << "the three reads are queued";
    {
        std::lock_guard lock(line->mutex);
        line->writeError = EPERM;
    }
    EXPECT_FALSE(view().ComPort().WritePacket(0xE9, std::vector<uint8_t>{0x00, 0x00}));
    const int before = rig.host.wakeUps;
    int atBox = before;
    // This records the wake-up count at the moment the box shows. Any rise above before means the
    // host was woken for the queued frames before the box appeared.
    rig.host.onErrorBox = [&] { atBox = rig.host.wakeUps; };
    view().DrainSerialEvents();
    ASSERT_EQ(rig.host.errorBoxes.size(), 1u);
    EXPECT_GT(atBox, before) << "the box's event loop is told of the frames behind it";
}

// After a user close, the watch is stopped, so an unplug and a replug of the link cannot reopen
// the port.
TEST_F(WatchedLink, UserCloseEndsTheWatch)
{
    view().OnOpenClosePort();
    Unplug();
    Plug();
    EXPECT_FALSE(Running(kTimerPortWatch));
    EXPECT_FALSE(view().PortOpen());
}

} // namespace
} // namespace tavi::test
