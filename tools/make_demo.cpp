// Builds the demo resource file: an 800 x 480 touch module whose pages show
// what the page engine draws (pictures in six formats, text in the
// built-in fonts, lines and rectangles) and one page per transition effect.
// With --screenshot it also renders the start page to a PNG file.
//
// Usage: make_demo <out.tvr> [--screenshot <out.png>]

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "display/frame_layout.h"
#include "resource/document_host.h"
#include "resource/module_packet.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/png_writer.h"
#include "tests/support/records/date_display_record.h"
#include "tests/support/records/time_display_record.h"
#include "tests/support/records/progress_bar_record.h"
#include "tests/support/records/slider_record.h"
#include "tests/support/tvr_writer.h"

namespace {

using tavi::test::TvrItem;
using tavi::test::TvrPage;
using tavi::test::TvrWriter;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kWidth = 800;
constexpr uint16_t kHeight = 480;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kYellow = 0xFFE0;
constexpr uint16_t kFontSmall = 0x8000;  // 6 x 10
constexpr uint16_t kFontMedium = 0x8001; // 8 x 16
constexpr uint16_t kFontLarge = 0x8002;  // 10 x 20
constexpr uint16_t kFontHuge = 0x8003;   // 16 x 32

// Items.
constexpr uint16_t kItemBackground = 0;
constexpr uint16_t kItemPalette256 = 1;
constexpr uint16_t kItemRgb565 = 2;
constexpr uint16_t kItemRunLength = 3;
constexpr uint16_t kItemPng = 4;
constexpr uint16_t kItemPalette16 = 5;
constexpr uint16_t kItemJpeg = 6;
constexpr uint16_t kPictureW = 120;
constexpr uint16_t kPictureH = 80;

void PutU16Be(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutU16Le(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b)
{
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// ---- Drawing elements

Bytes Element(uint8_t cmd, std::initializer_list<uint16_t> words)
{
    Bytes data;
    for (uint16_t w : words)
        PutU16Be(data, w);
    return tavi::EncodeFrame(cmd, data);
}

Bytes DrawMode(uint8_t width, uint16_t color)
{
    Bytes data{width};
    PutU16Be(data, color);
    return tavi::EncodeFrame(0x84, data);
}

Bytes Line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) { return Element(0x02, {x1, y1, x2, y2}); }
Bytes Frame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) { return Element(0x03, {x1, y1, x2, y2}); }
Bytes Fill(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) { return Element(0x04, {x1, y1, x2, y2}); }
Bytes Picture(uint16_t x, uint16_t y, uint16_t item) { return Element(0x09, {x, y, item}); }
Bytes Font(uint16_t font, uint16_t color) { return Element(0x81, {font, color}); }

// Text in a box; align: low nibble 0 left, 1 centre, 2 right; high nibble the same vertically.
Bytes Text(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t align, std::string_view text)
{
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
    TvrItem item{0x10, kWidth, kHeight, 0, {}};
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
            PutU16Le(item.data, Rgb565(16 + x / 16, 40 + y / 8, 96 + y / 4));
    return item;
}

TvrItem Palette256Ramp()
{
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
    tavi::test::PngPixels pixels(kPictureW, kPictureH, 6, 8);
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; ++x) {
            int64_t dx = int64_t(x) - kPictureW / 2, dy = int64_t(y) - kPictureH / 2;
            int64_t d2 = dx * dx * 4 / 9 + dy * dy;
            uint64_t alpha = d2 > 1600 ? 0 : 255 - uint64_t(d2 * 255 / 1600) / 2;
            pixels.SetPixel(x, y, uint64_t(0x20) << 24 | uint64_t(0xC0 - y) << 16 | uint64_t(0xFF) << 8 | alpha);
        }
    TvrItem item{0x21, kPictureW, kPictureH, 0, {}};
    item.data = tavi::test::EncodePng(pixels);
    return item;
}

