#include "simulator/serial/com_port.h"

#include "platform/secure_wipe.h"
#include "resource/module_packet.h"

#include <system_error>
#include <utility>

namespace tavi {
namespace {

std::string RateCall(uint32_t baud)
{
    return "Setting " + std::to_string(baud) + " baud";
}

} // namespace

CComPort::CComPort() : CComPort(MakeTermiosSerialDevice()) {}

// The drain that makes room wakes the receiver from its wait for it.
CComPort::CComPort(std::unique_ptr<SerialDevice> device)
    : device_(std::move(device)), queue_([this] { device_->Wake(); })
{
}

CComPort::~CComPort()
{
    Close();
}

bool CComPort::Open(ComPortListener* owner, const std::string& devicePath, const SerialSettings& settings)
{
    StopThread();
    control_.fastPoll.store(false);
    uint32_t generation = queue_.Restart(owner);
    SerialOpenResult result = OpenDevice(devicePath, settings, generation);
    lastOpen_ = {result, settings.baud};
    // Boxes are queued outside the lock: the owner is never called with it held.
    if (result.status == SerialOpenStatus::RateRefused)
        ShowError(ComErrorKind::RateRefused, RateCall(settings.baud), result.error, devicePath, generation);
    if (result.status == SerialOpenStatus::ConfigFailed)
        ShowError(ComErrorKind::Configure, result.failedCall, result.error, devicePath, generation);
    return result.status == SerialOpenStatus::Opened || result.status == SerialOpenStatus::ConfigFailed;
}

SerialOpenResult CComPort::OpenDevice(const std::string& devicePath, const SerialSettings& settings,
                                      uint32_t generation)
{
    std::lock_guard lock(writeMutex_);
    device_->Close();
    devicePath_ = devicePath;
    generation_ = generation;
    SerialOpenResult result = device_->Open(devicePath, settings);
    if (device_->IsOpen())
        device_->Purge();
    return result;
}

void CComPort::ShowError(ComErrorKind kind, const std::string& call, int error, const std::string& devicePath,
                         uint32_t generation)
{
    queue_.PushError(kind, ComErrorText(call, error, devicePath), generation);
}

bool CComPort::StartMonitoring()
{
    if (thread_.joinable())
        return true;
    if (!device_->IsOpen())
        return false;
    // No purge here: Open has purged, and a purge by the starting thread could
    // drop bytes that arrive, or an answer written, after this call returns.
    control_.stop.store(false);
    receiver_ = std::make_unique<ComReceiver>(*device_, queue_, control_, devicePath_, generation_);
    try {
        thread_ = std::thread([receiver = receiver_.get()] { receiver->Run(); });
    } catch (const std::system_error&) {
        receiver_.reset();
        return false;
    }
    return true;
}

void CComPort::Close()
{
    StopThread();
    std::lock_guard lock(writeMutex_);
    device_->Close();
}

bool CComPort::IsOpen() const
{
    return device_->IsOpen();
}

void CComPort::StopThread()
{
    if (!thread_.joinable())
        return;
    control_.stop.store(true);
    device_->Wake();
    thread_.join();
    receiver_.reset();
}

void CComPort::SetReceiveMode(uint8_t mode)
{
    control_.mode.store(mode);
    control_.modeRequests.fetch_add(1);
    device_->Wake(); // so that bytes arriving from now on are scanned in the new mode
}

void CComPort::SetFastPoll(bool on)
{
    control_.fastPoll.store(on);
    device_->Wake(); // the wait in progress may be the long one
}

bool CComPort::WritePacket(uint8_t cmd, std::span<const uint8_t> data)
{
    if (data.size() + 1 > kLineLongLenMax)
        return false;
    return WriteTx(EncodeFrame(cmd, data));
}

bool CComPort::WriteSecretPacket(uint8_t cmd, std::span<uint8_t> data)
{
    bool written = false;
    if (data.size() <= kShortFrameMaxData) {
        std::lock_guard lock(secretMutex_);
        size_t size = EncodeFrameInto(cmd, data, secretFrame_);
        written = WriteTx(std::span(secretFrame_).first(size));
        SecureWipe(std::span(secretFrame_));
    }
    SecureWipe(data);
    return written;
}

bool CComPort::WriteRaw(std::span<const uint8_t> bytes)
{
    return WriteTx(bytes);
}

// The bytes are the caller's own (a local frame or its block), so two writing
// threads share nothing but the lock, held for the whole write.
bool CComPort::WriteTx(std::span<const uint8_t> bytes)
{
    int error = 0;
    std::string devicePath;
    uint32_t generation = 0;
    {
        std::lock_guard lock(writeMutex_);
        if (!device_->IsOpen())
            return false;
        if (bytes.empty())
            return true;
        error = device_->Write(bytes).error;
        devicePath = devicePath_;
        generation = generation_;
    }
    if (error == 0)
        return true;
    if (IsDeviceGoneError(error))
        queue_.PushDeviceGone(generation);
    else
        ShowError(ComErrorKind::Write, "write()", error, devicePath, generation);
    return false;
}

// Only what was queued when the drain began, and for one slice of time at
// most: a line faster than the window, or frames slower to run than the line
// brings them (a page's transition), would otherwise keep it here, unpainted
// and deaf to the user. What is left waits for the next turn of the window's
// event loop.
size_t CComPort::DrainEvents(const std::function<void(const ComEvent&)>& handle, std::chrono::milliseconds slice)
{
    const auto until = std::chrono::steady_clock::now() + slice;
    size_t handled = 0;
    for (size_t queued = queue_.Size(); handled < queued;) {
        std::optional<ComEvent> event = queue_.Pop();
        if (!event)
            break;
        handle(*event);
        ++handled;
        if (std::chrono::steady_clock::now() >= until)
            break;
    }
    queue_.WakeIfQueued();
    return handled;
}

} // namespace tavi
