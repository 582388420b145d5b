// Runs fuzzed frames through the simulation view's command executor, as the
// receiver hands them over. The input starts with page 0's control records
// (layout in fuzz/control_rig.h), so that value writes, reads, state
// operations and page switches reach the program's controls; then a run of
// records, each a command byte, a data length byte and that many data bytes
// (fewer at the end of the input). Every tenth record is handed over as a run
// of stray bytes. The resource has a font, pictures and two pages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "fuzz/fuzz_rig.h"
#include "simulator/simulate_view.h"
#include "fuzz/control_rig.h"
#include "writers/picture_items.h"

namespace {

std::vector<uint8_t> Resource(tavi::ByteReader& in)
{
    tavi::test::TvrWriter w;
    w.header.width = 96;
    w.header.height = 64;
    w.header.startPage = 0;
    tavi::test::TvrItem font{0xF1, 8, 16, 0, std::vector<uint8_t>(128 * 16, 0x81)};
    w.AddItem(font);
    tavi::test::TvrItem picture{0x10, 8, 8, 0, std::vector<uint8_t>(128, 0x5A)};
    w.AddItem(picture);
    for (uint16_t size : {16, 32})
        w.AddItem(tavi::test::Rgb565Item(size, size, std::vector<uint16_t>(size * size, 0x7BEF)));
    tavi::test::TvrPage page;
    page.frames = tavi::fuzz::ReadRecordFrames(in, tavi::BodyClassTable());
    w.AddPage(page);
    w.AddPage({});
    return w.Build();
}

void Execute(tavi::CTavi_SimulateView& view, const uint8_t* data, size_t size, size_t pos)
{
    for (unsigned record = 0; pos + 2 <= size; ++record) {
        tavi::ComEvent event;
        event.cmd = data[pos];
        size_t n = std::min<size_t>(data[pos + 1], size - pos - 2);
        event.bytes.assign(data + pos + 2, data + pos + 2 + n);
        event.length = uint16_t(n + 1);
        if (record % 10 == 9) {
            event.kind = tavi::ComEventKind::Skipped;
            event.cmd = 0xFF;
        }
        pos += 2 + n;
        view.OnCommRx(event);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavi::ByteReader in({data, size});
    tavi::fuzz::ScratchDoc scratch(Resource(in), "fuzz_exec_");
    if (!scratch.opened())
        return 0;
    // The log counts as shown, so received frames also go through the log calls.
    tavi::ViewOptions options;
    options.clock = std::make_unique<tavi::test::FakeClock>(); // the clock displays draw the same each run
    tavi::fuzz::QuietView quiet(scratch.doc(), std::move(options), true);
    quiet.view().OnInitialUpdate();
    Execute(quiet.view(), data, size, std::min(in.position(), size));
    return 0;
}
