// The serial connection alone, against fakes of the rooms it reaches
// (serial_rooms.h): its modes and what the panel hears of them, where a
// received frame goes in each mode, the UART mirror of a real module's
// report, the panel's value write and the line it may take, and what the
// on-line connection hears of the port.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "resource/module_packet.h"
#include "simulator/serial_connection.h"
#include "tests/simulator/fake_serial_device.h"
#include "tests/support/fake_view_host.h"

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

// The type and the report code are both 0x21, which the expected lines print in decimal as 33
// ("reports queue 33 ...").
constexpr uint8_t kButtonType = 0x21;
constexpr uint8_t kButtonReport = 0x21;
// Frames carry ids big-endian: 301 is 0x012D, sent as 0x01 0x2D, and kValueId 302 is sent as 0x01
// 0x2E.
constexpr uint16_t kButtonId = 301;
constexpr uint16_t kValueId = 302;
// LineHost's config dialog hands back this path, so OpenPort opens this device.
const std::string kDevice = "/dev/fake-tty";

// One record of every call the fakes take, in order, so a test sees which
// room was asked what and when.
struct Calls {
    // Every fake appends to this one list, so comparing lines checks both which rooms were called
    // and their order across rooms.
    Strings lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Takes uint32_t, so a uint8_t or bool argument is promoted and printed as a number. A command
// 0xE8 becomes "232" and true becomes "1", never a character.
std::string Num(uint32_t n)
{
    return std::to_string(n);
}

// A control that takes the panel's and the MCU's writes, and keeps what it was handed.
class ValueBody : public CTavi_BodyGlo {
public:
    // BodyID and Type are the base's fields. FindBody matches on BodyID, and the class-table test
    // gives each control a class by its Type.
    ValueBody(uint16_t id, uint8_t type)
    {
        BodyID = id;
        Type = type;
    }
    BodyEvent ApplyOp(uint8_t op, const BodyValue& v) override
    {
        // Records the op and the value's n as "op n", so a state set reads as kOpSet followed by
        // 1.
        ops.push_back(Num(op) + " " + Num(v.n));
        return {};
    }
    BodyEvent WriteValue(const BodyWrite& write) override
    {
        // Copies the bytes as handed over. For a value written from a mirrored report, the test
        // expects the four bytes that follow the type byte.
        written.assign(write.value.begin(), write.value.end());
        coveredAtWrite = write.covered;
        return {};
    }
    PanelWriteResult WritePanelValue(const PanelWrite& write) override
    {
        // The packet is the value's low byte alone: uint8_t(9) is 0x09, and uint8_t(300) would be
        // 0x2C. The panel-write test expects this byte after the control's id bytes in an 0xE5
        // frame.
        coveredAtWrite = write.covered;
        PanelWriteResult result;
        result.event = {};
        result.packet = {uint8_t(write.value)};
        return result;
    }
    Strings ops;
    Bytes written;
    // Optional, so a control that was never written reads as nullopt rather than as false.
    std::optional<bool> coveredAtWrite;
};

class FakePages : public SerialPages {
public:
    explicit FakePages(Calls& calls) : calls_(calls) {}
    uint16_t CurrentPage() const override { return currentPage; }
    // A linear search that returns the first body with the id, or nullptr for an unknown id such
    // as 999 in the panel-write test.
    CTavi_BodyGlo* FindBody(uint16_t id) override
    {
        for (auto& b : bodies)
            if (b->BodyID == id)
                return b.get();
        return nullptr;
    }
    void GuiSwitch(uint16_t page) override { calls_.Add("pages switch " + Num(page)); }
    void SetBodyState(uint16_t id, uint8_t state) override { calls_.Add("pages state " + Num(id) + " " + Num(state)); }

    // Bodies sit behind unique_ptr, so the returned reference stays valid while later Adds grow
    // the vector. The tests hold several such references at once.
    ValueBody& Add(uint16_t id, uint8_t type)
    {
        bodies.push_back(std::make_unique<ValueBody>(id, type));
        return *bodies.back();
    }