TvrItem Palette16Bars()
{
    TvrItem item{4, kPictureW, kPictureH, 0, {}};
    for (uint32_t i = 0; i < 16; ++i)
        PutU16Le(item.data, Rgb565(i * 17, i * 17, 255 - i * 17));
    for (uint32_t y = 0; y < kPictureH; ++y)
        for (uint32_t x = 0; x < kPictureW; x += 2) {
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
            bool sun = (int(x) - 84) * (int(x) - 84) + (int(y) - 22) * (int(y) - 22) < 196;
            bool hill = y > 50 + (x * x) / 900;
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
    constexpr uint16_t y = 170;
    page.frames.push_back(Picture(x, y, item));
    page.frames.push_back(DrawMode(1, kWhite));
    page.frames.push_back(Frame(uint16_t(x - 2), y - 2, uint16_t(x + kPictureW + 1), y + kPictureH + 1));
    page.frames.push_back(Text(x, y + kPictureH + 8, kPictureW, 20, 0x01, label));
}

TvrPage StartPage()
{
    TvrPage page;
    page.name = {'S', 't', 'a', 'r', 't'};
    page.frames.push_back(Picture(0, 0, kItemBackground));
    page.frames.push_back(DrawMode(1, 0x0010));
    page.frames.push_back(Fill(0, 0, 799, 63));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 16, 800, 32, 0x01, "Tavi Simulate demo"));
    page.frames.push_back(Font(kFontMedium, kYellow));
    page.frames.push_back(Text(20, 92, 760, 16, 0x00, "Pictures drawn by the page engine, one per format:"));
    page.frames.push_back(Font(kFontMedium, kWhite));
    AddLabelledPicture(page, 20, kItemPalette256, "256 colours");
    AddLabelledPicture(page, 150, kItemPalette16, "16 colours");
    AddLabelledPicture(page, 280, kItemRgb565, "RGB565");
    AddLabelledPicture(page, 410, kItemRunLength, "run-length");
    AddLabelledPicture(page, 540, kItemJpeg, "JPEG");
    AddLabelledPicture(page, 670, kItemPng, "PNG + alpha");
    page.frames.push_back(DrawMode(3, kYellow));
    page.frames.push_back(Line(20, 130, 780, 130));
    page.frames.push_back(DrawMode(1, kWhite));
    page.frames.push_back(Line(20, 300, 780, 300));
    page.frames.push_back(DrawMode(1, 0xF800));
    page.frames.push_back(Fill(40, 330, 159, 379));
    page.frames.push_back(DrawMode(2, 0x07E0));
    page.frames.push_back(Frame(190, 330, 309, 379));
    page.frames.push_back(DrawMode(1, kWhite));
    page.frames.push_back(Line(340, 379, 459, 330));
    page.frames.push_back(Line(340, 330, 459, 379));
    page.frames.push_back(Font(kFontSmall, kWhite));
    page.frames.push_back(Text(490, 330, 270, 12, 0x00, "Built-in font 6 x 10"));
    page.frames.push_back(Font(kFontMedium, kWhite));
    page.frames.push_back(Text(490, 344, 270, 16, 0x00, "Built-in font 8 x 16"));
    page.frames.push_back(Font(kFontLarge, kWhite));
    page.frames.push_back(Text(490, 362, 270, 20, 0x00, "Built-in 10 x 20"));
    page.frames.push_back(Font(kFontMedium, kYellow));
    page.frames.push_back(Text(20, 420, 760, 40, 0x11, "Pages 1-5: fade, column blinds, row blinds, random blocks, copy"));
    return page;
}

TvrPage TransitionPage(uint8_t effect, uint8_t parameter, uint16_t color, std::string_view title)
{
    TvrPage page;
    page.name.assign(title.begin(), title.end());
    page.transition = 0xA55A0000u | uint32_t(effect) << 8 | parameter;
    page.frames.push_back(DrawMode(1, color));
    page.frames.push_back(Fill(0, 0, 799, 479));
    page.frames.push_back(Picture(340, 200, kItemPng));
    page.frames.push_back(Font(kFontHuge, kWhite));
    page.frames.push_back(Text(0, 80, 800, 40, 0x11, title));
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
    const uint8_t frameKinds[] = {0, 1, 2, 3, 9, 16, 4, 12, 16, 8, 9, 16, 1};
    for (uint8_t i = 0; i < 13; ++i) {
        uint16_t y = uint16_t(130 + i * 24);
        tavi::test::TimeDisplayRecord time{.id = uint16_t(200 + i), .rect = {60, y, 339, uint16_t(y + 19)},
                                           .clockMode = uint8_t(i % 3), .format = i,
                                           .frameKind = frameKinds[i], .frameColor = kYellow,
                                           .backColor = 0x0208, .font = kFontMedium, .textColor = kWhite};
        page.frames.push_back(tavi::test::TimeDisplayRecordFrame(time));
        if (i > 10)
            continue;
        tavi::test::DateDisplayRecord date = time;
        date.id = uint16_t(220 + i);
        date.rect = {420, y, 739, uint16_t(y + 19)};
        page.frames.push_back(tavi::test::DateDisplayRecordFrame(date));
    }
    return page;
}

