// Builds the demo resource file: an 800 x 480 touch module whose pages show
// what the page engine draws (pictures in six formats, text in the
// built-in fonts, lines and rectangles) and one page per transition effect.
// With --screenshot it also renders the start page to a PNG file.
//
// Usage: make_demo <out.tvr> [--screenshot <out.png>]

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/frame_layout.h"
#include "resource/document_host.h"
#include "resource/module_packet.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/picture_items.h"
#include "tests/support/png_writer.h"
#include "tests/support/records/date_display_record.h"
#include "tests/support/records/time_display_record.h"
#include "tests/support/records/progress_bar_record.h"
#include "tests/support/records/slider_record.h"
#include "tests/support/records/picture_button_record.h"
#include "tests/support/records/touch_area_record.h"
#include "tests/support/records/number_box_record.h"
#include "tests/support/records/dial_record.h"
#include "tests/support/records/qr_display_record.h"
#include "tests/support/records/soft_keyboard_item.h"
#include "tests/support/records/string_box_record.h"
#include "tests/support/records/number_keypad_item.h"
#include "tests/support/records/animation_record.h"
#include "tests/support/records/waveform_record.h"
#include "tests/support/records/drop_down_list_record.h"
#include "tests/support/tvr_writer.h"

namespace {

using tavi::test::TvrItem;
using tavi::test::TvrPage;
using tavi::test::TvrWriter;
using Bytes = std::vector<uint8_t>;

// The module's screen size; DemoWriter puts it in the header, and the full-page fills use the
// inclusive corners 0..799 by 0..479.
constexpr uint16_t kWidth = 800;
constexpr uint16_t kHeight = 480;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kYellow = 0xFFE0;
// Font numbers; the trailing notes give each built-in font's cell size.
constexpr uint16_t kFontSmall = 0x8000;  // 6 x 10
constexpr uint16_t kFontMedium = 0x8001; // 8 x 16
constexpr uint16_t kFontLarge = 0x8002;  // 10 x 20
constexpr uint16_t kFontHuge = 0x8003;   // 16 x 32

// Items.
constexpr uint16_t kItemBackground = 0;
// These item numbers match only if DemoWriter's first seven AddItem calls return 0 to 6, which is
// why it adds the sample pictures first and in this order.
constexpr uint16_t kItemPalette256 = 1;
constexpr uint16_t kItemRgb565 = 2;
constexpr uint16_t kItemRunLength = 3;
constexpr uint16_t kItemPng = 4;
constexpr uint16_t kItemPalette16 = 5;
constexpr uint16_t kItemJpeg = 6;
// Size shared by the six sample pictures; the start page spaces, frames and labels them from these
// values.
constexpr uint16_t kPictureW = 120;
constexpr uint16_t kPictureH = 80;

// Drawing element parameters are written high byte first.
void PutU16Be(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// Picture pixels and palettes are written low byte first, unlike element parameters.
void PutU16Le(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Takes 8-bit channels and keeps their top 5, 6 and 5 bits: (255, 128, 0) gives 31 << 11 | 32 << 5
// | 0 = 0xFC00. Each channel must stay at most 255, since a larger value would spill into the
// neighbouring field.
uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// ---- Drawing elements

Bytes Element(uint8_t cmd, std::initializer_list<uint16_t> words)
{
    // Each word is appended as two big-endian bytes, so the four-corner shapes carry eight data
    // bytes and Picture six.
    Bytes data;
    for (uint16_t w : words)
        PutU16Be(data, w);
    return tavi::EncodeFrame(cmd, data);
}

Bytes DrawMode(uint8_t width, uint16_t color)
{
    // One byte of line width, then the colour as a big-endian word, under command 0x84; the page
    // code issues it before each run of lines, frames and fills that should use that pen.
    Bytes data{width};
    PutU16Be(data, color);
    return tavi::EncodeFrame(0x84, data);
}

// Each shape takes its two corners inclusively, as the calls show: a full-page fill is (0, 0, 799,
// 479).
Bytes Line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) { return Element(0x02, {x1, y1, x2, y2}); }
Bytes Frame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) { return Element(0x03, {x1, y1, x2, y2}); }
Bytes Fill(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) { return Element(0x04, {x1, y1, x2, y2}); }
// Places an item, given by number, with its top-left corner at (x, y).
Bytes Picture(uint16_t x, uint16_t y, uint16_t item) { return Element(0x09, {x, y, item}); }
Bytes Font(uint16_t font, uint16_t color) { return Element(0x81, {font, color}); }

// Text in a box; align: low nibble 0 left, 1 centre, 2 right; high nibble the same vertically.
Bytes Text(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t align, std::string_view text)
{
    // The box goes first as four big-endian words, then a one-byte text length, the align byte and
    // the raw text; texts must stay under 256 bytes because the length byte would wrap. For
    // example, 0x11 centres both ways and 0x02 right-aligns at the top.
    Bytes data;
    for (uint16_t v : {x, y, w, h})
        PutU16Be(data, v);
    data.push_back(uint8_t(text.size()));
    data.push_back(align);
    data.insert(data.end(), text.begin(), text.end());
    return tavi::EncodeFrame(0x0C, data);
}

// ---- Pictures

TvrItem Background()
{
    // A full-screen RGB565 gradient used as item 0, with red growing along x and green and blue
    // growing down y; the largest inputs, 16 + 49, 40 + 59 and 96 + 119, all stay under 256.
    TvrItem item{0x10, kWidth, kHeight, 0, {}};
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            PutU16Le(item.data, Rgb565(16 + x / 16, 40 + y / 8, 96 + y / 4));
    return item;
}

TvrItem Palette256Ramp()
{
    // The data holds the 256-entry palette first, two bytes per entry, then one index byte per
    // pixel.
    TvrItem item{8, kPictureW, kPictureH, 0, {}};
    for (uint32_t i = 0; i < 256; ++i)
        PutU16Le(item.data, Rgb565(i, 255 - i, 128));
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; ++x)
            item.data.push_back(uint8_t((x * 2 + y) & 0xFF));
    return item;
}

TvrItem Rgb565Checker()
{
    TvrItem item{0x10, kPictureW, kPictureH, 0, {}};
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; ++x)
            PutU16Le(item.data, ((x / 10 + y / 10) % 2) ? Rgb565(240, 200, 40) : Rgb565(40, 40, 40));
    return item;
}

TvrItem RunLengthStripes()
{
    TvrItem item{0x11, kPictureW, kPictureH, 0, {}};
    // Six stripes coded as (colour, pixel count) pairs: five of 13 rows and a last one of 80 - 65
    // = 15 rows, so the counts add up to all 80 x 120 pixels; the largest count, 15 x 120 = 1800,
    // fits in 16 bits.
    const uint16_t colors[] = {0xF800, 0xFD20, 0xFFE0, 0x07E0, 0x001F, 0x781F};
    for (uint32_t stripe = 0; stripe < 6; ++stripe) {
        uint32_t rows = stripe < 5 ? 13 : kPictureH - 65;
        PutU16Le(item.data, colors[stripe]);
        PutU16Le(item.data, uint16_t(rows * kPictureW));
    }
    return item;
}

TvrItem PngBadge()
{
    // RGBA pixels: colour type 6 at 8 bits per channel.
    tavi::test::PngPixels pixels(kPictureW, kPictureH, 6, 8);
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; ++x) {
            int64_t dx = int64_t(x) - kPictureW / 2, dy = int64_t(y) - kPictureH / 2;
            // Scaling dx by 4/9 stretches the disc into an ellipse with a half-width of 60 and a
            // half-height of 40; d2 reaches 1600 on its rim.
            int64_t d2 = dx * dx * 4 / 9 + dy * dy;
            // Alpha is 255 at the centre, falls to 255 - 127 = 128 at the rim and is 0 outside, so
            // the badge blends into whatever lies beneath it.
            uint64_t alpha = d2 > 1600 ? 0 : 255 - uint64_t(d2 * 255 / 1600) / 2;
            // Packed high to low: 0x20, a byte falling with y from 0xC0 to 0x71, 0xFF, and the
            // alpha in the lowest byte.
            pixels.SetPixel(x, y, uint64_t(0x20) << 24 | uint64_t(0xC0 - y) << 16 | uint64_t(0xFF) << 8 | alpha);
        }
    TvrItem item{0x21, kPictureW, kPictureH, 0, {}};
    item.data = tavi::test::EncodePng(pixels);
    return item;
}

