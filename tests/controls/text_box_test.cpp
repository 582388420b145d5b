// The box every control draws its text in: the rectangle shrunk by the
// control's text inset, X1 - X0 wide and Y1 - Y0 high less twice the inset.
// Each control's text, right-aligned and centred, lands where that box puts
// it; the expected places are worked out by hand below.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/body_class.h"
#include "controls/date_display/date_display.h"
#include "controls/drop_down_list/drop_down_list.h"
#include "controls/number_box/number_box.h"
#include "controls/string_box/string_box.h"
#include "controls/time_display/time_display.h"
#include "controls/touch_area/touch_area.h"
#include "display/builtin_fonts.h"
#include "tests/display/driver_test_screen.h"
#include "tests/support/fake_clock.h"
#include "writers/records/date_display_record.h"
#include "writers/records/drop_down_list_record.h"
#include "writers/records/number_box_record.h"
#include "writers/records/string_box_record.h"
#include "writers/records/time_display_record.h"
#include "writers/records/touch_area_record.h"

namespace tavi::test {
namespace {

constexpr uint16_t kWhite = 0xFFFF;
constexpr uint8_t kRight = 0x12;  // right, middle
constexpr uint8_t kCentre = 0x11; // centre, middle
constexpr uint16_t kFont8x16 = 0x8001;
constexpr uint8_t kNoFrame = 20;  // the page shows; text inset 1

// X1 - X0 = 51 and Y1 - Y0 = 21: with the inset 1 the box is (11, 11), 49 x 19.
// An 8 x 16 character right-aligned starts at 11 + 49 - 8 = 52, centred at
// 11 + (49 - 8) / 2 = 31; centred vertically its top is 11 + (19 - 16) / 2 = 12.
// A box one wider and taller (X1 - X0 + 1) would put them at 53, 31 and 13,
// and centre a 40-pixel text at 16 instead of 15.
constexpr RecordRect kRect{10, 10, 61, 31};

struct PlaceCase {
    std::string name;
    BodyClass cls;
    std::vector<uint8_t> record;
    std::function<void(CTavi_BodyGlo&)> setUp;
    std::string text; // what the control shows
    int left, top;    // where its first character lands
};

// The white pixels of a text drawn in the 8 x 16 font from (left, top).
std::set<std::pair<int, int>> GlyphInk(const std::string& text, int left, int top)
{
    const BuiltinFont font = BuiltinFontFor(kFont8x16);
    std::set<std::pair<int, int>> ink;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = font.glyphs.data() + size_t(text[i] - kBuiltinFirstCode) * font.bytesPerGlyph;
        for (int row = 0; row < font.height; ++row)
            for (int col = 0; col < font.width; ++col)
                if (glyph[row] & (0x80 >> col))
                    ink.insert({left + int(i) * font.width + col, top + row});
    }
    return ink;
}

std::set<std::pair<int, int>> WhitePixels(TestScreen& screen)
{
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            if (screen.Px(x, y) == Rgb{248, 252, 248})
                ink.insert({x, y});
    return ink;
}

std::vector<PlaceCase> Cases()
{
    std::vector<PlaceCase> cases;
    const auto none = [](CTavi_BodyGlo&) {};
    for (auto [align, name, left, dateLeft] :
         {std::tuple{kRight, "right", 52, 20}, std::tuple{kCentre, "centre", 31, 15}}) {
        const std::string a = std::string(" ") + name;
        cases.push_back({"string box" + a, StringBoxClass(),
                         StringBoxRecordFrame({.id = 1, .rect = kRect, .frameKind = kNoFrame, .textFont = kFont8x16,
                                               .textColor = kWhite, .align = align}),
                         [](CTavi_BodyGlo& b) {
                             const uint8_t seven[] = {'7'};
                             static_cast<CTavi_BodyStringEdit&>(b).SetText(seven);
                         },
                         "7", left, 12});
        cases.push_back({"drop-down list" + a, DropDownListClass(),
                         DropDownListRecordFrame({.id = 1, .rect = kRect, .frameKind = kNoFrame, .font = kFont8x16,
                                                  .textColor = kWhite, .align = align, .items = {"7"},
                                                  .initialIndex = 0, .pitchFromHeight = 0}),
                         none, "7", left, 12});
        cases.push_back({"time display" + a, TimeDisplayClass(),
                         TimeDisplayRecordFrame({.id = 1, .rect = kRect, .clockMode = 1, .format = 2,
                                                 .frameKind = kNoFrame, .align = align, .textColor = kWhite}),
                         none, "0", left, 12});
        cases.push_back({"date display" + a, DateDisplayClass(),
                         DateDisplayRecordFrame({.id = 1, .rect = kRect, .clockMode = 1, .format = 3,
                                                 .frameKind = kNoFrame, .align = align, .textColor = kWhite}),
                         none, "01/30", dateLeft, 12});
        cases.push_back({"number box" + a, NumberBoxClass(),
                         NumberBoxRecordFrame({.id = 1, .rect = kRect, .frameKind = kNoFrame, .textColor = kWhite,
                                               .maxValue = 99, .align = align}),
                         none, "0", left, 12});
    }
    // A touch area's caption is centred in its rectangle itself (inset 0):
    // the box (10, 10), 51 x 21; 10 + (51 - 8) / 2 = 31 and 10 + (21 - 16) / 2 = 12.
    cases.push_back({"touch area centre", TouchAreaClass(),
                     TouchAreaRecordFrame({.id = 1, .rect = kRect, .textColor = kWhite, .caption = {'7'}}), none, "7",
                     31, 12});
    return cases;
}

TEST(ControlTextBox, AlignedTextLandsInTheInsetBox)
{
    for (const PlaceCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TestScreen screen(100, 50);
        FakeClock clock;
        std::optional<BodyRecord> record = ReadBodyRecord(c.record);
        ASSERT_TRUE(record);
        BodyContext context{&screen.driver, 0, 0, 1, &clock};
        std::unique_ptr<CTavi_BodyGlo> body = BuildBody(std::span(&c.cls, 1), *record, context);
        ASSERT_NE(body, nullptr);
        c.setUp(*body);
        body->Draw();
        EXPECT_EQ(WhitePixels(screen), GlyphInk(c.text, c.left, c.top));
    }
}

} // namespace
} // namespace tavi::test
