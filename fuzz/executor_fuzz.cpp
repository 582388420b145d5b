// Runs fuzzed frames through the simulation view's command executor, as the
// receiver hands them over: the input is a run of records, each a command
// byte, a data length byte and that many data bytes (fewer at the end of the
// input). Every tenth record is handed over as a run of stray bytes. The
// resource has a font, a picture and two pages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_rig.h"
#include "simulator/simulate_view.h"
#include "tests/support/tvr_writer.h"

namespace {

std::vector<uint8_t> Resource()
{
    tavi::test::TvrWriter w;
    w.header.width = 96;
    w.header.height = 64;
    w.header.startPage = 0;
    tavi::test::TvrItem font{0xF1, 8, 16, 0, std::vector<uint8_t>(128 * 16, 0x81)};
    w.AddItem(font);
    tavi::test::TvrItem picture{0x10, 8, 8, 0, std::vector<uint8_t>(128, 0x5A)};
    w.AddItem(picture);
    w.AddPage({});
    w.AddPage({});
    return w.Build();
}

void Execute(tavi::CTavi_SimulateView& view, const uint8_t* data, size_t size)
{
    size_t pos = 0;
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
    tavi::fuzz::ScratchDoc scratch(Resource(), "fuzz_exec_");
    if (!scratch.opened())
        return 0;
    // The log counts as shown, so received frames also go through the log calls.
    tavi::fuzz::QuietView quiet(scratch.doc(), {}, true);
    quiet.view().OnInitialUpdate();
    Execute(quiet.view(), data, size);
    return 0;
}
