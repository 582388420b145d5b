// The string box at 800 x 480: build and draw of its busiest look (resource
// mode 1: fill, frame of width 8, a full 128-byte text in the 10 x 20 font),
// one line write with the update pass that redraws it, and a page of 96
// boxes with their texts shown by a page switch.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "controls/body_record.h"
#include "controls/string_box/string_box.h"
#include "display/back_bmp_driver.h"
#include "display/frame_layout.h"
#include "tests/support/records/string_box_record.h"
#include "tests/support/view_rig.h"

namespace {

using namespace tavi;
using namespace tavi::test;

constexpr uint16_t kW = 800, kH = 480;
constexpr uint16_t kBoxesPerRow = 8, kRows = 12;

StringBoxRecord BusyBox(uint16_t id, RecordRect rect)
{
    return {.id = id, .rect = rect, .inputType = kStringTypeText, .touchLook = 1, .frameKind = 8,
            .frameColor = 0xFFE0, .backColor = 0x0010, .textFont = 0x8002, .textColor = 0xFFFF, .align = 0x11};
}

void BM_BuildAndDrawBusiestLook(benchmark::State& state)
{
    std::vector<uint8_t> memory(FrameBytes(kW, kH));
    CTavi_BackBMPDriver driver;
    driver.AttachScreen(kW, kH, memory);
    driver.AllocBackupBuffer();
    std::vector<uint8_t> frame = StringBoxRecordFrame(BusyBox(100, {0, 200, 799, 260}));
    BodyRecord record = *ReadBodyRecord(frame);
    BodyClass cls = StringBoxClass();
    std::string text(128, 'W');
    for (auto _ : state) {
        auto body = BuildBody(std::span(&cls, 1), record, BodyContext{&driver, 0, 1, 1});
        auto& box = static_cast<CTavi_BodyStringEdit&>(*body);
        box.SetText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        box.Draw();
        benchmark::DoNotOptimize(memory.data());
    }
}
BENCHMARK(BM_BuildAndDrawBusiestLook)->Unit(benchmark::kMicrosecond);

TvrWriter FullPageWriter()
{
    TvrWriter w;
    w.header.startPage = 0;
    for (int p = 0; p < 2; ++p) {
        TvrPage page = FilledPage(0x0000);
        for (uint16_t b = 0; p == 1 && b < kBoxesPerRow * kRows; ++b) {
            uint16_t x = uint16_t((b % kBoxesPerRow) * 100), y = uint16_t((b / kBoxesPerRow) * 40);
            page.frames.push_back(
                StringBoxRecordFrame(BusyBox(uint16_t(100 + b), {x, y, uint16_t(x + 97), uint16_t(y + 37)})));
        }
        w.AddPage(page);
    }
    return w;
}

struct BoxPage {
    BoxPage() : writer(FullPageWriter())
    {
        ViewOptions options;
        options.bodyClasses = classes;
        rig = std::make_unique<ViewRig>(&writer, std::move(options));
        rig->view->OnInitialUpdate();
        for (uint16_t b = 0; b < kBoxesPerRow * kRows; ++b)
            Write(uint16_t(100 + b), "Text 12345");
    }
    void Write(uint16_t id, const std::string& text)
    {
        std::vector<uint8_t> data{uint8_t(id >> 8), uint8_t(id)};
        data.insert(data.end(), text.begin(), text.end());
        rig->view->SetBodyData(data, false);
    }
    std::array<BodyClass, 1> classes{StringBoxClass()};
    TvrWriter writer;
    std::unique_ptr<ViewRig> rig;
};

void BM_ValueWriteAndUpdate(benchmark::State& state)
{
    BoxPage page;
    page.rig->view->GuiSwitch(1);
    int n = 0;
    for (auto _ : state)
        page.Write(100, (n++ & 1) ? "odd text" : "even text 0123");
}
BENCHMARK(BM_ValueWriteAndUpdate)->Unit(benchmark::kMicrosecond);

void BM_ShowPageOf96Boxes(benchmark::State& state)
{
    BoxPage page;
    for (auto _ : state) {
        page.rig->view->GuiSwitch(1);
        benchmark::DoNotOptimize(page.rig->view->FrameBits().data());
    }
}
BENCHMARK(BM_ShowPageOf96Boxes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
