/*
 * Carries events from the serial receiver thread to the user-interface thread under one mutex.
 * Port notices wait in their own deque and are popped before received data. Each event counts its
 * bytes against a bound: the receiver asks RoomOrArmWake for room and, when short, Pop wakes it
 * once enough is freed. A generation number, raised on each restart, stop and end after the line
 * is gone, makes pushes from an older opening fall away. Write losses still waiting at a close are
 * kept in a small untold list for the caller to take later.
 */
#include "simulator/serial/com_event_queue.h"

#include <algorithm>
#include <utility>

namespace tavi {
namespace {

// A short text lives inside the string object itself.
size_t TextHeapBytes(const std::string& text)
{
    // An empty string's capacity is the inline buffer size, so only a larger capacity means heap
    // storage, counted here with its terminator.
    static const size_t kInline = std::string().capacity();
    return text.capacity() > kInline ? text.capacity() + 1 : 0;
}

// An estimate of what an event holds: the object itself, the data vector's capacity and any heap
// text.
size_t HeldBy(const ComEvent& event)
{
    return sizeof(ComEvent) + event.bytes.capacity() + TextHeapBytes(event.errorText);
}

} // namespace

ComEventQueue::ComEventQueue(std::function<void()> wakeReceiver, size_t bound, std::function<Clock::time_point()> now)
    : wakeReceiver_(std::move(wakeReceiver)), bound_(bound), now_(std::move(now))
{
}

// Drops everything from the earlier opening and clears the peak and the once-per-opening error
// flags. It returns the new generation, which the receiver must stamp on its pushes.
uint32_t ComEventQueue::Restart(ComPortListener* listener)
{
    std::lock_guard lock(mutex_);
    DropAll();
    peak_ = 0;
    shown_.reset();
    listener_ = listener;
    return ++generation_;
}

// With no listener and a new generation, pushes from a receiver still running are refused.
void ComEventQueue::Stop()
{
    std::lock_guard lock(mutex_);
    DropAll();
    listener_ = nullptr;
    ++generation_;
}

// Keeps received data but drops the notices, after saving their losses as untold. The data stays
// poppable only until kRunAfterLineGone past the moment the line was lost (now, if none was
// recorded), after which Pop drops it all. The generation step refuses further pushes.
void ComEventQueue::EndAfterLineGone()
{
    std::lock_guard lock(mutex_);
    KeepUntoldLosses();
    for (const ComEvent& notice : notices_)
        held_ -= HeldBy(notice);
    notices_.clear();
    armedRoom_ = 0;
    runUntil_ = lineGoneAt_.value_or(now_()) + kRunAfterLineGone;
    lineGoneAt_.reset();
    ++generation_;
}

// Counts the frames dropped (not the stray-byte runs) for TakeDroppedFrames, saves the losses, and
// resets the held bytes, the wake arming and both timers.
void ComEventQueue::DropAll()
{
    droppedFrames_ += size_t(std::count_if(events_.begin(), events_.end(),
                                           [](const ComEvent& e) { return IsReceivedFrame(e.kind); }));
    KeepUntoldLosses();
    notices_.clear();
    events_.clear();
    held_ = 0;
    armedRoom_ = 0;
    lineGoneAt_.reset();
    runUntil_.reset();
}

// The close ends the stall in progress.
void ComEventQueue::KeepUntoldLosses()
{
    // A stall still counting becomes a StallEnded with its count, and stallLost_ goes back to zero
    // so a later PushStallEnded is refused.
    for (ComEvent& notice : notices_)
        if (IsLossNotice(notice.kind))
            KeepUntold(std::move(notice));
    if (stallLost_ > 0) {
        ComEvent ended;
        ended.kind = ComEventKind::StallEnded;
        ended.generation = generation_;
        ended.count = std::exchange(stallLost_, 0);
        KeepUntold(std::move(ended));
    }
}

// However many closes go by untold, what is kept stays small: beyond a few
// notices, a loss joins the last of its kind.
void ComEventQueue::KeepUntold(ComEvent&& loss)
{
    // Example: with 16 kept, a further WritesLost of 5 adds 5 to the last WritesLost kept. A kind
    // not yet in the list is still appended, so only such a kind takes it past 16.
    constexpr size_t kMostUntold = 16;
    auto same = std::find_if(untold_.rbegin(), untold_.rend(), [&](const ComEvent& e) { return e.kind == loss.kind; });
    if (untold_.size() < kMostUntold || same == untold_.rend())
        untold_.push_back(std::move(loss));
    else
        same->count += loss.count;
}

bool ComEventQueue::RunTimeOverLocked() const
{
    // runUntil_ is set only by EndAfterLineGone; without it the run time is never over.
    return runUntil_ && now_() >= *runUntil_;
}

// queue runs under the lock and answers whether the queue was empty before
// it; the listener is then told without the lock.
template <typename Queue>
void ComEventQueue::QueueThenTell(Queue queue)
{
    // The listener is called after the lock is released, so it never runs while the mutex is held.
    ComPortListener* wake = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (queue())
            wake = listener_;
    }
    if (wake)
        wake->OnComEventsQueued();
}

void ComEventQueue::Push(ComEvent event)
{
    // An event from an older opening is dropped silently. The listener is told only when this push
    // made the queue non-empty, so one wake covers a burst.
    QueueThenTell([&] { return event.generation == generation_ && PushLocked(std::move(event)); });
}