TvrItem Palette16Bars()
{
    // A 16-entry palette of two-byte entries, followed by two pixels per byte.
    TvrItem item{4, kPictureW, kPictureH, 0, {}};
    for (uint32_t i = 0; i < 16; ++i)
        PutU16Le(item.data, Rgb565(i * 17, i * 17, 255 - i * 17));
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; x += 2) {
            // Bars are 8 pixels wide and the left pixel of each pair goes in the high nibble;
            // because the width is even, every row is exactly 60 bytes.
            uint8_t left = uint8_t((x / 8) & 15), right = uint8_t(((x + 1) / 8) & 15);
            item.data.push_back(uint8_t(left << 4 | right));
        }
    return item;
}

TvrItem JpegPhoto()
{
    std::vector<uint8_t> samples;
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; ++x) {
            // The sun is a disc of radius 14 (14 x 14 = 196) centred at (84, 22); the hill's top
            // edge follows y = 50 + x*x/900, which runs from row 50 at the left to row 65 at the
            // right.
            bool sun = (int(x) - 84) * (int(x) - 84) + (int(y) - 22) * (int(y) - 22) < 196;
            bool hill = y > 50 + (x * x) / 900;
            // Three interleaved samples per pixel: sun, hill or the rest, which brightens row by
            // row; the largest value, 150 + 79, stays under 256.
            samples.push_back(uint8_t(sun ? 255 : hill ? 40 : 90 + y));
            samples.push_back(uint8_t(sun ? 220 : hill ? 140 + y / 2 : 150 + y));
            samples.push_back(uint8_t(sun ? 60 : hill ? 50 : 230));
        }
    TvrItem item{0x20, kPictureW, kPictureH, 0, {}};
    item.data = tavi::test::EncodeJpeg(kPictureW, kPictureH, 3, samples, 90);
    return item;
}

// ---- Pages

void AddLabelledPicture(TvrPage& page, uint16_t x, uint16_t item, std::string_view label)
{
    // Every labelled picture sits on row 170; its frame runs from x - 2 to x + width + 1, one
    // pixel clear of the picture on each side, and its label sits 8 pixels below, centred across
    // the picture's width.
    constexpr uint16_t y = 170;
    page.frames.push_back(Picture(x, y, item));
    // The caller's last pen is the dark header fill, so each frame resets it to width 1 in white;
    // x must be at least 2 so that x - 2 does not wrap.
    page.frames.push_back(DrawMode(1, kWhite));
    page.frames.push_back(Frame(uint16_t(x - 2), y - 2, uint16_t(x + kPictureW + 1), y + kPictureH + 1));
    page.frames.push_back(Text(x, y + kPictureH + 8, kPictureW, 20, 0x01, label));
}

TvrPage StartPage()
{
    TvrPage page;
    // The name is filled byte by byte.
    page.name = {'S', 't', 'a', 'r', 't'};
    // The background goes first so that everything after it draws on top; the header band fill
    // then covers its top 64 rows.
    page.frames.push_back(Picture(0, 0, kItemBackground));
    page.frames.push_back(DrawMode(1, 0x0010));
    page.frames.push_back(Fill(0, 0, 799, 63));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 16, 800, 32, 0x01, "Tavi Simulate demo"));
    page.frames.push_back(Font(kFontMedium, kYellow));
    page.frames.push_back(Text(20, 92, 760, 16, 0x00, "Pictures drawn by the page engine, one per format:"));
    page.frames.push_back(Font(kFontMedium, kWhite));
    // Six pictures 130 pixels apart: 120 wide with 10-pixel gaps, the last ending at 670 + 119 =
    // 789.
    AddLabelledPicture(page, 20, kItemPalette256, "256 colours");
    AddLabelledPicture(page, 150, kItemPalette16, "16 colours");
    AddLabelledPicture(page, 280, kItemRgb565, "RGB565");
    AddLabelledPicture(page, 410, kItemRunLength, "run-length");
    AddLabelledPicture(page, 540, kItemJpeg, "JPEG");
    AddLabelledPicture(page, 670, kItemPng, "PNG + alpha");
    // A 3-pixel rule above the pictures and a 1-pixel rule below them; each shape sample below
    // resets the pen to its own width and colour.
    page.frames.push_back(DrawMode(3, kYellow));
    page.frames.push_back(Line(20, 130, 780, 130));
    page.frames.push_back(DrawMode(1, kWhite));
    page.frames.push_back(Line(20, 300, 780, 300));
    page.frames.push_back(DrawMode(1, 0xF800));
    page.frames.push_back(Fill(40, 330, 159, 379));
    page.frames.push_back(DrawMode(2, 0x07E0));
    page.frames.push_back(Frame(190, 330, 309, 379));
    page.frames.push_back(DrawMode(1, kWhite));
    // Two corner-to-corner lines make a cross in the box 340..459 by 330..379.
    page.frames.push_back(Line(340, 379, 459, 330));
    page.frames.push_back(Line(340, 330, 459, 379));
    page.frames.push_back(Font(kFontSmall, kWhite));
    page.frames.push_back(Text(490, 330, 270, 12, 0x00, "Built-in font 6 x 10"));
    page.frames.push_back(Font(kFontMedium, kWhite));
    page.frames.push_back(Text(490, 344, 270, 16, 0x00, "Built-in font 8 x 16"));
    page.frames.push_back(Font(kFontLarge, kWhite));
    page.frames.push_back(Text(490, 362, 270, 20, 0x00, "Built-in 10 x 20"));
    page.frames.push_back(Font(kFontMedium, kYellow));
    // This text names pages 1 to 5, which holds only while DemoWriter adds the five transition
    // pages straight after the start page and in this order.
    page.frames.push_back(Text(20, 400, 760, 20, 0x11, "Pages 1-5: fade, column blinds, row blinds, random blocks, copy; then a page per control"));
    return page;
}

TvrPage TransitionPage(uint8_t effect, uint8_t parameter, uint16_t color, std::string_view title)
{
    TvrPage page;
    page.name.assign(title.begin(), title.end());
    // The effect goes in bits 8-15 and the parameter in the low byte, under the fixed top half;
    // column blinds (effect 2, parameter 40) gives 0xA55A0228.
    page.transition = 0xA55A0000u | uint32_t(effect) << 8 | parameter;
    page.frames.push_back(DrawMode(1, color));
    page.frames.push_back(Fill(0, 0, 799, 479));
    // The 120 x 80 badge at (340, 200) is centred on the 800 x 480 screen.
    page.frames.push_back(Picture(340, 200, kItemPng));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 80, 800, 40, 0x11, title));
    // A 4-pixel border, 20 pixels in from each screen edge.
    page.frames.push_back(DrawMode(4, kWhite));
    page.frames.push_back(Frame(20, 20, 779, 459));
    return page;
}

// ---- Control pages

// Every time format (left) and date format (right), one per row, going
// through the frame kinds (frames 0-8, filled, page background) and the
// three clock modes; the formats that need a GB2312 font fall back without one.
TvrPage ClockPage()
{
    TvrPage page;
    const std::string_view title = "Time and date displays";
    page.name.assign(title.begin(), title.end());
    page.frames.push_back(DrawMode(1, 0x0010));
    page.frames.push_back(Fill(0, 0, 799, 479));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 60, 800, 40, 0x11, title));
    // One frame kind per time row, 13 in all; i indexes this array directly, so it must stay as
    // long as the loop count.
    const uint8_t frameKinds[] = {0, 1, 2, 3, 9, 16, 4, 12, 16, 8, 9, 16, 1};
    for (uint8_t i = 0; i < 13; ++i) {
        // Rows are 24 pixels apart and 20 tall; the last, row 12, spans 418 to 437.
        uint16_t y = uint16_t(130 + i * 24);
        // Row i uses format i, so formats 0 to 12 are covered; clockMode cycles 0, 1, 2 down the
        // rows, and the ids are 200 plus the row.
        tavi::test::TimeDisplayRecord time{.id = uint16_t(200 + i), .rect = {60, y, 339, uint16_t(y + 19)},
                                           .clockMode = uint8_t(i % 3), .format = i,
                                           .frameKind = frameKinds[i], .frameColor = kYellow,
                                           .backColor = 0x0208, .font = kFontMedium, .textColor = kWhite};
        page.frames.push_back(tavi::test::TimeDisplayRecordFrame(time));
        // Only rows 0 to 10 get a date display, which gives 13 time displays and 11 date displays.
        if (i > 10)
            continue;
        // The date record is built from the time record and keeps its styling, then gets its own
        // id (220 plus the row) and the right-hand column.
        tavi::test::DateDisplayRecord date = time;
        date.id = uint16_t(220 + i);
        date.rect = {420, y, 739, uint16_t(y + 19)};
        page.frames.push_back(tavi::test::DateDisplayRecordFrame(date));
    }
    return page;
}

