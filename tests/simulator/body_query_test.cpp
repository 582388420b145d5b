#include <gtest/gtest.h>

#include <bit>

#include "simulator/body_query.h"
#include "writers/records/number_box_record.h"
#include "writers/records/progress_bar_record.h"
#include "tests/support/view_rig.h"

namespace tavi::test {
namespace {

TEST(PageNameOf, NameUpToItsNulAtMost120BytesFromGbk)
{
    std::vector<uint8_t> header(128, 'a');
    EXPECT_EQ(PageNameOf(header), std::string(120, 'a')) << "no NUL: the field ends at 120";
    header[0] = 0xD6, header[1] = 0xD0, header[2] = 'A', header[3] = 0;
    EXPECT_EQ(PageNameOf(header), "中A");
    header[0] = 0xFF, header[1] = 0xFF; // no GBK character
    EXPECT_EQ(PageNameOf(header), "");
    std::vector<uint8_t> cut(128, 'b');
    cut[119] = 0xD6; // half a character at the end of the field
    EXPECT_EQ(PageNameOf(cut), "") << "a cut character is not a name";
    EXPECT_EQ(PageNameOf({}), "");
}

// Two pages of real controls: the list runs page by page, each control with
// its page and facts; the pages give their names and runs.
TEST(ViewBodyQuery, DescribesEveryControlOfEveryPage)
{
    TvrWriter w;
    w.header.width = 200;
    w.header.height = 100;
    w.header.startPage = 1;
    TvrPage first;
    first.name = {0xD6, 0xF7}; // 主
    first.frames.push_back(ProgressBarRecordFrame({.id = 7, .rect = {0, 0, 99, 9}, .max = 500}));
    w.AddPage(std::move(first));
    TvrPage second;
    second.name = {'S', 'e', 't'};
    second.frames.push_back(NumberBoxRecordFrame({.id = 7, .rect = {0, 20, 99, 39}, .format = 3, .minValue = -9,
                                                  .maxValue = 99, .decimals = 1}));
    second.frames.push_back(ProgressBarRecordFrame({.id = 0x9000, .rect = {0, 50, 99, 59}, .max = 20}));
    w.AddPage(std::move(second));
    w.AddPage(TvrPage{});
    ViewRig rig(&w, ViewOptions{});
    ASSERT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    std::vector<uint8_t> write = {0x00, 0x07, 0x00, 0x00, 0x01, 0x2C}; // 300 to the first id 7
    rig.view->SetBodyData(write, false);

    ViewBodyQuery query(*rig.view);
    ASSERT_EQ(query.BodyCount(), 3u);
    std::optional<BodySnapshot> bar = query.Describe(0);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->id, 7);
    EXPECT_EQ(bar->type, 0x10);
    EXPECT_EQ(bar->page, 0);
    EXPECT_EQ(bar->facts.integer, 300);
    EXPECT_EQ(bar->facts.maximum, 500u);
    std::optional<BodySnapshot> box = query.Describe(1);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->id, 7);
    EXPECT_EQ(box->type, 0x22);
    EXPECT_EQ(box->page, 1);
    EXPECT_EQ(box->facts.subMode, 3);
    EXPECT_EQ(box->facts.decimals, 1);
    EXPECT_EQ(query.Describe(2)->id, 0x9000);
    EXPECT_FALSE(query.Describe(3));

    EXPECT_EQ(query.PageCount(), 3);
    EXPECT_EQ(query.PageName(0), "主");
    EXPECT_EQ(query.PageName(1), "Set");
    EXPECT_EQ(query.PageName(3), "");
    EXPECT_EQ(query.CurrentPage(), 1);
    PageRange run = query.RangeOfPage(1);
    EXPECT_EQ(run.first, 1u);
    EXPECT_EQ(run.count, 2u);
    EXPECT_TRUE(run.Holds(2));
    EXPECT_FALSE(run.Holds(0));
    EXPECT_FALSE(query.RangeOfPage(2).Holds(0)) << "a page without controls holds none";
    EXPECT_FALSE(query.RangeOfPage(9).Holds(0));
}

// The view lets go of the control-data page before it deletes the controls
// the page may name, and gives itself back after the lists are new.
TEST(ViewBodyQuery, InitialUpdateDropsThePagesViewFirst)
{
    TvrWriter w;
    w.AddPage(TvrPage{});
    ViewRig rig(&w, ViewOptions{});
    rig.view->OnInitialUpdate();
    std::vector<std::string> sets = rig.host.CallsStartingWith("CtrlData.SetView");
    EXPECT_EQ(sets, (std::vector<std::string>{"CtrlData.SetView none", "CtrlData.SetView"}));
    EXPECT_EQ(rig.host.calls.front(), "CtrlData.SetView none");
}

} // namespace
} // namespace tavi::test
