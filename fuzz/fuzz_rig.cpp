/*
 * Builds the objects the fuzz targets share. ScratchDoc writes the bytes to a temporary file and
 * opens them with a quiet host. QuietView wires a silent host and a sleeper that never waits into
 * a view. ScratchFolder makes a private folder with mkdtemp and clears it. QuietScreen points a
 * driver at its own buffer. Members start in declaration order, so host_ and sleeper_ exist before
 * the document or view takes their addresses.
 */
#include "fuzz/fuzz_rig.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace tavi::fuzz {

ScratchDoc::ScratchDoc(std::span<const uint8_t> file, const std::string& prefix)
    : folder_(TemporaryFolder()),
      file_(TempFile::Create(folder_, prefix)),
      doc_(Edition::English, {folder_, folder_}, &host_)
{
    // When the temporary file cannot be made or written, opened_ stays false and the document is
    // never opened.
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
    view_.SetDocument(&doc, CTavi_SimulateView::DocWatch::Yes);
}

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::string pattern = TemporaryFolder() + "/" + prefix + "XXXXXX";
    // mkdtemp fills in XXXXXX in place; on a failure, path_ stays empty.
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern + "/";
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ec;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ec);
}

void ScratchFolder::Empty() const
{
    std::error_code ec;
    // The error_code overloads ignore a missing folder or an entry that cannot be removed, instead
    // of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

bool ScratchFolder::WriteFile(const std::string& path, std::span<const uint8_t> bytes)
{
    std::error_code ec;
    // Parent folders are made first; a failure there shows only as a failed stream.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

QuietScreen::QuietScreen(const CTavi_SimulateDoc& doc, uint16_t width, uint16_t height)
    : screen_(FrameBytes(width, height), 0)
{
    driver_.SetDocument(&doc);
    driver_.ResetForDocument();
    driver_.AttachScreen(width, height, screen_);
    driver_.AllocBackupBuffer();
    driver_.AllocLayerBuffers();
}

} // namespace tavi::fuzz
