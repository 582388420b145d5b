#include "simulator/serial/com_receiver.h"

#include <algorithm>
#include <utility>

namespace tavi {
namespace {

// The most one read adds to the queue: every event takes at least one byte
// off the line, holds at most those bytes, and a read's bytes meet at most a
// ring (or a linear buffer) of bytes kept from before. A silence after it can
// only report those same bytes.
constexpr size_t kReadReserve =
    (kLinearBufferSize + std::max(kRingSize, kLinearBufferSize)) * (sizeof(ComEvent) + 1);
static_assert(kReadReserve <= kComQueueBound / 2, "a drain to half the bound must make room for a read");

constexpr int kUntilWoken = -1;

ComEventKind EventKindOf(ScanEventKind kind)
{
    switch (kind) {
    case ScanEventKind::Frame:
        return ComEventKind::Frame;
    case ScanEventKind::Skipped:
        return ComEventKind::Skipped;
    case ScanEventKind::LinearFrame:
        return ComEventKind::LinearFrame;
    }
    return ComEventKind::Skipped;
}

} // namespace

ComReceiver::ComReceiver(SerialDevice& device, ComEventQueue& queue, ComReceiveControl& control,
                         std::string devicePath, uint32_t generation)
    : device_(device), queue_(queue), control_(control), devicePath_(std::move(devicePath)),
      generation_(generation), staging_(kLinearBufferSize)
{
    appliedModeRequests_ = control_.modeRequests.load();
    scanner_.SetReceiveMode(control_.mode.load());
}

void ComReceiver::Run()
{
    while (!control_.stop.load()) {
        ApplyModeRequest();
        if (HasRoomForARead())
            WaitOnce();
        else
            WaitForRoom();
    }
}

bool ComReceiver::HasRoomForARead()
{
    return queue_.HasRoomFor(kReadReserve);
}

// The window is behind: nothing is read, so the bytes wait in the driver. Only
// the drain (room again), a mode change or the close ends this wait, and its
// end is no silence: the scanner keeps what it holds.
void ComReceiver::WaitForRoom()
{
    device_.Wait(kUntilWoken, false);
}

// A mode change drops what the scanner holds; doing it here, between scans,
// keeps it from cutting into one.
void ComReceiver::ApplyModeRequest()
{
    uint32_t requests = control_.modeRequests.load();
    if (requests == appliedModeRequests_)
        return;
    appliedModeRequests_ = requests;
    scanner_.SetReceiveMode(control_.mode.load());
}

void ComReceiver::WaitOnce()
{
    bool fast = control_.fastPoll.load();
    scanner_.SetFastPoll(fast);
    SerialWaitResult wait = device_.Wait(fast ? kFastPollMs : kSlowPollMs, !holdOffDevice_);
    holdOffDevice_ = false;
    switch (wait.status) {
    case SerialWait::Readable:
        ReceiveBytes();
        break;
    case SerialWait::TimedOut:
        scanner_.Silence(*this);
        break;
    case SerialWait::HungUp:
        queue_.PushDeviceGone(generation_);
        holdOffDevice_ = true;
        break;
    case SerialWait::Failed:
        Report(ComErrorKind::Wait, "poll()", wait.error);
        holdOffDevice_ = true;
        break;
    case SerialWait::Woken:
        break;
    }
}

// Reads until nothing more is queued, or until the queue has no room for
// another read. A device that went away is told once, without a box; another
// failed read is shown once. Either way the next wait leaves the device
// alone, so a dead line never spins.
void ComReceiver::ReceiveBytes()
{
    while (!control_.stop.load() && HasRoomForARead()) {
        SerialIo io = device_.Read(staging_);
        if (io.error != 0) {
            if (IsDeviceGoneError(io.error))
                queue_.PushDeviceGone(generation_);
            else
                Report(ComErrorKind::Read, "read()", io.error);
            holdOffDevice_ = true;
            return;
        }
        if (io.count == 0)
            return;
        scanner_.Feed(std::span(staging_).first(io.count), *this);
    }
}

void ComReceiver::OnScanEvent(const ScanEvent& scanned)
{
    ComEvent event;
    event.kind = EventKindOf(scanned.kind);
    event.generation = generation_;
    event.cmd = scanned.cmd;
    event.position = scanned.position;
    event.length = scanned.length;
    event.bytes.reserve(scanned.first.size() + scanned.second.size());
    event.bytes.assign(scanned.first.begin(), scanned.first.end());
    event.bytes.insert(event.bytes.end(), scanned.second.begin(), scanned.second.end());
    queue_.Push(std::move(event));
}

void ComReceiver::Report(ComErrorKind kind, const char* call, int error)
{
    queue_.PushError(kind, ComErrorText(call, error, devicePath_), generation_);
}

} // namespace tavi