    uint16_t currentPage = 0;
    std::vector<std::unique_ptr<ValueBody>> bodies;

private:
    Calls& calls_;
};

class FakePopups : public SerialPopups {
public:
    // Reports cover only for CornerRule::Wrap. So when the value-write test sees true at the
    // write, the connection asked with that rule.
    bool IsCovered(const CTavi_BodyGlo&, CornerRule rule) const override { return covered && rule == CornerRule::Wrap; }
    bool covered = false;
};

class FakeReports : public SerialReports {
public:
    explicit FakeReports(Calls& calls) : calls_(calls) {}
    // The two unnamed bytes are left out of the record. Only the type, the id, the first two data
    // bytes and send are checked.
    void QueueReport(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t, uint8_t, uint8_t send) override
    {
        calls_.Add("reports queue " + Num(type) + " " + Num(id) + " " + Num(d0) + " " + Num(d1) + " send " + Num(send));
    }
    // The three calls the real step makes, the last one to the page engine.
    void FollowUp(uint16_t exceptId) override
    {
        calls_.Add("reports actions");
        calls_.Add("reports flush");
        calls_.Add("pages update " + Num(exceptId));
    }
    void AfterBodyEvent(CTavi_BodyGlo& body, const BodyEvent& event) override
    {
        calls_.Add("reports after " + Num(body.BodyID) + (event.followUp ? " follow-up" : ""));
    }

private:
    Calls& calls_;
};

class FakeInput : public SerialInput {
public:
    explicit FakeInput(Calls& calls) : calls_(calls) {}
    // Both input calls return 0 and keep no state. The tests check only that each call came, with
    // its arguments.
    uint8_t SelectBody(uint16_t id, uint8_t fromTouch) override
    {
        calls_.Add("input select " + Num(id) + " " + Num(fromTouch));
        return 0;
    }
    uint8_t OnKeyMsg(uint8_t key, uint8_t event, uint8_t fromTouch) override
    {
        calls_.Add("input key " + Num(key) + " " + Num(event) + " " + Num(fromTouch));
        return 0;
    }

private:
    Calls& calls_;
};

class FakeOnline : public SerialOnline {
public:
    explicit FakeOnline(Calls& calls) : calls_(calls) {}
    ConnectPhase Phase() const override { return phase; }
    DownloadState State() const override { return state; }
    // takesFrames decides the answer. When it is true, the connection does nothing more with the
    // frame, as the UART report test shows with a lone "online frame 235".
    bool OnModuleFrame(const ComEvent& event) override
    {
        calls_.Add("online frame " + Num(event.cmd));
        return takesFrames;
    }
    void OnPortClosed(ConnectEnd why) override
    {
        // Any end other than PortClosed is recorded as lost, which is the line the watch tick
        // produces.
        calls_.Add(why == ConnectEnd::PortClosed ? "online port closed" : "online port lost");
    }
    void OnPortReopened(bool opened) override { calls_.Add("online reopened " + Num(opened)); }
    // Leaving may end a connect: the phase is then phaseAfterLeaving.
    void LeaveMode() override
    {
        calls_.Add("online leave mode");
        // onLeave runs before the phase changes, so a callback sees the mode and phase that held
        // while leaving. value_or keeps the current phase when phaseAfterLeaving is unset.
        if (onLeave)
            onLeave();
        phase = phaseAfterLeaving.value_or(phase);
    }
    void DrainNotices() override { calls_.Add("online drain"); }

    ConnectPhase phase = ConnectPhase::Idle;
    std::optional<ConnectPhase> phaseAfterLeaving;
    DownloadState state = DownloadState::Idle;
    bool takesFrames = false;
    std::function<void()> onLeave;

private:
    Calls& calls_;
};

class FakeSteps : public ModuleSteps {
public:
    explicit FakeSteps(Calls& calls) : calls_(calls) {}
    void ResetModule() override { calls_.Add("module reset"); }
    void SetNumberKeyMode(bool on) override { calls_.Add("module number keys " + Num(on)); }

private:
    Calls& calls_;
};

class NoIdentity : public SerialIdentitySource {
public:
    // Never recognises the device, so PortWatchTick takes an open port as lost.
    std::optional<SerialIdentity> Identify(const std::string&) const override { return std::nullopt; }
};

class LineHost : public test::FakeViewHost {
public:
    // The dialog always accepts, with kDevice at 115200 baud.
    bool RunSerialConfigDialog(std::string& device, uint32_t& baud) override
    {
        device = kDevice;
        baud = 115200;
        return true;
    }
    void LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcu) override
    {
        Bytes packet{cmd};
        packet.insert(packet.end(), data.begin(), data.end());
        // Only the MCU's packets are kept here. A report the connection mirrors on the UART shows
        // up in loggedPackets but not in received.
        if (fromMcu)
            received.push_back(packet);
    }
    std::vector<Bytes> received; // logged as the MCU's, command then data
};

