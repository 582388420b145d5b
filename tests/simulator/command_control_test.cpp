// The module, page, clock and control-value commands of soft simulation,
// through a fake line that records what the view writes. Expected frames are
// written out by hand.

#include <gtest/gtest.h>

#include "resource/module_packet.h"
#include "tests/simulator/command_rig.h"

namespace tavi::test {
namespace {

// Each test gets a fresh CommandRig whose resource has three pages, with controls 100 to 104 on
// page 0. The view's answers go to the fake line and are read back with Writes().
struct ControlCommands : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(rig.opened);
        // Opening the fake line is what lets answers reach line->writes. With the port closed an
        // answer is only logged, as AnswersWithThePortClosedAreOnlyLogged shows.
        ASSERT_TRUE(rig.OpenFakeLine());
    }
    // The cast holds because CommandBodyClasses builds every control of the resource from a
    // FakeBody subclass. Use it only with ids the resource defines.
    FakeBody& Fake(uint16_t id) { return static_cast<FakeBody&>(rig.Body(id)); }
    // An id and value bytes, as command 0xE5 carries them.
    static Bytes Write(uint16_t id, const Bytes& value)
    {
        // The id goes first, high byte first, then the value bytes unchanged; Write(100, {0x01})
        // gives 00 64 01.
        Bytes data = U16s({id});
        data.insert(data.end(), value.begin(), value.end());
        return data;
    }

    CommandRig rig;
};

// A frame is 0x55, LEN (CMD plus data bytes), CMD, data, SUM, 0xAA, where SUM is the low byte of
// CMD plus data. Here 0xEB + 0xFF = 0x1EA gives 0xEA. The two reports differ only in the page
// bytes and so in the sum: 0xEB + 0xFF + 0x02 = 0x1EC gives 0xEC.
const Bytes kPage0Report{0x55, 0x08, 0xEB, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xEA, 0xAA};
const Bytes kPage2Report{0x55, 0x08, 0xEB, 0x00, 0x00, 0xFF, 0x00, 0x02, 0x00, 0x00, 0xEC, 0xAA};

// ---- Pages

TEST_F(ControlCommands, PageSwitchTakesOneOrTwoBytes)
{
    // With no data, 0xE9 answers the current page in two bytes, high first; before any switch that
    // is 00 00, with SUM 0xE9.
    rig.Rx(0xE9, {});
    rig.Rx(0xE8, Bytes{0x02});
    rig.Rx(0xE9, {});
    EXPECT_EQ(rig.view->CurrentPage(), 2);
    // A single byte is the page number and two bytes are a big-endian one. Every switch is
    // reported, even one to the page already shown.
    rig.Rx(0xE8, Bytes{0x00});
    rig.Rx(0xE8, Bytes{0x00, 0x02});
    EXPECT_EQ(rig.view->CurrentPage(), 2);
    EXPECT_EQ(rig.Writes(), (std::vector<Bytes>{
                                {0x55, 0x03, 0xE9, 0x00, 0x00, 0xE9, 0xAA},
                                kPage2Report,
                                {0x55, 0x03, 0xE9, 0x00, 0x02, 0xEB, 0xAA},
                                kPage0Report,
                                kPage2Report,
                            }));
}

TEST_F(ControlCommands, PageSwitchWithoutDataOrBeyondThePagesChangesNothing)
{
    // None of these switch: the first has no page byte, 3 is past pages 0 to 2, and 0xFFFF is far
    // past them.
    rig.Rx(0xE8, {});
    rig.Rx(0xE8, Bytes{0x03});
    rig.Rx(0xE8, Bytes{0xFF, 0xFF});
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    EXPECT_TRUE(rig.Writes().empty());
    EXPECT_EQ(rig.host.presents, 3) << "the frame is still presented";
}

TEST_F(ControlCommands, ResetStartsOverAndReportsTheStartPage)
{
    rig.Rx(0xE8, Bytes{0x02});
    // 0xC2 sets number key mode 0 so that the reset's return to 1 can be seen. ClearWrites drops
    // the page 2 report, so only the reset's own report is checked.
    rig.Rx(0xC2, {});
    rig.ClearWrites();
    rig.Rx(0xC0, {});
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    EXPECT_EQ(rig.view->NumberKeyMode(), 1) << "back to the touch flag";
    EXPECT_EQ(rig.Writes(), std::vector<Bytes>{kPage0Report});
}

