// The report pipeline alone, against fakes of the page engine (ReportPages)
// and of the serial connection (ReportLine): what a flush puts on the line,
// how a value travels along links, and the page switch an action asks for.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "controls/body_value.h"
#include "resource/module_packet.h"
#include "resource/resource_format.h"
#include "simulator/page_actions.h"
#include "simulator/popup_input_room.h"
#include "simulator/report_pipeline.h"
#include "tests/support/fake_view_host.h"

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

constexpr uint8_t kTouchType = 0x20; // its actions react to the release
constexpr uint8_t kDialType = 0x15;  // an integer value, no actions

// The pipeline takes each type's action trigger from options.bodyClasses, which PipelineRig sets
// to this table.
const BodyClass kClasses[] = {
    {.type = kTouchType, .actionTrigger = ActionTrigger::Release},
    {.type = kDialType},
};

// An integer control: every operation that changes it reports the new value
// and hands it on to the links.
class Dial : public CTavi_BodyGlo {
public:
    // BodyID names the control and LinkBodyID the one its changes are handed to; kNoBody, the
    // default in FakePages::Add, leaves it unlinked.
    Dial(uint16_t id, uint16_t link)
    {
        BodyID = id;
        LinkBodyID = link;
    }
    // Records every op, changed or not, then sets 0 on reset, adds, sets or otherwise subtracts;
    // an unchanged value gives an empty event. For example value 4 with kOpAdd of 3 becomes 7,
    // reporting a data byte 7 and passing on Integer(7); the reported byte keeps only the low 8
    // bits.
    BodyEvent ApplyOp(uint8_t op, const BodyValue& v) override
    {
        applied.push_back(op);
        uint32_t before = value;
        value = op == kOpReset ? 0 : op == kOpAdd ? value + v.n : op == kOpSet ? v.n : value - v.n;
        if (value == before)
            return {};
        BodyEvent event;
        event.report = ReportOf(BodyID, kDialType, uint8_t(value));
        event.passOn = BodyValue::Integer(value);
        return event;
    }
    uint32_t value = 0;
    std::vector<uint8_t> applied;
};

// Stands for the page engine: the test fills the bodies and the action list, and each state
// change, page switch, back and update pass is recorded as a string in call order.
class FakePages : public ReportPages {
public:
    const std::vector<std::unique_ptr<CTavi_BodyGlo>>& Bodies() const override { return bodies; }
    // Linear search by BodyID; an unknown id gives nullptr.
    CTavi_BodyGlo* FindBody(uint16_t id) override
    {
        for (auto& b : bodies)
            if (b->BodyID == id)
                return b.get();
        return nullptr;
    }
    std::span<const uint8_t> ActionList() const override { return actions; }
    void SetBodyState(uint16_t id, uint8_t state) override
    {
        calls.push_back("state " + std::to_string(id) + " " + std::to_string(state));
    }
    void GuiSwitch(uint16_t page) override { calls.push_back("switch " + std::to_string(page)); }
    void GuiBack() override { calls.push_back("back"); }
    void UpdatePageBodies(uint16_t exceptId) override { calls.push_back("update " + std::to_string(exceptId)); }

    // The returned reference stays valid as more Dials are added, since the vector holds them
    // through unique_ptrs.
    Dial& Add(uint16_t id, uint16_t link = kNoBody)
    {
        bodies.push_back(std::make_unique<Dial>(id, link));
        return static_cast<Dial&>(*bodies.back());
    }

    std::vector<std::unique_ptr<CTavi_BodyGlo>> bodies;
    Bytes actions;
    Strings calls;
};

// Stands for the serial connection: route says whether a flush logs and sends, both on by default,
// and sent keeps a copy of each payload.
class FakeLine : public ReportLine {
public:
    ReportRoute RouteNow() const override { return route; }
    void SendReport(std::span<const uint8_t> payload) override { sent.emplace_back(payload.begin(), payload.end()); }

    ReportRoute route{.log = true, .send = true};
    std::vector<Bytes> sent;
};