struct SerialRig {
    // A constructor body runs after every member is built, the connection included, so these flags
    // are set only after SerialConnection's constructor has run.
    SerialRig()
    {
        host.logShown = true;
        ctx.module.touchEnabled = true;
    }

    ComEvent Frame(uint8_t cmd, Bytes data) const
    {
        ComEvent event;
        event.kind = ComEventKind::Frame;
        event.cmd = cmd;
        event.bytes = std::move(data);
        return event;
    }
    // ASSERT_TRUE inside this void helper returns from the helper only. The calling test carries
    // on after a failed open.
    void OpenPort()
    {
        serial.OnSerialConfig();
        serial.OnOpenClosePort();
        ASSERT_TRUE(serial.PortOpen());
    }
    // The writes are copied under the line's mutex, so the test reads a whole snapshot rather than
    // a vector that may be growing.
    std::vector<Bytes> Writes()
    {
        std::lock_guard lock(line->mutex);
        return line->writes;
    }

    // Members are built in declaration order: host and options before ctx, calls before the fakes
    // that hold it, and line before the device given to the connection. Moving a member below one
    // of its users would hand over a reference to a member that is not yet built.
    LineHost host;
    ViewOptions options;
    ViewContext ctx{ViewHosts(host, host, host, host), options};
    Calls calls;
    FakePages pages{calls};
    FakePopups popups;
    FakeReports reports{calls};
    FakeInput input{calls};
    FakeOnline online{calls};
    FakeSteps steps{calls};
    // The line is shared with the FakeSerialDevice, so Writes sees what the connection sent
    // through the device.
    std::shared_ptr<test::FakeLine> line = std::make_shared<test::FakeLine>();
    SerialConnection serial{ctx, {pages, popups, reports, input, online, steps},
                            std::make_unique<test::FakeSerialDevice>(line), std::make_unique<NoIdentity>()};
};

TEST(SerialConnectionRooms, AModeIsToldToEveryPanelPageAndSoftSimulationWaitsForADownload)
{
    SerialRig r;
    r.online.phase = ConnectPhase::Connected;
    r.serial.OnOnlineDebugMode();
    EXPECT_EQ(r.serial.SimulatorMode(), kSimulatorUsbDebug);
    r.serial.OnModuleUartMode();
    EXPECT_EQ(r.serial.SimulatorMode(), kSimulatorUartDebug);
    // The first number is the mode (the UART prints as 2 in the next test). The second differs by
    // page: with the phase Connected, the Download page hears 1 while the panel pages hear 0.
    EXPECT_EQ(r.host.CallsStartingWith("Download.SetPortMode"), (Strings{"Download.SetPortMode 1 1", "Download.SetPortMode 2 1"}));
    for (const char* page : {"CtrlKey", "NumKey", "CtrlData"})
        EXPECT_EQ(r.host.CallsStartingWith(std::string(page) + ".SetPortMode"),
                  (Strings{std::string(page) + ".SetPortMode 1 0", std::string(page) + ".SetPortMode 2 0"}));

    r.host.Clear();
    // An acknowledged download refuses soft simulation: the mode stays the UART, the message is
    // shown, and no page hears a mode.
    r.online.state = DownloadState::Acknowledged;
    r.serial.OnSoftSimulateMode();
    EXPECT_EQ(r.serial.SimulatorMode(), kSimulatorUartDebug);
    EXPECT_EQ(r.host.messages, Strings{"Tvr file downloading....!!Error"});
    EXPECT_TRUE(r.host.CallsStartingWith("Download.SetPortMode").empty());

    r.online.state = DownloadState::Idle;
    r.serial.OnSoftSimulateMode();
    EXPECT_EQ(r.serial.SimulatorMode(), kSimulatorSoft);
    // In soft simulation, the UART mode command reports itself disabled.
    EXPECT_EQ(r.serial.OnUpdateModuleUartMode().enabled, false);
    EXPECT_EQ(r.calls.lines, Strings(3, "online leave mode")) << "a mode asks nothing of the other rooms";
}

