/*
 * Gives the benchmarks a driver on a frame of its own with a backup buffer, and a view started
 * over a resource file written in code. PaintPage fills the screen and stores the fill as the
 * backup page. OpenPictures hands the picture document to the driver. OpenedOrSkipped gates timing
 * on a file that opened, and the two timers loop over GuiSwitch.
 */
#include "bench/control_bench_rig.h"

#include "display/frame_layout.h"

namespace tavi::bench {

ControlScreen::ControlScreen(Layers layers) : memory(FrameBytes(kScreenW, kScreenH))
{
    driver.AttachScreen(kScreenW, kScreenH, memory);
    driver.AllocBackupBuffer();
    if (layers == Layers::kAllocated)
        driver.AllocLayerBuffers();
}

void ControlScreen::PaintPage(uint16_t color565)
{
    driver.FillRect565(0, 0, kScreenW - 1, kScreenH - 1, color565);
    // The fill is saved to the backup buffer, so it becomes the page stored under the controls.
    driver.SaveToBackup();
}

bool ControlScreen::OpenPictures(const test::TvrWriter& items)
{
    const bool opened = doc.Open(items);
    // The driver gets the document even when the open fails; the caller checks the returned
    // result.
    driver.SetDocument(&doc.doc());
    return opened;
}

ViewOptions ClassOptions(std::span<const BodyClass> classes)
{
    ViewOptions options;
    options.bodyClasses = classes;
    return options;
}

OpenedView::OpenedView(test::TvrWriter fileWriter, ViewOptions options)
    : writer(std::move(fileWriter)), rig(&writer, std::move(options))
{
    if (rig.opened)
        rig.view->OnInitialUpdate();
}

bool OpenedOrSkipped(benchmark::State& state, bool opened, const char* what)
{
    if (!opened)
        state.SkipWithError(what);
    return opened;
}

void TimePageSwitch(benchmark::State& state, CTavi_SimulateView& view, uint16_t page)
{
    for (auto _ : state) {
        view.GuiSwitch(page);
        benchmark::DoNotOptimize(view.FrameBits().data());
    }
}

void TimePageToggle(benchmark::State& state, CTavi_SimulateView& view)
{
    // The page is flipped before each switch, so the switches run 1, 0, 1, 0, starting with page
    // 1.
    uint16_t page = 0;
    for (auto _ : state) {
        page ^= 1;
        view.GuiSwitch(page);
    }
}

} // namespace tavi::bench
