/*
 * Checks BodyValue conversions and the saturating arithmetic, then how an operation applied to one
 * control spreads along record links. Each link test builds a module with ModuleWith from
 * ValueRecord controls and ActionFrame actions. It then reports an event for touch area 100
 * through ReportRig and reads the fake bodies' applied logs. The action's own operation appears
 * under its op code, such as "2 5" for an add, and each linked control receives the new value as a
 * set, such as "128 5". The walk reaches controls linked in either direction, once each. It passes
 * nothing on when the value is unchanged, when a number meets a text, or in simple resource mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "controls/body_value.h"
#include "tests/simulator/report_rig.h"

namespace tavi::test {
namespace {

using Strings = std::vector<std::string>;

// ---- Value arithmetic

TEST(BodyValue, SetNumbers)
{
    struct Case {
        BodyValue value;
        uint32_t integer;
        float real;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Integers convert to float by rounding, so 0xFFFFFFFF becomes 2^32. Floats truncate toward
    // zero, and negatives wrap, so -2.5 gives 0xFFFFFFFE. Floats out of range clamp to 0xFFFFFFFF
    // or 0x80000000, and the n given beside a float is ignored.
    const Case cases[] = {
        {BodyValue::Integer(70000), 70000, 70000.0f},
        {BodyValue::Integer(0xFFFFFFFF), 0xFFFFFFFF, 4294967296.0f},
        {BodyValue::Float(3.9f), 3, 3.9f},
        {BodyValue::Float(-2.5f), 0xFFFFFFFE, -2.5f},
        {BodyValue::Float(1e20f), 0xFFFFFFFF, 1e20f},
        {BodyValue::Float(-1e20f), 0x80000000, -1e20f},
        {BodyValue::Float(1.5f, 0xFFFF), 1, 1.5f},
    };
    for (const Case& c : cases) {
        // Names a failing case by its n and f.
        SCOPED_TRACE(testing::Message() << c.value.n << " " << c.value.f);
        EXPECT_EQ(SetInteger(c.value), c.integer);
        EXPECT_EQ(SetFloat(c.value), c.real);
    }
    EXPECT_EQ(SetInteger(BodyValue::Float(nan)), 0u);
    // A text operand yields 0 rather than having its digits parsed.
    EXPECT_EQ(SetInteger(BodyValue::Text("12")), 0u) << "a text is no number";
}

TEST(BodyValue, SaturatingArithmetic)
{
    EXPECT_EQ(SaturatingAdd(10, 5, 0xFFFF), 15u);
    EXPECT_EQ(SaturatingAdd(0xFFF0, 0x0F, 0xFFFF), 0xFFFFu);
    // 0xFFF0 plus 0x20 is 0x10010, which is above the limit, so the result is the limit.
    EXPECT_EQ(SaturatingAdd(0xFFF0, 0x20, 0xFFFF), 0xFFFFu);
    // In 32 bits, 5 plus 0xFFFFFFFF would wrap to 4, yet the sum must still clamp.
    EXPECT_EQ(SaturatingAdd(5, 0xFFFFFFFF, 0xFFFF), 0xFFFFu) << "no wrap through 32 bits";
    EXPECT_EQ(SaturatingAdd(0xFFFFFFF0, 0x20, 0xFFFFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(SaturatingAdd(3, 4, 4), 4u) << "a list of 5 items";
    EXPECT_EQ(FlooredSubtract(10, 3), 7u);
    EXPECT_EQ(FlooredSubtract(3, 10), 0u);
    EXPECT_EQ(FlooredSubtract(3, 0xFFFFFFFF), 0u);
}

// ---- Links

TEST(ValueLinks, TwoControlsLinkedToEachOtherCopyOnceEachWay)
{
    // Dials 10 and 11 link to each other. Touch area 100 adds 5 to dial 10, and touch area 101
    // adds 5 to dial 11.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x20, 101), ValueRecord(0x15, 10, 11),
                              ValueRecord(0x15, 11, 10), ActionFrame(100, 0, kActionAdd, 10, 5),
                              ActionFrame(101, 0, kActionAdd, 11, 5)});
    ReportRig r(w);
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.Body(10).applied, Strings{"2 5"});
    // Dial 11 links back to 10, yet 10 gets no second operation.
    EXPECT_EQ(r.Body(11).applied, Strings{"128 5"});
    EXPECT_EQ(r.Body(10).Updated, 0) << "the update pass clears the marks";
    r.Event(0x20, 101, 1);
    EXPECT_EQ(r.Body(11).applied, (Strings{"128 5", "2 5"}));
    // The second event adds 5 to dial 11, making 10, and that value is set into dial 10.
    EXPECT_EQ(r.Body(10).applied, (Strings{"2 5", "128 10"}));
    EXPECT_EQ(r.Body(10).value, 10u);
}

// 20 -> 21 -> 22, and 23 -> 21: a value put into 21 reaches all of them once.
TEST(ValueLinks, ValueReachesEveryControlLinkedEitherWay)
{
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x15, 20, 21), ValueRecord(0x15, 21, 22),
                              ValueRecord(0x15, 22), ValueRecord(0x15, 23, 21), ValueRecord(0x15, 24),
                              ActionFrame(100, 0, kActionAdd, 21, 7)});
    ReportRig r(w);
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.Body(21).applied, Strings{"2 7"});
    for (uint16_t id : {20, 22, 23}) {
        EXPECT_EQ(r.Body(id).applied, Strings{"128 7"}) << id;
        EXPECT_EQ(r.Body(id).value, 7u);
    }
    EXPECT_TRUE(r.Body(24).applied.empty());
    // The refresh order is 21 first, then 22, which it links to, then 20 and 23, which link to it,
    // and touch area 100 last.
    EXPECT_EQ(r.host().refreshedValues, (std::vector<uint16_t>{21, 22, 20, 23, 100}));
}

TEST(ValueLinks, UnchangedValueIsNotPassedOn)
{
    // Dial 20 holds 0, so subtracting 1 floors to 0 and ApplyInteger returns an empty event.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x15, 20, 21, 0, 0), ValueRecord(0x15, 21),
                              ActionFrame(100, 0, kActionSubtract, 20, 1)});
    ReportRig r(w);
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.Body(20).applied, Strings{"3 1"});
    EXPECT_TRUE(r.Body(21).applied.empty());
}

TEST(ValueLinks, NumbersAndTextsDoNotCrossALink)
{
    // Text box 30 links to dial 31, dial 32 links to text box 33, and text box 34 links to 30. The
    // actions add 'A' to 30 and 5 to 32.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x23, 30, 31), ValueRecord(0x15, 31),
                              ValueRecord(0x15, 32, 33), ValueRecord(0x23, 33), ValueRecord(0x23, 34, 30),
                              ActionFrame(100, 0, kActionAdd, 30, 'A'), ActionFrame(100, 0, kActionAdd, 32, 5)});
    ReportRig r(w);
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.Body(30).text, "A");
    EXPECT_TRUE(r.Body(31).applied.empty()) << "text to number";
    // Text box 34 links to 30, so the text flows back against the link direction.
    EXPECT_EQ(r.Body(34).applied, Strings{"128 text:A"}) << "text to text";
    EXPECT_EQ(r.Body(32).value, 5u);
    EXPECT_TRUE(r.Body(33).applied.empty()) << "number to text";
}

TEST(ValueLinks, AppendingAZeroByteDoesNothing)
{
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x23, 30, 32), ValueRecord(0x23, 31),
                              ValueRecord(0x23, 32), ActionFrame(100, 0, kActionAdd, 30, 0),
                              ActionFrame(100, 0, kActionSubtract, 31, 0)});
    ReportRig r(w);
    r.Body(31).text = "xy";
    r.Event(0x20, 100, 1);
    // Adding byte 0 is not applied at all.
    EXPECT_TRUE(r.Body(30).applied.empty());
    EXPECT_TRUE(r.Body(32).applied.empty()) << "nothing to pass on";
    EXPECT_EQ(r.Body(31).text, "x") << "a subtract with operand 0 still deletes";
}

TEST(ValueLinks, IntegerOperandsAndFloatLinks)
{
    // LongActionFrame carries the float operand 2.75, added to float box 40, which links to dial
    // 41.
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x22, 40, 41), ValueRecord(0x15, 41),
                              LongActionFrame(100, 0, kActionAdd, 40, 2.75f)});
    ReportRig r(w);
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.Body(40).floatValue, 2.75f);
    EXPECT_EQ(r.Body(41).value, 2u) << "a float set into an integer control is truncated";
}

TEST(ValueLinks, SimpleResourceModePassesNothingOn)
{
    TvrWriter w = ModuleWith({ValueRecord(0x20, 100), ValueRecord(0x15, 10, 11), ValueRecord(0x15, 11),
                              ActionFrame(100, 0, kActionAdd, 10, 5)},
                             /*resourceMode*/ 1);
    ReportRig r(w);
    r.Event(0x20, 100, 1);
    EXPECT_EQ(r.Body(10).value, 5u);
    EXPECT_TRUE(r.Body(11).applied.empty());
}