// The on-line connection leaves the old mode while it still holds, and the
// pages hear of the new one with the phase that leaving left; the same mode
// chosen again leaves nothing.
TEST(SerialConnectionRooms, AnotherModeIsLeftBeforeThePagesHearOfIt)
{
    SerialRig r;
    r.serial.OnModuleUartMode();
    r.calls.lines.clear();
    r.host.Clear();
    r.online.phase = ConnectPhase::Connected;
    r.online.phaseAfterLeaving = ConnectPhase::Idle;
    // Records the mode while LeaveMode runs; "in mode 2" below shows the UART still holds at that
    // point.
    r.online.onLeave = [&r] { r.calls.Add("in mode " + Num(r.serial.SimulatorMode())); };

    // Here the same mode is chosen again, then on-line debug while already on the UART. Neither
    // leaves, yet between them the Download page hears "2 1".
    r.serial.OnModuleUartMode();
    r.serial.OnOnlineDebugMode();
    EXPECT_TRUE(r.calls.lines.empty()) << "still the UART";
    r.serial.OnModuleUsbMode();
    EXPECT_EQ(r.calls.lines, (Strings{"online leave mode", "in mode 2"}));
    // "1 0" for USB: leaving set the phase to Idle, and the Download page hears the phase that
    // leaving left, unlike "1 1" in the first test.
    EXPECT_EQ(r.host.CallsStartingWith("Download.SetPortMode"),
              (Strings{"Download.SetPortMode 2 1", "Download.SetPortMode 1 0"}));
}

TEST(SerialConnectionRooms, InSoftSimulationAFrameIsACommandForTheRoomThatDoesIt)
{
    SerialRig r;
    struct Case {
        uint8_t cmd;
        Bytes data;
        Strings calls;
    };
    // A page switch takes its page as two bytes big-endian or as one byte. A key frame is the key
    // then the event, with fromTouch 0. Select and state take a two-byte id, where 0x01 0x2D is
    // 301.
    const Case cases[] = {
        {0xE8, {0x00, 0x05}, {"pages switch 5"}},
        {0xE8, {0x07}, {"pages switch 7"}},
        {0xEA, {0x03, 0x02}, {"input key 3 2 0"}},
        {0xEC, {0x01, 0x2D}, {"input select 301 0"}},
        {0xC0, {}, {"module reset"}},
        {0xC1, {}, {"module number keys 1"}},
        {0xE6, {0x01, 0x2D, 0x02}, {"pages state 301 2"}},
        {0x77, {0x01}, {}}, // no such command: only logged
    };
    // Added before the frames, so the ids in the 0xEC and 0xE6 frames name a control the pages
    // know.
    r.pages.Add(kButtonId, kButtonType);
    for (const Case& c : cases) {
        r.calls.lines.clear();
        r.serial.OnCommRx(r.Frame(c.cmd, c.data));
        EXPECT_EQ(r.calls.lines, c.calls) << "command " << int(c.cmd);
    }
    // Eight frames give eight entries in received, the unknown 0x77 included.
    EXPECT_EQ(r.host.received.size(), std::size(cases)) << "every frame from the MCU is logged";

    // The page read answers with what the page engine says, on the line and in the log.
    r.OpenPort();
    // The page goes out big-endian after 0xE9: 0x0102 becomes 0x01 0x02. The port was opened first
    // because the answer goes on the line.
    r.pages.currentPage = 0x0102;
    r.serial.OnCommRx(r.Frame(0xE9, {}));
    EXPECT_EQ(r.Writes(), (std::vector<Bytes>{EncodeFrame(0xE9, Bytes{0x01, 0x02})}));
    EXPECT_EQ(r.host.loggedPackets.back(), (Bytes{0xE9, 0x01, 0x02}));
}

