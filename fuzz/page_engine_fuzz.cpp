// Shows fuzzed page data through the simulation view: the input's first byte
// picks the page's transition; then come page 1's control records (layout in
// fuzz/control_rig.h: classes of the program's table, any LEN, fuzzed
// tails), and the rest is raw page data after them. The view builds the
// pages, shows the start page, switches, goes back, replays elements,
// changes control states, ticks the control timers the page started and
// releases the page.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/control_rig.h"
#include "simulator/simulate_view.h"

namespace {

std::vector<uint8_t> FileFromInput(tavi::ByteReader& in)
{
    tavi::test::TvrPage fuzzed;
    fuzzed.transition = 0xA55A0000u | uint32_t(in.U8()) << 8 | 8;
    fuzzed.frames = tavi::fuzz::ReadRecordFrames(in, tavi::BodyClassTable());
    auto rest = in.Bytes(in.remaining());
    fuzzed.trailer.assign(rest.begin(), rest.end());
    return tavi::fuzz::ControlResource({tavi::test::TvrPage{}, fuzzed}, 96, 64, 1);
}

void ChangeStates(tavi::CTavi_SimulateView& view, tavi::fuzz::ControlDriver& driver)
{
    std::vector<uint16_t> ids{0, 1, 0xFFFF};
    for (const auto& body : view.ShownPageBodies())
        ids.push_back(body->BodyID);
    for (uint16_t id : ids) {
        view.SetBodyState(id, 2);
        driver.Tick(id, false);
        view.SetBodyState(id, 0);
        view.SetBodyState(id, 1);
        view.HideBody(id, true);
        view.ShowBody(id, true);
    }
}

void Exercise(tavi::CTavi_SimulateView& view, tavi::fuzz::ControlDriver& driver)
{
    view.OnInitialUpdate();
    view.GuiSwitch(1);
    for (uint16_t n = 0; n < 16; ++n)
        view.ReplayDrawElement(n);
    for (size_t k = 0; k < 4; ++k)
        driver.Tick(k, k & 1);
    ChangeStates(view, driver);
    view.RedrawBodiesInRect(tavi::kNoBody, 0, 0, 95, 63);
    view.GuiSwitch(0);
    view.GuiBack();
    driver.Tick(0, false);
    view.ReleasePageBodies();
    view.GuiSwitch(1);
    view.OnInitialUpdate();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavi::ByteReader in({data, size});
    tavi::fuzz::ScratchDoc scratch(FileFromInput(in), "fuzz_page_");
    if (!scratch.opened())
        return 0;
    tavi::fuzz::ControlView control(scratch.doc(), {});
    tavi::fuzz::ControlDriver driver(control.view(), control.host());
    Exercise(control.view(), driver);
    return 0;
}
