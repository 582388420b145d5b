/*
 * Streams a file image to a serial port from a worker thread and passes the thread's notices to
 * the owner. Start joins any earlier stream, takes the image and spawns Run. Run writes 32-byte
 * blocks until the end, a failed write or stop_, and Finish reports the end. Notify queues each
 * notice under mutex_ and calls wake_, and the owner drains the queue with TakeNotice.
 */
#include "simulator/online/download_stream.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "simulator/serial/com_port.h"
#include "simulator/online/online_protocol.h"

namespace tavi {

DownloadStream::DownloadStream(std::function<void()> wake) : wake_(std::move(wake)) {}

DownloadStream::~DownloadStream()
{
    Stop();
}

bool DownloadStream::Start(CComPort& port, std::vector<uint8_t> image, bool closingAfter)
{
    // Joining first keeps an earlier thread from reading image_ while it is replaced.
    Stop();
    image_ = std::move(image);
    bytesSent_.store(0);
    stop_.store(false);
    port_ = &port;
    closingAfter_ = closingAfter;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        image_.clear();
        return false;
    }
    return true;
}

void DownloadStream::Stop()
{
    if (thread_.joinable()) {
        // stop_ is set before the writers are woken, so a woken WriteRaw or WaitSent sees it and
        // returns, letting the join end.
        stop_.store(true);
        port_->WakeRawWriters();
        thread_.join();
    }
    // Cleared only after the join, since Run reads image_ through a span.
    image_ = {};
    std::lock_guard lock(mutex_);
    notices_.clear();
}

void DownloadStream::Run()
{
    CComPort& port = *port_;
    std::span<const uint8_t> image(image_);
    uint32_t sent = 0;
    while (!stop_.load()) {
        // Example: a 2000-byte image goes as 62 blocks of 32 and one of 16; n becomes 0 at 2000,
        // and an empty image finishes at once with 0.
        size_t n = std::min<size_t>(kDownloadBlock, image.size() - sent);
        if (n == 0) {
            Finish(sent);
            return;
        }
        if (!port.WriteRaw(image.subspan(sent, n), stop_)) {
            Notify(DownloadNotice::WriteFailed, sent);
            return;
        }
        sent += uint32_t(n);
        bytesSent_.store(sent);
        // Progress every 1024 bytes, that is every 32nd full block; a partial last block's total
        // is left to Finish.
        if (sent % kDownloadProgressStep == 0)
            Notify(DownloadNotice::Progress, sent);
    }
}

// A UART's driver may still hold the last few kilobytes, which the close
// after the stream would drop. Without a close the driver sends them at its
// own pace (a module over USB may hold them back while it writes its flash).
void DownloadStream::Finish(uint32_t sent)
{
    const std::optional<size_t> unsent = closingAfter_ ? port_->WaitSent(stop_) : 0;
    // The optional equals 0 only when it holds 0; without a close it always does.
    if (unsent == 0)
        Notify(DownloadNotice::Finished, sent);
    else
        Notify(DownloadNotice::WriteFailed, uint32_t(sent - std::min<size_t>(unsent.value_or(0), sent)));
}

void DownloadStream::Notify(DownloadNotice::Kind kind, uint32_t sent)
{
    {
        std::lock_guard lock(mutex_);
        notices_.push_back({kind, sent});
    }
    // wake_ runs after the lock is released, so a handler that calls TakeNotice does not block on
    // mutex_.
    if (wake_)
        wake_();
}

std::optional<DownloadNotice> DownloadStream::TakeNotice()
{
    std::lock_guard lock(mutex_);
    if (notices_.empty())
        return std::nullopt;
    DownloadNotice notice = notices_.front();
    notices_.pop_front();
    return notice;
}

} // namespace tavi
