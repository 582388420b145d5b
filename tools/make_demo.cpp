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
#include "tests/support/png_writer.h"
#include "tests/support/records/soft_keyboard_item.h"
#include "tests/support/records/string_box_record.h"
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

// ---- String boxes and the soft keyboard

// Keys in cells of 30 x 24 pixels, 10 to a row, on a page picture of 300 x 120.
tavi::test::KeyPageDef DemoKeyPage(uint16_t color, const std::vector<uint8_t>& codes)
{
    tavi::test::KeyPageDef page{300, 120, color, {}};
    for (size_t i = 0; i < codes.size(); ++i) {
        uint16_t left = uint16_t(i % 10 * 30), top = uint16_t(i / 10 * 24);
        page.keys.push_back({codes[i], left, top, uint16_t(left + 28), uint16_t(top + 22)});
    }
    return page;
}

TvrItem DemoKeyboard()
{
    const std::vector<uint8_t> control = {8, 12, 13, 27, 144, 145, 146, 18};
    std::vector<uint8_t> letters, digits, symbols;
    for (uint8_t c = 'a'; c <= 'z'; ++c)
        letters.push_back(c);
    for (uint8_t c = '0'; c <= '9'; ++c)
        digits.push_back(c);
    for (uint8_t c = 0x30; c < 0x30 + 30; ++c)
        symbols.push_back(c);
    auto with = [&](std::vector<uint8_t> keys, std::vector<uint8_t> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        keys.insert(keys.end(), control.begin(), control.end());
        return keys;
    };
    tavi::test::KeyboardDef def;
    def.height = 180;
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
    page.frames.push_back(KeyboardElement(keyboardItem));
    page.frames.push_back(Font(kFontLarge, kWhite));
    page.frames.push_back(Text(0, 10, 800, 24, 0x01, "String boxes: tap one to type (MCU: 0xE5 writes, 0xE0 reads)"));
    struct Row {
        uint8_t type;
        uint8_t frameKind;
        std::string_view label;
    };
    const Row rows[] = {{2, 1, "2 text"},     {3, 2, "3 Chinese (pinyin)"}, {4, 9, "4 password"},
                        {1, 0, "1 number"},   {7, 3, "7 IPv4 address"},    {8, 16, "8 IPv6 address"}};
    page.frames.push_back(Font(kFontMedium, kYellow));
    for (uint16_t i = 0; i < 6; ++i) {
        uint16_t y = uint16_t(60 + i * 44);
        page.frames.push_back(Text(20, y, 200, 32, 0x10, rows[i].label));
        page.frames.push_back(tavi::test::StringBoxRecordFrame(
            {.id = uint16_t(0x0230 + i), .rect = {230, y, 560, uint16_t(y + 31)}, .inputType = rows[i].type,
             .touchLook = 0x12, .frameKind = rows[i].frameKind, .frameColor = kYellow, .backColor = 0xFFFF,
             .textFont = kFontLarge, .textColor = uint16_t(rows[i].frameKind >= 9 && rows[i].frameKind < 16 ? 0 : kWhite),
             .maxLength = 64, .link = i == 0 ? std::optional<uint16_t>(0x0231) : std::nullopt}));
    }
    page.frames.push_back(Text(20, 340, 760, 32, 0x10, "The text box is linked to the Chinese box: a write to one copies into the other."));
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
    w.AddPage(StringBoxPage(uint16_t(w.AddItem(DemoKeyboard()))));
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