TEST_F(ControlCommands, NumberKeyMode)
{
    rig.Rx(0xC2, {});
    EXPECT_EQ(rig.view->NumberKeyMode(), 0);
    rig.Rx(0xC1, {});
    EXPECT_EQ(rig.view->NumberKeyMode(), 1);
}

// ---- Clock

TEST_F(ControlCommands, ClockReadsAnswerFromTheLocalClock)
{
    // Both answers are built from the fixed clock the rig installs, so the expected bytes do not
    // depend on when the test runs.
    rig.clock->now = LocalDateTime{2026, 12, 13, 0, 13, 45, 7}; // Sunday
    rig.Rx(0xD3, {});
    rig.Rx(0xD1, {});
    EXPECT_EQ(rig.Writes(), (std::vector<Bytes>{
                                {0x55, 0x06, 0xD3, 0x07, 0xEA, 0x0C, 0x0D, 0x00, 0xDD, 0xAA},
                                {0x55, 0x04, 0xD1, 0x0D, 0x2D, 0x07, 0x12, 0xAA},
                            }));
    // The log holds each answer as CMD and data, without the 0x55, LEN, SUM and 0xAA around it.
    ASSERT_EQ(rig.host.loggedPackets.size(), 2u) << "answers are logged as sent";
    EXPECT_EQ(rig.host.loggedPackets[1], (Bytes{0xD1, 0x0D, 0x2D, 0x07}));
}

TEST_F(ControlCommands, AnswersWithThePortClosedAreOnlyLogged)
{
    rig.view->ComPort().Close();
    rig.Rx(0xE9, {});
    EXPECT_TRUE(rig.Writes().empty());
    EXPECT_EQ(rig.host.loggedPackets, std::vector<Bytes>{(Bytes{0xE9, 0x00, 0x00})});
}

// ---- Reads

TEST_F(ControlCommands, ReadAnswersTheTypeAndItsFields)
{
    // The read answer for 100 is id 00 64, type 0x10, then ColorBody's two colour bytes 07 E0. LEN
    // 6 counts CMD, id, type and colour. SUM is 0xE0+0x64+0x10+0x07+0xE0 = 0x23B, low byte 0x3B.
    rig.Rx(0xE0, U16s({kValueBody}));
    // Control 102 gives no value, so the answer is FFFF alone in place of an id; 0xE0+0xFF+0xFF =
    // 0x2DE gives SUM 0xDE.
    rig.Rx(0xE0, U16s({kReportBody}));
    EXPECT_EQ(rig.Writes(), (std::vector<Bytes>{
                                {0x55, 0x06, 0xE0, 0x00, 0x64, 0x10, 0x07, 0xE0, 0x3B, 0xAA},
                                {0x55, 0x03, 0xE0, 0xFF, 0xFF, 0xDE, 0xAA}, // a type without a value
                            }));
}

TEST_F(ControlCommands, ReadOfAnUnknownIdIsNotAnswered)
{
    // Id 500 names no control, and empty data carries no id; neither is answered or logged.
    rig.Rx(0xE0, U16s({500}));
    rig.Rx(0xE0, {});
    EXPECT_TRUE(rig.Writes().empty());
    EXPECT_TRUE(rig.host.loggedPackets.empty());
}

TEST_F(ControlCommands, LongReadAnswerTakesTheLongForm)
{
    // LongTextBody reads 200 bytes, so CMD, id 00 65, type 0x12 and the text make LEN 204. The
    // frame carries the two length bytes 0x80 0xCC, whose low byte 0xCC is 204.
    rig.Rx(0xE0, U16s({kLongBody}));
    std::vector<Bytes> writes = rig.Writes();
    ASSERT_EQ(writes.size(), 1u);
    const Bytes& frame = writes[0];
    ASSERT_EQ(frame.size(), 3u + 204u + 2u); // 0x55, two length bytes, LEN = CMD + 203 data, SUM, 0xAA
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 7), (Bytes{0x55, 0x80, 0xCC, 0xE0, 0x00, 0x65, 0x12}));
    // Byte 7 is the first text byte. It follows 0x55, the two length bytes, CMD, the two id bytes
    // and the type.
    for (size_t i = 0; i < 200; ++i)
        ASSERT_EQ(frame[7 + i], uint8_t(i * 7)) << i;
    EXPECT_EQ(frame.back(), 0xAA);
}

// ---- Writes