TEST(SerialConnectionRooms, AValueWriteFromTheMcuReachesTheControlWithThePopupsCoverThenTheFollowUp)
{
    SerialRig r;
    ValueBody& body = r.pages.Add(kValueId, 0x15);
    for (bool covered : {false, true}) {
        r.calls.lines.clear();
        r.popups.covered = covered;
        // The data is the id 0x012E (302), then the value 0x00 0x09. The control gets the value
        // bytes alone, with the cover the popups report. Only the after-event record follows; no
        // report is queued.
        r.serial.OnCommRx(r.Frame(0xE5, {0x01, 0x2E, 0x00, 0x09}));
        EXPECT_EQ(body.written, (Bytes{0x00, 0x09}));
        EXPECT_EQ(body.coveredAtWrite, covered);
        EXPECT_EQ(r.calls.lines, Strings{"reports after 302 follow-up"});
    }
}

// The connection here leaves every frame, as it would on the UART: over USB
// the frames are still its alone, never logged nor mirrored.
TEST(SerialConnectionRooms, OnUsbEveryFrameGoesToTheOnlineConnectionAndNothingRuns)
{
    SerialRig r;
    r.pages.Add(kButtonId, kButtonType);
    r.serial.OnModuleUsbMode();
    r.calls.lines.clear();
    r.online.takesFrames = false;
    // Neither a page switch nor a mirrored report runs, even though takesFrames is false. The
    // command prints in decimal: 0xE8 is 232 and kCmdReport is 235.
    r.serial.OnCommRx(r.Frame(0xE8, {0x00, 0x05}));
    r.serial.OnCommRx(r.Frame(kCmdReport, {0x01, 0x2D, kButtonReport, 0x04, 0x01, 0, 0}));
    EXPECT_EQ(r.calls.lines, (Strings{"online frame 232", "online frame 235"}));
    EXPECT_TRUE(r.host.received.empty());
    EXPECT_TRUE(r.host.loggedPackets.empty());
}

TEST(SerialConnectionRooms, OnTheUartAReportTheConnectionLeavesIsLoggedAndMirrored)
{
    SerialRig r;
    ValueBody& button = r.pages.Add(kButtonId, kButtonType);
    button.ReportToMcu = 1;
    r.serial.OnModuleUartMode();
    r.calls.lines.clear();

    // Report data: the id 0x01 0x2D (301), the type 0x21, then 0x04 and 0x01. The button gets
    // kOpSet with 1, and the queue gets type 33, id 301, 4 and 1 with send 1. This comes after the
    // on-line connection has seen the frame and before the follow-up with kNoBody.
    r.serial.OnCommRx(r.Frame(kCmdReport, {0x01, 0x2D, kButtonReport, 0x04, 0x01, 0, 0}));
    EXPECT_EQ(button.ops, Strings{Num(kOpSet) + " 1"});
    EXPECT_EQ(r.calls.lines, (Strings{"online frame 235", "reports queue 33 301 4 1 send 1", "reports actions",
                                      "reports flush", "pages update " + Num(kNoBody)}));
    const Bytes report{kCmdReport, 0x01, 0x2D, kButtonReport, 0x04, 0x01, 0, 0};
    EXPECT_EQ(r.host.loggedPackets, std::vector<Bytes>{report}) << "logged on the module's side";
    EXPECT_TRUE(r.host.received.empty());

    // A page report switches the simulated screen; a frame the connection takes stays its own.
    r.calls.lines.clear();
    // An id and type of all 0xFF mark a page report, and the bytes 0x00 0x03 give page 3.
    r.serial.OnCommRx(r.Frame(kCmdReport, {0xFF, 0xFF, 0xFF, 0x00, 0x03, 0, 0}));
    r.online.takesFrames = true;
    r.serial.OnCommRx(r.Frame(kCmdReport, {0x01, 0x2D, kButtonReport, 0x04, 0x00, 0, 0}));
    EXPECT_EQ(r.calls.lines, (Strings{"online frame 235", "pages switch 3", "online frame 235"}));
    // Two packets are logged: the button report and the page report. The frame the connection took
    // is not logged.
    EXPECT_EQ(r.host.loggedPackets.size(), 2u);
}

