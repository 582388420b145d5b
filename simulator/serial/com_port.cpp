#include "simulator/serial/com_port.h"

#include "platform/secure_wipe.h"
#include "resource/module_packet.h"

#include <algorithm>
#include <cerrno>
#include <limits>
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
CComPort::CComPort(std::unique_ptr<SerialDevice> device, size_t queueBound, ComPortClock* clock)
    : device_(std::move(device)), clock_(clock ? *clock : steadyClock_),
      queue_([this] { device_->Wake(); }, std::max(queueBound, kComLeastQueueBound), [this] { return clock_.Now(); })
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
    outboxMoved_.notify_all(); // a raw writer's bytes went with the old opening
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
    CloseDeviceLocked();
    devicePath_ = devicePath;
    generation_ = generation;
    if (closer_.Closing(devicePath))
        return {SerialOpenStatus::CannotOpen, "", EBUSY};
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
    receiver_ = std::make_unique<ComReceiver>(*device_, queue_, control_, static_cast<ComLineOutput&>(*this),
                                             devicePath_, generation_);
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
    CloseDevice();
    queue_.Stop();
}

void CComPort::CloseAfterLineGone()
{
    StopThread();
    CloseDevice();
    queue_.EndAfterLineGone();
}

void CComPort::CloseDevice()
{
    {
        std::lock_guard lock(writeMutex_);
        CloseDeviceLocked();
    }
    outboxMoved_.notify_all();
}

