// Page actions over a fuzzed action list: the input is page 0's data after its
// header (controls of the fake table, action records, anything); the first
// bytes also choose the reports that the actions see. Reports of every type
// go through the ring, the action run, the flush and the update pass.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "fuzz/fuzz_rig.h"
#include "simulator/simulate_view.h"
#include "tests/support/fake_body.h"
#include "tests/support/tvr_writer.h"

namespace {

std::vector<uint8_t> FileFromInput(const uint8_t* data, size_t size)
{
    tavi::test::TvrWriter w;
    w.header.width = 96;
    w.header.height = 64;
    w.header.startPage = 0;
    tavi::test::TvrPage fuzzed;
    fuzzed.trailer.assign(data, data + size);
    w.AddPage(fuzzed);
    w.AddPage(tavi::test::TvrPage{});
    return w.Build();
}

void Exercise(tavi::CTavi_SimulateView& view, const uint8_t* data, size_t size)
{
    view.OnInitialUpdate();
    const uint8_t types[] = {0x12, 0x20, 0x21, 0x25, 0x22, 0xFF};
    for (size_t k = 0; k + 3 < size && k < 24; k += 4) {
        uint16_t id = uint16_t(data[k] << 8 | data[k + 1]);
        view.QueueReport(types[data[k + 2] % 6], id, data[k + 3], data[k + 3] & 1, 0, 0, data[k + 2] >> 7);
        view.RunPageActions();
        view.FlushReports();
        view.UpdatePageBodies(tavi::kNoBody);
    }
    view.ApplyBodyOp(1, tavi::kOpAdd, tavi::BodyValue::Integer(1));
    view.PropagateLinkedValue(1, tavi::BodyValue::Text("x"));
    view.ClosePopupInput();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavi::fuzz::ScratchDoc scratch(FileFromInput(data, size), "fuzz_actions_");
    if (!scratch.opened())
        return 0;
    tavi::ViewOptions options;
    options.bodyClasses = tavi::test::FakeBodyTable();
    tavi::fuzz::QuietView quiet(scratch.doc(), std::move(options));
    Exercise(quiet.view(), data, size);
    return 0;
}