// ---- String boxes and the soft keyboard

// Keys in cells of 30 x 24 pixels, 10 to a row, on a page picture of 300 x 120.
tavi::test::KeyPageDef DemoKeyPage(uint16_t color, const std::vector<uint8_t>& codes)
{
    // Each page picture holds 5 rows of 10 cells, so 50 keys at most; any further codes would be
    // placed below the 120-pixel picture.
    tavi::test::KeyPageDef page{300, 120, color, {}};
    for (size_t i = 0; i < codes.size(); ++i) {
        uint16_t left = uint16_t(i % 10 * 30), top = uint16_t(i / 10 * 24);
        // Keys are 29 x 23 inclusive, which leaves a 1-pixel gap in each cell; key 13, for
        // example, is column 3 of row 1: left 90, top 24, right 118, bottom 46.
        page.keys.push_back({codes[i], left, top, uint16_t(left + 28), uint16_t(top + 22)});
    }
    return page;
}

// Number boxes: each format and look; the fixed-point box is linked to the
// unsigned one beside it. Values come from the MCU (0xE5), links and keys.
TvrPage NumberBoxPage()
{
    using tavi::test::NumberBoxRecord;
    using tavi::test::NumberBoxRecordFrame;
    TvrPage page;
    std::string_view title = "Number boxes";
    page.name.assign(title.begin(), title.end());
    page.frames.push_back(DrawMode(1, 0x18C3));
    page.frames.push_back(Fill(0, 0, 799, 479));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 20, 800, 40, 0x11, title));
    page.frames.push_back(Font(kFontMedium, kYellow));
    // Box rows are 50 pixels apart, with ids 400 to 406; 405 links to 406, whose empty label makes
    // the loop draw no text for it.
    const std::vector<std::pair<std::string_view, NumberBoxRecord>> boxes = {
        {"unsigned, frame 1", {.id = 400, .rect = {300, 90, 499, 119}, .format = 0, .touchLook = 1, .frameKind = 1,
                               .frameColor = kWhite, .textColor = kWhite, .maxValue = 99999, .align = 0x12}},
        {"signed, filled", {.id = 401, .rect = {300, 140, 499, 169}, .format = 1, .touchLook = 9, .frameKind = 10,
                            .backColor = 0x0010, .textColor = kWhite, .minValue = -9999, .maxValue = 9999,
                            .align = 0x11}},
        {"float, 2 decimals", {.id = 402, .rect = {300, 190, 499, 219}, .format = 2, .touchLook = 0x12, .frameKind = 4,
                               .frameColor = 0x07E0, .textColor = kWhite, .maxValue = 9999, .decimals = 2,
                               .align = 0x10}},
        {"signed float, plain", {.id = 403, .rect = {300, 240, 499, 269}, .format = 3, .touchLook = 1, .frameKind = 20,
                                 .textFont = kFontLarge, .textColor = kYellow, .minValue = -999, .maxValue = 999,
                                 .decimals = 1, .align = 0x12}},
        {"zero-padded, 6 digits", {.id = 404, .rect = {300, 290, 499, 319}, .format = 4, .touchLook = 1,
                                   .frameKind = 2, .frameColor = 0xF800, .textColor = kWhite, .maxValue = 999999,
                                   .decimals = 6, .align = 0x11}},
        {"fixed point, linked to", {.id = 405, .rect = {300, 340, 499, 369}, .format = 5, .touchLook = 1, .frameKind = 1,
                                 .frameColor = kWhite, .textColor = kWhite, .maxValue = 999, .decimals = 2,
                                 .align = 0x12, .link = 406}},
        {"", {.id = 406, .rect = {520, 340, 619, 369}, .format = 0, .touchLook = 1, .frameKind = 1,
                                .frameColor = kWhite, .textColor = kWhite, .maxValue = 999, .align = 0x12}},
    };
    for (const auto& [label, record] : boxes) {
        // Labels are right-aligned in the 240 pixels left of the boxes, 6 pixels down so they sit
        // level with the 30-pixel box.
        if (!label.empty())
            page.frames.push_back(Text(40, uint16_t(record.rect.y0 + 6), 240, 20, 0x02, label));
        page.frames.push_back(NumberBoxRecordFrame(record));
    }
    return page;
}

// A page of one control class: its title, its controls after the page's drawing.
TvrPage ControlPage(std::string_view title, uint16_t color)
{
    // The title uses align 0x01, which centres it across but keeps it at the top of its 40-pixel
    // box, unlike the 0x11 titles elsewhere; callers append their controls after this drawing.
    TvrPage page;
    page.name.assign(title.begin(), title.end());
    page.frames.push_back(DrawMode(1, color));
    page.frames.push_back(Fill(0, 0, 799, 479));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 20, 800, 40, 0x01, title));
    return page;
}

// Progress bars in every look, chained by links to the slider at the bottom:
// a value written to any of them (0xE5) moves them all.
TvrPage ProgressBarPage()
{
    using tavi::test::ProgressBarRecord;
    using tavi::test::ProgressBarRecordFrame;
    TvrPage page = ControlPage("Progress bars", 0x2104);
    // This picture fills exactly bar 202's rectangle (420..539 by 170..249, 120 x 80), so that
    // bar's page-background look shows it.
    page.frames.push_back(Picture(420, 170, kItemPalette16)); // under the page-background bar
    // Links run from 200 through 205 and then on to slider 210, so one written value walks the
    // whole chain; only 205 sets report. Bars 204 and 205 pass item numbers as their background
    // and fill, so they draw from the sample pictures.
    const ProgressBarRecord bars[] = {
        {.id = 200, .rect = {40, 100, 379, 139}, .style = 2, .margins = 0x33, .frameColor = kWhite, .fill = 0x07E0,
         .link = 201},
        {.id = 201, .rect = {420, 100, 759, 139}, .style = 12, .background = 0x4208, .fill = 0xFD20, .link = 202},
        {.id = 202, .rect = {420, 170, 539, 249}, .style = 20, .margins = 0x08, .fill = 0x07FF, .link = 203},
        {.id = 203, .rect = {40, 170, 79, 419}, .direction = 1, .style = 1, .margins = 0x22, .frameColor = kYellow,
         .fill = kYellow, .link = 204},
        {.id = 204, .rect = {120, 170, 239, 249}, .direction = 1, .style = 10, .background = kItemRunLength,
         .fill = kItemRgb565, .link = 205},
        {.id = 205, .rect = {260, 170, 379, 249}, .style = 10, .background = kItemRgb565, .fill = kItemPng,
         .link = 210, .report = 1},
    };
    for (const ProgressBarRecord& bar : bars)
        page.frames.push_back(ProgressBarRecordFrame(bar));
    // The slider ends the chain and has no link of its own.
    page.frames.push_back(tavi::test::SliderRecordFrame({.id = 210, .rect = {420, 380, 759, 419},
                                                         .colorThumbWidth = 16, .colorThumbHeight = 36,
                                                         .frameColor = kWhite, .trackColor = 0x0010,
                                                         .fillColor = 0x07E0, .thumbColor = 0xBDF7, .frameWidth = 1,
                                                         .trackBackOn = 1, .bevel = 2, .startMargin = 8,
                                                         .endMargin = 8, .trackHeight = 10}));
    return page;
}