// What waits for the line gets one last chance to go, without a wait; what
// the line has not sent is dropped where the driver can. The device's last
// close, which a driver may still hold until its output has gone, finishes
// on a thread of its own.
void CComPort::CloseDeviceLocked()
{
    if (device_->IsOpen()) {
        outbox_.WriteSome(*device_, clock_.Now());
        if (device_->Unsent().value_or(0) > 0)
            device_->DiscardOutput();
    }
    closer_.Close(devicePath_, device_->TakeClose());
    outbox_.Clear();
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

// The frame is wiped under the secret's lock; its failure is told after it,
// as the listener is never called with a lock of the port held.
bool CComPort::WriteSecretPacket(uint8_t cmd, std::span<uint8_t> data)
{
    const bool fits = data.size() <= kShortFrameMaxData;
    Sent sent;
    if (fits) {
        std::lock_guard lock(secretMutex_);
        size_t size = EncodeFrameInto(cmd, data, secretFrame_);
        sent = Send(std::span(secretFrame_).first(size), true);
        SecureWipe(std::span(secretFrame_));
    }
    SecureWipe(data);
    return fits && Conclude(sent);
}

// The download thread waits for its own bytes to go, or to be lost, so that
// it never runs ahead of the line and knows when they failed. It gives up
// when nothing moves the outbox for two stall periods: no receive thread
// runs to write it.
bool CComPort::WriteRaw(std::span<const uint8_t> bytes, const std::atomic<bool>& stop)
{
    std::unique_lock lock(writeMutex_);
    if (!device_->IsOpen() || stop.load())
        return false;
    int outcome = 0;
    Sent sent = SendLocked(bytes, false, &outcome);
    if (sent.wakeLine)
        device_->Wake();
    const auto waiting = [&] { return outcome == kWriteWaiting && !stop.load(); };
    for (uint64_t seen = ~outbox_.Progress(); waiting() && seen != outbox_.Progress();) {
        seen = outbox_.Progress();
        const auto giveUp = clock_.Now() + 2 * kWriteStall;
        while (waiting() && outbox_.Progress() == seen && clock_.Now() < giveUp)
            clock_.WaitUntil(outboxMoved_, lock, giveUp);
    }
    outbox_.Forget(&outcome);
    lock.unlock();
    return Told(sent) && outcome == 0;
}

// The driver's count is looked at every few milliseconds: it tells no one
// when it falls.
std::optional<size_t> CComPort::WaitSent(const std::atomic<bool>& stop)
{
    constexpr std::chrono::milliseconds kLook{10};
    std::unique_lock lock(writeMutex_);
    const uint32_t opening = generation_;
    const auto unsentNow = [&]() -> std::optional<size_t> {
        if (!device_->IsOpen() || generation_ != opening)
            return std::nullopt;
        return device_->Unsent();
    };
    std::optional<size_t> unsent = unsentNow();
    for (auto moved = clock_.Now(); unsent.value_or(0) > 0 && !stop.load();) {
        if (clock_.Now() - moved >= kWriteStall)
            break;
        clock_.WaitUntil(outboxMoved_, lock, clock_.Now() + kLook);
        const std::optional<size_t> now = unsentNow();
        if (now && *now < *unsent)
            moved = clock_.Now();
        unsent = now;
    }
    return unsent;
}

void CComPort::WakeRawWriters()
{
    {
        std::lock_guard lock(writeMutex_); // a writer between its look at stop and its wait
    }
    outboxMoved_.notify_all();
}

bool CComPort::WriteTx(std::span<const uint8_t> bytes)
{
    return Conclude(Send(bytes, false));
}

CComPort::Sent CComPort::Send(std::span<const uint8_t> bytes, bool secret)
{
    std::lock_guard lock(writeMutex_);
    if (!device_->IsOpen())
        return {};
    Sent sent = SendLocked(bytes, secret);
    sent.open = true;
    return sent;
}

// Outside the write lock: the receive thread hears of what now waits for
// it, and a failure is told.
bool CComPort::Conclude(const Sent& sent)
{
    if (sent.wakeLine)
        device_->Wake();
    return sent.open && Told(sent);
}

// Under the write lock. The line takes what it can at once; the rest waits
// in the outbox behind what waits there already, so writes never mix.
// outcome, when given, learns what becomes of the bytes.
CComPort::Sent CComPort::SendLocked(std::span<const uint8_t> bytes, bool secret, int* outcome)
{
    if (bytes.empty())
        return {};
    if (!outbox_.Empty()) {
        if (!outbox_.Fits(bytes.size()))
            return FailedLocked(ENOBUFS, outcome);
        outbox_.Keep(bytes, secret, clock_.Now(), outcome);
        return {};
    }
    const auto now = clock_.Now();
    SerialIo io = device_->Write(bytes);
    const bool stallEnded = io.count > 0 && outbox_.StallLost() > 0;
    if (stallEnded)
        outbox_.LineTook(now);
    Sent sent = io.error != 0 ? FailedLocked(io.error, outcome) : Sent{0, false, false, {}, generation_};
    sent.stallEnded = stallEnded;
    if (io.error != 0)
        return sent;
    outbox_.Keep(bytes.subspan(io.count), secret, now, outcome, io.count > 0);
    sent.wakeLine = !outbox_.Empty();
    return sent;
}

// lost writes lost, unless the device went: its close tells of that.
CComPort::Sent CComPort::FailedLocked(int error, int* outcome, uint64_t lost) const
{
    if (outcome)
        *outcome = error;
    return {error, false, false, devicePath_, generation_, IsDeviceGoneError(error) ? 0 : lost};
}

// The writes the line's stall lost, with the box of a write that timed out.
CComPort::Sent CComPort::StalledLocked(uint64_t lost) const
{
    Sent sent = FailedLocked(ETIMEDOUT, nullptr, 0);
    sent.stallLost = lost;
    return sent;
}

// A failed write is shown (a gone device told), and writes lost are noted; a
// stall's end is told before what is lost after it.
bool CComPort::Told(const Sent& sent)
{
    if (sent.stallEnded)
        queue_.PushStallEnded(sent.generation);
    if (sent.error == 0)
        return true;
    if (IsDeviceGoneError(sent.error))
        queue_.PushDeviceGone(sent.generation);
    else
        ShowError(ComErrorKind::Write, "write()", sent.error, sent.devicePath, sent.generation);
    queue_.PushWritesLost(sent.lost, sent.generation);
    queue_.PushStallLoss(sent.stallLost, sent.generation);
    return false;
}

// A write the line has begun never stalls: its rest waits for the line
// without a time.
int CComPort::MsUntilWriteStall()
{
    std::lock_guard lock(writeMutex_);
    if (outbox_.Empty())
        return -1;
    std::optional<ComOutbox::Clock::duration> until = outbox_.UntilStall(clock_.Now());
    if (!until)
        return std::numeric_limits<int>::max();
    return int(std::chrono::ceil<std::chrono::milliseconds>(*until).count());
}

// On the receive thread: the line has room, or the wait for it ended.
bool CComPort::WritePending()
{
    Sent sent;
    bool moved = false;
    {
        std::lock_guard lock(writeMutex_);
        const auto now = clock_.Now();
        const uint64_t progress = outbox_.Progress();
        const uint64_t lost = outbox_.Lost();
        const bool stalled = outbox_.StallLost() > 0;
        const int error = outbox_.WriteSome(*device_, now);
        if (error != 0)
            sent = FailedLocked(error, nullptr, outbox_.Lost() - lost);
        else if (const uint64_t dropped = outbox_.DropStalled(now))
            sent = StalledLocked(dropped);
        sent.generation = generation_;
        sent.stallEnded = stalled && outbox_.StallLost() == 0;
        moved = outbox_.Progress() != progress;
    }
    if (moved)
        outboxMoved_.notify_all();
    Told(sent);
    return moved;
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
