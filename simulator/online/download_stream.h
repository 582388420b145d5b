#pragma once
// The raw-stream download: a thread of its own that writes a file image to
// the port in 32-byte blocks, back to back. The thread owns the image; it
// counts the bytes sent in an atomic and queues its notices (progress once
// per 1024 bytes, the end, a failed write; a 4 MiB file queues 4096 at most)
// for the user-interface thread,
// which it wakes and never waits for. Before a close (a UART session's end)
// the end is told once the line has sent the last byte, as the close drops
// what it has not. Stop() ends and joins it at once, also while the thread
// waits for the line.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tavi {

class CComPort;

struct DownloadNotice {
    enum Kind : uint8_t {
        Progress,    // another 1024 bytes went out
        Finished,    // every byte went out (and the line has sent them, before a close)
        WriteFailed, // a write failed, or the line stopped sending; the stream stopped there
    };
    Kind kind = Progress;
    uint32_t bytesSent = 0;
};

class DownloadStream {
public:
    // wake: called from the thread after a notice was queued.
    explicit DownloadStream(std::function<void()> wake);
    ~DownloadStream();
    DownloadStream(const DownloadStream&) = delete;
    DownloadStream& operator=(const DownloadStream&) = delete;

    // Stops a stream that runs, then streams image through port; closing
    // after it: the port is closed once it has ended. False when the thread
    // could not be started.
    bool Start(CComPort& port, std::vector<uint8_t> image, bool closingAfter);
    // Ends the thread's wait for the line and joins it; drops the notices it
    // left. Safe when nothing runs.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    uint32_t BytesSent() const { return bytesSent_.load(); }

    // The next notice of the current stream; none when the queue is empty. A
    // Finished or WriteFailed notice is the last: the caller then Stop()s.
    std::optional<DownloadNotice> TakeNotice();

private:
    void Run();
    void Finish(uint32_t sent);
    void Notify(DownloadNotice::Kind kind, uint32_t sent);

    std::function<void()> wake_;
    CComPort* port_ = nullptr;   // the running stream's
    bool closingAfter_ = false;
    std::vector<uint8_t> image_; // read by the thread only while it runs
    std::atomic<uint32_t> bytesSent_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::deque<DownloadNotice> notices_;
    std::thread thread_;
};

} // namespace tavi
