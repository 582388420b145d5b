/*
 * Backs the port tests' rig: PortHost records the serial dialog it was shown, file-change notices
 * and packets headed for a module, and PortViewRig builds a document over a fresh temporary
 * folder, writes and opens a module file there when given a writer, then gives the view the
 * recording host, the counting sleeper and the chosen serial device.
 */
#include "tests/simulator/port_view_rig.h"

#include <stdlib.h>

#include <filesystem>

namespace tavi::test {
namespace {

std::string ScratchFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tavi_port_XXXXXX";
    // mkdtemp fills in the X's inside pattern's own buffer, so pattern then names the created
    // folder; on failure the folder is empty and the destructor removes nothing.
    return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

} // namespace

bool PortHost::RunSerialConfigDialog(std::string& device, uint32_t& baud)
{
    // The dialog's inputs are recorded before answering, so tests see them even on Cancel, which
    // leaves device and baud as passed.
    dialogShown.push_back(device + " " + std::to_string(baud));
    if (!dialogOk)
        return false;
    device = dialogDevice;
    baud = dialogBaud;
    return true;
}

void PortHost::ResourceFileChanged()
{
    ++fileChanges;
    calls.push_back("file changed");
    if (onFileChanged)
        onFileChanged();
}

void PortHost::LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcu)
{
    // Packets from the MCU are dropped; one headed for the module is stored as its command byte
    // followed by its data.
    if (fromMcu)
        return;
    std::vector<uint8_t> line{cmd};
    line.insert(line.end(), data.begin(), data.end());
    toModule.push_back(line);
}

PortViewRig::PortViewRig(std::unique_ptr<SerialDevice> device, const TvrWriter* writer, ViewOptions options)
    : doc(Edition::English, DocumentPaths{}, &docHost), folder_(ScratchFolder())
{
    filePath = folder_ + "module.tvr";
    // opened stays false without a writer, and && skips opening the document when the write fails.
    if (writer)
        opened = writer->WriteTo(filePath) && doc.OnOpenDocument(filePath);
    options.sleeper = &sleeper;
    options.serialDevice = std::move(device);
    view = std::make_unique<CTavi_SimulateView>(host, std::move(options));
    view->SetDocument(&doc, CTavi_SimulateView::DocWatch::Yes);
}

PortViewRig::~PortViewRig()
{
    // The view goes first, while the document it was given still exists; the error_code form keeps
    // a failed removal from throwing out of the destructor.
    view.reset();
    doc.OnCloseDocument();
    std::error_code ec;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ec);
}

void PortViewRig::Configure(const std::string& device, uint32_t baud)
{
    host.dialogOk = true;
    host.dialogDevice = device;
    host.dialogBaud = baud;
    view->OnSerialConfig();
}

void PortViewRig::Tick(uint32_t id, int times)
{
    for (int i = 0; i < times; ++i)
        view->OnTimer(id);
}

bool PortViewRig::EndReopenWait()
{
    auto timer = host.runningTimers.find(kTimerPortReopen);
    // Fires the reopen timer once, and only when it is running with exactly kPortReopenWaitMs.
    if (timer == host.runningTimers.end() || timer->second != kPortReopenWaitMs)
        return false;
    Tick(kTimerPortReopen);
    return true;
}

std::string PortViewRig::LastStatus() const
{
    return docHost.statusTexts.empty() ? std::string() : docHost.statusTexts.back();
}

} // namespace tavi::test