// What a control's mirrored report does is its class's, whatever the code:
// here a table gives the program's codes other rules.
TEST(SerialConnectionRooms, OnTheUartAControlsReportDoesWhatItsClassSays)
{
    // No builder makes a control here. The fake pages supply the controls, and the test needs only
    // each class's mirroredReport rule.
    const BodyBuildFn noBuild = [](const BodyRecord&, const BodyContext&) -> std::unique_ptr<CTavi_BodyGlo> {
        return nullptr;
    };
    // Declared before r, so it outlives the rig that is pointed at it: locals are destroyed in
    // reverse order.
    const BodyClass table[] = {
        {.type = 0x16, .build = noBuild, .mirroredReport = MirroredReport::Relayed},
        {.type = 0x10, .build = noBuild, .mirroredReport = MirroredReport::StateSet},
        {.type = 0x11, .build = noBuild, .mirroredReport = MirroredReport::ValueWritten},
        {.type = 0x12, .build = noBuild, .mirroredReport = MirroredReport::ValueAsked},
        {.type = 0x13, .build = noBuild, .mirroredReport = MirroredReport::None},
    };
    SerialRig r;
    r.ctx.bodyClasses = table;
    // The port is opened because the value-asked case sends a read request on the line.
    r.OpenPort();
    r.serial.OnModuleUartMode();
    ValueBody& relayed = r.pages.Add(310, 0x16);
    ValueBody& stated = r.pages.Add(311, 0x10);
    ValueBody& written = r.pages.Add(312, 0x11);
    r.pages.Add(313, 0x12);
    r.pages.Add(314, 0x13);
    r.pages.Add(315, 0x14); // a code without a class in the table
    const std::string frame = "online frame " + Num(kCmdReport);
    const Strings followUp = {"reports actions", "reports flush", "pages update " + Num(kNoBody)};
    auto with = [&](Strings first) {
        first.insert(first.begin(), frame);
        first.insert(first.end(), followUp.begin(), followUp.end());
        return first;
    };

    struct Case {
        const char* what;
        Bytes report;
        Strings calls;
    };
    // Ids 310 to 315 are 0x0136 to 0x013B. The relayed case queues d0 (2) and sends d1 as 0,
    // dropping the 0x07. The state report for 310 names type 0x10 while that control is 0x16, so
    // nothing runs beyond the frame. Type 0x14 has no class and does nothing.
    const Case cases[] = {
        {"relayed with its code alone", {0x01, 0x36, 0x16, 0x02, 0x07, 0, 0},
         with({"reports queue 22 310 2 0 send 1"})},
        {"its state set, then relayed", {0x01, 0x37, 0x10, 0x01, 0x01, 0, 0},
         with({"reports queue 16 311 1 1 send 1"})},
        {"a state for a control of another type", {0x01, 0x36, 0x10, 0x01, 0x01, 0, 0}, {frame}},
        {"its value written", {0x01, 0x38, 0x11, 0x00, 0x00, 0x00, 0x2A}, {frame, "reports after 312 follow-up"}},
        {"its value asked of the module", {0x01, 0x39, 0x12, 0x01, 0, 0, 0}, {frame}},
        {"nothing", {0x01, 0x3A, 0x13, 0x01, 0, 0, 0}, {frame}},
        {"no class", {0x01, 0x3B, 0x14, 0x01, 0, 0, 0}, {frame}},
    };
    for (const Case& c : cases) {
        r.calls.lines.clear();
        r.serial.OnCommRx(r.Frame(kCmdReport, c.report));
        EXPECT_EQ(r.calls.lines, c.calls) << c.what;
    }
    // Relaying applies no op to the control; of these classes, only the state-set one does.
    EXPECT_TRUE(relayed.ops.empty());
    EXPECT_EQ(stated.ops, Strings{Num(kOpSet) + " 1"});
    EXPECT_EQ(written.written, (Bytes{0x00, 0x00, 0x00, 0x2A})) << "the value after the type byte";
    // The single line write is the value-asked case's read request, carrying the id 0x0139 (313).
    EXPECT_EQ(r.Writes(), (std::vector<Bytes>{EncodeFrame(kCmdReadValue, Bytes{0x01, 0x39})}));
}

