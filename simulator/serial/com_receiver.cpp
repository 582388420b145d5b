#include "simulator/serial/com_receiver.h"

#include <utility>

namespace tavi {
namespace {

constexpr int kUntilWoken = -1;
// A line that said it had room and took nothing (a pseudo-terminal can) is
// tried again after this long instead of being watched, which would spin.
constexpr int kWriteRetryMs = 10;

int Earliest(int timeoutMs, int otherMs)
{
    return timeoutMs == kUntilWoken ? otherMs : std::min(timeoutMs, otherMs);
}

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
                         ComLineOutput& output, std::string devicePath, uint32_t generation)
    : device_(device), queue_(queue), control_(control), output_(output), devicePath_(std::move(devicePath)),
      generation_(generation), staging_(kLinearBufferSize)
{
    appliedModeRequests_ = control_.modeRequests.load();
    scanner_.SetReceiveMode(control_.mode.load());
    fastPoll_ = control_.fastPoll.load();
    quietFrom_ = std::chrono::steady_clock::now();
}

void ComReceiver::Run()
{
    while (!control_.stop.load()) {
        ApplyModeRequest();
        WaitOnce(ReadAllowance() > 0);
    }
}

// The most a read of size bytes can add to the queue: what it takes off the
// line meets what the scanner keeps, and a silence after it can only report
// those same bytes.
size_t ComReceiver::ReadCost(size_t size) const
{
    return (size + scanner_.Pending()) * kComCostPerByte;
}

// How many bytes the next read may take: what the queue has room for, up to
// the staging buffer. 0 when not even the least read fits; the drain that
// makes room for it then wakes the receiver.
size_t ComReceiver::ReadAllowance()
{
    const size_t room = queue_.RoomOrArmWake(ReadCost(kComLeastRead));
    if (room == 0)
        return 0;
    return std::min(staging_.size(), room / kComCostPerByte - scanner_.Pending());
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
    quietFrom_ = std::chrono::steady_clock::now();
}

// What is left of the silence's period. The pause is no silence, and a
// change of the period starts it anew.
int ComReceiver::QuietLeftMs(bool reading)
{
    const bool fast = control_.fastPoll.load();
    scanner_.SetFastPoll(fast);
    const auto now = std::chrono::steady_clock::now();
    if (!reading || fast != fastPoll_)
        quietFrom_ = now;
    fastPoll_ = fast;
    const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(now - quietFrom_).count();
    return int(std::max<int64_t>(0, (fast ? kFastPollMs : kSlowPollMs) - quiet));
}

// One wait on the line. Reading: for bytes, until the silence's period is
// over. Not reading (the window is behind): for the device going away
// alone, until the drain (room again), a mode change or the close wakes it;
// that pause is no silence, so the scanner keeps what it holds. Either way,
// while output waits, for room to write it, and no longer than until it
// would stall.
void ComReceiver::WaitOnce(bool reading)
{
    const int quietLeft = QuietLeftMs(reading);
    const int stallMs = output_.MsUntilWriteStall();
    const bool writing = stallMs >= 0;
    const bool watchRoom = writing && !lineRefused_;
    int timeout = reading ? quietLeft : kUntilWoken;
    if (writing)
        timeout = Earliest(timeout, watchRoom ? stallMs : std::min(stallMs, kWriteRetryMs));
    SerialWaitResult wait = device_.Wait(timeout, SerialWatch{!holdOffDevice_, reading, watchRoom});
    holdOffDevice_ = false;
    lineRefused_ = false;
    switch (wait.status) {
    case SerialWait::Ready:
        if (watchRoom && wait.writable)
            lineRefused_ = !output_.WritePending();
        if (reading && wait.readable) {
            ReceiveBytes();
            quietFrom_ = std::chrono::steady_clock::now();
        }
        break;
    case SerialWait::TimedOut:
        if (writing) {
            const bool moved = output_.WritePending();
            lineRefused_ = !watchRoom && !moved; // still refused: try again later
        }
        if (reading && timeout == quietLeft) {
            scanner_.Silence(*this);
            queue_.PushAll(scanned_);
            quietFrom_ = std::chrono::steady_clock::now();
        }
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
// another read, each read no more than the queue has room for. A device
// that went away is told once, without a box; another failed read is shown
// once. Either way the next wait leaves the device alone, so a dead line
// never spins.
void ComReceiver::ReceiveBytes()
{
    for (size_t allowed = ReadAllowance(); !control_.stop.load() && allowed > 0; allowed = ReadAllowance()) {
        SerialIo io = device_.Read(std::span(staging_).first(allowed));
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
        queue_.PushAll(scanned_);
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
    scanned_.push_back(std::move(event));
}

void ComReceiver::Report(ComErrorKind kind, const char* call, int error)
{
    queue_.PushError(kind, ComErrorText(call, error, devicePath_), generation_);
}

} // namespace tavi