// Sliders of the three kinds, horizontal and vertical, linked in a chain.
TvrPage SliderPage()
{
    using tavi::test::SliderRecord;
    TvrPage page = ControlPage("Sliders", 0x0208);
    // Links run 300, 301, 302, 303, and the chain ends there; 302 is sized to the 120 x 80
    // pictures, and 303's 60-pixel margins are half its picture thumb's width.
    const SliderRecord sliders[] = {
        {.id = 300, .rect = {40, 100, 439, 139}, .colorThumbWidth = 16, .colorThumbHeight = 36, .frameColor = kWhite,
         .trackColor = 0x0010, .fillColor = 0x07E0, .thumbColor = 0xBDF7, .frameWidth = 1, .trackBackOn = 1,
         .bevel = 2, .startMargin = 8, .endMargin = 8, .trackHeight = 10, .link = 301},
        {.id = 301, .rect = {480, 100, 519, 399}, .orientation = 1, .colorThumbWidth = 36, .colorThumbHeight = 16,
         .fillColor = kYellow, .thumbColor = 0xF800, .bevel = 1, .startMargin = 8, .endMargin = 8, .trackWidth = 8,
         .link = 302},
        {.id = 302, .rect = {40, 200, 159, 279}, .kind = 2, .trackPicture = kItemPalette256,
         .fillPicture = kItemRgb565, .trackHeight = kPictureH, .link = 303},
        {.id = 303, .rect = {200, 200, 439, 279}, .kind = 1, .trackPicture = kItemPalette16,
         .fillPicture = kItemRgb565, .thumbPicture = kItemPng, .pictureThumbWidth = kPictureW,
         .pictureThumbHeight = kPictureH, .startMargin = 60, .endMargin = 60, .trackHeight = kPictureH},
    };
    for (const SliderRecord& slider : sliders)
        page.frames.push_back(tavi::test::SliderRecordFrame(slider));
    return page;
}

// ---- Page navigation: touch areas whose release switches pages

constexpr uint16_t kNavFirstId = 900; // per page: 900 + 2 x page for "Next", one more for "Back"

// Source id as a big-endian word, then the condition byte and the action byte, then the target as
// a big-endian word and one zero byte, under command 0xC0.
Bytes ActionRecord(uint16_t source, uint8_t condition, uint8_t action, uint16_t target)
{
    Bytes data;
    PutU16Be(data, source);
    data.push_back(condition);
    data.push_back(action);
    PutU16Be(data, target);
    data.push_back(0);
    return tavi::EncodeFrame(0xC0, data);
}

Bytes NavArea(uint16_t id, uint16_t x, std::string_view caption)
{
    // Navigation areas are 90 x 40 on the bottom band, 420..459, and report with flags 0x01.
    return tavi::test::TouchAreaRecordFrame({.id = id, .rect = {x, 420, uint16_t(x + 89), 459}, .reportFlags = 0x01,
                                             .pressedLook = 0x19, .faceStyle = 102, .fillColor = 0x4208,
                                             .firstFont = kFontMedium, .textColor = kWhite,
                                             .caption = Bytes(caption.begin(), caption.end())});
}

// "Next" (to page next) and "Back" (the page before in the history) at the
// bottom right; the action records go last, after every drawing element.
void AddNavigation(TvrPage& page, uint16_t index, uint16_t next)
{
    // Page 3, for example, gets Next 906 and Back 907; with the 17 pages here the ids end at 933,
    // clear of the control ids on the pages, which stop at 565.
    uint16_t nextId = uint16_t(kNavFirstId + 2 * index), backId = uint16_t(nextId + 1);
    page.frames.push_back(NavArea(backId, 600, "Back"));
    page.frames.push_back(NavArea(nextId, 700, "Next"));
    // Back uses action 4 with a target of 0, and Next uses action 0 with the following page's
    // index; both use condition 0.
    page.frames.push_back(ActionRecord(backId, 0, 4, 0));
    page.frames.push_back(ActionRecord(nextId, 0, 0, next));
}

// ---- Touch areas and picture buttons

struct ButtonPictures {
    // Item numbers of the button pictures, filled in by AddButtonItems.
    uint16_t up, down, off, on, pressedScreen;
};

constexpr uint16_t kButtonW = 120;
constexpr uint16_t kButtonH = 44;
constexpr uint16_t kButtonsPageColor = 0x2104;

// A rounded button face: a vertical gradient from top to bottom, a darker
// rim, corners blended into the page colour by their coverage.
TvrItem ButtonFace(uint32_t top, uint32_t bottom)
{
    // mix returns one 8-bit channel taken t/of of the way from a to b.
    auto channel = [](uint32_t c, int shift) { return (c >> shift) & 0xFF; };
    auto mix = [&](uint32_t a, uint32_t b, uint32_t t, uint32_t of, int shift) {
        return (channel(a, shift) * (of - t) + channel(b, shift) * t) / of;
    };
    constexpr uint32_t page = 0x202020;
    constexpr double radius = 10.0;
    TvrItem item{0x10, kButtonW, kButtonH, 0, {}};
    for (uint32_t y = 0; y < kButtonH; ++y)
        for (uint32_t x = 0; x < kButtonW; ++x) {
            // dx and dy measure how far the pixel centre lies into a corner square beyond the
            // straight edges, and are 0 along the middle; edge is then the distance inside the
            // rounded outline, 10 in the middle. Pixel (0, 0) gives dx = dy = 9.5, a distance of
            // about 13.4 and an edge of about -3.4, so its cover is 0 and it takes the page
            // colour.
            double dx = std::max({radius - x - 0.5, x + 0.5 - (kButtonW - radius), 0.0});
            double dy = std::max({radius - y - 0.5, y + 0.5 - (kButtonH - radius), 0.0});
            double edge = radius - std::sqrt(dx * dx + dy * dy);
            // cover is 256 once the pixel centre is half a pixel inside the outline and 0 half a
            // pixel outside; in between it scales linearly.
            uint32_t cover = uint32_t(std::clamp(edge + 0.5, 0.0, 1.0) * 256);
            // The rim is the 2-pixel band inside the outline plus the outer two rows and columns;
            // it is darkened to 3/5 below.
            bool rim = edge < 2.0 || y < 2 || x < 2 || x >= kButtonW - 2u || y >= kButtonH - 2u;
            uint32_t c = 0;
            for (int shift : {16, 8, 0}) {
                // The gradient goes y/44 of the way from the top colour to the bottom one, so the
                // last row is 43/44 bottom colour.
                uint32_t v = mix(top, bottom, y, kButtonH, shift);
                v = rim ? v * 3 / 5 : v;
                // Blends over 0x202020 by cover/256, with the >> 8 doing the division;
                // Rgb565(0x20, 0x20, 0x20) is 0x2104, the buttons page's colour, so the corners
                // merge into that page.
                c |= ((channel(page, shift) * (256 - cover) + v * cover) >> 8) << shift;
            }
            PutU16Le(item.data, Rgb565(channel(c, 16), channel(c, 8), channel(c, 0)));
        }
    return item;
}

// The start page's background darkened: the pressed look of a look-9 button.
TvrItem PressedBackground()
{
    // Red and green are half the Background formula's values, while blue falls from 200 at the top
    // to 81 at the bottom.
    TvrItem item{0x10, kWidth, kHeight, 0, {}};
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            PutU16Le(item.data, Rgb565((16 + x / 16) / 2, (40 + y / 8) / 2, 200 - y / 4));
    return item;
}

ButtonPictures AddButtonItems(TvrWriter& w)
{
    ButtonPictures p;
    // The numbers come from AddItem; these five are added while the buttons page is being built,
    // after the seven sample pictures.
    p.up = uint16_t(w.AddItem(ButtonFace(0x6090E0, 0x2040A0)));
    p.down = uint16_t(w.AddItem(ButtonFace(0xF0A040, 0xA05010)));
    p.off = uint16_t(w.AddItem(ButtonFace(0x909090, 0x505050)));
    p.on = uint16_t(w.AddItem(ButtonFace(0x60E060, 0x208020)));
    p.pressedScreen = uint16_t(w.AddItem(PressedBackground()));
    return p;
}

Bytes Area(uint16_t id, uint16_t x, uint8_t face, uint8_t look, std::string_view caption,
           std::optional<uint8_t> radius = std::nullopt)
{
    // Areas are 100 x 50 on row 90 and report with flags 0x03, where the navigation areas use
    // 0x01.
    return tavi::test::TouchAreaRecordFrame({.id = id, .rect = {x, 90, uint16_t(x + 99), 139}, .reportFlags = 0x03,
                                             .pressedLook = look, .faceStyle = face, .frameColor = kYellow,
                                             .fillColor = 0x3A9F, .firstFont = kFontMedium, .textColor = kWhite,
                                             .caption = Bytes(caption.begin(), caption.end()),
                                             .cornerRadius = radius});
}

