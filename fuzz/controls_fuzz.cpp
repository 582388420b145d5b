// Every control class of the program's descriptor table, built from fuzzed
// records and driven through the control contract. The input: a flags byte
// (bit 0 the touch flag, bits 1-2 the screen size), 7 clock bytes, the
// records of page 0 and of page 1 (layout in fuzz/control_rig.h), then the
// script the driver plays (touches, keys, ticks, writes, reads, state and
// value operations, panel writes, pop-ups, page steps).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/control_rig.h"

namespace {

constexpr uint16_t kSizes[4][2] = {{240, 160}, {320, 240}, {96, 64}, {800, 480}};

tavi::test::TvrPage PageOf(tavi::ByteReader& in)
{
    tavi::test::TvrPage page;
    page.frames = tavi::fuzz::ReadRecordFrames(in, tavi::BodyClassTable());
    return page;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavi::ByteReader in({data, size});
    uint8_t flags = in.U8();
    tavi::LocalDateTime now = tavi::fuzz::ReadClock(in);
    std::vector<tavi::test::TvrPage> pages{PageOf(in)};
    pages.push_back(PageOf(in));
    const uint16_t* screen = kSizes[flags >> 1 & 3];
    tavi::fuzz::ScratchDoc scratch(tavi::fuzz::ControlResource(pages, screen[0], screen[1], flags & 1),
                                   "fuzz_controls_");
    if (!scratch.opened())
        return 0;
    tavi::fuzz::ControlView control(scratch.doc(), now);
    control.view().OnInitialUpdate();
    tavi::fuzz::ControlDriver driver(control.view(), control.host());
    driver.Run(in);
    control.view().ReleasePageBodies();
    return 0;
}
