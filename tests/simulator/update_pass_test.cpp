/*
 * Checks the view's update pass and pop-up handling on modules built by ReportRig. It covers which
 * rectangles count as covered by the pop-up, which controls a pass updates and unmarks, and how a
 * merged button's changed background or a bar moving over its value box causes extra redraws. It
 * also checks how closing the pop-up settles its owner according to the owner's recorded type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/simulator/report_rig.h"

namespace tavi::test {
namespace {

// ---- Covered by the pop-up

TEST(PopupCover, ApproximationOfTheModule)
{
    struct Case {
        const char* what;
        uint16_t x0, y0, x1, y1;
        bool covered;
    };
    // The pop-up: (100, 100) - (200, 200).
    const Case cases[] = {
        {"inside", 120, 120, 180, 180, true},
        {"left edge inside, rows overlap", 150, 50, 250, 150, true},
        {"right edge inside, bottom inside", 50, 50, 150, 150, true},
        {"edge inside, rows above", 150, 10, 160, 90, false},
        {"columns inside, rows span the pop-up", 120, 50, 180, 250, false},
        {"spans the columns, rows overlap", 50, 150, 250, 300, true},
        {"spans the columns, rows below", 50, 210, 250, 300, false},
        {"spans the columns, rows span", 50, 50, 250, 250, true},
        {"shares the pop-up's edge columns only", 100, 120, 200, 180, true},
        {"left of it", 10, 120, 99, 180, false},
        {"touches the left edge", 10, 120, 100, 180, false},
    };
    // The cases show this is not a plain overlap test. With columns inside and rows spanning the
    // pop-up, the rectangle is not covered, while spanning both counts as covered. A rectangle
    // ending at column 100 is not covered, though one starting at column 100 is.
    ReportRig r(ModuleWith({}));
    // With no owner set, nothing counts as covered.
    EXPECT_FALSE(r.view().IsCoveredByPopup(120, 120, 180, 180)) << "no pop-up";
    r.view().SetPopupOwner(5, 100, 100, 200, 200, 0x22);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(r.view().IsCoveredByPopup(c.x0, c.y0, c.x1, c.y1), c.covered);
    }
}

// ---- Update pass

TEST(UpdatePass, UpdatesShownControlsButTheExceptedAndCoveredOnes)
{
    // Controls 10 to 14 sit on the module's page; 13 lies inside the pop-up set below, and 15 is
    // on a second page.
    TvrWriter w = ModuleWith({ValueRecord(0x15, 10, kNoBody, 0, 0, 0, 0, 9, 9),
                              ValueRecord(0x15, 11, kNoBody, 0, 0, 20, 0, 29, 9),
                              ValueRecord(0x15, 12, kNoBody, 0, 0, 40, 0, 49, 9),
                              ValueRecord(0x15, 13, kNoBody, 0, 0, 120, 120, 130, 130),
                              ValueRecord(0x15, 14, kNoBody, 0, 0, 60, 0, 69, 9)});
    TvrPage other = FilledPage(0);
    other.frames.push_back(ValueRecord(0x15, 15));
    w.AddPage(other);
    ReportRig r(w);
    // Control 11 is disabled, 12 is hidden and 13 is covered, so each is skipped; 14 is the one
    // excepted by the first pass.
    r.Body(11).State = kBodyDisabled;
    r.Body(12).State = kBodyHidden;
    r.view().SetPopupOwner(99, 100, 100, 200, 200, 0x23);
    for (uint16_t id : {10, 11, 12, 13, 14, 15})
        r.Body(id).Updated = 1;
    // Only 10 is updated, yet the Updated mark of every listed control is cleared, including 15 on
    // the other page.
    r.view().UpdatePageBodies(14);
    EXPECT_EQ(r.Body(10).updates, 1);
    for (uint16_t id : {11, 12, 13, 14, 15})
        EXPECT_EQ(r.Body(id).updates, 0) << id;
    for (uint16_t id : {10, 11, 12, 13, 14, 15})
        EXPECT_EQ(r.Body(id).Updated, 0) << "every mark of the list is cleared: " << id;
    EXPECT_EQ(r.host().presents, 0) << "nothing drew";
    // Once 10 reports kUpdateDrawn, a pass with no exception updates 14 and presents the frame
    // exactly once.
    r.Body(10).updateResult = kUpdateDrawn;
    r.view().UpdatePageBodies(kNoBody);
    EXPECT_EQ(r.Body(14).updates, 1);
    EXPECT_EQ(r.host().presents, 1);
}

TEST(UpdatePass, MergedButtonRedrawsWhatLiesOnItWhenItsBackgroundChanged)
{
    // Button 5 is merged and covers (0,0)-(99,99). Control 6 lies wholly on it, while 7 reaches
    // past it to 120.
    TvrWriter w = ModuleWith({ValueRecord(0x21, 5, kNoBody, /*merge*/ 1, 0, 0, 0, 99, 99),
                              ValueRecord(0x15, 6, kNoBody, 0, 0, 10, 10, 20, 20),
                              ValueRecord(0x15, 7, kNoBody, 0, 0, 90, 90, 120, 120)});
    ReportRig r(w);
    int inside = r.Body(6).draws, outside = r.Body(7).draws;
    r.view().UpdatePageBodies(kNoBody);
    EXPECT_EQ(r.Body(6).draws, inside) << "background unchanged";
    // Only a changed background on 5 makes the pass redraw what lies wholly on it, and the pass
    // clears the flag afterwards.
    r.Body(5).backgroundChanged = true;
    r.view().UpdatePageBodies(kNoBody);
    EXPECT_EQ(r.Body(6).draws, inside + 1);
    EXPECT_EQ(r.Body(7).draws, outside) << "not wholly inside";
    EXPECT_FALSE(r.Body(5).backgroundChanged);
}