// The pop-up room takes the page side as PopupPages; the pipeline never opens
// one in these tests.
class NoPopupPages : public PopupPages {
public:
    CTavi_BodyGlo* FindBody(uint16_t) override { return nullptr; }
    uint16_t KeyboardElementIndex() const override { return kNoIndex; }
    void ReplayDrawElement(uint16_t) override {}
};

// Wires one pipeline and one pop-up room to the fakes; a single FakeViewHost fills all four host
// roles and records refreshes, logged packets and log notes.
struct PipelineRig {
    PipelineRig() { options.bodyClasses = kClasses; }

    void AddAction(uint16_t source, uint8_t action, uint16_t target, uint8_t operand = 0)
    {
        // An action record is the source id high then low, a zero byte, the action, the target id
        // high then low and the operand; source 100 with target 50 gives 0x00 0x64 0 action 0x00
        // 0x32 operand, framed with 0xC0 and appended to the action list.
        Bytes frame = EncodeFrame(0xC0, Bytes{uint8_t(source >> 8), uint8_t(source), 0, action, uint8_t(target >> 8),
                                              uint8_t(target), operand});
        pages.actions.insert(pages.actions.end(), frame.begin(), frame.end());
    }

    test::FakeViewHost host;
    ViewOptions options;
    ViewContext ctx{ViewHosts(host, host, host, host), options};
    FakePages pages;
    FakeLine line;
    NoPopupPages popupPages;
    ReportPipeline reports{ctx, pages, popups, line};
    PopupInputRoom popups{ctx, popupPages, reports};
};

// The line's payload of a report: the id, the type, then the four data bytes.
Bytes Payload(uint16_t id, uint8_t type, uint8_t d0)
{
    // For example Payload(0x0102, kTouchType, 1) is {0x01, 0x02, 0x20, 1, 0, 0, 0}; the other
    // three data bytes are zero in every test here.
    return {uint8_t(id >> 8), uint8_t(id), type, d0, 0, 0, 0};
}

TEST(ReportPipelineRooms, AFlushSendsAndLogsTheQueuedReportsInOrderUpToALocalOne)
{
    PipelineRig r;
    r.reports.QueueReport(kTouchType, 0x0102, 1, 0, 0, 0, kReportToSend);
    r.reports.QueueReport(kDialType, 7, 9, 0, 0, 0, kReportToSend);
    r.reports.QueueLocalReport(kTouchType, 8, 1, 0, 0, 0);
    r.reports.QueueReport(kDialType, 9, 3, 0, 0, 0, kReportToSend);

    // Four entries wait: two to send, a local one, then one more. The flush sends and logs the
    // first two in order and refreshes their ids, then takes the local entry and stops.
    r.reports.FlushReports();
    const std::vector<Bytes> firstTwo = {Payload(0x0102, kTouchType, 1), Payload(7, kDialType, 9)};
    EXPECT_EQ(r.line.sent, firstTwo);
    EXPECT_EQ(r.host.refreshedValues, (std::vector<uint16_t>{0x0102, 7}));
    ASSERT_EQ(r.host.loggedPackets.size(), 2u);
    EXPECT_EQ(r.host.loggedPackets[0], (Bytes{0xEB, 0x01, 0x02, kTouchType, 1, 0, 0, 0}));
    EXPECT_EQ(r.reports.Reports().Count(), 1u) << "the local entry ends the flush and is dropped";

    // The second flush sends the entry that waited behind the local one.
    r.reports.FlushReports();
    EXPECT_EQ(r.line.sent.back(), Payload(9, kDialType, 3));
    EXPECT_EQ(r.line.sent.size(), 3u);
    EXPECT_EQ(r.reports.Reports().Count(), 0u);
}

