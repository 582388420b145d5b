#include "fuzz/fuzz_rig.h"

#include <utility>

namespace tavi::fuzz {

ScratchDoc::ScratchDoc(std::span<const uint8_t> file, const std::string& prefix)
    : folder_(TemporaryFolder()),
      file_(TempFile::Create(folder_, prefix)),
      doc_(Edition::English, {folder_, folder_}, &host_)
{
    if (file_.empty() || !file_.WriteAll(file.data(), file.size()))
        return;
    opened_ = doc_.OnOpenDocument(file_.path());
}

namespace {

ViewOptions WithoutWaits(ViewOptions options, Sleeper& sleeper)
{
    options.sleeper = &sleeper;
    return options;
}

} // namespace

QuietView::QuietView(CTavi_SimulateDoc& doc, ViewOptions options, bool logShown)
    : host_(logShown), view_(host_, WithoutWaits(std::move(options), sleeper_))
{
    view_.SetDocument(&doc);
}

} // namespace tavi::fuzz
