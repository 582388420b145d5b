/*
 * Checks the view's report queue through ReportRig: FlushReports takes queued reports and, by port
 * and mode, writes them to the line, logs them or does neither, while a local report runs page
 * actions, is never sent and stops a flush where it stands. The queue's limit of 128 entries and
 * its emptying at initial update are covered too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/simulator/report_rig.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Whole frames as written on the line, compared byte for byte rather than built from fields.
const Bytes kTouch100Released = {0x55, 0x08, 0xEB, 0x00, 0x64, 0x20, 0x01, 0x00, 0x00, 0x00, 0x70, 0xAA};
const Bytes kPage1 = {0x55, 0x08, 0xEB, 0x00, 0x00, 0xFF, 0x00, 0x01, 0x00, 0x00, 0xEB, 0xAA};
const Bytes kPage2 = {0x55, 0x08, 0xEB, 0x00, 0x00, 0xFF, 0x00, 0x02, 0x00, 0x00, 0xEC, 0xAA};
// As logged: the command, then the 7 data bytes.
const Bytes kTouch100Logged = {0xEB, 0x00, 0x64, 0x20, 0x01, 0x00, 0x00, 0x00};
const Bytes kPage1Logged = {0xEB, 0x00, 0x00, 0xFF, 0x00, 0x01, 0x00, 0x00};

// Control 100 of type 0x20 whose one action switches to page 1, so a page frame on the line shows
// that the actions ran.
TvrWriter TouchAreaSwitchingToPageOne()
{
    return ModuleWith({ValueRecord(0x20, 100), ActionFrame(100, 0, kActionSwitchPage, 1)});
}

TEST(ReportFlush, ReportsGoOnTheLineAndInTheLogInSoftSimulation)
{
    ReportRig r(ModuleWith({ValueRecord(0x20, 100)}));
    ASSERT_TRUE(r.OpenPort());
    r.view().QueueReport(0x20, 100, 1, 0, 0, 0, 1);
    r.view().FlushReports();
    EXPECT_EQ(r.Writes(), std::vector<Bytes>{kTouch100Released});
    EXPECT_EQ(r.host().loggedPackets, std::vector<Bytes>{kTouch100Logged});
    EXPECT_EQ(r.host().refreshedValues, std::vector<uint16_t>{100});

    // GuiSwitch puts its own page frame on the line after the report; the queue is empty by then.
    r.view().GuiSwitch(2);
    EXPECT_EQ(r.Writes().back(), kPage2);
    EXPECT_EQ(r.view().Reports().Count(), 0u);
}

TEST(ReportFlush, WithThePortClosedReportsAreOnlyLogged)
{
    ReportRig r(ModuleWith({ValueRecord(0x20, 100)}));
    r.view().QueueReport(0x20, 100, 1, 0, 0, 0, 1);
    r.view().FlushReports();
    EXPECT_TRUE(r.Writes().empty());
    EXPECT_EQ(r.host().loggedPackets, std::vector<Bytes>{kTouch100Logged});
}

TEST(ReportFlush, OnLineModesKeepTheSimulatedScreensReportsOffTheLine)
{
    ReportRig r(ModuleWith({ValueRecord(0x20, 100)}));
    ASSERT_TRUE(r.OpenPort());
    r.view().OnModuleUsbMode();
    r.view().QueueReport(0x20, 100, 1, 0, 0, 0, 1);
    r.view().FlushReports();
    EXPECT_TRUE(r.Writes().empty()) << "USB debugging: logged, not sent";
    EXPECT_EQ(r.host().loggedPackets, std::vector<Bytes>{kTouch100Logged});
    // In UART mode the report is neither sent nor logged, so the log still holds only the USB one.
    r.view().OnModuleUartMode();
    r.view().QueueReport(0x20, 100, 1, 0, 0, 0, 1);
    r.view().FlushReports();
    EXPECT_TRUE(r.Writes().empty()) << "UART debugging: nowhere";
    EXPECT_EQ(r.host().loggedPackets.size(), 1u);
    EXPECT_EQ(r.view().Reports().Count(), 0u) << "taken all the same";
}

TEST(ReportFlush, LocalReportRunsThePageActionsButNeverLeaves)
{
    ReportRig r(TouchAreaSwitchingToPageOne());
    ASSERT_TRUE(r.OpenPort());
    // With send 0 the report is local: the action switches the page, and only that switch is
    // written and logged.
    r.Event(0x20, 100, 1, 0, /*send*/ 0);
    EXPECT_EQ(r.view().CurrentPage(), 1) << "the actions saw it";
    EXPECT_EQ(r.Writes(), std::vector<Bytes>{kPage1}) << "only the page switch went out";
    EXPECT_EQ(r.host().loggedPackets, std::vector<Bytes>{kPage1Logged});
    EXPECT_EQ(r.host().refreshedValues, std::vector<uint16_t>{0}) << "no refresh for the local one";
}

