// Builds the demo resource files: demo.tvr, worked by touch, and the same
// pages on a module without touch, worked by keys. With --screenshot it also
// renders the touch file's start page to a PNG file.
//
// Usage: make_demo <touch.tvr> <keys.tvr> <bitmap-font> <label-font> [--screenshot <out.png>]

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "display/frame_layout.h"
#include "resource/document_host.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
#include "writers/png_writer.h"
#include "tools/demo/demo_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Answers the document's prompts with no user present: the memory cache is accepted, every
// yes-or-no question gets no, messages are printed to standard error and the other calls are
// ignored.
class QuietDocumentHost : public tavi::DocumentHost {
public:
    bool AskUseMemoryCache() override { return true; }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "make_demo: %s\n", text.c_str()); }
    void ShowResourceSummary(const tavi::ResourceSummary&) override {}
    void SetPortStatusText(const std::string&) override {}
    void RunInitialUpdate() override {}
};

// Presented frames are dropped; the screenshot reads the view's frame buffer directly instead.
class SilentViewHost : public tavi::ViewHost {
public:
    void PresentFrame(bool) override {}
};

// Every requested sleep returns at once, so the render never waits on real time.
class NoWait : public tavi::Sleeper {
public:
    void SleepMs(uint32_t) override {}
};

// Opens the file just written, renders its start page into the view's frame and saves that as an
// 8-bit RGB PNG; returns false if the file does not open, no frame comes back or the PNG cannot be
// written.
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
    // OnInitialUpdate draws the start page, so FrameBits is read only after it.
    view.OnInitialUpdate();
    std::span<const uint8_t> bits = view.FrameBits();
    if (bits.empty())
        return false;
    tavi::test::PngPixels pixels(view.Width(), view.Height(), 2, 8);
    for (uint32_t y = 0; y < view.Height(); ++y)
        for (uint32_t x = 0; x < view.Width(); ++x) {
            const uint8_t* p = &bits[tavi::PixelOffset(view.Stride(), view.Height(), x, y)];
            // p[2] becomes the top byte, so each frame pixel's bytes are taken in blue, green, red
            // order.
            pixels.SetPixel(x, y, uint64_t(p[2]) << 16 | uint64_t(p[1]) << 8 | p[0]);
        }
    tavi::test::PngEncodeOptions encode;
    encode.filters = {tavi::test::kPngAdaptiveFilter};
    encode.level = 9;
    Bytes png = tavi::test::EncodePng(pixels, encode);
    std::ofstream file(pngPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // The stream state covers both opening and writing the PNG.
    return bool(file);
}

bool WriteDemo(tavi::demo::DemoInput input, const tavi::demo::DemoFonts& fonts, const char* path)
{
    // An empty result means the demo could not be built; this function then fails without a
    // message of its own.
    std::optional<tavi::test::TvrWriter> demo = tavi::demo::DemoFile(input, fonts);
    if (!demo)
        return false;
    if (!demo->WriteTo(path)) {
        std::fprintf(stderr, "make_demo: cannot write %s\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Accepts exactly four paths, or four paths followed by --screenshot and an output name;
    // anything else exits with status 2.
    if (argc != 5 && !(argc == 7 && std::strcmp(argv[5], "--screenshot") == 0)) {
        std::fprintf(stderr,
                     "usage: make_demo <touch.tvr> <keys.tvr> <bitmap-font> <label-font> [--screenshot <out.png>]\n");
        return 2;
    }
    const tavi::demo::DemoFonts fonts{argv[3], argv[4]};
    // The keys file is written only if the touch file succeeded.
    if (!WriteDemo(tavi::demo::DemoInput::Touch, fonts, argv[1]) ||
        !WriteDemo(tavi::demo::DemoInput::Keys, fonts, argv[2]))
        return 1;
    // The screenshot is rendered from the touch file as saved, which is why it comes after both
    // writes.
    if (argc == 7 && !WriteScreenshot(argv[1], argv[6])) {
        std::fprintf(stderr, "make_demo: cannot render the start page to %s\n", argv[6]);
        return 1;
    }
    return 0;
}
