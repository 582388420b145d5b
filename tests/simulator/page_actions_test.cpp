/*
 * Tests how a page's action frames are read into records and run against the reports its controls
 * queue. ActionWalker steps through encoded frames, and ReadActionRecord turns one frame into a
 * source, condition, action, target and operand. ActionApplies then decides whether a record fires
 * for a report, using the report itself, the trigger its type has in the class table, and the
 * facts about the reporting button. The PageActions cases drive ReportRig, whose events queue
 * reports and run the shown page's list. They then check control values and states, the shown
 * page, the history and what reached the host.
 */
#include <gtest/gtest.h>

#include <vector>

#include "resource/module_packet.h"
#include "simulator/page_actions.h"
#include "tests/simulator/report_rig.h"

namespace tavi::test {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- Records

TEST(ActionRecord, ShortAndLongForms)
{
    // The walked frame must carry source, condition, action, target and an integer operand through
    // to the record unchanged.
    Bytes shortFrame = ActionFrame(0x0102, 3, kActionAdd, 0x0405, 9);
    std::optional<WalkedFrame> f = ActionWalker(shortFrame).Next();
    ASSERT_TRUE(f);
    std::optional<ActionRecord> a = ReadActionRecord(*f);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->source, 0x0102);
    EXPECT_EQ(a->condition, 3);
    EXPECT_EQ(a->action, kActionAdd);
    EXPECT_EQ(a->target, 0x0405);
    EXPECT_EQ(a->operand.kind, ValueKind::Integer);
    EXPECT_EQ(a->operand.n, 9u);

    // 1.5f is 0x3FC00000, least significant byte first.
    Bytes longFrame = EncodeFrame(0xC0, Bytes{0, 7, 0, 2, 0, 8, 0xEE, 0x00, 0x00, 0xC0, 0x3F});
    a = ReadActionRecord(*ActionWalker(longFrame).Next());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->operand.kind, ValueKind::Float);
    EXPECT_EQ(a->operand.f, 1.5f);
    EXPECT_EQ(a->operand.n, 0xFFFFu) << "the integer part of a long operand";
}

TEST(ActionRecord, TooShortIsNoRecord)
{
    // Six data bytes end before the operand byte, so the frame still walks but yields no record.
    Bytes six = EncodeFrame(0xC0, Bytes{0, 7, 0, 2, 0, 8});
    std::optional<WalkedFrame> f = ActionWalker(six).Next();
    ASSERT_TRUE(f);
    EXPECT_FALSE(ReadActionRecord(*f));
    // 12 data bytes: a short record, whose operand is byte 6.
    Bytes twelve = EncodeFrame(0xC0, Bytes{0, 7, 0, 2, 0, 8, 4, 0, 0, 0x80, 0x3F, 0});
    std::optional<ActionRecord> a = ReadActionRecord(*ActionWalker(twelve).Next());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->operand.kind, ValueKind::Integer);
    EXPECT_EQ(a->operand.n, 4u);
}

// ---- Which record a report selects

TEST(ActionApplies, ByReportType)
{
    // One row per report: type is the reporting control's type, d0 and d1 its first two data
    // bytes, condition and action the record's, button the facts about the reporting control, and
    // applies the expected answer.
    struct Case {
        const char* what;
        uint8_t type, d0, d1;
        uint8_t condition, action;
        ButtonFacts button;
        bool applies;
    };
    // none has no button; push is a button with no toggle state; toggleOn is a toggle whose state
    // is 1.
    const ButtonFacts none;
    const ButtonFacts push{true, std::nullopt};
    const ButtonFacts toggleOn{true, uint8_t(1)};
    // Rows of one type differ in a field or two. The touch rows show a switch running on d0 1 and
    // not on 2. With toggleOn, condition 1 with add runs only when d1 is 1. A list row runs when
    // d0 equals the condition. The slider, number box, string box and page-switch rows never run.
    const Case cases[] = {
        {"animation, any data", 0x12, 0, 0, 9, kActionAdd, none, true},
        {"touch area release", 0x20, 1, 0, 0, kActionSwitchPage, none, true},
        {"touch area press", 0x20, 2, 0, 0, kActionSwitchPage, none, false},
        {"push button, switch on release", 0x21, 1, 0, 0, kActionSwitchPage, push, true},
        {"push button, back on press", 0x21, 2, 0, 0, kActionBack, push, false},
        {"push button, add on press", 0x21, 2, 0, 0, kActionAdd, push, true},
        {"push button, hide on press", 0x21, 2, 0, 5, kActionHide, push, true},
        {"button gone", 0x21, 1, 1, 1, kActionAdd, none, false},
        {"toggle on, condition 1, add, d1 1", 0x21, 1, 1, 1, kActionAdd, toggleOn, true},
        {"toggle on, condition 1, add, d1 0", 0x21, 1, 0, 1, kActionAdd, toggleOn, false},
        {"toggle on, condition 0", 0x21, 1, 1, 0, kActionShow, toggleOn, false},
        {"toggle on, condition 1, show, d1 0", 0x21, 2, 0, 1, kActionShow, toggleOn, true},
        {"toggle on, switch on release", 0x21, 1, 1, 1, kActionSwitchPage, toggleOn, true},
        {"toggle on, switch on press", 0x21, 2, 1, 1, kActionSwitchPage, toggleOn, false},
        {"toggle on, op 8 needs d1", 0x21, 1, 0, 1, kActionValueNoop, toggleOn, false},
        {"list, index = condition", 0x25, 3, 0, 3, kActionAdd, none, true},
        {"list, other index", 0x25, 2, 0, 3, kActionAdd, none, false},
        {"slider", 0x16, 1, 0, 0, kActionAdd, none, false},
        {"number box", 0x22, 1, 0, 0, kActionAdd, none, false},
        {"string box", 0x23, 1, 0, 0, kActionAdd, none, false},
        {"page switch", 0xFF, 0, 0, 0, kActionAdd, none, false},
    };
    // The program's classes say how each type's reports trigger actions.
    auto triggerOf = [](uint8_t type) {
        // A type the table does not know yields a null class and so no trigger.
        const BodyClass* cls = FindBodyClass(BodyClassTable(), type);
        return cls ? cls->actionTrigger : ActionTrigger::None;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Source 5, target 0 and an empty operand; only condition and action vary per row.
        ActionRecord record{5, c.condition, c.action, 0, {}};
        const ActionTrigger trigger = triggerOf(c.type);
        EXPECT_EQ(ActionApplies(record, BodyReport{5, c.type, {c.d0, c.d1, 0, 0}}, trigger, c.button), c.applies);
        // The same report from control 6 must never match a record whose source is 5.
        EXPECT_FALSE(ActionApplies(record, BodyReport{6, c.type, {c.d0, c.d1, 0, 0}}, trigger, c.button))
            << "another control's report";
    }
}