TEST_F(ControlCommands, WriteValueCountsTheBytesTheFrameCarries)
{
    // value is what follows the id. color is what ColorBody keeps after its 16-bit cut, and count
    // is the number of value bytes it saw.
    struct Case {
        Bytes value;
        uint16_t color;
        uint8_t count;
    };
    // ReadWriteValue gives a value from which ColorBody keeps the low 16 bits. 01 02 03 is stored
    // as 0x0203; 00 00 00 32 and 32 both give 0x0032.
    const Case cases[] = {
        {{0x32}, 0x0032, 1},
        {{0x00, 0x00, 0x00, 0x32}, 0x0032, 4},
        {{0x01, 0x02, 0x03}, 0x0203, 3},
        {{0x12, 0x34}, 0x1234, 2},
    };
    for (const Case& c : cases) {
        rig.Rx(0xE5, Write(kValueBody, c.value));
        EXPECT_EQ(Fake(kValueBody).color, c.color);
        EXPECT_EQ(Fake(kValueBody).frame, c.count);
    }
}

// n is LEN - 3 counted from the low byte of LEN alone, as the module counts.
TEST_F(ControlCommands, WriteValueCountIsTakenFromTheLowByteOfLen)
{
    // The frame has CMD, two id bytes and 257 value bytes, so LEN is 260 = 0x104. Its low byte 4,
    // minus 3, leaves one value byte, 0x12.
    Bytes many(257, 0x00); // LEN 0x104: n = 1
    many[0] = 0x12, many[1] = 0x34, many[2] = 0x56, many[3] = 0x78;
    rig.Rx(0xE5, Write(kValueBody, many));
    EXPECT_EQ(Fake(kValueBody).color, 0x0012);
    EXPECT_EQ(Fake(kValueBody).frame, 1);

    // Here LEN is 1 + 2 + 255 = 258. ColorBody refuses the empty value, so the colour stays 0x0012
    // from the step before.
    Bytes none(255, 0x77); // LEN 0x102: below 3, n = 0, which this control refuses
    rig.Rx(0xE5, Write(kValueBody, none));
    EXPECT_EQ(Fake(kValueBody).color, 0x0012);
}

TEST_F(ControlCommands, WriteToNoControlDoesNothing)
{
    // One byte is half an id, empty data has none, and 500 is no control. None of them brings a
    // refresh, a present or an answer.
    rig.Rx(0xE5, Bytes{0x00});
    rig.Rx(0xE5, {});
    rig.Rx(0xE5, Write(500, {0x01}));
    EXPECT_TRUE(rig.host.refreshedValues.empty());
    EXPECT_EQ(rig.host.presents, 0);
    EXPECT_TRUE(rig.Writes().empty());
}

TEST_F(ControlCommands, WriteReachesControlsOfPagesNotShown)
{
    // A write finds its control by id across every page, not only on the page shown.
    rig.Rx(0xE5, Write(kOtherPageBody, {0x12, 0x34}));
    EXPECT_EQ(Fake(kOtherPageBody).color, 0x1234);
}

TEST_F(ControlCommands, WriteRefreshesTheDataPageAndPresents)
{
    // 0xF800 is drawn over control 100's rectangle, 10 to 19 on both axes. Pixel (15,15) turns
    // red, stored as blue, green, red bytes {0, 0, 248}.
    rig.Rx(0xE5, Write(kValueBody, {0xF8, 0x00}));
    EXPECT_EQ(rig.host.refreshedValues, std::vector<uint16_t>{kValueBody});
    EXPECT_GE(rig.host.presents, 1);
    EXPECT_EQ(rig.Px(15, 15), (Pixel{0, 0, 248}));
}

TEST_F(ControlCommands, LocalReportOfAWriteRunsThePageActionsButIsNotSent)
{
    // ReleaseBody's report is marked local. The view runs the page's action for it, and the only
    // thing sent is the page report that results.
    rig.Rx(0xE5, Write(kReportBody, {0x01}));
    EXPECT_EQ(rig.view->CurrentPage(), 2) << "the release of 102 switches to page 2";
    EXPECT_EQ(rig.Writes(), std::vector<Bytes>{kPage2Report});
}

// A write the control refuses (no value bytes for 100, any write for 103)
// leaves it as it was; the data page still refreshes, as after every write.
TEST_F(ControlCommands, RefusedWriteLeavesTheControlAndStillRefreshes)
{
    // There are no value bytes after the id, so ColorBody refuses. 103 is a RefusingBody, which
    // refuses every write.
    rig.Rx(0xE5, U16s({kValueBody}));
    rig.Rx(0xE5, Write(kRefusingBody, {0x01}));
    EXPECT_EQ(Fake(kValueBody).color, kValueBodyColor);
    EXPECT_EQ(Fake(kValueBody).draws, 1) << "drawn at page show only";
    EXPECT_EQ(rig.host.refreshedValues, (std::vector<uint16_t>{kValueBody, kRefusingBody}));
    EXPECT_TRUE(rig.Writes().empty());
}

