// Shows fuzzed page data through the simulation view: the input's first byte
// picks the page's transition, the rest is the page after its 128-byte header.
// The view builds the pages, shows the start page, switches, goes back,
// replays elements and changes control states.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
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
    std::string folder = tavi::TemporaryFolder();
    tavi::TempFile input = tavi::TempFile::Create(folder, "fuzz_page_");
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
    tavi::CTavi_SimulateView view(host, std::move(options));
    view.SetDocument(&doc);
    Exercise(view);
    return 0;
}
