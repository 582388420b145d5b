#pragma once
// What the control benchmarks share: an 800 x 480 screen in memory on which
// one control is built and drawn by itself, and a view over a resource file
// built in code whose page switches are timed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_record.h"
#include "display/back_bmp_driver.h"
#include "tests/support/picture_doc.h"
#include "writers/tvr_writer.h"
#include "tests/support/view_rig.h"

namespace tavi::bench {

constexpr uint16_t kScreenW = 800, kScreenH = 480;

// The driver on a zeroed frame of its own, with its backup buffer (and, when
// asked, the layer buffers); pictures come from a document opened here.
class ControlScreen {
public:
    enum class Layers : uint8_t { kNone, kAllocated };
    explicit ControlScreen(Layers layers = Layers::kNone);
    ControlScreen(const ControlScreen&) = delete;
    ControlScreen& operator=(const ControlScreen&) = delete;

    // Fills the screen with one colour and saves it as the page under the controls.
    void PaintPage(uint16_t color565);
    // Opens the items as the driver's picture document; false when the file cannot be written.
    bool OpenPictures(const test::TvrWriter& items);

    BodyContext Context(uint8_t resMode = 0, uint8_t touchEnabled = 1) { return {&driver, 0, resMode, touchEnabled}; }
    // The control of one record frame, built through its class.
    template <class T = CTavi_BodyGlo>
    std::unique_ptr<T> Build(const BodyClass& cls, const std::vector<uint8_t>& frame)
    {
        return Build<T>(cls, frame, Context());
    }
    template <class T = CTavi_BodyGlo>
    std::unique_ptr<T> Build(const BodyClass& cls, const std::vector<uint8_t>& frame, const BodyContext& context)
    {
        return Build<T>(cls, *ReadBodyRecord(frame), context);
    }
    // The same from a record read beforehand, so that the read is not timed.
    template <class T = CTavi_BodyGlo>
    std::unique_ptr<T> Build(const BodyClass& cls, const BodyRecord& record, const BodyContext& context)
    {
        std::unique_ptr<CTavi_BodyGlo> body = BuildBody(std::span(&cls, 1), record, context);
        return std::unique_ptr<T>(static_cast<T*>(body.release()));
    }

    std::vector<uint8_t> memory;
    CTavi_BackBMPDriver driver;
    test::PictureDoc doc;
};

// Options that build only the given control classes.
ViewOptions ClassOptions(std::span<const BodyClass> classes);

// A view over a resource file written from `writer`, started as the module
// starts. A benchmark checks `opened` (see OpenedOrSkipped) before timing.
struct OpenedView {
    OpenedView(test::TvrWriter fileWriter, ViewOptions options);
    CTavi_SimulateView& View() { return *rig.view; }
    test::TvrWriter writer;
    test::ViewRig rig;
};

// False, with the benchmark skipped, when the file did not open.
bool OpenedOrSkipped(benchmark::State& state, bool opened, const char* what = "the resource file did not open");

// Times the switch to `page`: its background, then every control on it.
void TimePageSwitch(benchmark::State& state, CTavi_SimulateView& view, uint16_t page = 0);
// Times switches back and forth between pages 1 and 0, each a full show.
void TimePageToggle(benchmark::State& state, CTavi_SimulateView& view);

} // namespace tavi::bench