TEST(ReportFlush, LocalEntryAtTheHeadHoldsTheOthersUntilTheNextFlush)
{
    ReportRig r(ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x21, 5)}));
    r.view().QueueLocalReport(0x21, 5, 1, 1, 0, 0);
    r.view().QueueReport(0x20, 100, 1, 0, 0, 0, 1);
    // The flush stops at the local head entry and drops it, logging nothing; the report behind it
    // waits, so the count goes from 2 to 1, and the next flush logs it.
    r.view().FlushReports();
    EXPECT_TRUE(r.host().loggedPackets.empty());
    EXPECT_EQ(r.view().Reports().Count(), 1u);
    r.view().FlushReports();
    EXPECT_EQ(r.host().loggedPackets, std::vector<Bytes>{kTouch100Logged});
}

// The page engine's flush takes the local entry; the event's own flush sends
// what stood behind it, then the page switch the actions caused.
TEST(ReportFlush, HeldReportsGoOutWithTheSameEventsLastFlush)
{
    ReportRig r(TouchAreaSwitchingToPageOne());
    ASSERT_TRUE(r.OpenPort());
    r.view().QueueLocalReport(0x21, 5, 1, 1, 0, 0);
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.view().CurrentPage(), 1);
    EXPECT_EQ(r.Writes(), (std::vector<Bytes>{kTouch100Released, kPage1}));
    EXPECT_EQ(r.host().loggedPackets, (std::vector<Bytes>{kTouch100Logged, kPage1Logged}));
    EXPECT_EQ(r.view().Reports().Count(), 0u);
}

TEST(ReportFlush, FullQueueKeepsTheFirst128AndSaysSoInTheLog)
{
    for (Edition edition : {Edition::English, Edition::Chinese}) {
        ReportRig r(ModuleWith({}), edition);
        // 129 reports are queued; the 129th, id 128, is refused with one log note naming the limit
        // 128 and the type 0x20, in both editions.
        for (uint16_t id = 0; id < 129; ++id)
            r.view().QueueReport(0x20, id, 1, 0, 0, 0, 1);
        ASSERT_EQ(r.host().logNotes.size(), 1u);
        EXPECT_NE(r.host().logNotes[0].find("128"), std::string::npos) << r.host().logNotes[0];
        EXPECT_NE(r.host().logNotes[0].find("0x20"), std::string::npos);
        r.view().FlushReports();
        ASSERT_EQ(r.host().loggedPackets.size(), 128u);
        // Index 2 of a logged packet is the id's low byte (command, id high, id low), so for these
        // ids it equals the id.
        EXPECT_EQ(r.host().loggedPackets.front()[2], 0) << "id 0 first";
        EXPECT_EQ(r.host().loggedPackets.back()[2], 127) << "id 127 last; 128 was refused";
    }
}

TEST(ReportFlush, InitialUpdateEmptiesTheQueue)
{
    ReportRig r(ModuleWith({}));
    // Left in place, the local entry would hold the report behind it past the start page's flush.
    r.view().QueueLocalReport(0x21, 5, 1, 1, 0, 0);
    r.view().QueueReport(0x20, 1, 1, 0, 0, 0, 1);
    r.view().OnInitialUpdate();
    // Cleared after the initial update, so only the later flush is measured.
    r.host().Clear();
    r.view().FlushReports();
    EXPECT_TRUE(r.host().loggedPackets.empty());
}

} // namespace
} // namespace tavi::test
