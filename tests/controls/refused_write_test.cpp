// A value write (command 0xE5) that a control refuses leaves that control as
// it was, and the steps after every write still run: the data page refreshes,
// the queued reports go out and the update pass draws what waits, here a
// progress bar's new value set without an update. Only a push button's write
// ends at the button, before those steps.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "controls/progress_bar/progress_bar.h"
#include "writers/records/animation_record.h"
#include "writers/records/date_display_record.h"
#include "writers/records/dial_record.h"
#include "writers/records/drop_down_list_record.h"
#include "writers/records/picture_button_record.h"
#include "writers/records/progress_bar_record.h"
#include "writers/records/qr_display_record.h"
#include "writers/records/slider_record.h"
#include "writers/records/time_display_record.h"
#include "writers/records/touch_area_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

// Id of the control under test.
constexpr uint16_t kId = 300;
// Id of the progress bar whose waiting value shows whether the update pass ran.
constexpr uint16_t kBarId = 400;
constexpr uint16_t kBack = 0x001F;
constexpr uint16_t kFill = 0x07E0;
// Corners are inclusive, as RectPixels reads x0..x1 and y0..y1.
constexpr RecordRect kRect{10, 10, 109, 59};
// A column of the waiting bar that its new value (50 of 100) fills.
constexpr uint32_t kBarX = 30, kBarY = 110;

struct RefusedCase {
    std::string name;
    std::vector<uint8_t> record;
    std::vector<uint8_t> value; // the value bytes after the id
    // True only for the push button, whose write ends before the refresh, the report and the
    // update pass.
    bool endsAtControl = false;
};

std::vector<RefusedCase> Cases()
{
    // Five characters, one over the QR display's maxLength of 4.
    std::string longText(5, 'x');
    return {
        {"progress bar without value bytes", ProgressBarRecordFrame({.id = kId, .rect = kRect, .style = 12}), {}},
        {"dial without value bytes", DialRecordFrame({.id = kId, .rect = kRect}), {}},
        {"slider without value bytes", SliderRecordFrame({.id = kId, .rect = kRect}), {}},
        {"animation without value bytes", AnimationRecordFrame({.id = kId, .rect = kRect, .mode = 1}), {}},
        {"time display with two bytes", TimeDisplayRecordFrame({.id = kId, .rect = kRect, .clockMode = 1}), {7, 8}},
        {"date display with three bytes", DateDisplayRecordFrame({.id = kId, .rect = kRect, .clockMode = 1}),
         {0x07, 0xE0, 5}},
        {"QR text over its maximum length", QrDisplayRecordFrame({.id = kId, .rect = kRect, .maxLength = 4}),
         {longText.begin(), longText.end()}},
        {"drop-down list without value bytes",
         DropDownListRecordFrame(
             {.id = kId, .rect = kRect, .items = {"A", "B"}, .initialIndex = 1, .pitchFromHeight = 0}),
         {}},
        {"toggle button without value bytes", PictureButtonRecordFrame({.id = kId, .rect = kRect, .kind = 0}), {}},
        {"touch area, which takes no value", TouchAreaRecordFrame({.id = kId, .rect = kRect, .faceStyle = 100}), {1}},
        {"push button", PictureButtonRecordFrame({.id = kId, .rect = kRect, .kind = 3}), {1}, true},
    };
}

// Reads the control's whole rect row by row so its pixels before and after the write can be
// compared.
std::vector<Pixel> RectPixels(const ViewRig& rig)
{
    std::vector<Pixel> pixels;
    for (uint32_t y = kRect.y0; y <= kRect.y1; ++y)
        for (uint32_t x = kRect.x0; x <= kRect.x1; ++x)
            pixels.push_back(rig.Px(x, y));
    return pixels;
}

TEST(RefusedWrite, LeavesTheControlAndRunsTheStepsAfterAWrite)
{
    for (const RefusedCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TvrWriter w;
        TvrPage page = FilledPage(0x0000);
        page.frames.push_back(c.record);
        // The bar spans columns 10 to 109 (100 wide), so a value of 50 fills up to about column
        // 59, which includes kBarX = 30.
        page.frames.push_back(ProgressBarRecordFrame(
            {.id = kBarId, .rect = {10, 100, 109, 119}, .style = 12, .background = kBack, .fill = kFill}));
        w.AddPage(page);
        ViewRig rig(&w, ViewOptions{});
        ASSERT_TRUE(rig.opened);
        // Draws the page first, so later pixel changes come only from the write and the passes
        // after it.
        rig.view->OnInitialUpdate();
        CTavi_BodyGlo* body = rig.view->FindBody(kId);
        ASSERT_NE(body, nullptr);
        auto* bar = static_cast<CTavi_BodyProcess*>(rig.view->FindBody(kBarId));
        bar->SetValue(50); // waits for the next update pass
        // Before the write, the waiting column still shows the background.
        ASSERT_EQ(rig.Px(kBarX, kBarY), Widened(kBack));
        const std::optional<std::vector<uint8_t>> valueBefore = body->ReadValue();
        const std::vector<Pixel> pixelsBefore = RectPixels(rig);
        // Queues a report for the write's report step to send. Clear then drops what setup already
        // recorded, so only the write's effects remain.
        rig.view->QueueReport(0x20, 0x0123, 1, 0, 0, 0, 1);
        rig.host.Clear();

        // The control id comes high byte first, followed by the case's value bytes.
        std::vector<uint8_t> data{uint8_t(kId >> 8), uint8_t(kId)};
        data.insert(data.end(), c.value.begin(), c.value.end());
        rig.view->SetBodyData(data, false);

        EXPECT_EQ(body->ReadValue(), valueBefore);
        EXPECT_EQ(RectPixels(rig), pixelsBefore) << "the refused control is not redrawn";
        if (c.endsAtControl) {
            EXPECT_EQ(rig.Px(kBarX, kBarY), Widened(kBack)) << "nothing follows";
            EXPECT_TRUE(rig.host.refreshedValues.empty());
            EXPECT_TRUE(rig.host.loggedPackets.empty());
            continue;
        }
        EXPECT_EQ(rig.Px(kBarX, kBarY), Widened(kFill)) << "the update pass ran";
        ASSERT_FALSE(rig.host.refreshedValues.empty());
        EXPECT_EQ(rig.host.refreshedValues.front(), kId) << "the data page refreshes first";
        ASSERT_EQ(rig.host.loggedPackets.size(), 1u) << "the queued report went out";
        // The packet is 0xEB, then the queued id 0x0123 high byte first, then 0x20 and the
        // following arguments 1, 0, 0, 0.
        EXPECT_EQ(rig.host.loggedPackets[0], (std::vector<uint8_t>{0xEB, 0x01, 0x23, 0x20, 1, 0, 0, 0}));
    }
}

} // namespace
} // namespace tavi::test
