// Page actions over a fuzzed action list: the input is page 0's data after its
// header (controls of the fake table, action records, anything); the first
// bytes also choose the reports that the actions see. Reports of every type
// go through the ring, the action run, the flush and the update pass.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
#include "tests/support/fake_body.h"
#include "tests/support/tvr_writer.h"

namespace {

class QuietDocumentHost : public tavi::DocumentHost {
public:
    bool AskUseMemoryCache() override { return true; }
    bool AskYesNo(const std::string&) override { return false; }
    void ShowMessage(const std::string&) override {}
    void ShowResourceSummary(const tavi::ResourceSummary&) override {}
    void SetPortStatusText(const std::string&) override {}
    void RunInitialUpdate() override {}
};

class QuietViewHost : public tavi::ViewHost {
public:
    void PresentFrame(bool) override {}
};

class NoWait : public tavi::Sleeper {
public:
    void SleepMs(uint32_t) override {}
};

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
    std::string folder = tavi::TemporaryFolder();
    tavi::TempFile input = tavi::TempFile::Create(folder, "fuzz_actions_");
    std::vector<uint8_t> file = FileFromInput(data, size);
    if (input.empty() || !input.WriteAll(file.data(), file.size()))
        return 0;
    QuietDocumentHost docHost;
    tavi::CTavi_SimulateDoc doc(tavi::Edition::English, {folder, folder}, &docHost);
    if (!doc.OnOpenDocument(input.path()))
        return 0;
    QuietViewHost host;
    NoWait sleeper;
    tavi::ViewOptions options;
    options.sleeper = &sleeper;
    options.bodyTypes = tavi::test::FakeBodyTable();
    tavi::CTavi_SimulateView view(host, std::move(options));
    view.SetDocument(&doc);
    Exercise(view, data, size);
    return 0;
}