TEST(SerialConnectionRooms, APanelWriteTakesTheLineOnlyOnLineWithThePortOpenAndNoDownload)
{
    SerialRig r;
    r.pages.Add(kValueId, 0x15);
    CtrlDataFields fields;
    fields.selectedId = kValueId;
    // The panel's value 9 leaves ValueBody as the single byte 0x09 and is sent after the id
    // 0x012E.
    const Bytes packet = EncodeFrame(0xE5, Bytes{0x01, 0x2E, 0x09});

    struct Case {
        const char* what;
        uint8_t mode;
        bool portOpen;
        DownloadState state;
        bool sent;
    };
    const Case cases[] = {
        {"on-line, port closed", kSimulatorUartDebug, false, DownloadState::Idle, false},
        {"soft simulation", kSimulatorSoft, true, DownloadState::Idle, false},
        {"on-line, line free", kSimulatorUartDebug, true, DownloadState::Idle, true},
        {"on-line, a download has the line", kSimulatorUsbDebug, true, DownloadState::RawStream, false},
    };
    // The cases run in order on one rig. The port stays closed for the first case and, once
    // opened, stays open for the rest.
    for (const Case& c : cases) {
        if (c.portOpen && !r.serial.PortOpen())
            r.OpenPort();
        if (c.mode == kSimulatorSoft)
            r.serial.OnSoftSimulateMode();
        else if (c.mode == kSimulatorUsbDebug)
            r.serial.OnModuleUsbMode();
        else
            r.serial.OnModuleUartMode();
        // The state is set after the mode is chosen, so it bears on the write and not on the mode
        // change.
        r.online.state = c.state;
        size_t writesBefore = r.Writes().size();
        r.calls.lines.clear();
        EXPECT_EQ(r.serial.OnWriteBodyValue(9, fields), c.sent) << c.what;
        EXPECT_EQ(r.Writes().size(), writesBefore + (c.sent ? 1 : 0)) << c.what;
        if (c.sent) {
            EXPECT_EQ(r.Writes().back(), packet) << c.what;
        }
        // Every case, sent or not, hands the write to the control and runs its after-event step.
        EXPECT_EQ(r.calls.lines, Strings{"reports after 302 follow-up"}) << c.what;
    }
    // An unknown id finds no control, so nothing is written and the call returns false.
    fields.selectedId = 999;
    EXPECT_FALSE(r.serial.OnWriteBodyValue(9, fields)) << "no such control";
}

// The watch finds no device behind the path here (the identity source knows
// none), so its tick takes the port as lost.
TEST(SerialConnectionRooms, TheOnlineConnectionHearsEveryWayThePortClosesAndOpens)
{
    SerialRig r;
    r.OpenPort();
    r.serial.DrainSerialEvents();
    // ReopenPort closes the port without the on-line connection hearing of it. The reopen tick
    // then opens it and reports success as "reopened 1".
    r.serial.ReopenPort();
    EXPECT_FALSE(r.serial.PortOpen());
    r.serial.PortReopenTick();
    EXPECT_TRUE(r.serial.PortOpen());
    // With NoIdentity, the watch takes the open port as lost.
    r.serial.PortWatchTick();
    EXPECT_FALSE(r.serial.PortOpen());
    // The port is closed at this point, so the first toggle opens it without a record, and the
    // second closes it, heard as "port closed".
    r.serial.OnOpenClosePort();
    r.serial.OnOpenClosePort();
    EXPECT_FALSE(r.serial.PortOpen());
    EXPECT_EQ(r.calls.lines,
              (Strings{"online drain", "online reopened 1", "online port lost", "online port closed"}));
}

} // namespace
} // namespace tavi