Bytes Button(uint16_t id, uint16_t x, uint16_t y, tavi::test::PictureButtonRecord r)
{
    r.id = id;
    // The rectangle is sized to the button pictures so the faces draw one to one; callers pass
    // only the kind, look and pictures.
    r.rect = {x, y, uint16_t(x + kButtonW - 1), uint16_t(y + kButtonH - 1)};
    return tavi::test::PictureButtonRecordFrame(r);
}

void Label(TvrPage& page, uint16_t x, uint16_t y, uint16_t w, std::string_view text)
{
    // Labels are 16 pixels tall and centred across their width.
    page.frames.push_back(Text(x, y, w, 16, 0x01, text));
}

// Touch areas in every face and pressed look, picture buttons of every kind
// and look (two toggles linked), one in merge mode with a touch area on it.
TvrPage ButtonsPage(const ButtonPictures& p)
{
    TvrPage page;
    page.name = {'B', 'u', 't', 't', 'o', 'n', 's'};
    page.frames.push_back(DrawMode(1, kButtonsPageColor));
    page.frames.push_back(Fill(0, 0, 799, 479));
    page.frames.push_back(Font(kFontLarge, kWhite));
    page.frames.push_back(Text(0, 20, 800, 30, 0x11, "Touch areas and picture buttons"));
    page.frames.push_back(Font(kFontSmall, kYellow));
    // Seven face labels 112 pixels apart, each 100 wide, under the area at the same x.
    const char* faces[] = {"none", "frame 2", "50 %", "solid", "bevel 3", "rounded", "rounded frame"};
    for (uint16_t i = 0; i < 7; ++i)
        Label(page, uint16_t(10 + i * 112), 144, 100, faces[i]);
    Label(page, 10, 250, 120, "push: swap");
    Label(page, 140, 250, 120, "push: frame");
    Label(page, 270, 250, 120, "push: inside");
    Label(page, 400, 250, 250, "toggles, linked");
    Label(page, 660, 250, 120, "radio (on)");
    Label(page, 10, 392, 200, "look 9: cut from the page");
    Label(page, 260, 392, 200, "merge mode, an area on it");
    page.frames.push_back(Area(300, 10, 0, 0x09, "Plain"));
    page.frames.push_back(Area(301, 122, 2, 0x13, "Frame"));
    page.frames.push_back(Area(302, 234, 50, 0x2A, "Glass"));
    page.frames.push_back(Area(303, 346, 100, 0x19, "Solid"));
    page.frames.push_back(Area(304, 458, 103, 0x02, "Bevel"));
    page.frames.push_back(Area(305, 570, 100, 0x09, "Round", 12));
    page.frames.push_back(Area(306, 682, 3, 0x24, "Ring", 10));
    page.frames.push_back(Button(310, 10, 200, {.kind = 3, .upPicture = p.up, .downPicture = p.down}));
    page.frames.push_back(Button(311, 140, 200, {.kind = 1, .look = 0x23, .upPicture = p.up, .downPicture = p.down}));
    page.frames.push_back(Button(312, 270, 200, {.kind = 2, .look = 0x2A, .upPicture = p.up, .downPicture = p.down}));
    // 313 links to 314; together they are the pair of linked toggles.
    page.frames.push_back(Button(313, 400, 200, {.kind = 0, .upPicture = p.off, .downPicture = p.on, .link = 314}));
    page.frames.push_back(Button(314, 530, 200, {.kind = 0, .look = 0x1A, .upPicture = p.off, .downPicture = p.on,
                                                 .toggleState = 0}));
    page.frames.push_back(Button(315, 660, 200, {.kind = 4, .upPicture = p.off, .downPicture = p.on,
                                                 .toggleState = 1}));
    // 316 uses the full-screen background and its darkened copy as its pictures, over a 200 x 100
    // rectangle with look 0x09.
    page.frames.push_back(tavi::test::PictureButtonRecordFrame(
        {.id = 316, .rect = {10, 290, 209, 389}, .kind = 3, .look = 0x09, .upPicture = kItemBackground,
         .downPicture = p.pressedScreen}));
    // 317 spans 260..379 by 300..343; touch area 318, at 290..349 by 310..333, lies wholly inside
    // it and is added after it.
    page.frames.push_back(Button(317, 260, 300, {.kind = 0, .upPicture = p.off, .downPicture = p.on,
                                                 .mergeMode = 1}));
    page.frames.push_back(tavi::test::TouchAreaRecordFrame(
        {.id = 318, .rect = {290, 310, 349, 333}, .reportFlags = 0x03, .pressedLook = 0x09, .faceStyle = 0,
         .firstFont = kFontMedium, .textColor = kWhite, .caption = {'O', 'n', '/', 'O', 'f', 'f'}}));
    return page;
}

// ---- Dial page: a line needle, and picture needles (RGB565 and BGRA)
// turned about their pivot, over a drawn face; the first passes its value on
// to the second.

TvrItem DialFace()
{
    // A 200 x 200 face: a ring of 0xFFFF between radius 90 and 96, a disc inside it in two shades
    // split at the middle row, and 0x0010 outside.
    constexpr int kSide = 200, kMid = 100;
    std::vector<uint16_t> px(kSide * kSide, 0x0010);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            int d2 = (x - kMid) * (x - kMid) + (y - kMid) * (y - kMid);
            if (d2 <= 96 * 96)
                px[size_t(y * kSide + x)] = d2 >= 90 * 90 ? 0xFFFF : (y <= kMid ? 0x2945 : 0x18C3);
        }
    return tavi::test::Rgb565Item(kSide, kSide, px);
}

// A needle pointing left from its pivot (75, 4): tapered, opaque red, soft edges.
TvrItem BgraNeedle()
{
    std::vector<uint32_t> px(80 * 9, 0);
    for (int x = 0; x < 80; ++x) {
        // Thickness grows from 3 rows at x = 0 (half 1) to 9 rows at x = 79 (half 4); the
        // outermost row on each side gets 0x80 instead of 0xFF in its top byte.
        int half = 1 + x * 3 / 79;
        for (int y = 4 - half; y <= 4 + half; ++y)
            px[size_t(y * 80 + x)] = (y == 4 - half || y == 4 + half) ? 0x80FF2020u : 0xFFFF2020u;
    }
    return tavi::test::BgraItem(80, 9, px);
}

// The same in RGB565 with magenta as the key colour (its top-left pixel).
TvrItem Rgb565Needle()
{
    std::vector<uint16_t> px(80 * 9, 0xF81F);
    for (int x = 0; x < 80; ++x) {
        // half runs from 0 to 3, so this needle is 1 to 7 rows thick, narrower than the BGRA one;
        // every other pixel keeps 0xF81F.
        int half = x * 3 / 79;
        for (int y = 4 - half; y <= 4 + half; ++y)
            px[size_t(y * 80 + x)] = 0xFFE0;
    }
    return tavi::test::Rgb565Item(80, 9, px);
}

TvrPage DialPage(TvrWriter& w)
{
    // The pictures are added before the page is built so their item numbers can go into the dial
    // records.
    uint16_t face = uint16_t(w.AddItem(DialFace()));
    uint16_t bgra = uint16_t(w.AddItem(BgraNeedle()));
    uint16_t rgb = uint16_t(w.AddItem(Rgb565Needle()));
    TvrPage page;
    page.name = {'D', 'i', 'a', 'l'};
    page.frames.push_back(DrawMode(1, 0x0010));
    page.frames.push_back(Fill(0, 0, 799, 479));
    page.frames.push_back(Font(kFontLarge, kWhite));
    page.frames.push_back(Text(0, 20, 800, 24, 0x01, "Dials: line needle, BGRA needle, RGB565 needle"));
    page.frames.push_back(Font(kFontMedium, kYellow));
    page.frames.push_back(Text(0, 400, 800, 40, 0x11, "0xE5 to 301 sets the first; 302 follows it"));
    using tavi::test::DialRecordFrame;
    // 301 links to 302, so a value written to 301 also moves 302, while 303 stands alone; all
    // three share the face and the centre (100, 100), the middle of the 200-pixel face.
    page.frames.push_back(DialRecordFrame({.id = 301, .rect = {50, 120, 249, 319}, .background = face,
                                           .centreX = 100, .centreY = 100, .startAngle = 0, .endAngle = 1800,
                                           .maximum = 100, .needleWidth = 4, .needleLength = 85,
                                           .needleColor = 0xF800, .link = 302}));
    page.frames.push_back(DialRecordFrame({.id = 302, .rect = {300, 120, 499, 319}, .needleKind = 1,
                                           .background = face, .centreX = 100, .centreY = 100,
                                           .startAngle = 0, .endAngle = 1800, .maximum = 100,
                                           .needlePicture = bgra, .pivotX = 75, .pivotY = 4}));
    page.frames.push_back(DialRecordFrame({.id = 303, .rect = {550, 120, 749, 319}, .needleKind = 1,
                                           .background = face, .centreX = 100, .centreY = 100,
                                           .startAngle = 2700, .endAngle = 2700, .maximum = 360,
                                           .needlePicture = rgb, .pivotX = 75, .pivotY = 4}));
    return page;
}