TEST(ValueLinks, SetRefusedOnAMarkedControlAndForUnknownIds)
{
    TvrWriter w = ModuleWith({ValueRecord(0x15, 10), ValueRecord(0x20, 11)});
    ReportRig r(w);
    // Marks dial 10 as already updated; a set into it is then refused, while an add still goes
    // through.
    r.Body(10).Updated = 1;
    r.view().ApplyBodyOp(10, kOpSet, BodyValue::Integer(9));
    EXPECT_TRUE(r.Body(10).applied.empty());
    r.view().ApplyBodyOp(10, kOpAdd, BodyValue::Integer(9));
    EXPECT_EQ(r.Body(10).value, 9u) << "only the copy respects the mark";
    r.view().ApplyBodyOp(11, kOpAdd, BodyValue::Integer(9)); // a type without value operations
    // An id with no control changes nothing.
    r.view().ApplyBodyOp(0x5555, kOpAdd, BodyValue::Integer(9));
    // Op 4 leaves the value at 9.
    r.view().ApplyBodyOp(10, 4, BodyValue::Integer(9));
    EXPECT_EQ(r.Body(10).value, 9u);
}

// Each control links to the next: the walk goes 3000 deep without using the
// thread's stack for it.
TEST(ValueLinks, LongChainReachesItsEnd)
{
    // Dials 1000 to 3999 each link to the next, so the set has to travel 2999 links from dial
    // 1000.
    std::vector<std::vector<uint8_t>> frames{ValueRecord(0x20, 100)};
    constexpr uint16_t kChain = 3000;
    for (uint16_t i = 0; i < kChain; ++i)
        frames.push_back(ValueRecord(0x15, uint16_t(1000 + i), uint16_t(1001 + i)));
    frames.push_back(ActionFrame(100, 0, kActionAdd, 1000, 3));
    ReportRig r(ModuleWith(frames));
    r.Event(0x20, 100, 1);
    // 1000 + kChain - 1 is 3999, the last dial.
    EXPECT_EQ(r.Body(1000 + kChain - 1).value, 3u);
    EXPECT_EQ(r.Body(1000 + kChain - 1).applied, Strings{"128 3"});
    EXPECT_EQ(r.Body(1500).applied, Strings{"128 3"});
}

} // namespace
} // namespace tavi::test
