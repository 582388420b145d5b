/*
 * Checks how a body report is turned into bytes on the line, which of logging and sending each
 * mode and port state allows, and how the report ring holds entries. Reports are queued with a
 * send value and taken in queue order by Dequeue. PeekNew reads entries without removing them and
 * marks each one seen. Every ring test queues the same report except for its id, so bodyId alone
 * shows the order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "resource/module_packet.h"
#include "controls/body_report.h"
#include "simulator/report_queue.h"

namespace tavi {
namespace {

// The expected vectors read start byte, length, command, the id high byte first, type, four data
// bytes, checksum and end byte.
std::vector<uint8_t> Frame(const BodyReport& report)
{
    auto data = report.Payload();
    return EncodeFrame(kReportCommand, data);
}

TEST(BodyReport, BytesOnTheLine)
{
    // The checksum is the low byte of the sum from the command on: 0xEB+0x64+0x20+0x01 = 368 =
    // 0x170, kept as 0x70.
    EXPECT_EQ(Frame({100, 0x20, {1, 0, 0, 0}}),
              (std::vector<uint8_t>{0x55, 0x08, 0xEB, 0x00, 0x64, 0x20, 0x01, 0x00, 0x00, 0x00, 0x70, 0xAA}))
        << "touch area 100 released";
    EXPECT_EQ(Frame({0, kReportPageSwitch, {0, 2, 0, 0}}),
              (std::vector<uint8_t>{0x55, 0x08, 0xEB, 0x00, 0x00, 0xFF, 0x00, 0x02, 0x00, 0x00, 0xEC, 0xAA}))
        << "page 2";
    // Number box 0x1234 with 0x89ABCDEF: 235+18+52+34+137+171+205+239 = 1091 = 0x443.
    EXPECT_EQ(Frame({0x1234, 0x22, {0x89, 0xAB, 0xCD, 0xEF}}),
              (std::vector<uint8_t>{0x55, 0x08, 0xEB, 0x12, 0x34, 0x22, 0x89, 0xAB, 0xCD, 0xEF, 0x43, 0xAA}));
}

TEST(BodyReport, RouteByModeAndPort)
{
    struct Case {
        uint8_t mode;
        bool open, log, send;
    };
    // Mode 0 logs, and sends only while the port is open. Mode 1 logs but never sends, and mode 2
    // does neither.
    for (Case c : {Case{0, true, true, true}, Case{0, false, true, false}, Case{1, true, true, false},
                   Case{1, false, true, false}, Case{2, true, false, false}, Case{2, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " open " << c.open);
        ReportRoute route = RouteReports(c.mode, c.open);
        EXPECT_EQ(route.log, c.log);
        EXPECT_EQ(route.send, c.send);
    }
}

BodyReport Numbered(uint16_t id)
{
    return {id, 0x20, {1, 0, 0, 0}};
}

TEST(ReportRing, TakesInQueueOrderAcrossTheWrap)
{
    ReportRing ring;
    ReportEntry e;
    // Three rounds of 100 pass 300 entries through 128 slots, so head and tail wrap twice and both
    // end at 300 % 128 = 44.
    for (uint16_t round = 0; round < 3; ++round) {
        for (uint16_t i = 0; i < 100; ++i)
            ASSERT_TRUE(ring.Queue(Numbered(uint16_t(round * 100 + i)), 1));
        for (uint16_t i = 0; i < 100; ++i) {
            ASSERT_TRUE(ring.Dequeue(e));
            EXPECT_EQ(e.report.bodyId, round * 100 + i);
            EXPECT_EQ(e.Disposition(), kReportToSend);
        }
        EXPECT_FALSE(ring.Dequeue(e)) << "empty";
    }
    EXPECT_EQ(ring.Head(), 300 % 128);
    EXPECT_EQ(ring.Tail(), 300 % 128);
}

TEST(ReportRing, FullRingKeepsTheFirst128AndRefusesTheRest)
{
    ReportRing ring;
    // All 128 slots take an entry and head comes back to tail, so only Count tells a full ring
    // from an empty one.
    for (uint16_t i = 0; i < 128; ++i)
        ASSERT_TRUE(ring.Queue(Numbered(i), 1));
    EXPECT_FALSE(ring.Queue(Numbered(128), 1)) << "the 129th";
    EXPECT_EQ(ring.Count(), 128u) << "a full ring does not read as empty";
    ReportEntry e;
    for (uint16_t i = 0; i < 128; ++i) {
        ASSERT_TRUE(ring.Dequeue(e));
        EXPECT_EQ(e.report.bodyId, i);
    }
    EXPECT_FALSE(ring.Dequeue(e));
    EXPECT_TRUE(ring.Queue(Numbered(7), 1)) << "room again";
}

TEST(ReportRing, LocalEntryAtTheHeadIsFreedAndEndsTheTake)
{
    ReportRing ring;
    ring.Queue(Numbered(1), 2);
    ring.Queue(Numbered(2), 1);
    ring.Queue(Numbered(3), 0); // any send value but 1 is local
    ReportEntry e;
    e.report.bodyId = 99;
    // With entry 1 local, Dequeue frees it and returns false instead of going on to entry 2.
    EXPECT_FALSE(ring.Dequeue(e)) << "local at the head";
    EXPECT_EQ(e.report.bodyId, 99) << "nothing copied out";
    EXPECT_EQ(ring.Count(), 2u);
    ASSERT_TRUE(ring.Dequeue(e));
    EXPECT_EQ(e.report.bodyId, 2);
    // This call frees local entry 3 and returns false again, which leaves the ring empty.
    EXPECT_FALSE(ring.Dequeue(e));
    EXPECT_EQ(ring.Count(), 0u);
}

TEST(ReportRing, PeekNewMarksEachEntrySeenOnce)
{
    ReportRing ring;
    ring.Queue(Numbered(1), 1);
    ring.Queue(Numbered(2), 2);
    ReportEntry e;
    ASSERT_TRUE(ring.PeekNew(e));
    EXPECT_EQ(e.report.bodyId, 1);
    EXPECT_TRUE(e.Seen());
    EXPECT_EQ(e.Disposition(), kReportToSend) << "the mark keeps the low byte";
    ASSERT_TRUE(ring.PeekNew(e));
    EXPECT_EQ(e.report.bodyId, 2);
    // The seen mark is ORed over the disposition, so the entry queued with send value 2 reads
    // kReportSeen | kReportLocal.
    EXPECT_EQ(e.status, kReportSeen | kReportLocal);
    EXPECT_FALSE(ring.PeekNew(e));
    ring.Queue(Numbered(3), 1);
    ASSERT_TRUE(ring.PeekNew(e));
    EXPECT_EQ(e.report.bodyId, 3) << "only the new one";
    ASSERT_TRUE(ring.Dequeue(e));
    EXPECT_TRUE(e.Seen()) << "taken with its mark";
    ring.Reset();
    EXPECT_FALSE(ring.PeekNew(e));
    EXPECT_FALSE(ring.Dequeue(e));
}

} // namespace
} // namespace tavi
