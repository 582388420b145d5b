// The pages of the controls that take input: sliders, touch areas and
// picture buttons, number boxes with the number keypad, string boxes with
// the soft keyboard, and drop-down lists.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "writers/records/drop_down_list_record.h"
#include "writers/records/number_box_record.h"
#include "writers/records/picture_button_record.h"
#include "writers/records/slider_record.h"
#include "writers/records/string_box_record.h"
#include "writers/records/touch_area_record.h"
#include "tools/demo/demo_ids.h"
#include "tools/demo/demo_keyboard.h"
#include "tools/demo/demo_pages.h"
#include "tools/demo/demo_pictures.h"

namespace tavi::demo {

using test::TvrPage;

// ---- Sliders of the three kinds, horizontal and vertical, linked in a chain.

TvrPage SliderPage(const DemoContext& demo)
{
    using tavi::test::SliderRecord;
    const DemoItems& items = demo.items;
    // id(n) is 800 + n, so the four sliders are 801 to 804, the ids the hint names.
    const auto id = [](uint16_t n) { return ControlId(kSliderPage, n); };
    TvrPage page = ControlPage("Sliders", 0x0208);
    // The links run 801 to 802 to 803 to 804. Slider 804 has no link, so it ends the chain. Slider
    // 804's rect spans exactly kPictureSliderW pixels, the width the slider track and fill
    // pictures were made with in AddItems.
    const SliderRecord sliders[] = {
        {.id = id(1), .rect = {40, 100, 439, 139}, .colorThumbWidth = 16, .colorThumbHeight = 36,
         .frameColor = kWhite, .trackColor = 0x0010, .fillColor = 0x07E0, .thumbColor = 0xBDF7, .frameWidth = 1,
         .trackBackOn = 1, .bevel = 2, .startMargin = 8, .endMargin = 8, .trackHeight = 10, .link = id(2)},
        {.id = id(2), .rect = {480, 100, 519, 399}, .orientation = 1, .colorThumbWidth = 36,
         .colorThumbHeight = 16, .frameColor = kWhite, .trackColor = 0x0010, .fillColor = kYellow,
         .thumbColor = 0xF800, .frameWidth = 1, .trackBackOn = 1, .bevel = 1, .startMargin = 8, .endMargin = 8,
         .trackWidth = 8, .link = id(3)},
        {.id = id(3), .rect = {40, 200, 159, 279}, .kind = 2, .trackPicture = items.palette256,
         .fillPicture = items.rgb565, .trackHeight = kPictureH, .link = id(4)},
        {.id = id(4), .rect = {200, 200, uint16_t(200 + kPictureSliderW - 1), 279}, .kind = 1,
         .trackPicture = items.sliderTrack, .fillPicture = items.sliderFill, .thumbPicture = items.png,
         .pictureThumbWidth = kPictureW, .pictureThumbHeight = kPictureH, .startMargin = 60, .endMargin = 60,
         .trackHeight = kPictureH},
    };
    // Each record is encoded as one frame and appended after the frames ControlPage already
    // placed.
    for (const SliderRecord& slider : sliders)
        page.frames.push_back(tavi::test::SliderRecordFrame(slider));
    // Selects the medium yellow font before the hint's text frames are appended.
    page.frames.push_back(Font(kFontMedium, kYellow));
    Hint(page, 40, 310, 420,
         {"Colours, pictures with a bar, pictures", "with a thumb; each is linked to the next.",
          demo.Pick("Drag one: the others follow.", "Sliders take no keys: the MCU sets"),
          demo.Pick("MCU: 0xE5 to id 801-804 sets them.", "them (0xE5 to id 801-804).")});
    return page;
}

// ---- Touch areas in every face and pressed look, picture buttons of every
// kind and look (two toggles linked), one in merge mode with a touch area on it.

namespace {

// Every touch area takes the same row, y 90 to 139, and is 100 pixels wide from x. Its id is 900 +
// n. The caption's characters are copied into bytes. radius stays unset unless the caller passes
// one.
Bytes Area(uint16_t n, uint16_t x, uint8_t face, uint8_t look, std::string_view caption,
           std::optional<uint8_t> radius = std::nullopt)
{
    return tavi::test::TouchAreaRecordFrame(
        {.id = ControlId(kButtonsPage, n), .rect = {x, 90, uint16_t(x + 99), 139}, .reportFlags = 0x03,
         .pressedLook = look, .faceStyle = face, .frameColor = kYellow, .fillColor = 0x3A9F,
         .firstFont = kFontMedium, .textColor = kWhite, .caption = Bytes(caption.begin(), caption.end()),
         .cornerRadius = radius});
}

// The id and rect are overwritten here, so callers set only the kind, look, pictures and state.
// The rect is kButtonW by kButtonH from (x, y).
Bytes Button(uint16_t n, uint16_t x, uint16_t y, tavi::test::PictureButtonRecord r)
{
    r.id = ControlId(kButtonsPage, n);
    r.rect = {x, y, uint16_t(x + kButtonW - 1), uint16_t(y + kButtonH - 1)};
    return tavi::test::PictureButtonRecordFrame(r);
}

void Label(TvrPage& page, uint16_t x, uint16_t y, uint16_t w, std::string_view text)
{
    // A 16-pixel box with alignment 0x01: centred across, top edge vertically, by the nibble rule
    // in demo_elements.h.
    page.frames.push_back(Text(x, y, w, 16, 0x01, text));
}

} // namespace

TvrPage ButtonsPage(const DemoContext& demo)
{
    const ButtonPictures& p = demo.items.buttons;
    // kButtonsPageRgb holds red, green and blue in its three low bytes, which are split here and
    // packed into RGB565. For example, 0xFF8000 gives 0xF800 | 0x0400 = 0xFC00. It is the same
    // value the four button faces were made with.
    TvrPage page = ControlPage("Touch areas and picture buttons", Rgb565(kButtonsPageRgb >> 16,
                                                                        kButtonsPageRgb >> 8 & 0xFF,
                                                                        kButtonsPageRgb & 0xFF));
    page.frames.push_back(Font(kFontSmall, kYellow));
    const char* faces[] = {"none", "frame 2", "50 %", "solid", "bevel 3", "rounded", "rounded frame"};
    // Labels step 112 pixels from x 10, the same x positions as areas 901 to 907 below. At y 144,
    // each label sits just under its area, which ends at y 139.
    for (uint16_t i = 0; i < 7; ++i)
        Label(page, uint16_t(10 + i * 112), 144, 100, faces[i]);
    Label(page, 10, 250, 120, "push: swap");
    Label(page, 140, 250, 120, "push: frame");
    Label(page, 270, 250, 120, "push: inside");
    Label(page, 400, 250, 250, "toggles, linked");
    Label(page, 660, 250, 120, "radio (on)");
    Label(page, 10, 392, 200, "look 9: cut from the page");
    Label(page, 260, 392, 200, "merge mode, an area on it");
    // The face and pressed-look bytes are passed to the record as they stand. Only areas 906 and
    // 907 set a corner radius.
    page.frames.push_back(Area(1, 10, 0, 0x09, "Plain"));
    page.frames.push_back(Area(2, 122, 2, 0x13, "Frame"));
    page.frames.push_back(Area(3, 234, 50, 0x2A, "Glass"));
    page.frames.push_back(Area(4, 346, 100, 0x19, "Solid"));
    page.frames.push_back(Area(5, 458, 103, 0x02, "Bevel"));
    page.frames.push_back(Area(6, 570, 100, 0x09, "Round", 12));
    page.frames.push_back(Area(7, 682, 3, 0x24, "Ring", 10));
    page.frames.push_back(Button(11, 10, 200, {.kind = 3, .upPicture = p.up, .downPicture = p.down}));
    page.frames.push_back(Button(12, 140, 200, {.kind = 1, .look = 0x23, .upPicture = p.up, .downPicture = p.down}));
    page.frames.push_back(Button(13, 270, 200, {.kind = 2, .look = 0x2A, .upPicture = p.up, .downPicture = p.down}));
    // Button 914 links to 915, so a value that reaches 914 is passed on to 915.
    page.frames.push_back(Button(14, 400, 200, {.kind = 0, .upPicture = p.off, .downPicture = p.on,
                                                .link = ControlId(kButtonsPage, 15)}));
    // Button 915 has no link back, so the link runs one way only.
    page.frames.push_back(Button(15, 530, 200, {.kind = 0, .look = 0x1A, .upPicture = p.off, .downPicture = p.on,
                                                .toggleState = 0}));
    page.frames.push_back(Button(16, 660, 200, {.kind = 4, .upPicture = p.off, .downPicture = p.on,
                                                .toggleState = 1}));
    // Button 917 uses the whole background picture as its up face and the pressed background as
    // its down face, over a 200 x 100 rect.
    page.frames.push_back(tavi::test::PictureButtonRecordFrame(
        {.id = ControlId(kButtonsPage, 17), .rect = {10, 290, 209, 389}, .kind = 3, .look = 0x09,
         .upPicture = demo.items.background, .downPicture = p.pressedScreen}));
    // Button 918 is in merge mode; touch area 919 below is placed over it, with its own caption
    // and no face.
    page.frames.push_back(Button(18, 260, 300, {.kind = 0, .upPicture = p.off, .downPicture = p.on,
                                                .mergeMode = 1}));
    page.frames.push_back(tavi::test::TouchAreaRecordFrame(
        {.id = ControlId(kButtonsPage, 19), .rect = {290, 310, 349, 333}, .reportFlags = 0x03,
         .pressedLook = 0x09, .faceStyle = 0, .firstFont = kFontMedium, .textColor = kWhite,
         .caption = {'O', 'n', '/', 'O', 'f', 'f'}}));
    page.frames.push_back(Font(kFontMedium, kYellow));
    // Only the first line depends on how the module is worked; the MCU line is the same for both.
    Hint(page, 10, 414, 580,
         {demo.Pick("Each reports its touches to the MCU (0xEB).", "Tab to one, Enter presses it (0xEB reports)."),
          "MCU: 0xE5 to id 914 (0 or 1) switches a toggle; id 915 follows."});
    return page;
}

// ---- Number boxes: each format and look; the fixed-point box is linked to
// the unsigned one beside it. Values come from the MCU, links, the keypad and keys.

namespace {

// The hint on working number boxes, by touch (the keypad) or by keys.
void NumberBoxHint(TvrPage& page, const DemoContext& demo, uint16_t y, std::string_view mcu)
{
    // The font is selected before either branch, so both hints use the same font.
    page.frames.push_back(Font(kFontMedium, kYellow));
    if (demo.ByTouch())
        Hint(page, 20, y, 570,
             {"Tap a box: the number keypad opens beside it.", "OK stores the number, X closes the keypad.", mcu});
    else
        Hint(page, 20, y, 570,
             {"Tab to a box, Enter edits: UP/DOWN step a digit, LEFT/RIGHT",
              "move, Enter stores, Esc drops (after 0xC1 digits are typed).", mcu});
}

} // namespace

TvrPage NumberBoxPage(const DemoContext& demo)
{
    using tavi::test::NumberBoxRecord;
    // id(n) is 1000 + n, giving 1001 to 1007 as the hint states.
    const auto id = [](uint16_t n) { return ControlId(kNumberBoxPage, n); };
    TvrPage page = ControlPage("Number boxes", 0x18C3);
    // Places the page's keypad element; typed numbers show in the large font in black.
    page.frames.push_back(KeypadElement(demo.items.keypad, kFontLarge, kBlack));
    page.frames.push_back(Font(kFontMedium, kYellow));
    // Boxes 1 to 6 stand 45 pixels apart from y 70. Box 1007 has no label and shares box 1006's
    // row at x 520. Box 1006 links to it.
    const std::pair<std::string_view, NumberBoxRecord> boxes[] = {
        {"unsigned, frame 1", {.id = id(1), .rect = {300, 70, 499, 99}, .format = 0, .touchLook = 1,
                               .frameKind = 1, .frameColor = kWhite, .textColor = kWhite, .maxValue = 99999,
                               .align = 0x12}},
        {"signed, filled", {.id = id(2), .rect = {300, 115, 499, 144}, .format = 1, .touchLook = 9,
                            .frameKind = 10, .backColor = 0x0010, .textColor = kWhite, .minValue = -9999,
                            .maxValue = 9999, .align = 0x11}},
        {"float, 2 decimals", {.id = id(3), .rect = {300, 160, 499, 189}, .format = 2, .touchLook = 0x12,
                               .frameKind = 4, .frameColor = 0x07E0, .textColor = kWhite, .maxValue = 9999,
                               .decimals = 2, .align = 0x10}},
        {"signed float, plain", {.id = id(4), .rect = {300, 205, 499, 234}, .format = 3, .touchLook = 1,
                                 .frameKind = 20, .textFont = kFontLarge, .textColor = kYellow, .minValue = -999,
                                 .maxValue = 999, .decimals = 1, .align = 0x12}},
        {"zero-padded, 6 digits", {.id = id(5), .rect = {300, 250, 499, 279}, .format = 4, .touchLook = 1,
                                   .frameKind = 2, .frameColor = 0xF800, .textColor = kWhite,
                                   .maxValue = 999999, .decimals = 6, .align = 0x11}},
        {"fixed point, linked to", {.id = id(6), .rect = {300, 295, 499, 324}, .format = 5, .touchLook = 1,
                                    .frameKind = 1, .frameColor = kWhite, .textColor = kWhite, .maxValue = 999,
                                    .decimals = 2, .align = 0x12, .link = id(7)}},
        {"", {.id = id(7), .rect = {520, 295, 619, 324}, .format = 0, .touchLook = 1, .frameKind = 1,
              .frameColor = kWhite, .textColor = kWhite, .maxValue = 999, .align = 0x12}},
    };
    for (const auto& [label, record] : boxes) {
        if (!label.empty())
            page.frames.push_back(Text(40, uint16_t(record.rect.y0 + 6), 240, 20, 0x02, label));
        page.frames.push_back(tavi::test::NumberBoxRecordFrame(record));
    }
    NumberBoxHint(page, demo, 350, "MCU: 0xE5 to id 1001-1007 writes a value, 0xE0 reads it.");
    return page;
}

// The number keypad: a box of each format opens it beside itself on a tap;
// its commit writes the typed number into the box. A module without touch
// has no keypad: there the page shows the same boxes edited by keys.
TvrPage NumberKeypadPage(const DemoContext& demo)
{
    using tavi::test::NumberBoxRecord;
    // The title changes with the input mode; the boxes do not.
    TvrPage page = ControlPage(demo.Pick("Number keypad", "Number boxes by keys"), 0x1082);
    page.frames.push_back(KeypadElement(demo.items.keypad, kFontLarge, kBlack));
    page.frames.push_back(Font(kFontMedium, kYellow));
    // Only the format and range are set here; the loop fills in id, rect, look, colours and
    // alignment.
    const std::pair<std::string_view, NumberBoxRecord> boxes[] = {
        {"unsigned", {.format = 0, .maxValue = 99999}},
        {"signed", {.format = 1, .minValue = -9999, .maxValue = 9999}},
        {"float", {.format = 2, .maxValue = 9999, .decimals = 2}},
        {"signed float", {.format = 3, .minValue = -999, .maxValue = 999, .decimals = 1}},
        {"zero-padded", {.format = 4, .maxValue = 999999, .decimals = 6}},
        {"fixed point", {.format = 5, .maxValue = 999, .decimals = 2}},
    };
    uint16_t n = 1, y = 70;
    // Each pair is copied, because the array is const and the loop changes the record. n gives ids
    // 1101 to 1106, and y runs 70, 115, ... 295, each box 30 pixels high.
    for (auto [label, record] : boxes) {
        record.id = ControlId(kNumberKeypadPage, n++);
        record.rect = {200, y, 359, uint16_t(y + 29)};
        record.touchLook = 1;
        record.frameKind = 1;
        record.frameColor = kWhite;
        record.textColor = kWhite;
        record.align = 0x12;
        page.frames.push_back(Text(40, uint16_t(y + 6), 150, 20, 0x02, label));
        page.frames.push_back(tavi::test::NumberBoxRecordFrame(record));
        y = uint16_t(y + 45);
    }
    // This extra line, at y 332, is shown only on a module worked by keys; it sits above the hint
    // at y 350.
    if (!demo.ByTouch())
        Hint(page, 20, 332, 570, {"A module without touch has no keypad: keys edit these boxes."});
    NumberBoxHint(page, demo, 350, "MCU: 0xE5 to id 1101-1106 writes a value, 0xE0 reads it.");
    return page;
}

// ---- String boxes of every input type with the page's soft keyboard: a tap
// opens it beside the box; the Chinese box types pinyin.

namespace {

// One string box row: its input type, its frame kind and its label.
struct StringRow {
    uint8_t type;
    uint8_t frameKind;
    std::string_view label;
};

// Rows are shown in this order, not by input type. Only the IPv6 row has a frame kind of 16 or
// more.
constexpr StringRow kStringRows[] = {
    {2, 1, "2 text"},       {3, 2, "3 Chinese (pinyin)"}, {4, 9, "4 password"},
    {1, 0, "1 number"},     {7, 3, "7 IPv4 address"},    {8, 16, "8 IPv6 address"},
};

// The fill drawn under the IPv6 box, which has no frame of its own.
constexpr uint16_t kStringPanel = 0x2967; // the page background under the IPv6 box

} // namespace

TvrPage StringBoxPage(const DemoContext& demo)
{
    const uint16_t chinese = demo.items.chineseFont;
    TvrPage page = ControlPage("String boxes", 0x0010);
    // The keyboard element goes first: the keyboard saves and restores the
    // text state while it measures its candidate fonts, and the driver keeps
    // one saved state, so after a font element of the page it would leave
    // that font selected for the MCU's text commands.
    page.frames.insert(page.frames.begin(),
                       KeyboardElement(demo.items.keyboard, chinese, kFontMedium, kBlack, kFontMedium, 0x001F));
    page.frames.push_back(Font(kFontMedium, kYellow));
    for (uint16_t i = 0; i < std::size(kStringRows); ++i) {
        const StringRow& row = kStringRows[i];
        // Six rows, 44 pixels apart: y runs 60, 104, ... 280, and each box is 32 high.
        const uint16_t y = uint16_t(60 + i * 44);
        page.frames.push_back(Text(20, y, 200, 32, 0x10, row.label));
        if (row.frameKind >= 16) { // no frame: the box shows the page's own panel under its text
            page.frames.push_back(DrawMode(1, kStringPanel));
            // The box area is filled with the panel colour, and a one-pixel frame is drawn just
            // outside it.
            page.frames.push_back(Fill(230, y, 560, uint16_t(y + 31)));
            page.frames.push_back(DrawMode(1, 0x8410));
            page.frames.push_back(Frame(229, uint16_t(y - 1), 561, uint16_t(y + 32)));
        }
        // Frame kinds 9 to 15 count as filled and get black text on the white back. For example,
        // the password row, kind 9, is filled; the other rows get white text.
        const bool filled = row.frameKind >= 9 && row.frameKind < 16;
        // Only box 1501 has a link, to 1502; all the other boxes get none.
        page.frames.push_back(tavi::test::StringBoxRecordFrame(
            {.id = ControlId(kStringBoxPage, uint16_t(1 + i)), .rect = {230, y, 560, uint16_t(y + 31)},
             .inputType = row.type, .touchLook = 0x12, .frameKind = row.frameKind, .frameColor = kYellow,
             .backColor = kWhite, .secondFont = chinese, .textFont = kFontLarge,
             .textColor = filled ? kBlack : kWhite, .maxLength = 64,
             .link = i == 0 ? std::optional<uint16_t>(ControlId(kStringBoxPage, 2)) : std::nullopt}));
    }
    page.frames.push_back(Font(kFontMedium, kYellow));
    page.frames.push_back(Font(chinese, kYellow));
    // A string box's link passes on the texts that the MCU, a page action or
    // the control-data page write, never a text committed on the keyboard.
    if (demo.ByTouch())
        Hint(page, 20, 322, 570,
             {"Tap a box to type on the keyboard: pinyin on the Chinese",
              "one (z h o n g, then a candidate), letters, digits, symbols.",
              "id 1501 and id 1502 are linked: an MCU write (0xE5) to one",
              "reaches the other; a text typed on the keyboard stays in its box."});
    else
        Hint(page, 20, 340, 570,
             {"String boxes take no keys and open no keyboard without",
              "touch: the MCU writes and reads them. id 1501 and id 1502",
              "are linked: an MCU write (0xE5) to one reaches the other."});
    // The line is built as the ASCII part, then the kGbkChinese bytes, then a full stop, and drawn
    // with the Bytes overload of Text.
    page.frames.push_back(Text(20, 394, 570, 18, kAlignMiddleLeft,
                               MixedText("MCU: 0xE5 to id 1502 with D6 D0 CE C4 writes ", kGbkChinese, ".")));
    // The last hint lines are the same for touch and keys.
    page.frames.push_back(Text(20, 412, 570, 18, kAlignMiddleLeft, "0xE0 to id 1501-1506 reads a text back."));
    return page;
}

// ---- Drop-down lists: each frame kind and pressed look, a long paged list,
// Chinese items, and two linked lists that open upward, the right one to its left.

namespace {

std::vector<std::string> NumberedItems(int n)
{
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i)
        items.push_back("Item " + std::to_string(i));
    return items;
}

// 红色, 绿色, 蓝色 in GBK.
std::vector<std::string> ChineseItems()
{
    return {"\xBA\xEC\xC9\xAB", "\xC2\xCC\xC9\xAB", "\xC0\xB6\xC9\xAB"};
}

} // namespace

