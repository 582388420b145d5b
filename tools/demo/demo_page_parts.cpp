// What the demo's pages share: the title, hint lines and the navigation areas.
#include "tools/demo/demo_ids.h"
#include "tools/demo/demo_pages.h"
#include "writers/records/touch_area_record.h"

namespace tavi::demo {

using test::TvrPage;

// Draw mode 1 with the colour fills the whole 800 x 480 screen. The title is then written in the
// huge white font across the full width, and its bytes become the page name.
TvrPage ControlPage(std::string_view title, uint16_t color)
{
    TvrPage page;
    page.name.assign(title.begin(), title.end());
    page.frames.push_back(DrawMode(1, color));
    page.frames.push_back(Fill(0, 0, 799, 479));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 12, 800, 40, 0x01, title));
    return page;
}

void Subtitle(TvrPage& page, std::string_view text)
{
    // The font stays set, so later text on the page uses the large white font until it is changed.
    page.frames.push_back(Font(kFontLarge, kWhite));
    page.frames.push_back(Text(0, 60, 800, 24, 0x01, text));
}

void Hint(TvrPage& page, uint16_t x, uint16_t y, uint16_t w, std::initializer_list<std::string_view> lines,
          uint16_t pitch)
{
    for (std::string_view line : lines) {
        page.frames.push_back(Text(x, y, w, pitch, kAlignMiddleLeft, line));
        // Each line is placed pitch pixels below the one before and uses whichever font was set
        // last.
        y = uint16_t(y + pitch);
    }
}

namespace {

Bytes NavArea(uint16_t id, uint16_t x, std::string_view caption)
{
    // Each area is 90 x 40 pixels, from x to x + 89, on rows 420-459.
    return test::TouchAreaRecordFrame({.id = id, .rect = {x, 420, uint16_t(x + 89), 459}, .reportFlags = 0x01,
                                       .pressedLook = 0x19, .faceStyle = 102, .fillColor = 0x4208,
                                       .firstFont = kFontMedium, .textColor = kWhite,
                                       .caption = Bytes(caption.begin(), caption.end())});
}

} // namespace

void AddNavigation(TvrPage& page, uint16_t index, uint16_t next)
{
    page.frames.push_back(NavArea(BackAreaId(index), 600, "Back"));
    page.frames.push_back(NavArea(NextAreaId(index), 700, "Next"));
    // Back returns to the previous page, and Next switches to page next.
    page.frames.push_back(ActionRecord(BackAreaId(index), 0, kActionBack, 0));
    page.frames.push_back(ActionRecord(NextAreaId(index), 0, kActionSwitch, next));
}

} // namespace tavi::demo