// The bar (id 1, from column 0) names box 2 at columns 100..150; its update
// repaints the columns from its previous end to its value.
TEST(UpdatePass, ValueBoxRedrawnWhereTheBarPassedOverIt)
{
    struct Case {
        int32_t previousEnd;
        uint8_t value;
        bool redrawn;
    };
    // The redraw span runs from the previous end to the new value, and the box is redrawn when the
    // span reaches columns 100..150. From 200 to 151 covers 151..200, one past the box's last
    // column, so there is no redraw. From 0 to 100 reaches column 100, the box's first, so it is
    // redrawn.
    for (Case c : {Case{0, 50, false}, Case{0, 120, true}, Case{0, 200, true}, Case{120, 130, true},
                   Case{200, 140, true}, Case{200, 151, false}, Case{99, 0, false}, Case{0, 100, true}}) {
        SCOPED_TRACE(testing::Message() << c.previousEnd << " -> " << int(c.value));
        TvrWriter w = ModuleWith({FakeRecordFrame({.type = 0x10, .id = 1, .rect = {0, 0, 255, 9}, .value = c.value, .valueBox = 2}),
                                  ValueRecord(0x22, 2, kNoBody, 0, 0, 100, 20, 150, 40)});
        ReportRig r(w);
        r.Body(1).previousEnd = c.previousEnd;
        r.Body(1).updateResult = kUpdateDrawn;
        int before = r.Body(2).updates;
        r.view().UpdatePageBodies(kNoBody);
        EXPECT_EQ(r.Body(2).valueChanged, c.redrawn);
        // Box 2 always gets its own pass update, plus one more when the bar passed over it.
        EXPECT_EQ(r.Body(2).updates, before + 1 + (c.redrawn ? 1 : 0));
    }
}

// A bar that does not report kUpdateDrawn leaves its box alone, even though the value 120 lies
// inside the box's columns.
TEST(UpdatePass, BarThatDrewNothingLeavesItsBox)
{
    TvrWriter w = ModuleWith({FakeRecordFrame({.type = 0x10, .id = 1, .rect = {0, 0, 255, 9}, .value = 120, .valueBox = 2}),
                              ValueRecord(0x22, 2, kNoBody, 0, 0, 100, 20, 150, 40)});
    ReportRig r(w);
    r.view().UpdatePageBodies(kNoBody);
    EXPECT_FALSE(r.Body(2).valueChanged);
}

// ---- Closing the pop-up

TEST(PopupClose, SettlesTheOwnerByItsType)
{
    TvrWriter w = ModuleWith({ValueRecord(0x22, 2), ValueRecord(0x23, 3), ValueRecord(0x25, 4)});
    ReportRig r(w);
    for (uint16_t id : {2, 3, 4}) {
        // Each owner type 0x22, 0x23 and 0x25 settles its control once and clears the owner.
        r.view().SetPopupOwner(id, 0, 0, 50, 50, id == 2 ? 0x22 : id == 3 ? 0x23 : 0x25);
        r.view().ClosePopupInput();
        EXPECT_EQ(r.view().PopupOwner(), kNoBody);
        EXPECT_EQ(r.Body(id).settled, 1) << id;
    }
    // With no owner, a close settles nothing.
    r.view().ClosePopupInput();
    EXPECT_EQ(r.Body(2).settled, 1) << "no owner: nothing";
    // ClosePopupInput itself never presents.
    EXPECT_EQ(r.host().presents, 0) << "the callers present";
}

TEST(PopupClose, UnknownOwnerTypeOrMissingControl)
{
    ReportRig r(ModuleWith({ValueRecord(0x22, 2)}));
    // Type 0x30 is outside the handled types, so the owner stays and nothing is settled. Owner 77
    // has no control, yet its record is still cleared.
    r.view().SetPopupOwner(2, 0, 0, 50, 50, 0x30);
    r.view().ClosePopupInput();
    EXPECT_EQ(r.view().PopupOwner(), 2) << "another type: nothing";
    EXPECT_EQ(r.Body(2).settled, 0);
    r.view().SetPopupOwner(77, 0, 0, 50, 50, 0x22);
    r.view().ClosePopupInput();
    EXPECT_EQ(r.view().PopupOwner(), kNoBody) << "the owner is gone but the record is cleared";
}

} // namespace
} // namespace tavi::test
