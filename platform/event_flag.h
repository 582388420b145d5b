#pragma once
// A flag that one thread raises and another waits for in poll(), with other
// descriptors: an eventfd, closed with the object.

namespace tavi {

class EventFlag {
public:
    EventFlag();
    ~EventFlag();
    EventFlag(const EventFlag&) = delete;
    EventFlag& operator=(const EventFlag&) = delete;

    // Readable while raised; -1 when the flag could not be made.
    int fd() const { return fd_; }
    // Safe from any thread, also a signal's watcher.
    void Raise();
    // True when it had been raised; it is lowered again.
    bool Lower();

private:
    int fd_ = -1;
};

} // namespace tavi