// ---- Control state

TEST_F(ControlCommands, StateCommandHidesShowsAndDisables)
{
    // The data is id 00 64 (100) and an op byte: 2 hides, 1 shows and 0 disables.
    rig.Rx(0xE6, Bytes{0x00, 0x64, 0x02});
    EXPECT_EQ(rig.Body(kValueBody).State, kBodyHidden);
    rig.Rx(0xE6, Bytes{0x00, 0x64, 0x01});
    EXPECT_EQ(rig.Body(kValueBody).State, kBodyShown);
    rig.Rx(0xE6, Bytes{0x00, 0x64, 0x00});
    EXPECT_EQ(rig.Body(kValueBody).State, kBodyDisabled);
    // Op 9 is not handled, and op 3 acts only on a waveform, so the state stays disabled. Id
    // 0x01F4 = 500 names no control and gets no answer.
    rig.Rx(0xE6, Bytes{0x00, 0x64, 0x09});
    rig.Rx(0xE6, Bytes{0x00, 0x64, 0x03}); // not a waveform
    EXPECT_EQ(rig.Body(kValueBody).State, kBodyDisabled);
    rig.Rx(0xE6, Bytes{0x01, 0xF4, 0x02});
    EXPECT_TRUE(rig.Writes().empty());
}

TEST_F(ControlCommands, HeldBackSamplesAreDrawnUnlessAPopupCoversTheControl)
{
    int draws = Fake(kWaveBody).draws;
    // The popup rectangle, 80,0 to 120,40, covers control 104's rectangle of 90..99 by 10..19. So
    // op 3 on id 0x0068 draws nothing and presents nothing.
    rig.view->SetPopupOwner(kRefusingBody, 80, 0, 120, 40, 0x22);
    rig.Rx(0xE6, Bytes{0x00, 0x68, 0x03});
    EXPECT_EQ(Fake(kWaveBody).draws, draws);
    EXPECT_EQ(rig.host.presents, 0);
    rig.view->ClearPopupOwner(kRefusingBody);
    // With the popup gone, the same op draws the held-back samples once and presents once.
    rig.Rx(0xE6, Bytes{0x00, 0x68, 0x03});
    EXPECT_EQ(Fake(kWaveBody).draws, draws + 1);
    EXPECT_EQ(rig.host.presents, 1);
}

// ---- The control-data page's write

TEST_F(ControlCommands, PanelWriteSetsTheSelectedControlAndLogsThePacket)
{
    rig.view->OnWriteBodyValue(0x1234, {.selectedId = kValueBody});
    EXPECT_EQ(Fake(kValueBody).color, 0x1234);
    ASSERT_EQ(rig.host.received.size(), 1u);
    // The logged packet is 0xE5, then the id 00 64, then the four packet bytes ColorBody returns
    // high first: 00 00 12 34.
    EXPECT_EQ(rig.host.received[0], (Bytes{0xE5, 0x00, 0x64, 0x00, 0x00, 0x12, 0x34}));
    EXPECT_FALSE(rig.host.fromMcu[0]) << "a packet for a real module";
    EXPECT_TRUE(rig.Writes().empty()) << "soft simulation sends nothing";
}

TEST_F(ControlCommands, PanelWriteWithoutSelectionOrRefusedDoesNothing)
{
    // The three cases are no selection, an unknown id, and a control that refuses. None of them
    // reaches the log or the data page.
    rig.view->OnWriteBodyValue(1, {});
    rig.view->OnWriteBodyValue(1, {.selectedId = 500});
    rig.view->OnWriteBodyValue(1, {.selectedId = kRefusingBody});
    EXPECT_TRUE(rig.host.received.empty());
    EXPECT_TRUE(rig.host.refreshedValues.empty());
}

// ---- Log and unknown codes

