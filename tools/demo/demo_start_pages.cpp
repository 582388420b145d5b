// The start page (pictures in every format, lines, shapes and the fonts) and
// the pages that show the transitions.
#include "tools/demo/demo_pages.h"
#include "tools/demo/demo_pictures.h"

namespace tavi::demo {

using test::TvrPage;

namespace {

void AddLabelledPicture(TvrPage& page, uint16_t x, uint16_t item, std::string_view label)
{
    // The picture fills rows 170-249. The white outline is drawn two pixels outside it, and the
    // label goes 8 pixels below it in whatever font the caller set.
    constexpr uint16_t y = 170;
    page.frames.push_back(Picture(x, y, item));
    page.frames.push_back(DrawMode(1, kWhite));
    page.frames.push_back(Frame(uint16_t(x - 2), y - 2, uint16_t(x + kPictureW + 1), y + kPictureH + 1));
    page.frames.push_back(Text(x, y + kPictureH + 8, kPictureW, 20, 0x01, label));
}

} // namespace

TvrPage StartPage(const DemoContext& demo)
{
    const DemoItems& items = demo.items;
    TvrPage page;
    page.name = {'S', 't', 'a', 'r', 't'};
    page.frames.push_back(Picture(0, 0, items.background));
    // A dark band across the top 64 rows sits behind the title.
    page.frames.push_back(DrawMode(1, 0x0010));
    page.frames.push_back(Fill(0, 0, 799, 63));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 16, 800, 32, 0x01, demo.Pick("Tavi Simulate demo", "Tavi Simulate demo: keys")));
    page.frames.push_back(Font(kFontMedium, kYellow));
    page.frames.push_back(Text(20, 92, 760, 16, kAlignLeft, "Pictures drawn by the page engine, one per format:"));
    // This font stays set for the six picture labels.
    page.frames.push_back(Font(kFontMedium, kWhite));
    // The pictures are 130 pixels apart, from x 20 to 670 + 120 = 790.
    AddLabelledPicture(page, 20, items.palette256, "256 colours");
    AddLabelledPicture(page, 150, items.palette16, "16 colours");
    AddLabelledPicture(page, 280, items.rgb565, "RGB565");
    AddLabelledPicture(page, 410, items.runLength, "run-length");
    AddLabelledPicture(page, 540, items.jpeg, "JPEG");
    AddLabelledPicture(page, 670, items.png, "PNG + alpha");
    page.frames.push_back(DrawMode(3, kYellow));
    page.frames.push_back(Line(20, 130, 780, 130));
    page.frames.push_back(DrawMode(1, kWhite));
    page.frames.push_back(Line(20, 300, 780, 300));
    page.frames.push_back(DrawMode(1, 0xF800));
    // Each 120 x 50 box shows one kind of shape: a filled rectangle, an outline in draw mode 2,
    // and a cross made of two diagonals.
    page.frames.push_back(Fill(40, 320, 159, 369));
    page.frames.push_back(DrawMode(2, 0x07E0));
    page.frames.push_back(Frame(190, 320, 309, 369));
    page.frames.push_back(DrawMode(1, kWhite));
    page.frames.push_back(Line(340, 369, 459, 320));
    page.frames.push_back(Line(340, 320, 459, 369));
    page.frames.push_back(Font(kFontSmall, kWhite));
    page.frames.push_back(Text(490, 316, 290, 12, kAlignLeft, "Built-in font 6 x 10"));
    page.frames.push_back(Font(kFontMedium, kWhite));
    page.frames.push_back(Text(490, 330, 290, 16, kAlignLeft, "Built-in font 8 x 16"));
    page.frames.push_back(Font(kFontLarge, kWhite));
    page.frames.push_back(Text(490, 348, 290, 20, kAlignLeft, "Built-in 10 x 20"));
    page.frames.push_back(Font(kFontMedium, kWhite));
    page.frames.push_back(Font(items.chineseFont, kWhite));
    page.frames.push_back(Text(490, 372, 290, 16, kAlignLeft, MixedText("GB2312 font 16 x 16: ", kGbkChineseFont)));
    page.frames.push_back(Font(kFontMedium, kYellow));
    // The hint lines depend on whether the file is worked by touch or by keys.
    if (demo.ByTouch())
        Hint(page, 20, 400, 570,
             {"Pages 1-5 show the page transitions, then a page",
              "per control class follows: click Next and Back."});
    else // the panel's key pages are off in soft simulation
        Hint(page, 20, 392, 570,
             {"A module without touch: click the screen, then Tab moves",
              "the key focus and Enter presses (Tab to Next, then Enter).",
              "The MCU's keys (0xEA) work it too; the control panel's key",
              "pages only after choosing On Line Debug Mode in the Config menu."});
    return page;
}

TvrPage TransitionPage(const DemoContext& demo, uint8_t effect, uint8_t parameter, uint16_t color, std::string_view title)
{
    TvrPage page;
    page.name.assign(title.begin(), title.end());
    // The top 16 bits hold 0xA55A, the effect sits in bits 8-15 and the parameter in the low byte;
    // effect 3 with parameter 5 gives 0xA55A0305.
    page.transition = 0xA55A0000u | uint32_t(effect) << 8 | parameter;
    page.frames.push_back(DrawMode(1, color));
    page.frames.push_back(Fill(0, 0, 799, 479));
    // At x 340 the 120-pixel picture is centred on the 800-pixel screen.
    page.frames.push_back(Picture(340, 170, demo.items.png));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 60, 800, 40, kAlignCentre, title));
    // The frame ends above the "Back" and "Next" areas.
    page.frames.push_back(DrawMode(4, kWhite));
    page.frames.push_back(Frame(20, 20, 779, 399));
    return page;
}

} // namespace tavi::demo