// ---- QR page: a symbol with filled margins, one that leaves them, and a
// display that shows the first one's symbol.

TvrPage QrPage()
{
    TvrPage page;
    page.name = {'Q', 'R'};
    page.frames.push_back(DrawMode(1, 0x4208));
    page.frames.push_back(Fill(0, 0, 799, 479));
    page.frames.push_back(Font(kFontLarge, kWhite));
    page.frames.push_back(Text(0, 20, 800, 24, 0x01, "QR displays: margins filled, margins left, shared"));
    page.frames.push_back(Font(kFontMedium, kYellow));
    page.frames.push_back(Text(0, 400, 800, 40, 0x11, "0xE5 to 401 writes its text; 403 shows it too"));
    std::string_view url = "https://example.com/tavi/demo";
    using tavi::test::QrDisplayRecordFrame;
    // 401 and 402 carry their own text under a 500-byte limit; 403 has no text, sets sharedText
    // and names 401 as its source.
    page.frames.push_back(QrDisplayRecordFrame({.id = 401, .rect = {40, 110, 259, 349}, .lightColor = 0xFFFF,
                                                .darkColor = 0x0000, .maxLength = 500,
                                                .text = Bytes(url.begin(), url.end())}));
    std::string_view hello = "HELLO WORLD";
    page.frames.push_back(QrDisplayRecordFrame({.id = 402, .rect = {300, 130, 499, 329}, .leaveMargins = 1,
                                                .lightColor = 0xFFE0, .darkColor = 0x0010, .maxLength = 500,
                                                .text = Bytes(hello.begin(), hello.end())}));
    page.frames.push_back(QrDisplayRecordFrame({.id = 403, .rect = {540, 130, 739, 329}, .lightColor = 0xC618,
                                                .darkColor = 0x8000, .sharedText = 1, .sourceId = 401}));
    return page;
}

TvrItem DemoKeyboard()
{
    // These codes end every key page.
    const std::vector<uint8_t> control = {8, 12, 13, 27, 144, 145, 146, 18};
    std::vector<uint8_t> letters, digits, symbols;
    for (uint8_t c = 'a'; c <= 'z'; ++c)
        letters.push_back(c);
    for (uint8_t c = '0'; c <= '9'; ++c)
        digits.push_back(c);
    // Thirty consecutive codes starting at 0x30 fill both symbol pages.
    for (uint8_t c = 0x30; c < 0x30 + 30; ++c)
        symbols.push_back(c);
    // keys and more are taken by value, so each page gets its own list and the shared lists stay
    // unchanged.
    auto with = [&](std::vector<uint8_t> keys, std::vector<uint8_t> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        keys.insert(keys.end(), control.begin(), control.end());
        return keys;
    };
    tavi::test::KeyboardDef def;
    def.height = 180;
    // Pages 1 and 2 are identical, and page 4 is left at its default; the key counts, 38, 39, 39,
    // 37 and 22, each fit in DemoKeyPage's 50 cells.
    def.pages[0] = DemoKeyPage(0x3186, with(letters, {160, 161, 162, 0x20}));
    def.pages[1] = DemoKeyPage(0x2945, with(symbols, {0x20}));
    def.pages[2] = DemoKeyPage(0x2945, with(symbols, {0x20}));
    def.pages[3] = DemoKeyPage(0x18C3, with(letters, {'.', ':', ' '}));
    def.pages[5] = DemoKeyPage(0x10A2, with(digits, {'+', '-', '.', ' '}));
    return tavi::test::SoftKeyboardItem(def);
}

// The page's keyboard element: the item, edit fonts (none, 8 x 16, black), candidate fonts (none, 8 x 16, blue).
Bytes KeyboardElement(uint16_t item)
{
    Bytes data;
    // Seven big-endian words, then one zero byte, under command 0x70.
    for (uint16_t v : {item, uint16_t(0xFFFF), kFontMedium, uint16_t(0x0000), uint16_t(0xFFFF), kFontMedium,
                       uint16_t(0x001F)})
        PutU16Be(data, v);
    data.push_back(0);
    return tavi::EncodeFrame(0x70, data);
}

TvrPage StringBoxPage(uint16_t keyboardItem)
{
    TvrPage page;
    page.name = {'S', 't', 'r', 'i', 'n', 'g', 's'};
    page.frames.push_back(DrawMode(1, 0x0010));
    page.frames.push_back(Fill(0, 0, 799, 479));
    // The keyboard element comes right after the background, ahead of the text and the boxes.
    page.frames.push_back(KeyboardElement(keyboardItem));
    page.frames.push_back(Font(kFontLarge, kWhite));
    page.frames.push_back(Text(0, 10, 800, 24, 0x01, "String boxes: tap one to type (MCU: 0xE5 writes, 0xE0 reads)"));
    struct Row {
        uint8_t type;
        uint8_t frameKind;
        std::string_view label;
    };
    // Rows are in display order rather than by input type; each label starts with its type number.
    const Row rows[] = {{2, 1, "2 text"},     {3, 2, "3 Chinese (pinyin)"}, {4, 9, "4 password"},
                        {1, 0, "1 number"},   {7, 3, "7 IPv4 address"},    {8, 16, "8 IPv6 address"}};
    page.frames.push_back(Font(kFontMedium, kYellow));
    for (uint16_t i = 0; i < 6; ++i) {
        // Rows are 44 pixels apart and the boxes 32 tall; the last box spans 280 to 311.
        uint16_t y = uint16_t(60 + i * 44);
        page.frames.push_back(Text(20, y, 200, 32, 0x10, rows[i].label));
        // Ids run from 0x0230 to 0x0235, and only the first links, to 0x0231 on the next row; text
        // is 0 for frame kinds 9 to 15 (only the password row here) and white otherwise, on a
        // 0xFFFF back colour.
        page.frames.push_back(tavi::test::StringBoxRecordFrame(
            {.id = uint16_t(0x0230 + i), .rect = {230, y, 560, uint16_t(y + 31)}, .inputType = rows[i].type,
             .touchLook = 0x12, .frameKind = rows[i].frameKind, .frameColor = kYellow, .backColor = 0xFFFF,
             .textFont = kFontLarge, .textColor = uint16_t(rows[i].frameKind >= 9 && rows[i].frameKind < 16 ? 0 : kWhite),
             .maxLength = 64, .link = i == 0 ? std::optional<uint16_t>(0x0231) : std::nullopt}));
    }
    page.frames.push_back(Text(20, 340, 760, 32, 0x10, "The text box is linked to the Chinese box: a write to one copies into the other."));
    return page;
}

// The number keypad: a box of each format opens it beside itself on a tap;
// its commit writes the typed number into the box.
TvrPage NumberKeypadPage(TvrWriter& w)
{
    using tavi::test::NumberBoxRecord;
    // The keypad item is added before the page is built so its number can go into the 0x50
    // element.
    const uint16_t keypad = uint16_t(w.AddItem(tavi::test::NumberKeypadItem(
        tavi::test::LabelledKeypad(56, 40, 0x39E7, 0xBDF7, 0x0000))));
    TvrPage page = ControlPage("Number keypad", 0x1082);
    // The bytes are the keypad item as a big-endian word, a zero, kFontLarge as a big-endian word,
    // then two zeros.
    page.frames.push_back(tavi::EncodeFrame(0x50, Bytes{uint8_t(keypad >> 8), uint8_t(keypad), 0, uint8_t(kFontLarge >> 8),
                                                  uint8_t(kFontLarge), 0x00, 0x00}));
    page.frames.push_back(Font(kFontMedium, kYellow));
    page.frames.push_back(Text(0, 430, 800, 30, 0x11, "Tap a box: the keypad opens beside it"));
    const std::pair<std::string_view, NumberBoxRecord> boxes[] = {
        {"unsigned", {.format = 0, .maxValue = 99999}},
        {"signed", {.format = 1, .minValue = -9999, .maxValue = 9999}},
        {"float", {.format = 2, .maxValue = 9999, .decimals = 2}},
        {"signed float", {.format = 3, .minValue = -999, .maxValue = 999, .decimals = 1}},
        {"zero-padded", {.format = 4, .maxValue = 999999, .decimals = 6}},
        {"fixed point", {.format = 5, .maxValue = 999, .decimals = 2}},
    };
    uint16_t y = 90;
    // Each pair is taken by value, so the const table stays as written and only the copy gets the
    // shared styling.
    for (auto [label, record] : boxes) {
        // y steps by 50 from 90, so the ids run from 500 to 505 in table order.
        record.id = uint16_t(500 + (y - 90) / 50);
        record.rect = {200, y, 359, uint16_t(y + 29)};
        record.touchLook = 1;
        record.frameKind = 1;
        record.frameColor = kWhite;
        record.textColor = kWhite;
        record.align = 0x12;
        page.frames.push_back(Text(40, uint16_t(y + 6), 150, 20, 0x02, label));
        page.frames.push_back(tavi::test::NumberBoxRecordFrame(record));
        y = uint16_t(y + 50);
    }
    return page;
}

