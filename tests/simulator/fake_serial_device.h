#pragma once
// A serial device for the port's tests: the test scripts what arrives and when
// the line falls silent, and sees every write whole. Its state lives in a
// shared record so the test keeps hold of it after the port owns the device.

#include "platform/serial_device.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace tavi::test {

struct FakeLine {
    std::mutex mutex;
    std::condition_variable changed;
    SerialOpenResult openResult{SerialOpenStatus::Opened};
    bool open = false;
    int opens = 0; // successful openings
    bool woken = false;
    int silences = 0;                       // waits to end as timed out
    int waitMs = 0;                         // the time-out of the receiver's latest wait on the device
    std::deque<std::vector<uint8_t>> inbound; // one read each
    int readError = 0;                      // every read fails with it
    int reads = 0;
    int writeError = 0;
    size_t failWritesFrom = SIZE_MAX; // the writes from this one on fail with EPIPE
    size_t room = SIZE_MAX;           // what the line takes before it is full; a write takes what fits
    int writeCalls = 0;               // writes asked for, taken or not
    int writing = 0;         // writes in progress
    bool overlapped = false; // two writes were ever in progress at once
    size_t unsent = 0;       // what the driver holds that the line has not sent
    int unsentLooks = 0;     // how often the port asked for it
    int discards = 0;        // output discarded
    size_t unsentAtClose = SIZE_MAX; // what the driver held when the device last closed open
    // While set, the last close of an opening waits until the test clears it
    // (ReleaseCloses), as a serial driver's waits for its output to go; five
    // seconds at most, so that a port that waits for it on the test's own
    // thread fails the test rather than hanging it.
    bool holdCloses = false;
    int closesHeld = 0; // closes waiting now
    std::vector<std::vector<uint8_t>> writes;
    std::vector<std::span<const uint8_t>> handedOut; // the buffer of each write, as the port handed it over

    void Arrive(std::vector<uint8_t> bytes)
    {
        std::lock_guard lock(mutex);
        inbound.push_back(std::move(bytes));
        changed.notify_all();
    }
    void FallSilent()
    {
        std::lock_guard lock(mutex);
        ++silences;
        changed.notify_all();
    }
    // The line takes this many bytes more, then is full.
    void SetRoom(size_t bytes)
    {
        std::lock_guard lock(mutex);
        room = bytes;
        changed.notify_all();
    }
    // The driver holds this many bytes the line has not sent.
    void SetUnsent(size_t bytes)
    {
        std::lock_guard lock(mutex);
        unsent = bytes;
        changed.notify_all();
    }
    void HoldCloses()
    {
        std::lock_guard lock(mutex);
        holdCloses = true;
    }
    void ReleaseCloses()
    {
        std::lock_guard lock(mutex);
        holdCloses = false;
        changed.notify_all();
    }
    int ClosesHeld()
    {
        std::lock_guard lock(mutex);
        return closesHeld;
    }
    // Until the port asks for the unsent count once more.
    bool WaitNextUnsentLook()
    {
        std::unique_lock lock(mutex);
        const int before = unsentLooks;
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return unsentLooks > before; });
    }
    // The line takes more bytes.
    void MakeRoom(size_t bytes)
    {
        std::lock_guard lock(mutex);
        room += bytes;
        changed.notify_all();
    }
    // Every byte the line took, in order: the writes joined. WrittenLocked
    // with the mutex held, as in a predicate of a wait on changed.
    std::vector<uint8_t> Written()
    {
        std::lock_guard lock(mutex);
        return WrittenLocked();
    }
    std::vector<uint8_t> WrittenLocked() const
    {
        std::vector<uint8_t> all;
        for (const std::vector<uint8_t>& w : writes)
            all.insert(all.end(), w.begin(), w.end());
        return all;
    }
    // Until the device was asked for more than this many writes, taken or not.
    bool WaitWriteCalls(int before)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return writeCalls > before; });
    }
    // Until the receiver has taken every scripted read and silence.
    bool WaitTaken()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return inbound.empty() && silences == 0; });
    }
};

// A close that the line holds.
class HeldClosing final : public SerialClosing {
public:
    explicit HeldClosing(std::shared_ptr<FakeLine> line) : line_(std::move(line)) {}
    ~HeldClosing() override { Finish(); }
    HeldClosing(const HeldClosing&) = delete;
    HeldClosing& operator=(const HeldClosing&) = delete;

    void Finish() override
    {
        if (!line_)
            return;
        std::unique_lock lock(line_->mutex);
        line_->changed.wait_for(lock, std::chrono::seconds(5), [&] { return !line_->holdCloses; });
        --line_->closesHeld;
        line_->changed.notify_all();
        lock.unlock();
        line_.reset();
    }

private:
    std::shared_ptr<FakeLine> line_;
};

