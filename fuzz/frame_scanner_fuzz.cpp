// Feeds the frame scanner arbitrary reads and silences and checks what comes
// out against the bytes that went in: in ring mode every byte is reported once,
// in order, as part of a frame or of a run of at most 64 stray bytes, and every
// ring position is the byte's offset in the stream modulo 2048.

#include "resource/module_packet.h"
#include "simulator/serial/frame_scanner.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <vector>

namespace {

using tavi::ScanEvent;
using tavi::ScanEventKind;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Replays each event against its own copy of the stream; offset_ counts the stream bytes that ring
// events have used up, so each event must begin exactly where the previous one ended. stream_
// refers to the caller's growing vector, so bytes appended later are visible.
class CheckingSink : public tavi::ScanSink {
public:
    explicit CheckingSink(const std::vector<uint8_t>& stream) : stream_(stream) {}

    void OnScanEvent(const ScanEvent& e) override
    {
        // The event's bytes may come in two spans, as where the ring wraps, so they are joined
        // before any comparison.
        std::vector<uint8_t> bytes(e.first.begin(), e.first.end());
        bytes.insert(bytes.end(), e.second.begin(), e.second.end());
        // Linear frames carry no stream offset, so only their size is checked and offset_ does not
        // move.
        if (e.kind == ScanEventKind::LinearFrame) {
            Check(bytes.size() == e.length && e.length < 0x7F && e.position == 0);
            return;
        }
        Check(offset_ + e.consumed <= stream_.size());
        if (e.kind == ScanEventKind::Skipped)
            CheckRun(e, bytes);
        else
            CheckFrame(e, bytes);
        offset_ += e.consumed;
    }

    size_t offset() const { return offset_; }

private:
    void CheckRun(const ScanEvent& e, const std::vector<uint8_t>& bytes)
    {
        // A stray run reports command 0xFF and uses up exactly its own length, from 1 to
        // kMaxSkippedRun bytes.
        Check(e.cmd == 0xFF && e.length >= 1 && e.length <= tavi::kMaxSkippedRun && e.consumed == e.length);
        Check(e.position == (offset_ & tavi::kRingMask));
        Check(std::equal(bytes.begin(), bytes.end(), stream_.begin() + long(offset_)));
    }

    void CheckFrame(const ScanEvent& e, const std::vector<uint8_t>& bytes)
    {
        // length counts the command plus the data, and consumed adds the start mark, one or two
        // length bytes, the sum and the end mark. For 3 data bytes, length is 4 and consumed is 8
        // or 9; the sum sits at end-2, and the data begins right after the command.
        Check(e.length >= 1 && bytes.size() == e.length - 1u);
        Check(e.consumed == e.length + 4u || e.consumed == e.length + 5u);
        Check(e.consumed <= tavi::kRingSize - 1);
        size_t end = offset_ + e.consumed;
        size_t data = end - 2 - bytes.size();
        Check(stream_[offset_] == tavi::kFrameStart && stream_[end - 1] == tavi::kFrameEnd);
        Check(stream_[data - 1] == e.cmd && e.position == (data & tavi::kRingMask));
        Check(std::equal(bytes.begin(), bytes.end(), stream_.begin() + long(data)));
        Check(tavi::FrameSum(e.cmd, bytes) == stream_[end - 2]);
    }

    const std::vector<uint8_t>& stream_;
    size_t offset_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    uint8_t mode = input.ConsumeIntegralInRange<uint8_t>(0, 2);
    bool fastPoll = input.ConsumeBool();
    tavi::FrameScanner scanner;
    scanner.SetReceiveMode(mode);
    scanner.SetFastPoll(fastPoll);

    std::vector<uint8_t> stream;
    stream.reserve(size);
    CheckingSink sink(stream);
    while (input.remaining_bytes() > 0) {
        // About one step in 16 is a silence; without fast poll, it must flush everything pending.
        if (input.ConsumeIntegralInRange<int>(0, 15) == 0) {
            scanner.Silence(sink);
            Check(fastPoll || scanner.Pending() == 0);
            continue;
        }
        std::vector<uint8_t> read = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(1, 5000));
        stream.insert(stream.end(), read.begin(), read.end());
        scanner.Feed(read, sink);
        // In receive mode 0, every fed byte is either already reported or still pending, so none
        // are lost or doubled.
        if (scanner.ReceiveMode() == 0)
            Check(sink.offset() + scanner.Pending() == stream.size());
        else
            Check(scanner.Pending() <= tavi::kLinearBufferSize);
    }
    return 0;
}
