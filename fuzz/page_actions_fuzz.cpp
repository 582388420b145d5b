// Page actions over a fuzzed action list with the program's controls: the
// input is page 0's control records (layout in fuzz/control_rig.h), then raw
// page data after them (action records, anything). The raw bytes also choose
// the reports that the actions see: of every control type of the page and of
// other codes. Reports go through the ring, the action run, the flush and the
// update pass; then every control of the page takes each value operation
// with an integer, a float and a text, and hands the value on along its links.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/control_rig.h"
#include "simulator/simulate_view.h"

namespace {

std::vector<uint8_t> FileFromInput(tavi::ByteReader& in, std::span<const uint8_t>& rest)
{
    tavi::test::TvrPage fuzzed;
    fuzzed.frames = tavi::fuzz::ReadRecordFrames(in, tavi::BodyClassTable());
    rest = in.Bytes(in.remaining());
    fuzzed.trailer.assign(rest.begin(), rest.end());
    return tavi::fuzz::ControlResource({fuzzed, tavi::test::TvrPage{}}, 96, 64, 1);
}

void RunReports(tavi::CTavi_SimulateView& view, std::span<const uint8_t> bytes)
{
    std::vector<uint16_t> ids{0xFFFF};
    std::vector<uint8_t> types{0x12, 0x20, 0x21, 0x25, 0x22, 0xFF};
    for (const auto& body : view.ShownPageBodies()) {
        ids.push_back(body->BodyID);
        types.push_back(body->Type);
    }
    for (size_t k = 0; k + 3 < bytes.size() && k < 32; k += 4) {
        uint16_t id = bytes[k] & 0x80 ? ids[bytes[k + 1] % ids.size()] : uint16_t(bytes[k] << 8 | bytes[k + 1]);
        view.QueueReport(types[bytes[k + 2] % types.size()], id, bytes[k + 3], bytes[k + 3] & 1, 0, 0,
                         bytes[k + 2] >> 7);
        view.RunPageActions();
        view.FlushReports();
        view.UpdatePageBodies(tavi::kNoBody);
    }
}

void ApplyOps(tavi::CTavi_SimulateView& view)
{
    const tavi::BodyValue values[] = {tavi::BodyValue::Integer(1), tavi::BodyValue::Integer(0xFFFFFFFF),
                                      tavi::BodyValue::Float(-2.5f), tavi::BodyValue::Float(1e30f, 0xFFFF),
                                      tavi::BodyValue::Text("x"), tavi::BodyValue::Text("")};
    std::vector<uint16_t> ids;
    for (const auto& body : view.ShownPageBodies())
        ids.push_back(body->BodyID);
    for (uint16_t id : ids)
        for (uint8_t op : {tavi::kOpReset, tavi::kOpAdd, tavi::kOpSubtract, tavi::kOpSet})
            for (const tavi::BodyValue& value : values) {
                view.ApplyBodyOp(id, op, value);
                view.PropagateLinkedValue(id, value);
            }
    view.UpdatePageBodies(tavi::kNoBody);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tavi::ByteReader in({data, size});
    std::span<const uint8_t> rest;
    tavi::fuzz::ScratchDoc scratch(FileFromInput(in, rest), "fuzz_actions_");
    if (!scratch.opened())
        return 0;
    tavi::fuzz::ControlView control(scratch.doc(), {});
    tavi::CTavi_SimulateView& view = control.view();
    view.OnInitialUpdate();
    RunReports(view, rest);
    ApplyOps(view);
    view.ClosePopupInput();
    return 0;
}
