/*
 * Tests how BuildBody turns a body record into a control through a table of BodyClass rows.
 * FakeRecordFrame encodes a record into a frame, and ReadBodyRecord reads it back before each
 * build. The tests cover which types are built and that Init runs once before the tail fields are
 * read. They also show a page opening with the program's own table and records in other commands
 * building nothing.
 */
#include <gtest/gtest.h>

#include <array>

#include "resource/module_packet.h"
#include "controls/body_class.h"
#include "tests/support/fake_body.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Builds a plain CTavi_BodyGlo with only the common fields, so a test can check the fields without
// any control's own code.
std::unique_ptr<CTavi_BodyGlo> BuildPlain(const BodyRecord& record, const BodyContext& context)
{
    auto body = std::make_unique<CTavi_BodyGlo>();
    StoreCommonFields(*body, record, context);
    return body;
}

TEST(BodyFactory, BuildsOnlyTypesWithARowAmongTheControlTypes)
{
    // A row for a code that names no control is never used.
    const std::array<BodyClass, 2> table = {BodyClass{.type = 0x20, .build = BuildPlain}, BodyClass{.type = 0x18, .build = BuildPlain}};
    struct Case {
        uint8_t type;
        bool built;
    };
    // Only 0x20 both has a row and is a control type. 0x21, 0x24 and 0xFF have no row, and 0x18's
    // row is never used.
    for (Case c : {Case{0x20, true}, Case{0x21, false}, Case{0x18, false}, Case{0x24, false}, Case{0xFF, false}}) {
        SCOPED_TRACE(int(c.type));
        std::vector<uint8_t> frame = FakeRecordFrame({.type = c.type, .id = 7, .rect = {1, 2, 3, 4}});
        auto record = ReadBodyRecord(frame);
        ASSERT_TRUE(record.has_value());
        // The second context value becomes the control's Page, which is checked below as 2.
        auto body = BuildBody(table, *record, BodyContext{nullptr, 2, 0, 1});
        EXPECT_EQ(body != nullptr, c.built);
        if (body) {
            EXPECT_EQ(body->BodyID, 7);
            EXPECT_EQ(body->Page, 2);
        }
    }
}

TEST(BodyFactory, InitRunsOnceAndTailFieldsFollowIt)
{
    // The colour, period and frame values are read after Init; different values for each show that
    // each one lands in its own field.
    std::vector<uint8_t> frame = FakeRecordFrame({.type = 0x20, .id = 9, .rect = {1, 2, 3, 4}, .color = 0x1234, .variant = 1, .period = 0x5678, .frame = 4});
    auto record = ReadBodyRecord(frame);
    ASSERT_TRUE(record.has_value());
    auto body = BuildBody(FakeBodyTable(), *record, BodyContext{nullptr, 0, 0, 0});
    ASSERT_NE(body, nullptr);
    auto& fake = static_cast<FakeBody&>(*body);
    EXPECT_EQ(fake.inits, 1);
    EXPECT_EQ(fake.color, 0x1234);
    EXPECT_EQ(fake.period, 0x5678);
    EXPECT_EQ(fake.frame, 4);
}

TEST(BodyFactory, ThePageShowsWithTheProgramsOwnTable)
{
    TvrWriter w;
    TvrPage page = FilledPage(0x07E0);
    page.frames.push_back(FakeRecordFrame({.type = 0x20, .id = 101, .rect = {10, 10, 19, 19}, .color = 0xF800}));
    w.AddPage(page);
    // Default ViewOptions use the program's own table of controls, not the fake one.
    ViewRig rig(&w, ViewOptions{});
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    EXPECT_EQ(rig.view->CurrentPage(), 0);
    // The point (300, 300) lies outside the record's rect, so it must show the page's fill colour.
    EXPECT_EQ(rig.Px(300, 300), Widened(0x07E0));
}

TEST(BodyFactory, RecordsInOtherCommandsBuildNothing)
{
    TvrWriter w;
    TvrPage page;
    std::vector<uint8_t> payload = FakeRecordPayload({.type = 0x20, .id = 5, .rect = {0, 0, 9, 9}, .color = 0xF800});
    page.frames.push_back(EncodeFrame(0xE1, payload));
    page.frames.push_back(EncodeFrame(0x04, payload));
    std::vector<uint8_t> badEnd = EncodeFrame(0xE0, payload);
    // Zeroing the last byte spoils the frame's end.
    badEnd.back() = 0x00;
    page.frames.push_back(badEnd);
    w.AddPage(page);
    ViewRig rig(&w, FakeViewOptions());
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    // Neither the frames in other commands nor the frame with the spoiled end builds a control,
    // even with the fake table.
    EXPECT_EQ(rig.view->BodyCount(), 0);
}

} // namespace
} // namespace tavi::test