// ---- Drop-down lists: each frame kind and pressed look, a long paged list,
// and two linked lists that open upward, the right one to its left. Chosen by
// touch and keys; 0xE5 writes the index.

std::vector<std::string> DemoItems(int n)
{
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) {
        // Names run from "Item 0" to "Item n-1"; an n of 0 or less gives an empty list.
        std::string item = "Item ";
        item += std::to_string(i);
        items.push_back(item);
    }
    return items;
}

TvrPage DropDownListPage()
{
    using tavi::test::DropDownListRecord;
    TvrPage page;
    std::string_view title = "Drop-down lists";
    page.name.assign(title.begin(), title.end());
    page.frames.push_back(DrawMode(1, 0x2104));
    page.frames.push_back(Fill(0, 0, 799, 479));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 20, 800, 40, 0x11, title));
    page.frames.push_back(Font(kFontMedium, kYellow));
    // 504 links to 505, which has an empty label; the 30-item list is the only one with
    // pitchFromHeight set.
    const std::vector<std::pair<std::string_view, DropDownListRecord>> lists = {
        {"frame 1, XOR frame", {.id = 500, .rect = {220, 90, 379, 115}, .touchLook = 1, .frameKind = 1,
                                .frameColor = kWhite, .listFrameColor = 0x001F, .align = 0x10,
                                .items = DemoItems(5), .initialIndex = 1, .pitchFromHeight = 0}},
        {"filled, XOR fill", {.id = 501, .rect = {220, 140, 379, 165}, .touchLook = 9, .frameKind = 10,
                              .backColor = 0x0010, .listFrameColor = 0xF800, .align = 0x11,
                              .items = DemoItems(8), .initialIndex = 3, .pitchFromHeight = 0}},
        {"page shows, inset", {.id = 502, .rect = {220, 190, 379, 215}, .touchLook = 0x21, .frameKind = 20,
                               .textColor = kYellow, .align = 0x12, .items = DemoItems(3), .initialIndex = 0,
                               .pitchFromHeight = 0}},
        {"30 items, paged", {.id = 503, .rect = {220, 240, 379, 265}, .touchLook = 2, .frameKind = 4,
                             .frameColor = 0x07E0, .items = DemoItems(30), .initialIndex = 12,
                             .pitchFromHeight = 1}},
        {"linked, opens upward", {.id = 504, .rect = {220, 330, 379, 355}, .touchLook = 1, .frameKind = 2,
                                 .frameColor = kWhite, .items = DemoItems(6), .link = 505}},
        {"", {.id = 505, .rect = {600, 330, 759, 355}, .touchLook = 1, .frameKind = 2, .frameColor = kYellow,
              .items = DemoItems(6)}},
    };
    for (const auto& [label, record] : lists) {
        if (!label.empty())
            page.frames.push_back(Text(20, uint16_t(record.rect.y0 + 5), 190, 20, 0x02, label));
        page.frames.push_back(tavi::test::DropDownListRecordFrame(record));
    }
    return page;
}

// ---- Animation and waveform page

constexpr uint16_t kSpinnerSize = 60;
constexpr uint32_t kSpinnerFrames = 8;
// The same colour as the animation page's background, Rgb565(0x10, 0x20, 0x30), so the
// anti-aliased dot edges blend into that page.
constexpr uint32_t kSpinnerPage = 0x102030;

// Frame `lit` of a spinner: eight anti-aliased dots on a ring, one of them lit.
TvrItem SpinnerFrame(uint32_t lit)
{
    TvrItem item{0x10, kSpinnerSize, kSpinnerSize, 0, {}};
    const double pi = 3.14159265358979;
    for (uint32_t y = 0; y < kSpinnerSize; ++y)
        for (uint32_t x = 0; x < kSpinnerSize; ++x) {
            double cover = 0.0;
            uint32_t dot = 0;
            for (uint32_t i = 0; i < kSpinnerFrames; ++i) {
                // Dots sit on a circle of radius 21 around (30, 30), 45 degrees apart; each pixel
                // takes whichever dot covers it most.
                double cx = 30 + 21 * std::cos(2 * pi * i / kSpinnerFrames);
                double cy = 30 + 21 * std::sin(2 * pi * i / kSpinnerFrames);
                // Coverage is 1 within 5.5 pixels of a dot's centre and 0 beyond 6.5, linear in
                // between.
                double c = std::clamp(6.5 - std::hypot(x + 0.5 - cx, y + 0.5 - cy), 0.0, 1.0);
                if (c > cover)
                    cover = c, dot = i;
            }
            // shade counts the steps back from the lit dot: with lit 2, dot 3 gets 1 and dot 1
            // gets 7, the dimmest.
            uint32_t shade = (dot + kSpinnerFrames - lit) % kSpinnerFrames; // 0 lit, then fading
            // Brightness falls by 28 per step, from 255 at shade 0 to 59 at shade 7.
            uint32_t bright = 255 - shade * 28;
            uint32_t colour = bright << 16 | (bright * 3 / 4) << 8 | 0x40;
            uint32_t rgb[3];
            for (int c = 0; c < 3; ++c) {
                int shift = 16 - 8 * c;
                uint32_t page = (kSpinnerPage >> shift) & 0xFF, v = (colour >> shift) & 0xFF;
                // Each channel blends the page and dot colours by coverage, so a pixel that no dot
                // covers keeps the page colour.
                rgb[c] = uint32_t(page * (1.0 - cover) + v * cover);
            }
            PutU16Le(item.data, Rgb565(rgb[0], rgb[1], rgb[2]));
        }
    return item;
}

