// Shows fuzzed page data through the simulation view: the input's first byte
// picks the page's transition, the rest is the page after its 128-byte header.
// The view builds the pages, shows the start page, switches, goes back,
// replays elements and changes control states.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_rig.h"
#include "simulator/simulate_view.h"
#include "tests/support/tvr_writer.h"

namespace {

std::vector<uint8_t> FileFromInput(const uint8_t* data, size_t size)
{
    tavi::test::TvrWriter w;
    w.header.width = 96;
    w.header.height = 64;
    w.header.startPage = 0;
    tavi::test::TvrItem item{0x10, 8, 8, 0, std::vector<uint8_t>(128, 0x5A)};
    w.AddItem(item);
    tavi::test::TvrPage plain;
    w.AddPage(plain);
    tavi::test::TvrPage fuzzed;
    fuzzed.transition = 0xA55A0000u | uint32_t(size ? data[0] : 0) << 8 | 8;
    if (size > 1)
        fuzzed.trailer.assign(data + 1, data + size);
    w.AddPage(fuzzed);
    return w.Build();
}

void Exercise(tavi::CTavi_SimulateView& view)
{
    view.OnInitialUpdate();
    view.GuiSwitch(1);
    for (uint16_t n = 0; n < 16; ++n)
        view.ReplayDrawElement(n);
    for (uint16_t id : {uint16_t(0), uint16_t(1), uint16_t(0xFFFF)}) {
        view.SetBodyState(id, 2);
        view.SetBodyState(id, 1);
    }
    view.GuiSwitch(0);
    view.GuiBack();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavi::fuzz::ScratchDoc scratch(FileFromInput(data, size), "fuzz_page_");
    if (!scratch.opened())
        return 0;
    tavi::fuzz::QuietView quiet(scratch.doc());
    Exercise(quiet.view());
    return 0;
}