TvrPage DropDownListPage(const DemoContext& demo)
{
    using tavi::test::DropDownListRecord;
    const uint16_t chinese = demo.items.chineseFont;
    // id(n) is 1600 + n, the range 1601 to 1606 in the hint.
    const auto id = [](uint16_t n) { return ControlId(kDropDownListPage, n); };
    TvrPage page = ControlPage("Drop-down lists", 0x2104);
    page.frames.push_back(Font(kFontMedium, kYellow));
    // Lists 1605 and 1606 set no initial index or pitch and keep the record's defaults. Only list
    // 1605 links, to 1606, on the same row.
    const std::pair<std::string_view, DropDownListRecord> lists[] = {
        {"frame 1, XOR frame", {.id = id(1), .rect = {220, 80, 379, 105}, .touchLook = 1, .frameKind = 1,
                                .frameColor = kWhite, .secondFont = chinese, .listFrameColor = 0x001F,
                                .align = 0x10, .items = NumberedItems(5), .initialIndex = 1, .pitchFromHeight = 0}},
        {"filled, XOR fill", {.id = id(2), .rect = {220, 130, 379, 155}, .touchLook = 9, .frameKind = 10,
                              .backColor = 0x0010, .secondFont = chinese, .listFrameColor = 0xF800,
                              .align = 0x11, .items = NumberedItems(8), .initialIndex = 3, .pitchFromHeight = 0}},
        {"Chinese, inset", {.id = id(3), .rect = {220, 180, 379, 205}, .touchLook = 0x21, .frameKind = 20,
                            .secondFont = chinese, .textColor = kYellow, .align = 0x12, .items = ChineseItems(),
                            .initialIndex = 0, .pitchFromHeight = 0}},
        {"30 items, paged", {.id = id(4), .rect = {220, 230, 379, 255}, .touchLook = 2, .frameKind = 4,
                             .frameColor = 0x07E0, .secondFont = chinese, .items = NumberedItems(30),
                             .initialIndex = 12, .pitchFromHeight = 1}},
        {"linked, opens upward", {.id = id(5), .rect = {220, 330, 379, 355}, .touchLook = 1, .frameKind = 2,
                                  .frameColor = kWhite, .secondFont = chinese, .items = NumberedItems(6),
                                  .link = id(6)}},
        {"", {.id = id(6), .rect = {600, 330, 759, 355}, .touchLook = 1, .frameKind = 2, .frameColor = kYellow,
              .secondFont = chinese, .items = NumberedItems(6)}},
    };
    for (const auto& [label, record] : lists) {
        if (!label.empty())
            page.frames.push_back(Text(20, uint16_t(record.rect.y0 + 5), 190, 20, 0x02, label));
        page.frames.push_back(tavi::test::DropDownListRecordFrame(record));
    }
    // The MCU line is split over two hint lines and is shown for both input modes.
    Hint(page, 20, 380, 570,
         {demo.Pick("Tap a list to open it, tap an item to choose it.",
                    "Tab to a list, Enter starts a choice, UP/DOWN step, Enter takes."),
          "MCU: 0xE5 to id 1601-1606 writes the index; id 1605 and id 1606", "are linked."});
    return page;
}

} // namespace tavi::demo