// Animations in the four modes (mode 2 linked to mode 3) and waveforms in
// each style; the MCU writes their values (0xE5) and draws held samples (0xE6 op 3).
TvrPage AnimationPage(TvrWriter& w)
{
    uint16_t first = 0;
    for (uint32_t i = 0; i < kSpinnerFrames; ++i) {
        uint16_t item = uint16_t(w.AddItem(SpinnerFrame(i)));
        // Keeps the item number of frame 0.
        first = i == 0 ? item : first;
    }
    // last is derived from first, so the eight frames must have received consecutive item numbers.
    uint16_t last = uint16_t(first + kSpinnerFrames - 1);
    TvrPage page = ControlPage("Animations and waveforms", Rgb565(0x10, 0x20, 0x30));
    page.frames.push_back(Font(kFontSmall, kYellow));
    using tavi::test::AnimationRecordFrame;
    const char* labels[] = {"mode 0, reports", "mode 1 dynamic", "mode 2 (frame 3)", "mode 3, merge"};
    // Labels are 100 pixels apart and 90 wide, centred under the animations.
    for (uint16_t i = 0; i < 4; ++i)
        page.frames.push_back(Text(uint16_t(20 + i * 100), 140, 90, 16, 0x01, labels[i]));
    page.frames.push_back(AnimationRecordFrame({.id = 500, .rect = {35, 70, 36, 71}, .mode = 0, .first = first,
                                                .last = last, .interval = 100, .loops = 4}));
    page.frames.push_back(AnimationRecordFrame({.id = 501, .rect = {135, 70, 136, 71}, .mode = 1, .state = 1,
                                                .first = first, .last = last, .interval = 150}));
    // 502 links to 503, and only 503 sets merge mode.
    page.frames.push_back(AnimationRecordFrame({.id = 502, .rect = {235, 70, 236, 71}, .mode = 2, .state = 3,
                                                .first = first, .last = last, .link = 503}));
    page.frames.push_back(AnimationRecordFrame({.id = 503, .rect = {335, 70, 336, 71}, .mode = 3, .state = 255,
                                                .first = first, .last = last, .interval = 80, .mergeMode = 1}));
    using tavi::test::WaveFormRecord;
    // One colour array shared by every chart; the largest channel count used is 3.
    const std::array<uint16_t, 4> colours = {0xF800, 0x07E0, 0xFFE0, 0x07FF};
    const WaveFormRecord charts[] = {
        {.id = 510, .rect = {440, 70, 779, 169}, .style = 0, .gridX = 20, .gridY = 20, .channels = 2,
         .backColor = 0x0000, .gridColor = 0x2945, .colors = colours, .step = 4},
        {.id = 511, .rect = {20, 190, 389, 309}, .style = 1, .gridX = 30, .gridY = 30, .channels = 1,
         .backColor = 0x0841, .gridColor = 0x3186, .colors = colours, .step = 3},
        {.id = 512, .rect = {410, 190, 779, 309}, .style = 2, .gridY = 20, .channels = 3, .backColor = 0x0000,
         .gridColor = 0x2945, .colors = colours, .step = 2, .seeThrough = 0, .columnWidth = 6, .columnPitch = 24},
        {.id = 513, .rect = {20, 330, 389, 389}, .style = 2, .channels = 1, .colors = colours, .step = 1,
         .seeThrough = 1, .columnWidth = 5, .columnPitch = 8},
        {.id = 514, .rect = {410, 330, 779, 389}, .style = 0, .hold = 1, .gridX = 50, .channels = 1,
         .backColor = 0x0000, .gridColor = 0x4208, .colors = colours, .step = 5},
    };
    for (const WaveFormRecord& chart : charts)
        page.frames.push_back(tavi::test::WaveFormRecordFrame(chart));
    page.frames.push_back(Text(0, 395, 800, 16, 0x01,
                               "0xE5 to 510-514 adds samples (514 holds them until 0xE6 op 3); 0xE5 to 502 picks a frame"));
    return page;
}

TvrWriter DemoWriter()
{
    TvrWriter w;
    // Touch is on and the start page is page 0, the first one added below.
    w.header.touchEnabled = 1;
    w.header.width = kWidth;
    w.header.height = kHeight;
    w.header.startPage = 0;
    w.header.fontA = kFontMedium;
    w.header.fontB = 0xFFFF;
    // These seven must be the first items added, in this order, to match kItemBackground through
    // kItemJpeg (0 to 6); the pages built below add their items after them.
    w.AddItem(Background());
    w.AddItem(Palette256Ramp());
    w.AddItem(Rgb565Checker());
    w.AddItem(RunLengthStripes());
    w.AddItem(PngBadge());
    w.AddItem(Palette16Bars());
    w.AddItem(JpegPhoto());
    std::vector<TvrPage> pages;
    pages.push_back(StartPage());
    // The five transition pages follow the start page as pages 1 to 5, matching the start page's
    // text.
    pages.push_back(TransitionPage(1, 0, 0x8010, "Fade"));
    pages.push_back(TransitionPage(2, 40, 0x0410, "Column blinds"));
    pages.push_back(TransitionPage(3, 40, 0x8200, "Row blinds"));
    pages.push_back(TransitionPage(4, 64, 0x4208, "Random blocks"));
    pages.push_back(TransitionPage(0, 0, 0x0210, "Plain copy"));
    // Control pages: one line per control class, its page built with its record builder.
    pages.push_back(ClockPage());
    pages.push_back(ProgressBarPage());
    pages.push_back(SliderPage());
    // Builders that take w add their own pictures while building, so item numbers follow the order
    // of these lines.
    pages.push_back(ButtonsPage(AddButtonItems(w)));
    pages.push_back(NumberBoxPage());
    pages.push_back(NumberKeypadPage(w));
    pages.push_back(DialPage(w));
    pages.push_back(QrPage());
    pages.push_back(AnimationPage(w));
    pages.push_back(StringBoxPage(uint16_t(w.AddItem(DemoKeyboard()))));
    pages.push_back(DropDownListPage());
    // Every page's "Next" goes to the page after it, the last one's to the start page.
    for (size_t i = 0; i < pages.size(); ++i) {
        // Navigation is appended before the page is moved into the writer, so the action records
        // come after all of its drawing; with 17 pages, the last page's Next wraps to 0.
        AddNavigation(pages[i], uint16_t(i), uint16_t((i + 1) % pages.size()));
        w.AddPage(std::move(pages[i]));
    }
    return w;
}

// ---- Screenshot of the start page

class QuietDocumentHost : public tavi::DocumentHost {
public:
    // The memory cache is accepted, every yes-or-no question gets no, messages go to standard
    // error and the other prompts are ignored.
    bool AskUseMemoryCache() override { return true; }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "make_demo: %s\n", text.c_str()); }
    void ShowResourceSummary(const tavi::ResourceSummary&) override {}
    void SetPortStatusText(const std::string&) override {}
    void RunInitialUpdate() override {}
};

class SilentViewHost : public tavi::ViewHost {
public:
    // Frames presented are dropped; the screenshot reads the view's frame buffer instead.
    void PresentFrame(bool) override {}
};

class NoWait : public tavi::Sleeper {
public:
    // Sleeps return at once, so rendering never waits.
    void SleepMs(uint32_t) override {}
};

// Reopens the written file, renders its start page and saves it as an 8-bit RGB PNG; returns false
// if the file does not open, no frame comes back or the PNG cannot be written.
bool WriteScreenshot(const std::string& tvrPath, const std::string& pngPath)
{
    QuietDocumentHost docHost;
    tavi::CTavi_SimulateDoc doc(tavi::Edition::English, tavi::DocumentPaths{}, &docHost);
    if (!doc.OnOpenDocument(tvrPath))
        return false;
    SilentViewHost host;
    NoWait sleeper;
    tavi::ViewOptions options;
    options.sleeper = &sleeper;
    tavi::CTavi_SimulateView view(host, std::move(options));
    view.SetDocument(&doc, tavi::CTavi_SimulateView::DocWatch::No);
    // Draws the start page; FrameBits is read only after this, and an empty span means nothing was
    // rendered.
    view.OnInitialUpdate();
    std::span<const uint8_t> bits = view.FrameBits();
    if (bits.empty())
        return false;
    // An RGB image (colour type 2) of the view's size at 8 bits per channel.
    tavi::test::PngPixels pixels(view.Width(), view.Height(), 2, 8);
    for (uint32_t y = 0; y < view.Height(); ++y)
        for (uint32_t x = 0; x < view.Width(); ++x) {
            const uint8_t* p = &bits[tavi::PixelOffset(view.Stride(), view.Height(), x, y)];
            // p[2] goes to the top byte, so each frame pixel's bytes are taken in blue, green, red
            // order.
            pixels.SetPixel(x, y, uint64_t(p[2]) << 16 | uint64_t(p[1]) << 8 | p[0]);
        }
    tavi::test::PngEncodeOptions encode;
    encode.filters = {tavi::test::kPngAdaptiveFilter};
    encode.level = 9;
    Bytes png = tavi::test::EncodePng(pixels, encode);
    std::ofstream file(pngPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The stream state reports a failure either to open or to write.
    return bool(file);
}

} // namespace

int main(int argc, char** argv)
{
    // Accepts one path alone, or one path followed by --screenshot and a PNG path; anything else
    // exits with status 2.
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--screenshot") == 0)) {
        std::fprintf(stderr, "usage: make_demo <out.tvr> [--screenshot <out.png>]\n");
        return 2;
    }
    // A write failure exits with 1 before any screenshot is attempted.
    if (!DemoWriter().WriteTo(argv[1])) {
        std::fprintf(stderr, "make_demo: cannot write %s\n", argv[1]);
        return 1;
    }
    // The screenshot is read back from the saved file, so it shows what was actually written.
    if (argc == 4 && !WriteScreenshot(argv[1], argv[3])) {
        std::fprintf(stderr, "make_demo: cannot render the start page to %s\n", argv[3]);
        return 1;
    }
    return 0;
}