TEST(ReportPipelineRooms, TheRouteDecidesBetweenLineAndLogAndTheRingEmptiesEitherWay)
{
    struct Case {
        ReportRoute route;
        size_t sent, logged;
    };
    const Case cases[] = {
        {{.log = true, .send = true}, 1, 1},
        {{.log = true, .send = false}, 0, 1},
        {{.log = false, .send = false}, 0, 0},
    };
    // Log and send are chosen apart by the route; in all three cases the flushed report leaves the
    // ring.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "log " << c.route.log << " send " << c.route.send);
        PipelineRig r;
        r.line.route = c.route;
        r.reports.QueueReport(kTouchType, 5, 1, 0, 0, 0, kReportToSend);
        r.reports.FlushReports();
        EXPECT_EQ(r.line.sent.size(), c.sent);
        EXPECT_EQ(r.host.loggedPackets.size(), c.logged);
        EXPECT_EQ(r.reports.Reports().Count(), 0u);
    }
}

TEST(ReportPipelineRooms, AFullRingRefusesTheNewestReportAndSaysSo)
{
    PipelineRig r;
    // kSize + 1 reports are queued, one more than the ring holds, so at least the newest is
    // refused and a note is logged.
    for (size_t n = 0; n <= ReportRing::kSize; ++n)
        r.reports.QueueReport(kDialType, uint16_t(n), 0, 0, 0, 0, kReportToSend);
    EXPECT_FALSE(r.host.logNotes.empty());
    r.reports.FlushReports();
    ASSERT_FALSE(r.line.sent.empty());
    EXPECT_LT(r.line.sent.size(), ReportRing::kSize + 1);
    // The check only bounds the count; the kept ones must be ids 0, 1, 2 and on, in order.
    for (size_t n = 0; n < r.line.sent.size(); ++n)
        EXPECT_EQ(r.line.sent[n], Payload(uint16_t(n), kDialType, 0)) << "what waited is kept, in order";
}

// 1 -> 2 -> 3 -> 1 is a ring; 4 stands apart. A change of 1 reaches 2 and 3
// once each, and every changed control's report goes on the line once, after
// the report of the event itself.
TEST(ReportPipelineRooms, AChangeTravelsAlongTheLinksOnceAndEachReportIsSentOnce)
{
    PipelineRig r;
    Dial& one = r.pages.Add(1, 2);
    Dial& two = r.pages.Add(2, 3);
    Dial& three = r.pages.Add(3, 1);
    Dial& apart = r.pages.Add(4);

    BodyEvent event;
    event.report = ReportOf(1, kDialType, 7);
    event.passOn = BodyValue::Integer(7);
    event.followUp = true;
    // With followUp set the pipeline ends with the update pass, recorded here with the argument
    // 65535; each Dial's ApplyOp event carries its own report, which is what reaches the line.
    r.reports.AfterBodyEvent(one, event);

    EXPECT_EQ(two.value, 7u);
    EXPECT_EQ(three.value, 7u);
    EXPECT_EQ(two.applied, (std::vector<uint8_t>{kOpSet}));
    EXPECT_EQ(three.applied, (std::vector<uint8_t>{kOpSet}));
    EXPECT_TRUE(one.applied.empty()) << "the link back to the control that changed is not followed";
    EXPECT_TRUE(apart.applied.empty());
    EXPECT_EQ(r.line.sent,
              (std::vector<Bytes>{Payload(1, kDialType, 7), Payload(2, kDialType, 7), Payload(3, kDialType, 7)}));
    EXPECT_EQ(r.pages.calls, Strings{"update 65535"}) << "the follow-up ends with the update pass";

    r.reports.FlushReports();
    EXPECT_EQ(r.line.sent.size(), 3u) << "nothing is left to send twice";
}

TEST(ReportPipelineRooms, ASimpleResourceFilePassesNothingOn)
{
    PipelineRig r;
    // In Simple resource mode the passed-on value is not applied to the linked control, so two
    // sees no op.
    r.ctx.module.resMode = uint8_t(ResourceMode::Simple);
    Dial& one = r.pages.Add(1, 2);
    Dial& two = r.pages.Add(2);
    BodyEvent event;
    event.passOn = BodyValue::Integer(7);
    r.reports.AfterBodyEvent(one, event);
    EXPECT_TRUE(two.applied.empty());
}

