// One present of an 800 x 480 frame: the view area paints the frame buffer as
// it lies in memory (bottom-up B-G-R rows), without converting the pixels
// into another buffer first. Runs on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <vector>

#include <QApplication>
#include <QImage>

#include "app/app_view.h"
#include "app/frame_view.h"
#include "display/frame_layout.h"

namespace {

class StillView : public tavi::AppView {
public:
    StillView() : bits_(tavi::FrameBytes(800, 480))
    {
        for (size_t i = 0; i < bits_.size(); ++i)
            bits_[i] = uint8_t(i * 7);
    }
    void OnInitialUpdate() override {}
    tavi::PanelAnswer OnPanelCmd(const tavi::PanelRequest&) override { return {}; }
    bool OnCommand(tavi::CommandId) override { return false; }
    tavi::CommandState QueryCommand(tavi::CommandId) const override { return {}; }
    tavi::FrameBufferRef Frame() const override
    {
        return {bits_.data(), 800, 480, int64_t(tavi::FrameStride(800))};
    }

private:
    std::vector<uint8_t> bits_;
};

void BM_PresentFrame800x480(benchmark::State& state)
{
    StillView view;
    tavi::FrameView area;
    area.SetView(&view);
    QWidget* canvas = area.Canvas();
    QImage window(800, 480, QImage::Format_RGB32);
    for (auto _ : state) {
        canvas->render(&window);
        benchmark::DoNotOptimize(window.constBits());
    }
}
BENCHMARK(BM_PresentFrame800x480)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
