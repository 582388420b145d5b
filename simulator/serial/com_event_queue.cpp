#include "simulator/serial/com_event_queue.h"

#include <utility>

namespace tavi {

uint32_t ComEventQueue::Restart(ComPortListener* listener)
{
    std::lock_guard lock(mutex_);
    events_.clear();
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
    std::lock_guard lock(mutex_);
    while (!events_.empty()) {
        ComEvent event = std::move(events_.front());
        events_.pop_front();
        if (event.generation == generation_)
            return event;
    }
    return std::nullopt;
}

} // namespace tavi
