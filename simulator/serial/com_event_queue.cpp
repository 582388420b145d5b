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

ComEventQueue::ComEventQueue(std::function<void()> wakeReceiver) : wakeReceiver_(std::move(wakeReceiver)) {}

uint32_t ComEventQueue::Restart(ComPortListener* listener)
{
    std::lock_guard lock(mutex_);
    events_.clear();
    held_ = 0;
    peak_ = 0;
    receiverWaiting_ = false;
    shown_.reset();
    listener_ = listener;
    return ++generation_;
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
        if (event.generation != generation_)
            return;
        if (events_.empty())
            wake = listener_;
        held_ += HeldBy(event);
        peak_ = std::max(peak_, held_);
        events_.push_back(std::move(event));
    }
    if (wake)
        wake->OnComEventsQueued();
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
        while (!events_.empty() && !taken) {
            held_ -= HeldBy(events_.front());
            if (events_.front().generation == generation_)
                taken = std::move(events_.front());
            events_.pop_front();
        }
        // Half the bound: the receiver then reads on while the window drains.
        wake = receiverWaiting_ && held_ <= kComQueueBound / 2;
        receiverWaiting_ = receiverWaiting_ && !wake;
    }
    if (wake && wakeReceiver_)
        wakeReceiver_();
    return taken;
}

size_t ComEventQueue::Size() const
{
    std::lock_guard lock(mutex_);
    return events_.size();
}

void ComEventQueue::WakeIfQueued()
{
    ComPortListener* wake = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!events_.empty())
            wake = listener_;
    }
    if (wake)
        wake->OnComEventsQueued();
}

bool ComEventQueue::HasRoomFor(size_t reserve)
{
    std::lock_guard lock(mutex_);
    if (held_ + reserve <= kComQueueBound)
        return true;
    receiverWaiting_ = true;
    return false;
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