TEST(ReportPipelineRooms, AReleaseRunsItsActionsAndTheLastPageRequestIsFollowedOnce)
{
    PipelineRig r;
    Dial& target = r.pages.Add(50);
    target.value = 4;
    r.AddAction(100, kActionSwitchPage, 1);
    // Source 100 gets, in order: switch to 1, hide 51, add 3 to 50, switch to 2.
    r.AddAction(100, kActionHide, 51);
    r.AddAction(100, kActionAdd, 50, 3);
    r.AddAction(100, kActionSwitchPage, 2);
    r.AddAction(101, kActionSwitchPage, 3); // another control's

    r.reports.QueueReport(kTouchType, 100, 0, 0, 0, 0, kReportToSend); // pressed
    r.reports.RunPageActions();
    EXPECT_TRUE(r.pages.calls.empty()) << "a touch area's actions wait for the release";
    EXPECT_EQ(target.value, 4u);

    r.reports.QueueReport(kTouchType, 100, kReportReleased, 0, 0, 0, kReportToSend);
    // On release all of 100's actions run: the hide records state 2 for 51, the add takes 50 from
    // 4 to 7, and of the two page requests only the last, page 2, is switched to; 101's action is
    // not run.
    r.reports.RunPageActions();
    EXPECT_EQ(r.pages.calls, (Strings{"state 51 2", "switch 2"}));
    EXPECT_EQ(target.value, 7u);

    r.pages.calls.clear();
    r.reports.RunPageActions();
    EXPECT_TRUE(r.pages.calls.empty()) << "a report the actions have seen runs them no more";
}

TEST(ReportPipelineRooms, ABackActionGoesBackAndAFollowUpRunsActionsBeforeTheFlush)
{
    PipelineRig r;
    r.AddAction(100, kActionBack, 0);
    CTavi_BodyGlo& touch = r.pages.Add(100);
    BodyEvent event;
    event.report = ReportOf(100, kTouchType, kReportReleased);
    event.followUp = true;
    // The back action calls GuiBack before the follow-up's update pass, and the release report
    // still goes on the line once.
    r.reports.AfterBodyEvent(touch, event);
    EXPECT_EQ(r.pages.calls, (Strings{"back", "update 65535"}));
    EXPECT_EQ(r.line.sent, std::vector<Bytes>{Payload(100, kTouchType, kReportReleased)});
}

TEST(ReportPipelineRooms, ALocalReportRunsTheActionsButNeverReachesTheLine)
{
    PipelineRig r;
    r.AddAction(100, kActionSwitchPage, 1);
    r.reports.QueueLocalReport(kTouchType, 100, kReportReleased, 0, 0, 0);
    // The local report runs the switch to page 1; the flush then drops it without sending or
    // logging.
    r.reports.RunPageActions();
    r.reports.FlushReports();
    EXPECT_EQ(r.pages.calls, Strings{"switch 1"});
    EXPECT_TRUE(r.line.sent.empty());
    EXPECT_TRUE(r.host.loggedPackets.empty());
}

TEST(ReportPipelineRooms, AControlThatClosedItsOwnPopupIsForgottenAsOwnerOnlyWhenItIsTheOwner)
{
    PipelineRig r;
    CTavi_BodyGlo& owner = r.pages.Add(5);
    CTavi_BodyGlo& other = r.pages.Add(6);
    // Control 5 is made owner of a pop-up; a popupClosed event from 6 leaves the owner as it is,
    // and only the same event from 5 clears it to kNoBody.
    r.popups.SetPopupOwner(5, 0, 0, 20, 20, kDialType);
    BodyEvent closed;
    closed.popupClosed = true;
    r.reports.AfterBodyEvent(other, closed);
    EXPECT_EQ(r.popups.PopupOwner(), 5);
    r.reports.AfterBodyEvent(owner, closed);
    EXPECT_EQ(r.popups.PopupOwner(), kNoBody);
}

} // namespace
} // namespace tavi