class FakeSerialDevice final : public SerialDevice {
public:
    explicit FakeSerialDevice(std::shared_ptr<FakeLine> line) : line_(std::move(line)) {}

    SerialOpenResult Open(const std::string&, const SerialSettings&) override
    {
        std::lock_guard lock(line_->mutex);
        line_->open = line_->openResult.status == SerialOpenStatus::Opened ||
                      line_->openResult.status == SerialOpenStatus::ConfigFailed;
        line_->opens += line_->open;
        return line_->openResult;
    }
    void Close() override
    {
        if (std::unique_ptr<SerialClosing> closing = TakeClose())
            closing->Finish();
    }
    std::unique_ptr<SerialClosing> TakeClose() override
    {
        std::lock_guard lock(line_->mutex);
        const bool wasOpen = line_->open;
        if (wasOpen)
            line_->unsentAtClose = line_->unsent;
        line_->open = false;
        if (!wasOpen || !line_->holdCloses)
            return nullptr;
        ++line_->closesHeld;
        return std::make_unique<HeldClosing>(line_);
    }
    void DiscardOutput() override
    {
        std::lock_guard lock(line_->mutex);
        ++line_->discards;
        line_->unsent = 0;
    }
    // A gone device (readError EIO) cannot tell.
    std::optional<size_t> Unsent() const override
    {
        std::lock_guard lock(line_->mutex);
        ++line_->unsentLooks;
        line_->changed.notify_all();
        if (!line_->open || line_->readError == EIO)
            return std::nullopt;
        return line_->unsent;
    }
    bool IsOpen() const override
    {
        std::lock_guard lock(line_->mutex);
        return line_->open;
    }
    bool Purge() override { return true; }

    // Blocks until the test scripts something or the port wakes it; a read
    // failure is scripted as a device that is always readable. Only a wait
    // for room in the line ends at its time-out: silences are scripted.
    SerialWaitResult Wait(int timeoutMs, SerialWatch watch) override
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        const bool timed = watch.write && timeoutMs >= 0;
        std::unique_lock lock(line_->mutex);
        const bool reading = watch.device && watch.read;
        if (reading && line_->waitMs != timeoutMs) {
            line_->waitMs = timeoutMs;
            line_->changed.notify_all();
        }
        for (;;) {
            if (line_->woken) {
                line_->woken = false;
                return {SerialWait::Woken};
            }
            const bool readable = reading && (!line_->inbound.empty() || line_->readError);
            const bool writable = watch.device && watch.write && line_->room > 0;
            if (readable || writable)
                return {SerialWait::Ready, 0, readable, writable};
            if (line_->silences > 0 || (!reading && line_->readError)) {
                line_->silences = std::max(0, line_->silences - 1);
                line_->changed.notify_all();
                return {SerialWait::TimedOut};
            }
            if (!timed)
                line_->changed.wait(lock);
            else if (line_->changed.wait_until(lock, deadline) == std::cv_status::timeout)
                return {SerialWait::TimedOut};
        }
    }
    void Wake() override
    {
        std::lock_guard lock(line_->mutex);
        line_->woken = true;
        line_->changed.notify_all();
    }
    SerialIo Read(std::span<uint8_t> dest) override
    {
        std::lock_guard lock(line_->mutex);
        ++line_->reads;
        line_->changed.notify_all();
        if (line_->readError)
            return {0, line_->readError};
        if (line_->inbound.empty())
            return {};
        std::vector<uint8_t> chunk = std::move(line_->inbound.front());
        line_->inbound.pop_front();
        size_t n = std::min(chunk.size(), dest.size());
        std::copy(chunk.begin(), chunk.begin() + n, dest.begin());
        if (n < chunk.size())
            line_->inbound.emplace_front(chunk.begin() + n, chunk.end());
        return {n, 0};
    }
    SerialIo Write(std::span<const uint8_t> bytes) override
    {
        {
            std::lock_guard lock(line_->mutex);
            if (++line_->writing > 1)
                line_->overlapped = true;
        }
        std::vector<uint8_t> copy(bytes.begin(), bytes.end()); // time for another writer to cut in
        std::lock_guard lock(line_->mutex);
        --line_->writing;
        ++line_->writeCalls;
        line_->changed.notify_all();
        if (line_->writeError)
            return {0, line_->writeError};
        if (line_->writes.size() >= line_->failWritesFrom)
            return {0, EPIPE};
        const size_t taken = std::min(bytes.size(), line_->room);
        if (taken == 0)
            return {};
        if (line_->room != SIZE_MAX)
            line_->room -= taken;
        copy.resize(taken);
        line_->writes.push_back(std::move(copy));
        line_->handedOut.push_back(bytes.first(taken));
        line_->changed.notify_all();
        return {taken, 0};
    }

private:
    std::shared_ptr<FakeLine> line_;
};

} // namespace tavi::test