// A page of one control class: its title, its controls after the page's drawing.
TvrPage ControlPage(std::string_view title, uint16_t color)
{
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
    page.frames.push_back(Picture(420, 170, kItemPalette16)); // under the page-background bar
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

TvrWriter DemoWriter()
{
    TvrWriter w;
    w.header.touchEnabled = 1;
    w.header.width = kWidth;
    w.header.height = kHeight;
    w.header.startPage = 0;
    w.header.fontA = kFontMedium;
    w.header.fontB = 0xFFFF;
    w.AddItem(Background());
    w.AddItem(Palette256Ramp());
    w.AddItem(Rgb565Checker());
    w.AddItem(RunLengthStripes());
    w.AddItem(PngBadge());
    w.AddItem(Palette16Bars());
    w.AddItem(JpegPhoto());
    w.AddPage(StartPage());
    w.AddPage(TransitionPage(1, 0, 0x8010, "Fade"));
    w.AddPage(TransitionPage(2, 40, 0x0410, "Column blinds"));
    w.AddPage(TransitionPage(3, 40, 0x8200, "Row blinds"));
    w.AddPage(TransitionPage(4, 64, 0x4208, "Random blocks"));
    w.AddPage(TransitionPage(0, 0, 0x0210, "Plain copy"));
    // Control pages: one line per control class, its page built with its record builder.
    w.AddPage(ClockPage());
    w.AddPage(ProgressBarPage());
    w.AddPage(SliderPage());
    return w;
}

// ---- Screenshot of the start page

class QuietDocumentHost : public tavi::DocumentHost {
public:
    bool AskUseMemoryCache() override { return true; }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "make_demo: %s\n", text.c_str()); }
    void ShowResourceSummary(const tavi::ResourceSummary&) override {}
    void SetPortStatusText(const std::string&) override {}
    void RunInitialUpdate() override {}
};

class SilentViewHost : public tavi::ViewHost {
public:
    void PresentFrame(bool) override {}
};

class NoWait : public tavi::Sleeper {
public:
    void SleepMs(uint32_t) override {}
};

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
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    std::span<const uint8_t> bits = view.FrameBits();
    if (bits.empty())
        return false;
    tavi::test::PngPixels pixels(view.Width(), view.Height(), 2, 8);
    for (uint32_t y = 0; y < view.Height(); ++y)
        for (uint32_t x = 0; x < view.Width(); ++x) {
            const uint8_t* p = &bits[tavi::PixelOffset(view.Stride(), view.Height(), x, y)];
            pixels.SetPixel(x, y, uint64_t(p[2]) << 16 | uint64_t(p[1]) << 8 | p[0]);
        }
    tavi::test::PngEncodeOptions encode;
    encode.filters = {tavi::test::kPngAdaptiveFilter};
    encode.level = 9;
    Bytes png = tavi::test::EncodePng(pixels, encode);
    std::ofstream file(pngPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--screenshot") == 0)) {
        std::fprintf(stderr, "usage: make_demo <out.tvr> [--screenshot <out.png>]\n");
        return 2;
    }
    if (!DemoWriter().WriteTo(argv[1])) {
        std::fprintf(stderr, "make_demo: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 4 && !WriteScreenshot(argv[1], argv[3])) {
        std::fprintf(stderr, "make_demo: cannot render the start page to %s\n", argv[3]);
        return 1;
    }
    return 0;
}