void ComEventQueue::PushAll(std::vector<ComEvent>& events)
{
    QueueThenTell([&] {
        bool wasEmpty = false;
        for (ComEvent& event : events)
            if (event.generation == generation_ && PushLocked(std::move(event)))
                wasEmpty = true;
        return wasEmpty;
    });
    // The caller's vector is cleared, stale events that were not moved included.
    events.clear();
}

bool ComEventQueue::PushLocked(ComEvent&& event)
{
    // Empty means both deques, since Pop takes from either.
    const bool wasEmpty = notices_.empty() && events_.empty();
    held_ += HeldBy(event);
    peak_ = std::max(peak_, held_);
    (IsPortNotice(event.kind) ? notices_ : events_).push_back(std::move(event));
    return wasEmpty;
}

bool ComEventQueue::FirstOfKind(ComErrorKind kind, uint32_t generation)
{
    std::lock_guard lock(mutex_);
    return FirstOfKindLocked(kind, generation);
}

bool ComEventQueue::FirstOfKindLocked(ComErrorKind kind, uint32_t generation)
{
    // Each ComErrorKind is accepted once per generation; a stale generation is refused without
    // marking the kind.
    if (generation != generation_ || shown_.test(size_t(kind)))
        return false;
    shown_.set(size_t(kind));
    return true;
}

void ComEventQueue::PushError(ComErrorKind kind, std::string text, uint32_t generation)
{
    // A repeated or stale error makes no event, and its text is dropped.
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
    QueueThenTell([&] {
        if (!FirstOfKindLocked(ComErrorKind::DeviceGone, generation))
            return false;
        // The moment is kept so that EndAfterLineGone counts its run-out from it.
        lineGoneAt_ = now_();
        ComEvent event;
        event.kind = ComEventKind::DeviceGone;
        event.generation = generation;
        event.errorKind = ComErrorKind::DeviceGone;
        return PushLocked(std::move(event));
    });
}

void ComEventQueue::PushWritesLost(uint64_t count, uint32_t generation)
{
    QueueThenTell([&] {
        if (count == 0 || generation != generation_)
            return false;
        // A WritesLost still waiting takes the count, so a run of failures gives one notice and no
        // extra wake.
        auto waiting = std::find_if(notices_.begin(), notices_.end(),
                                    [](const ComEvent& e) { return e.kind == ComEventKind::WritesLost; });
        if (waiting != notices_.end()) {
            waiting->count += count;
            return false;
        }
        ComEvent event;
        event.kind = ComEventKind::WritesLost;
        event.generation = generation;
        event.count = count;
        return PushLocked(std::move(event));
    });
}

void ComEventQueue::PushStallLoss(uint64_t count, uint32_t generation)
{
    QueueThenTell([&] {
        if (count == 0 || generation != generation_)
            return false;
        // Only the first loss of a stall queues LineStalled; later ones only add to stallLost_,
        // which StallEnded reports. Example: losses of 3 then 4 give one LineStalled and later a
        // StallEnded of 7.
        if (std::exchange(stallLost_, stallLost_ + count) > 0)
            return false;
        ComEvent event;
        event.kind = ComEventKind::LineStalled;
        event.generation = generation;
        return PushLocked(std::move(event));
    });
}

void ComEventQueue::PushStallEnded(uint32_t generation)
{
    QueueThenTell([&] {
        // With no stall in progress there is nothing to end.
        if (stallLost_ == 0 || generation != generation_)
            return false;
        ComEvent event;
        event.kind = ComEventKind::StallEnded;
        event.generation = generation;
        event.count = std::exchange(stallLost_, 0);
        return PushLocked(std::move(event));
    });
}

std::optional<ComEvent> ComEventQueue::Pop()
{
    std::optional<ComEvent> taken;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // Past the run-out after the line went away, everything left is dropped, so this Pop finds
        // nothing.
        if (RunTimeOverLocked())
            DropAll();
        std::deque<ComEvent>& from = notices_.empty() ? events_ : notices_;
        if (from.empty())
            return std::nullopt;
        held_ -= HeldBy(from.front());
        taken = std::move(from.front());
        from.pop_front();
        // The receiver is woken only when it armed a wait and the room it asked for is free now;
        // clearing the arming wakes it once.
        wake = armedRoom_ != 0 && held_ + armedRoom_ <= bound_;
        if (wake)
            armedRoom_ = 0;
    }
    if (wake && wakeReceiver_)
        wakeReceiver_();
    return taken;
}

// Each take resets the store, so a count is reported once.
size_t ComEventQueue::TakeDroppedFrames()
{
    std::lock_guard lock(mutex_);
    return std::exchange(droppedFrames_, 0);
}

std::vector<ComEvent> ComEventQueue::TakeUntoldLosses()
{
    std::lock_guard lock(mutex_);
    return std::exchange(untold_, {});
}

size_t ComEventQueue::Size() const
{
    std::lock_guard lock(mutex_);
    return notices_.size() + events_.size();
}

// Tells the listener whenever anything waits, not only on the empty-to-non-empty step that the
// pushes use.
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

// Returns the free bytes when least fits; otherwise it arms Pop and returns 0. Example: bound
// 1000, held 900, least 200 gives 0 and arms 200; the first Pop that brings held to 800 or less
// wakes the receiver.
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
