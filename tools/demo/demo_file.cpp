/*
 * Builds the demo resource file in memory. DemoFile fills the writer's header, AddItems adds every
 * picture, font, keypad and keyboard item and keeps each index in a DemoItems, and Pages builds
 * the pages, which refer to items by those indexes. Items must therefore be added before any page
 * is built. The pages are then given their navigation areas and added in vector order, so a page's
 * place in the vector is its page index. When either font file fails to open, no file is made.
 */
#include "tools/demo/demo_file.h"

#include <cstdio>
#include <vector>

#include "display/glyph_engine.h"
#include "writers/records/number_keypad_item.h"
#include "writers/records/soft_keyboard_item.h"
#include "tools/demo/demo_gb2312_font.h"
#include "tools/demo/demo_ids.h"
#include "tools/demo/demo_keyboard.h"
#include "tools/demo/demo_keypad.h"
#include "tools/demo/demo_pictures.h"

namespace tavi::demo {
namespace {

using test::TvrPage;
using test::TvrWriter;

// AddItem's index, cut to 16 bits.
uint16_t Add(TvrWriter& w, test::TvrItem item) { return uint16_t(w.AddItem(std::move(item))); }

// Every item of the file; the background is item 0, which the initial update draws.
std::optional<DemoItems> AddItems(TvrWriter& w, const DemoFonts& fonts)
{
    // Gb2312FontItem opens the bitmap font on its own engine. The engine opened here on the same
    // file is a second one, kept for the label glyphs.
    std::optional<test::TvrItem> chinese = Gb2312FontItem(fonts.bitmapFont);
    std::unique_ptr<GlyphEngine> labels = MakeFreeTypeGlyphEngine();
    std::unique_ptr<GlyphEngine> bitmap = MakeFreeTypeGlyphEngine();
    // Both checks run before the first Add, so a failure leaves the writer without items.
    if (!chinese || bitmap->Open(fonts.bitmapFont) != kFontOpened) {
        std::fprintf(stderr, "make_demo: cannot read the bitmap font %s\n", fonts.bitmapFont.c_str());
        return std::nullopt;
    }
    if (labels->Open(fonts.labelFont) != kFontOpened) {
        std::fprintf(stderr, "make_demo: cannot read the label font %s\n", fonts.labelFont.c_str());
        return std::nullopt;
    }
    DemoItems items;
    items.background = Add(w, Background());
    items.palette256 = Add(w, Palette256Ramp());
    items.rgb565 = Add(w, Rgb565Checker());
    items.runLength = Add(w, RunLengthStripes());
    items.png = Add(w, PngBadge());
    items.palette16 = Add(w, Palette16Bars());
    items.jpeg = Add(w, JpegPhoto());
    items.chineseFont = Add(w, std::move(*chinese));
    // The bitmap font stands in for the few symbols the label font lacks.
    const LabelFaces faces{*labels, bitmap.get(), kGb2312GlyphSize};
    items.keypad = Add(w, test::NumberKeypadItem(DemoKeypad(faces)));
    items.keyboard = Add(w, test::SoftKeyboardItem(DemoKeyboard(faces)));
    items.buttons.up = Add(w, ButtonFace(0x6090E0, 0x2040A0, kButtonsPageRgb));
    items.buttons.down = Add(w, ButtonFace(0xF0A040, 0xA05010, kButtonsPageRgb));
    items.buttons.off = Add(w, ButtonFace(0x909090, 0x505050, kButtonsPageRgb));
    items.buttons.on = Add(w, ButtonFace(0x60E060, 0x208020, kButtonsPageRgb));
    items.buttons.pressedScreen = Add(w, PressedBackground());
    // Nothing else is added inside the loop, so the frame indexes run without a gap from
    // spinnerFirst to spinnerLast.
    for (uint32_t i = 0; i < kSpinnerFrames; ++i) {
        uint16_t item = Add(w, SpinnerFrame(i, kAnimationPageRgb));
        // Only the pass with i equal to 0 sets spinnerFirst; later passes keep it.
        items.spinnerFirst = i == 0 ? item : items.spinnerFirst;
        items.spinnerLast = item;
    }
    items.dialFace = Add(w, DialFace());
    items.bgraNeedle = Add(w, BgraNeedle());
    items.rgbNeedle = Add(w, Rgb565Needle());
    items.sliderTrack = Add(w, Palette16Bars(kPictureSliderW));
    items.sliderFill = Add(w, Rgb565Checker(kPictureSliderW));
    return items;
}

// The pages in file order (the indexes of demo_ids.h).
std::vector<TvrPage> Pages(const DemoContext& demo)
{
    // The push order must follow the DemoPage enum, because each page's position becomes its
    // index. For example, the fifth transition page lands at index 5, kPlainCopyPage.
    std::vector<TvrPage> pages;
    pages.push_back(StartPage(demo));
    pages.push_back(TransitionPage(demo, 1, 0, 0x8010, "Fade"));
    pages.push_back(TransitionPage(demo, 2, 40, 0x0410, "Column blinds"));
    pages.push_back(TransitionPage(demo, 3, 40, 0x8200, "Row blinds"));
    pages.push_back(TransitionPage(demo, 4, 64, 0x4208, "Random blocks"));
    pages.push_back(TransitionPage(demo, 0, 0, 0x0210, "Plain copy"));
    // Control pages: one line per control class, its page built with its record builder.
    pages.push_back(ClockPage(demo));
    pages.push_back(ProgressBarPage(demo));
    pages.push_back(SliderPage(demo));
    pages.push_back(ButtonsPage(demo));
    pages.push_back(NumberBoxPage(demo));
    pages.push_back(NumberKeypadPage(demo));
    pages.push_back(DialPage(demo));
    pages.push_back(QrPage(demo));
    pages.push_back(AnimationPage(demo));
    pages.push_back(StringBoxPage(demo));
    pages.push_back(DropDownListPage(demo));
    return pages;
}

} // namespace

std::optional<TvrWriter> DemoFile(DemoInput input, const DemoFonts& fonts)
{
    TvrWriter w;
    // The flag is 1 for DemoInput::Touch and 0 for any other input.
    w.header.touchEnabled = input == DemoInput::Touch ? 1 : 0;
    w.header.width = kScreenWidth;
    w.header.height = kScreenHeight;
    w.header.startPage = kStartPage;
    // This must come before the fontB line, which needs the Chinese font's item index.
    std::optional<DemoItems> items = AddItems(w, fonts);
    if (!items)
        return std::nullopt;
    // The start-up fonts: ASCII 8 x 16 and the GB2312 font, for the MCU's text commands.
    w.header.fontA = kFontMedium;
    w.header.fontB = items->chineseFont;
    std::vector<TvrPage> pages = Pages(DemoContext{input, *items});
    // Every page's "Next" goes to the page after it, the last one's to the start page.
    for (size_t i = 0; i < pages.size(); ++i) {
        // Each page is given its areas before it is moved into the writer. With the 17 pages built
        // here, page 16's Next leads to (16 + 1) % 17 = 0, the start page.
        AddNavigation(pages[i], uint16_t(i), uint16_t((i + 1) % pages.size()));
        w.AddPage(std::move(pages[i]));
    }
    return w;
}

} // namespace tavi::demo