TEST_F(ControlCommands, ReceivedFramesAndStrayRunsAreLoggedWhileTheLogIsShown)
{
    // While the log is hidden, neither the stray run nor the frame is recorded.
    rig.Stray(Bytes{1, 2, 3, 4, 5});
    rig.Rx(0x42, Bytes{0x10});
    EXPECT_TRUE(rig.host.rawRuns.empty());
    EXPECT_TRUE(rig.host.received.empty());

    // Once the host reports the log shown, both are recorded and flagged as coming from the MCU
    // side.
    rig.host.logShown = true;
    rig.Stray(Bytes{1, 2, 3, 4, 5});
    rig.Rx(0x42, Bytes{0x10});
    EXPECT_EQ(rig.host.rawRuns, std::vector<Bytes>{(Bytes{1, 2, 3, 4, 5})});
    EXPECT_EQ(rig.host.received, std::vector<Bytes>{(Bytes{0x42, 0x10})});
    EXPECT_TRUE(rig.host.fromMcu[0]);
    EXPECT_EQ(rig.host.rawFromMcu, std::vector<bool>{true});
    EXPECT_TRUE(rig.Writes().empty()) << "unknown codes get no answer";
}

// ---- Modes

TEST_F(ControlCommands, OnlineUsbModeDropsFramesUnlogged)
{
    // In online USB mode incoming frames are not executed, answered, logged or presented. presents
    // is zeroed after the mode switch, so only later presents count.
    rig.view->OnModuleUsbMode();
    rig.host.logShown = true;
    rig.host.presents = 0;
    rig.Rx(0xE9, {});
    rig.Rx(0xE8, Bytes{0x02});
    rig.Stray(Bytes{1, 2, 3});
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    EXPECT_TRUE(rig.Writes().empty());
    EXPECT_TRUE(rig.host.received.empty());
    EXPECT_TRUE(rig.host.rawRuns.empty());
    EXPECT_TRUE(rig.host.loggedPackets.empty());
    EXPECT_EQ(rig.host.presents, 0);
}

TEST_F(ControlCommands, OnlineUartModeLogsTheModulesPacketsWithoutExecutingThem)
{
    // In online UART mode, frames on the line come from the module. They are logged as packets but
    // not executed, so the page stays 0.
    rig.view->OnModuleUartMode();
    rig.host.logShown = true;
    rig.Rx(0xE9, Bytes{0x00, 0x01});
    rig.Rx(0xE8, Bytes{0x02});
    rig.Rx(0x00, Bytes{0x01, 0x02}); // the identification answer is not a log line here
    rig.Stray(Bytes{1, 2, 3});
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    EXPECT_TRUE(rig.Writes().empty());
    EXPECT_EQ(rig.host.loggedPackets, (std::vector<Bytes>{{0xE9, 0x00, 0x01}, {0xE8, 0x02}}));
    EXPECT_EQ(rig.host.rawRuns, std::vector<Bytes>{(Bytes{1, 2, 3})});
    EXPECT_TRUE(rig.host.received.empty());
    EXPECT_EQ(rig.host.rawFromMcu, std::vector<bool>{false}) << "the module's stray bytes";

    rig.host.loggedPackets.clear();
    // With a module on the line, ReadBodyData answers nothing locally.
    rig.view->ReadBodyData(kValueBody, true);
    EXPECT_TRUE(rig.host.loggedPackets.empty()) << "reads are not answered with a real module on the line";
}

TEST_F(ControlCommands, ReadByIdIsOnlyLogged)
{
    rig.view->OnModuleUsbMode();
    // The log gets the same bytes the 0xE0 answer for 100 carries, CMD through the colour bytes,
    // with no frame around them; nothing is written to the line.
    rig.view->ReadBodyData(kValueBody, true);
    EXPECT_TRUE(rig.Writes().empty());
    EXPECT_EQ(rig.host.loggedPackets, std::vector<Bytes>{(Bytes{0xE0, 0x00, 0x64, 0x10, 0x07, 0xE0})});
}

// Every control command with its data cut at every length: fields the frame
// lacks read as zeros and nothing is read past the frame.
TEST_F(ControlCommands, ShortDataIsSafe)
{
    // The test expects page 0 at the end: a one-byte 00 to 0xE8 is page 0, and 00 64 is page 100,
    // beyond the pages. 0xE6 cut at three or more bytes is id 100 with op 2, which hides it.
    const Bytes full{0x00, 0x64, 0x02, 0x7F, 0x01, 0xFF, 0xFF};
    for (uint8_t code : {0xC1, 0xC2, 0xD1, 0xD3, 0xE0, 0xE5, 0xE6, 0xE8, 0xE9, 0xEA, 0xEC})
        for (size_t n = 0; n <= full.size(); ++n)
            rig.Rx(code, Bytes(full.begin(), full.begin() + n));
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    EXPECT_EQ(rig.Body(kValueBody).State, kBodyHidden) << "0xE6 with id 100 and op 2";
}

} // namespace
} // namespace tavi::test
