// The program's descriptor table: one class per control type the factory
// builds, each with what the other layers ask of its type.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "controls/animation/animation.h"
#include "controls/body_class.h"
#include "controls/date_display/date_display.h"
#include "controls/dial/dial.h"
#include "controls/drop_down_list/drop_down_list.h"
#include "controls/number_box/number_box.h"
#include "controls/picture_button/picture_button.h"
#include "controls/progress_bar/progress_bar.h"
#include "controls/qr_display/qr_display.h"
#include "controls/slider/slider.h"
#include "controls/string_box/string_box.h"
#include "controls/time_display/time_display.h"
#include "controls/touch_area/touch_area.h"
#include "controls/waveform/waveform.h"

namespace tavi::test {
namespace {

// One expected row per control type: the type code, whether its class opens a pop-up input, and
// how the simulated screen treats a module's report of that type.
struct TypeCase {
    uint8_t type;
    bool ownsPopup;
    MirroredReport mirrored;
};

// Every type code a control folder defines, with whether it opens a pop-up
// input and what a real module's report of it does on the simulated screen.
const TypeCase kTypes[] = {
    {kBodyProgressBar, false, MirroredReport::None},
    {kBodyWaveForm, false, MirroredReport::None},
    {kBodyAnimation, false, MirroredReport::None},
    {kBodyTimeDisplay, false, MirroredReport::None},
    {kBodyDateDisplay, false, MirroredReport::None},
    {kBodyDial, false, MirroredReport::None},
    {kBodySlider, false, MirroredReport::None},
    {kBodyQrDisplay, false, MirroredReport::None},
    {kBodyTouchArea, false, MirroredReport::Relayed},
    {kBodyPictureButton, false, MirroredReport::StateSet},
    {kBodyNumberBox, true, MirroredReport::ValueWritten},
    {kBodyStringBox, true, MirroredReport::ValueAsked},
    {kBodyDropDownList, true, MirroredReport::ValueWritten},
};

// The table is checked both ways. Its size must equal the row count here and no type code may
// appear twice. Each listed code must then find a class whose flags match the row and whose
// function pointers are set.
TEST(BodyClasses, TheTableHoldsOneWholeClassPerTypeCode)
{
    std::span<const BodyClass> table = BodyClassTable();
    EXPECT_EQ(table.size(), std::size(kTypes));
    std::set<uint8_t> seen;
    // insert's second member is false when the code is already in the set, so a duplicate class
    // fails here and logs its code.
    for (const BodyClass& c : table)
        EXPECT_TRUE(seen.insert(c.type).second) << "two classes for type " << int(c.type);
    for (const TypeCase& t : kTypes) {
        SCOPED_TRACE(int(t.type));
        const BodyClass* c = FindBodyClass(table, t.type);
        // ASSERT ends the whole test at the first missing class, because the checks below
        // dereference c.
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(IsBodyType(t.type));
        EXPECT_NE(c->build, nullptr);
        EXPECT_EQ(c->ownsPopup, t.ownsPopup);
        EXPECT_EQ(c->mirroredReport, t.mirrored);
        // The log name is picked per edition and must be longer than one character, so a name that
        // is only the leading space fails.
        for (Edition edition : {Edition::Chinese, Edition::English})
            EXPECT_GT(std::string(Pick(edition, c->logName)).size(), 1u) << "a name after the leading space";
        EXPECT_NE(c->panel.row, nullptr);
        EXPECT_NE(c->panel.shown, nullptr);
        // The panel's row function is called with index 0 for every type, so each type must return
        // a first row that has a kind.
        EXPECT_NE(c->panel.row(0).kind, nullptr) << "every type names its kind";
    }
}

TEST(BodyClasses, CodesBetweenAndAroundTheControlsNameNone)
{
    // These codes lie below, between and above the listed controls' codes, and each must be
    // neither a body type nor found in the table.
    for (uint8_t type : {0x00, 0x0F, 0x18, 0x1F, 0x24, 0x26, 0xE0, 0xFF}) {
        EXPECT_FALSE(IsBodyType(type)) << int(type);
        EXPECT_EQ(FindBodyClass(BodyClassTable(), type), nullptr) << int(type);
    }
}

} // namespace
} // namespace tavi::test
