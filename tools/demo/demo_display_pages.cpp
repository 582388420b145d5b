// The pages of the controls that show values: time and date displays,
// progress bars, dials, QR displays, animations and waveforms.
#include <array>
#include <span>

#include "writers/records/animation_record.h"
#include "writers/records/dial_record.h"
#include "writers/records/progress_bar_record.h"
#include "writers/records/qr_display_record.h"
#include "writers/records/slider_record.h"
#include "writers/records/time_display_record.h"
#include "writers/records/waveform_record.h"
#include "tools/demo/demo_ids.h"
#include "tools/demo/demo_pages.h"
#include "tools/demo/demo_pictures.h"

namespace tavi::demo {

using test::TvrPage;

// ---- Time and date displays: every format, one a row, labelled with it,
// going through the frame kinds and the three clock modes.

namespace {

// Each row's place in its table, not the number in its text, is sent as the display's format
// (.format = i), so the tables must stay in the order their texts number.
struct ClockRow {
    std::string_view format;
    uint8_t frameKind;
};

// Thirteen time formats with ids 1 to 13; their frame kinds repeat through 0, 1, 2, 3, 4, 9, 12
// and 16.
constexpr ClockRow kTimeRows[] = {
    {"0 h:MM:SS", 0},         {"1 h:MM", 1},          {"2 h", 2},
    {"3 H:MM:SS (12 h)", 3},  {"4 AM H:MM:SS", 4},    {"5 AM H:MM", 9},
    {"6 AM H", 12},           {"7 CN AM H:MM:SS", 16}, {"8 CN AM H:MM", 1},
    {"9 CN AM H", 2},         {"10 M:SS", 3},         {"11 M", 4},
    {"12 SS", 9},
};

// Eleven date formats with ids 21 to 31; their frame kinds run 1, 2, 3, 4, 9, 12, 16, 0, then
// start again from 1.
constexpr ClockRow kDateRows[] = {
    {"0 YYYY/MM/DD", 1},       {"1 MM/DD/YYYY", 2},      {"2 DD/MM/YYYY", 3},
    {"3 MM/DD", 4},            {"4 DD/MM", 9},           {"5 CN Y M D", 12},
    {"6 CN Y M D, short day", 16}, {"7 CN Y M D, long day", 0}, {"8 CN M D", 1},
    {"9 CN M D, short day", 2}, {"10 CN M D, long day", 3},
};

// Row i sits at 62 + 27i and is 25 pixels high, leaving a 2-pixel gap; the thirteenth time row, i
// = 12, spans 386 to 410.
constexpr uint16_t kClockTop = 62, kClockPitch = 27, kClockHeight = 25;
// Indexed by the clock mode, which AddClockColumn takes as the row index modulo 3.
constexpr std::string_view kModeNames[] = {"PC clock", "MCU sets", "holds"};

// The format and the look of a row, in two small lines left of its display.
void ClockLabel(TvrPage& page, uint16_t x, uint16_t y, uint16_t w, const ClockRow& row, uint8_t mode)
{
    // For the second time row this reads "mode 1 MCU sets, frame 1".
    std::string look = "mode " + std::to_string(mode) + " " + std::string(kModeNames[mode]) + ", frame " +
                       std::to_string(row.frameKind);
    // The two 11-pixel lines at y + 1 and y + 13 end at y + 23, inside the 25-pixel row.
    page.frames.push_back(Text(x, uint16_t(y + 1), w, 11, kAlignLeft, row.format));
    page.frames.push_back(Text(x, uint16_t(y + 13), w, 11, kAlignLeft, look));
}

// One column of displays of a type (0x13 time, 0x14 date), a format a row,
// the first with id n, its labels from labelX and its displays from x0 to x1.
struct ClockColumn {
    uint8_t type;
    std::span<const ClockRow> rows;
    // n is the id of the first row; row i gets n + i on the clock page.
    uint16_t n, labelX, labelW, x0, x1;
};

void AddClockColumn(TvrPage& page, const ClockColumn& column, uint16_t chineseFont)
{
    for (uint8_t i = 0; i < column.rows.size(); ++i) {
        const uint16_t y = uint16_t(kClockTop + i * kClockPitch);
        // Modes cycle 0, 1, 2 down the column, so each mode meets several formats.
        const uint8_t mode = uint8_t(i % 3);
        ClockLabel(page, column.labelX, y, column.labelW, column.rows[i], mode);
        // The display fills x0 to x1 and rows y to y + 24 inclusive; the label and the record get
        // the same mode and row number.
        page.frames.push_back(tavi::test::ClockDisplayRecordFrame(
            column.type, {.id = ControlId(kClockPage, uint16_t(column.n + i)),
                          .rect = {column.x0, y, column.x1, uint16_t(y + kClockHeight - 1)}, .clockMode = mode,
                          .format = i, .frameKind = column.rows[i].frameKind, .frameColor = kYellow,
                          .backColor = 0x0208, .secondFont = chineseFont, .font = kFontMedium,
                          .textColor = kWhite}));
    }
}

} // namespace

TvrPage ClockPage(const DemoContext& demo)
{
    TvrPage page = ControlPage("Time and date displays", 0x0010);
    // The small yellow Font frame comes before the label Text frames. The medium white one, pushed
    // after the columns, comes before the hint.
    page.frames.push_back(Font(kFontSmall, kYellow));
    // Time labels start at x 8 (168 wide) beside displays at 180-389; date labels start at 402
    // (150 wide) beside displays at 556-791.
    AddClockColumn(page, {0x13, kTimeRows, 1, 8, 168, 180, 389}, demo.items.chineseFont);
    AddClockColumn(page, {0x14, kDateRows, 21, 402, 150, 556, 791}, demo.items.chineseFont);
    page.frames.push_back(Font(kFontMedium, kWhite));
    // At y 366 the hint lies below the last date row, i = 10, which ends at 356.
    Hint(page, 402, 366, 390,
         {"CN: the GB2312 font; AM: 12 hours.", "MCU: 0xE5 to id 602 (h m s) sets a",
          "mode-1 time, to id 622 (yyyy m d) a date."});
    return page;
}

// ---- Progress bars in every look, chained by links to the slider at the
// bottom: a value written to any of them moves them all.

TvrPage ProgressBarPage(const DemoContext& demo)
{
    using tavi::test::ProgressBarRecord;
    const DemoItems& items = demo.items;
    // Turns a number on this page into a control id; every id on the page comes from it.
    const auto id = [](uint16_t n) { return ControlId(kProgressBarPage, n); };
    TvrPage page = ControlPage("Progress bars", 0x2104);
    // Placed at the top-left of bar 3 (420, 170) and pushed before the bars.
    page.frames.push_back(Picture(420, 170, items.palette16)); // under the page-background bar
    // Links chain the bars 1 -> 2 -> ... -> 6, and bar 6 links on to the slider id(10); only bar 6
    // sets report. The three text lines below describe the bars in this order by style: 2, 12, 20,
    // 1, 10, 10.
    const ProgressBarRecord bars[] = {
        {.id = id(1), .rect = {40, 100, 379, 139}, .style = 2, .margins = 0x33, .frameColor = kWhite,
         .fill = 0x07E0, .link = id(2)},
        {.id = id(2), .rect = {420, 100, 759, 139}, .style = 12, .background = 0x4208, .fill = 0xFD20,
         .link = id(3)},
        {.id = id(3), .rect = {420, 170, 539, 249}, .style = 20, .margins = 0x08, .fill = 0x07FF, .link = id(4)},
        {.id = id(4), .rect = {40, 170, 79, 419}, .direction = 1, .style = 1, .margins = 0x22,
         .frameColor = kYellow, .fill = kYellow, .link = id(5)},
        {.id = id(5), .rect = {120, 170, 239, 249}, .direction = 1, .style = 10, .background = items.runLength,
         .fill = items.rgb565, .link = id(6)},
        {.id = id(6), .rect = {260, 170, 379, 249}, .style = 10, .background = items.rgb565, .fill = items.png,
         .link = id(10), .report = 1},
    };
    for (const ProgressBarRecord& bar : bars)
        page.frames.push_back(tavi::test::ProgressBarRecordFrame(bar));
    // The slider is the end of the link chain, id(10); its track spans 420 to 759, like the
    // right-hand bars.
    page.frames.push_back(tavi::test::SliderRecordFrame(
        {.id = id(10), .rect = {420, 370, 759, 409}, .colorThumbWidth = 16, .colorThumbHeight = 36,
         .frameColor = kWhite, .trackColor = 0x0010, .fillColor = 0x07E0, .thumbColor = 0xBDF7, .frameWidth = 1,
         .trackBackOn = 1, .bevel = 2, .startMargin = 8, .endMargin = 8, .trackHeight = 10}));
    page.frames.push_back(Font(kFontMedium, kYellow));
    // The last two hint lines take one of two wordings from demo.Pick.
    Hint(page, 110, 280, 290,
         {"Each bar is linked to the next,", "the last to the slider below:",
          demo.Pick("drag the slider, or send 0xE5", "the MCU sends 0xE5 to"),
          demo.Pick("to id 701-706 or id 710.", "id 701-706 or id 710.")});
    // Three 18-pixel lines at 270, 288 and 306 stack without gaps.
    page.frames.push_back(Text(420, 270, 340, 18, kAlignLeft, "Bars: frame 2, background colour,"));
    page.frames.push_back(Text(420, 288, 340, 18, kAlignLeft, "page background, frame 1 upright,"));
    page.frames.push_back(Text(420, 306, 340, 18, kAlignLeft, "pictures upright, pictures."));
    return page;
}

// ---- Dials: a line needle, and picture needles (BGRA and RGB565, the latter
// on a key colour close to the face) turned about their pivot, over a drawn
// face; the first passes its value on to the second.

TvrPage DialPage(const DemoContext& demo)
{
    const DemoItems& items = demo.items;
    const auto id = [](uint16_t n) { return ControlId(kDialPage, n); };
    TvrPage page = ControlPage("Dials", 0x0010);
    Subtitle(page, "A line needle, a BGRA needle, an RGB565 needle");
    page.frames.push_back(Font(kFontMedium, kYellow));
    Hint(page, 20, 350, 570, {"MCU: 0xE5 to id 1201 sets the first dial, and id 1202 follows it;",
                              "0xE5 to id 1203 turns the third one all the way round (0-360)."});
    // All three dials share the face picture and the centre (100, 100) of their 200-pixel squares,
    // and the two picture needles share the pivot (75, 4). Only the first dial links on, to id(2),
    // which matches the hint. The third has equal start and end angles and a maximum of 360, which
    // goes with the hint that it turns all the way round.
    const tavi::test::DialRecord dials[] = {
        {.id = id(1), .rect = {50, 120, 249, 319}, .background = items.dialFace, .centreX = 100, .centreY = 100,
         .startAngle = 0, .endAngle = 1800, .maximum = 100, .needleWidth = 4, .needleLength = 85,
         .needleColor = 0xF800, .link = id(2)},
        {.id = id(2), .rect = {300, 120, 499, 319}, .needleKind = 1, .background = items.dialFace, .centreX = 100,
         .centreY = 100, .startAngle = 0, .endAngle = 1800, .maximum = 100, .needlePicture = items.bgraNeedle,
         .pivotX = 75, .pivotY = 4},
        {.id = id(3), .rect = {550, 120, 749, 319}, .needleKind = 1, .background = items.dialFace, .centreX = 100,
         .centreY = 100, .startAngle = 2700, .endAngle = 2700, .maximum = 360, .needlePicture = items.rgbNeedle,
         .pivotX = 75, .pivotY = 4},
    };
    for (const tavi::test::DialRecord& dial : dials)
        page.frames.push_back(tavi::test::DialRecordFrame(dial));
    return page;
}

// ---- QR displays: a symbol with filled margins, one that leaves them, and
// a display that shows the first one's symbol.

TvrPage QrPage(const DemoContext&)
{
    const auto id = [](uint16_t n) { return ControlId(kQrPage, n); };
    TvrPage page = ControlPage("QR displays", 0x4208);
    Subtitle(page, "Margins filled, margins left, shared");
    page.frames.push_back(Font(kFontMedium, kYellow));
    Hint(page, 20, 370, 570, {"MCU: 0xE5 to id 1301 writes its text, and id 1303 shows it too;",
                              "0xE5 to id 1302 writes the middle one."});
    const std::string_view url = "https://example.com/tavi/demo", hello = "HELLO WORLD";
    // The first two records carry their own text and a maxLength of 500. The third has no text and
    // instead sets sharedText with sourceId id(1), the first symbol.
    const tavi::test::QrDisplayRecord symbols[] = {
        {.id = id(1), .rect = {40, 110, 259, 349}, .lightColor = 0xFFFF, .darkColor = 0x0000, .maxLength = 500,
         .text = Bytes(url.begin(), url.end())},
        {.id = id(2), .rect = {300, 130, 499, 329}, .leaveMargins = 1, .lightColor = 0xFFE0, .darkColor = 0x0010,
         .maxLength = 500, .text = Bytes(hello.begin(), hello.end())},
        {.id = id(3), .rect = {540, 130, 739, 329}, .lightColor = 0xC618, .darkColor = 0x8000, .sharedText = 1,
         .sourceId = id(1)},
    };
    for (const tavi::test::QrDisplayRecord& symbol : symbols)
        page.frames.push_back(tavi::test::QrDisplayRecordFrame(symbol));
    return page;
}

// ---- Animations in the four modes (mode 2 linked to mode 3) and waveforms
// in each style; the MCU writes their values and draws held samples.

TvrPage AnimationPage(const DemoContext& demo)
{
    // These are the spinner's first and last picture items; all four animations run over the same
    // range.
    const uint16_t first = demo.items.spinnerFirst, last = demo.items.spinnerLast;
    const auto id = [](uint16_t n) { return ControlId(kAnimationPage, n); };
    // Splits the 24-bit page colour into its three channels for Rgb565.
    TvrPage page = ControlPage("Animations and waveforms", Rgb565(kAnimationPageRgb >> 16, kAnimationPageRgb >> 8 & 0xFF,
                                                                  kAnimationPageRgb & 0xFF));
    page.frames.push_back(Font(kFontSmall, kYellow));
    const std::string_view labels[] = {"mode 0, reports", "mode 1, dynamic", "mode 2 (frame 3)", "mode 3, merge"};
    // Labels at x 15, 115, 215 and 315, each 100 wide, line up with the animations at x 35, 135,
    // 235 and 335.
    for (uint16_t i = 0; i < 4; ++i)
        page.frames.push_back(Text(uint16_t(15 + i * 100), 140, 100, 16, 0x01, labels[i]));
    using tavi::test::AnimationRecordFrame;
    // Each animation's rect is only 2 by 2 pixels; mode 0 sets loops to 4.
    page.frames.push_back(AnimationRecordFrame({.id = id(1), .rect = {35, 70, 36, 71}, .mode = 0, .first = first,
                                                .last = last, .interval = 100, .loops = 4}));
    page.frames.push_back(AnimationRecordFrame({.id = id(2), .rect = {135, 70, 136, 71}, .mode = 1, .state = 1,
                                                .first = first, .last = last, .interval = 150}));
    // Mode 2 has no interval and links to id(4), the mode-3 animation, which the hint says follows
    // it.
    page.frames.push_back(AnimationRecordFrame({.id = id(3), .rect = {235, 70, 236, 71}, .mode = 2, .state = 3,
                                                .first = first, .last = last, .link = id(4)}));
    page.frames.push_back(AnimationRecordFrame({.id = id(4), .rect = {335, 70, 336, 71}, .mode = 3, .state = 255,
                                                .first = first, .last = last, .interval = 80, .mergeMode = 1}));
    using tavi::test::WaveFormRecord;
    // Shared by all five charts, whose channel counts run from 1 to 3.
    const std::array<uint16_t, 4> colours = {0xF800, 0x07E0, 0xFFE0, 0x07FF};
    // Chart 14 sets neither a background nor a grid colour, and it is the only one with seeThrough
    // 1; only chart 15 sets hold, which the hint ties to 0xE6 op 3.
    const WaveFormRecord charts[] = {
        {.id = id(11), .rect = {440, 70, 779, 169}, .style = 0, .gridX = 20, .gridY = 20, .channels = 2,
         .backColor = 0x0000, .gridColor = 0x2945, .colors = colours, .step = 4},
        {.id = id(12), .rect = {20, 190, 389, 309}, .style = 1, .gridX = 30, .gridY = 30, .channels = 1,
         .backColor = 0x0841, .gridColor = 0x3186, .colors = colours, .step = 3},
        {.id = id(13), .rect = {410, 190, 779, 309}, .style = 2, .gridY = 20, .channels = 3, .backColor = 0x0000,
         .gridColor = 0x2945, .colors = colours, .step = 2, .seeThrough = 0, .columnWidth = 6, .columnPitch = 24},
        {.id = id(14), .rect = {20, 330, 389, 389}, .style = 2, .channels = 1, .colors = colours, .step = 1,
         .seeThrough = 1, .columnWidth = 5, .columnPitch = 8},
        {.id = id(15), .rect = {410, 330, 779, 389}, .style = 0, .hold = 1, .gridX = 50, .channels = 1,
         .backColor = 0x0000, .gridColor = 0x4208, .colors = colours, .step = 5},
    };
    for (const WaveFormRecord& chart : charts)
        page.frames.push_back(tavi::test::WaveFormRecordFrame(chart));
    Hint(page, 20, 396, 570,
         {"MCU: 0xE5 to id 1411-1415 adds samples (id 1415 holds them until",
          "0xE6 op 3); 0xE5 to id 1403 picks a frame, and id 1404 follows it."},
         12);
    return page;
}

} // namespace tavi::demo
