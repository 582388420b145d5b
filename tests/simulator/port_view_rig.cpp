#include "tests/simulator/port_view_rig.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>

namespace tavi::test {
namespace {

std::string ScratchFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tavi_port_XXXXXX";
    return ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
}

} // namespace

bool PortHost::RunSerialConfigDialog(std::string& device, uint32_t& baud)
{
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
    if (fromMcu)
        return;
    std::vector<uint8_t> line{cmd};
    line.insert(line.end(), data.begin(), data.end());
    toModule.push_back(line);
}

void PortHost::WakeForSerialEvents()
{
    std::lock_guard lock(wakeMutex_);
    ++wakeUps;
    woken_.notify_all();
}

bool PortHost::PumpUntil(CTavi_SimulateView& view, const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::unique_lock lock(wakeMutex_);
    for (;;) {
        int seen = wakeUps;
        lock.unlock();
        view.DrainSerialEvents();
        lock.lock();
        if (done())
            return true;
        if (!woken_.wait_until(lock, deadline, [&] { return wakeUps != seen; }))
            return done();
    }
}

PortViewRig::PortViewRig(std::unique_ptr<SerialDevice> device, const TvrWriter* writer, ViewOptions options)
    : doc(Edition::English, DocumentPaths{}, &docHost), folder_(ScratchFolder())
{
    filePath = folder_ + "module.tvr";
    if (writer)
        opened = writer->WriteTo(filePath) && doc.OnOpenDocument(filePath);
    options.sleeper = &sleeper;
    options.serialDevice = std::move(device);
    view = std::make_unique<CTavi_SimulateView>(host, std::move(options));
    view->SetDocument(&doc);
}

PortViewRig::~PortViewRig()
{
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

std::string PortViewRig::LastStatus() const
{
    return docHost.statusTexts.empty() ? std::string() : docHost.statusTexts.back();
}

} // namespace tavi::test