// ---- Running the action list

TEST(PageActions, SwitchThenBackInOneEventGoesBack)
{
    // Both records fire on the one touch of control 100, the switch first and the back after it.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ActionFrame(100, 0, kActionSwitchPage, 3),
                              ActionFrame(100, 0, kActionBack, 0)});
    ReportRig r(w);
    // d0 1 is the release, which a touch area's switch runs on.
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.view().CurrentPage(), 0) << "nothing before the start page: back stays";
    EXPECT_EQ(r.host().loggedPackets.size(), 1u) << "only the touch; page 3 was never shown";
}

TEST(PageActions, LastSwitchWinsAndRunsAfterAllReports)
{
    // Touch areas 100 and 101 each switch pages; 101 also adds 4 to dial 7.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x20, 101), ValueRecord(0x15, 7),
                              ActionFrame(100, 0, kActionSwitchPage, 3), ActionFrame(101, 0, kActionSwitchPage, 2),
                              ActionFrame(101, 0, kActionAdd, 7, 4)});
    ReportRig r(w);
    // Both reports are queued before a single run, which sees them in order: 100 asks for page 3,
    // then 101 asks for page 2 and its add.
    r.view().QueueReport(0x20, 100, 1, 0, 0, 0, 1);
    r.view().QueueReport(0x20, 101, 1, 0, 0, 0, 1);
    r.view().RunPageActions();
    EXPECT_EQ(r.view().CurrentPage(), 2);
    EXPECT_EQ(r.Body(7).value, 4u) << "the second report's value action ran before the switch";
    // Top 1 means the history holds the start page and page 2 only; page 3 never entered it.
    EXPECT_EQ(r.view().History().Top(), 1) << "one switch only";
}

TEST(PageActions, BackAfterASwitchReturns)
{
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ActionFrame(100, 0, kActionSwitchPage, 3)});
    TvrPage two = FilledPage(0x0000);
    two.frames.push_back(ValueRecord(0x20, 200));
    two.frames.push_back(ActionFrame(200, 0, kActionSwitchPage, 1));
    two.frames.push_back(ActionFrame(200, 0, kActionBack, 0));
    w.AddPage(two); // page 4
    ReportRig r(w);
    // The history now holds 0, then 4.
    r.view().GuiSwitch(4);
    // Page 4's switch to 1 and its back, both in one event, end on 0, the page before 4, not on 1.
    r.Event(0x20, 200, 1);
    EXPECT_EQ(r.view().CurrentPage(), 0);
}

TEST(PageActions, ToggleButtonConditionsFollowItsState)
{
    // Toggle 5 starts with state 1; records with condition 1 add 3 to dial 7, and those with
    // condition 0 add 10.
    TvrWriter w = ModuleWith({ValueRecord(0x21, 5, kNoBody, /*toggle*/ 1, /*state*/ 1), ValueRecord(0x15, 7),
                              ActionFrame(5, 1, kActionAdd, 7, 3), ActionFrame(5, 0, kActionAdd, 7, 10)});
    ReportRig r(w);
    // d1 1 reports the toggle on.
    r.Event(0x21, 5, 1, 1);
    EXPECT_EQ(r.Body(7).value, 3u) << "switched on: the records with condition 1";
    // The toggle's own value is set to 0 to match the off report that follows.
    r.Body(5).value = 0;
    r.Event(0x21, 5, 1, 0);
    EXPECT_EQ(r.Body(7).value, 13u) << "switched off: the records with condition 0";
}

