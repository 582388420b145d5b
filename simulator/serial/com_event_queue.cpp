#include "simulator/serial/com_event_queue.h"

#include <algorithm>
#include <utility>

namespace tavi {
namespace {

// A short text lives inside the string object itself.
size_t TextHeapBytes(const std::string& text)
{
    static const size_t kInline = std::string().capacity();
    return text.capacity() > kInline ? text.capacity() + 1 : 0;
}

size_t HeldBy(const ComEvent& event)
{
    return sizeof(ComEvent) + event.bytes.capacity() + TextHeapBytes(event.errorText);
}

} // namespace

ComEventQueue::ComEventQueue(std::function<void()> wakeReceiver, size_t bound)
    : wakeReceiver_(std::move(wakeReceiver)), bound_(bound)
{
}

uint32_t ComEventQueue::Restart(ComPortListener* listener)
{
    std::lock_guard lock(mutex_);
    DropAll();
    peak_ = 0;
    shown_.reset();
    listener_ = listener;
    return ++generation_;
}

void ComEventQueue::Stop()
{
    std::lock_guard lock(mutex_);
    DropAll();
    listener_ = nullptr;
    ++generation_;
}

void ComEventQueue::DropAll()
{
    notices_.clear();
    events_.clear();
    held_ = 0;
    armedRoom_ = 0;
}

uint32_t ComEventQueue::Generation() const
{
    std::lock_guard lock(mutex_);
    return generation_;
}

void ComEventQueue::Push(ComEvent event)
{
    ComPortListener* wake = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (event.generation == generation_ && PushLocked(std::move(event)))
            wake = listener_;
    }
    if (wake)
        wake->OnComEventsQueued();
}

void ComEventQueue::PushAll(std::vector<ComEvent>& events)
{
    ComPortListener* wake = nullptr;
    {
        std::lock_guard lock(mutex_);
        for (ComEvent& event : events)
            if (event.generation == generation_ && PushLocked(std::move(event)))
                wake = listener_;
    }
    events.clear();
    if (wake)
        wake->OnComEventsQueued();
}

bool ComEventQueue::PushLocked(ComEvent&& event)
{
    const bool wasEmpty = notices_.empty() && events_.empty();
    held_ += HeldBy(event);
    peak_ = std::max(peak_, held_);
    (IsPortNotice(event.kind) ? notices_ : events_).push_back(std::move(event));
    return wasEmpty;
}

bool ComEventQueue::FirstOfKind(ComErrorKind kind, uint32_t generation)
{
    std::lock_guard lock(mutex_);
    if (generation != generation_ || shown_.test(size_t(kind)))
        return false;
    shown_.set(size_t(kind));
    return true;
}

void ComEventQueue::PushError(ComErrorKind kind, std::string text, uint32_t generation)
{
    if (!FirstOfKind(kind, generation))
        return;
    ComEvent event;
    event.kind = ComEventKind::Error;
    event.generation = generation;
    event.errorKind = kind;
    event.errorText = std::move(text);
    Push(std::move(event));
}

void ComEventQueue::PushDeviceGone(uint32_t generation)
{
    if (!FirstOfKind(ComErrorKind::DeviceGone, generation))
        return;
    ComEvent event;
    event.kind = ComEventKind::DeviceGone;
    event.generation = generation;
    event.errorKind = ComErrorKind::DeviceGone;
    Push(std::move(event));
}

std::optional<ComEvent> ComEventQueue::Pop()
{
    std::optional<ComEvent> taken;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        std::deque<ComEvent>& from = notices_.empty() ? events_ : notices_;
        if (from.empty())
            return std::nullopt;
        held_ -= HeldBy(from.front());
        taken = std::move(from.front());
        from.pop_front();
        wake = armedRoom_ != 0 && held_ + armedRoom_ <= bound_;
        if (wake)
            armedRoom_ = 0;
    }
    if (wake && wakeReceiver_)
        wakeReceiver_();
    return taken;
}

size_t ComEventQueue::Size() const
{
    std::lock_guard lock(mutex_);
    return notices_.size() + events_.size();
}

void ComEventQueue::WakeIfQueued()
{
    ComPortListener* wake = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!notices_.empty() || !events_.empty())
            wake = listener_;
    }
    if (wake)
        wake->OnComEventsQueued();
}

size_t ComEventQueue::RoomOrArmWake(size_t least)
{
    std::lock_guard lock(mutex_);
    if (held_ + least <= bound_)
        return bound_ - held_;
    armedRoom_ = least;
    return 0;
}

size_t ComEventQueue::HeldBytes() const
{
    std::lock_guard lock(mutex_);
    return held_;
}

size_t ComEventQueue::PeakHeldBytes() const
{
    std::lock_guard lock(mutex_);
    return peak_;
}

} // namespace tavi
