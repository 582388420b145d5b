// Loads fuzzed resource files through the document, then reads every item and
// estimates the RAM. The input is compact: two bytes give how much of the rest
// is the start of the 16384-byte header region (zero-padded); what follows is
// the file from 0x4000 on, so small inputs reach the tables and both areas.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "resource/simulate_doc.h"
#include "tests/support/quiet_document_host.h"

namespace {

std::vector<uint8_t> FileFromInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return {};
    size_t head = std::min<size_t>(size_t(data[0] | data[1] << 8), size - 2);
    head = std::min<size_t>(head, tavi::kResourceDataStart);
    std::vector<uint8_t> file(data + 2, data + 2 + head);
    file.resize(tavi::kResourceDataStart, 0);
    file.insert(file.end(), data + 2 + head, data + size);
    return file;
}

void ReadEverything(const tavi::CTavi_SimulateDoc& doc)
{
    std::vector<uint8_t> buffer;
    for (const tavi::ResourceItemEntry& item : doc.Items()) {
        buffer.resize(std::min<uint32_t>(item.length, 1u << 20));
        doc.ReadResourceData(item.offset, buffer);
    }
    (void)doc.CalcRamNeed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string folder = tavi::TemporaryFolder();
    tavi::TempFile input = tavi::TempFile::Create(folder, "fuzz_tvr_");
    std::vector<uint8_t> file = FileFromInput(data, size);
    if (input.empty() || !input.WriteAll(file.data(), file.size()))
        return 0;
    tavi::test::QuietDocumentHost host(false);
    tavi::CTavi_SimulateDoc doc(tavi::Edition::English, {folder, folder}, &host);
    if (doc.OnOpenDocument(input.path()))
        ReadEverything(doc);
    return 0;
}