TEST(PageActions, LongRecordAddsItsFloat)
{
    // Number box 8 and dial 7, which starts at 2; both long records add 1.5.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x22, 8), ValueRecord(0x15, 7, kNoBody, 0, 2),
                              LongActionFrame(100, 0, kActionAdd, 8, 1.5f), LongActionFrame(100, 0, kActionAdd, 7, 1.5f)});
    ReportRig r(w);
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.Body(8).floatValue, 1.5f);
    EXPECT_EQ(r.Body(7).applied, std::vector<std::string>{"2 f:1.5 n:65535"});
    EXPECT_EQ(r.Body(7).value, 0xFFFFu) << "2 + 65535 stops at the dial's top";
    // Refreshed in record order, targets 8 then 7, with the source 100 last.
    EXPECT_EQ(r.host().refreshedValues, (std::vector<uint16_t>{8, 7, 100}));
}

TEST(PageActions, StateActions)
{
    // Action code 200 is none of the named actions and 555 is no control's id; neither may change
    // the three states checked below.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x15, 7), ValueRecord(0x15, 8),
                              ValueRecord(0x15, 9), ActionFrame(100, 0, kActionDisable, 7),
                              ActionFrame(100, 0, kActionHide, 8), ActionFrame(100, 0, kActionShow, 9),
                              ActionFrame(100, 0, 200, 7), ActionFrame(100, 0, kActionHide, 555)});
    ReportRig r(w);
    // Control 9 starts disabled, so the show action has a change to make.
    r.Body(9).State = kBodyDisabled;
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.Body(7).State, kBodyDisabled);
    EXPECT_EQ(r.Body(8).State, kBodyHidden);
    EXPECT_EQ(r.Body(9).State, kBodyShown);
}

TEST(PageActions, EachReportIsSeenOnce)
{
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x15, 7), ActionFrame(100, 0, kActionAdd, 7, 1)});
    ReportRig r(w);
    r.view().QueueReport(0x20, 100, 1, 0, 0, 0, 1);
    r.view().RunPageActions();
    // A second run with nothing newly queued must not replay the report already consumed.
    r.view().RunPageActions();
    EXPECT_EQ(r.Body(7).value, 1u);
    r.view().QueueReport(0x20, 100, 1, 0, 0, 0, 1);
    r.view().RunPageActions();
    EXPECT_EQ(r.Body(7).value, 2u) << "the new one only";
}

TEST(PageActions, ValueOpEightAndOtherTypesDoNothing)
{
    // Dial 7 starts at 5. The op-8 record targets it, one add targets animation 9, and another
    // targets an id no control has.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x15, 7, kNoBody, 0, 5), ValueRecord(0x12, 9),
                              ActionFrame(100, 0, kActionValueNoop, 7, 1), ActionFrame(100, 0, kActionAdd, 9, 1),
                              ActionFrame(100, 0, kActionAdd, 0x4444, 1)});
    ReportRig r(w);
    r.Event(0x20, 100, 1);
    EXPECT_TRUE(r.Body(7).applied.empty());
    EXPECT_EQ(r.Body(7).value, 5u);
}

// Junk between records, another command, a bad end byte, a short record, a
// wrong checksum and a record cut by the page's end.
TEST(PageActions, MalformedListActsOnItsWholeRecordsOnly)
{
    // The last byte is replaced, so the frame's end check fails and its add of 50 is dropped.
    Bytes badEnd = ActionFrame(100, 0, kActionAdd, 7, 50);
    badEnd.back() = 0xAB;
    Bytes badSum = ActionFrame(100, 0, kActionAdd, 7, 2);
    // The byte before the end, the checksum, is flipped; this frame still acts and adds 2.
    badSum[badSum.size() - 2] ^= 0xFF;
    Bytes cut = ActionFrame(100, 0, kActionAdd, 7, 100);
    // One byte short, so the last frame runs into the page's end and its add of 100 is dropped.
    cut.resize(cut.size() - 1);
    // The list holds a good add of 1, four stray bytes, a frame with command 0xC1 in place of
    // 0xC0, the bad end, a six-byte record, the bad checksum and the cut frame.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x15, 7), ActionFrame(100, 0, kActionAdd, 7, 1),
                              Bytes{0x00, 0x55, 0x00, 0x13}, EncodeFrame(0xC1, Bytes{0, 100, 0, 2, 0, 7, 30}), badEnd,
                              EncodeFrame(0xC0, Bytes{0, 100, 0, 2, 0, 7}), badSum, cut});
    ReportRig r(w);
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.Body(7).value, 3u) << "1 and the record with the wrong checksum";
}

TEST(PageActions, PageWithoutActionListDoesNothing)
{
    // The page has no action frames, so its list is empty and a touch changes neither the page nor
    // dial 7.
    ReportRig r(ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x15, 7)}));
    EXPECT_TRUE(r.view().ActionList().empty());
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.view().CurrentPage(), 0);
    EXPECT_TRUE(r.Body(7).applied.empty());
}

} // namespace
} // namespace tavi::test
