#include "simulator/serial/frame_scanner.h"

#include "resource/module_packet.h"

#include <algorithm>
#include <cstring>

namespace tavi {
namespace {

struct RingPieces {
    std::span<const uint8_t> first;
    std::span<const uint8_t> second;
};

RingPieces PiecesAt(const std::array<uint8_t, kRingSize>& ring, uint16_t position, size_t length)
{
    size_t head = std::min(length, kRingSize - position);
    return {std::span(ring).subspan(position, head), std::span(ring).first(length - head)};
}

} // namespace

void FrameScanner::SetReceiveMode(uint8_t mode)
{
    mode_ = mode == 1 ? 1 : 0;
    Reset();
}

void FrameScanner::Reset()
{
    read_ = 0;
    write_ = 0;
    fill_ = 0;
    linearCount_ = 0;
}

size_t FrameScanner::Pending() const
{
    return mode_ == 1 ? fill_ : Available();
}

void FrameScanner::Feed(std::span<const uint8_t> bytes, ScanSink& sink)
{
    if (mode_ == 1)
        FeedLinear(bytes, sink);
    else
        FeedRing(bytes, sink);
}

void FrameScanner::Silence(ScanSink& sink)
{
    if (mode_ == 0) {
        ScanRing(true, sink);
        return;
    }
    if (linearCount_ != 0)
        CheckLinear(sink);
    fill_ = 0;
    linearCount_ = 0;
}

// The ring takes at most its free space, is scanned, and takes the rest. A scan
// leaves at most one incomplete frame behind, and every frame the line allows
// fits the ring, so each round makes room.
void FrameScanner::FeedRing(std::span<const uint8_t> bytes, ScanSink& sink)
{
    while (!bytes.empty()) {
        size_t n = std::min(bytes.size(), FreeSpace());
        if (n == 0) {
            SkipRun(sink); // cannot happen with the rules above; never loop without progress
            continue;
        }
        AppendToRing(bytes.first(n));
        bytes = bytes.subspan(n);
        ScanRing(false, sink);
    }
}

void FrameScanner::AppendToRing(std::span<const uint8_t> bytes)
{
    size_t head = std::min(bytes.size(), kRingSize - write_);
    std::memcpy(ring_.data() + write_, bytes.data(), head);
    std::memcpy(ring_.data(), bytes.data() + head, bytes.size() - head);
    write_ = uint16_t((write_ + bytes.size()) & kRingMask);
}

void FrameScanner::ScanRing(bool silence, ScanSink& sink)
{
    while (Available() != 0 && ScanOneAtRead(silence, sink)) {
    }
}

// One step at the read index; false when the bytes there must wait for more.
// After a silence a frame start that has not completed is dropped, unless fast
// poll is on (a real module on the line answers within the short wait).
bool FrameScanner::ScanOneAtRead(bool silence, ScanSink& sink)
{
    size_t available = Available();
    if (At(0) != kFrameStart) {
        SkipRun(sink);
        return true;
    }
    if (available < 4) {
        if (!silence)
            return false;
        SkipRun(sink);
        return true;
    }
    FrameLayout f = LayoutAtRead(available);
    if (f.status == FrameStatus::Incomplete && (!silence || fastPoll_))
        return false;
    if (f.status == FrameStatus::Complete && f.sumOk)
        ReportFrame(f.cmdOffset, f.len, f.size, sink);
    else
        SkipRun(sink);
    return true;
}

// Read straight from the array up to the ring's end; only a frame that runs
// over the end (the head alone leaves it incomplete) is read through the mask.
FrameLayout FrameScanner::LayoutAtRead(size_t available) const
{
    size_t head = std::min(available, kRingSize - read_);
    FrameLayout f = ReadFrameLayout(std::span(ring_).subspan(read_, head), 0, FrameRules::Line, kLineLongLenMax);
    if (f.status != FrameStatus::Incomplete || head == available)
        return f;
    return ReadFrameLayout([this](size_t k) { return At(k); }, available, FrameRules::Line, kLineLongLenMax);
}

void FrameScanner::ReportFrame(size_t cmdOffset, uint16_t len, size_t size, ScanSink& sink)
{
    uint16_t cmdPosition = uint16_t((read_ + cmdOffset) & kRingMask);
    uint16_t dataPosition = uint16_t((cmdPosition + 1) & kRingMask);
    read_ = uint16_t((read_ + size) & kRingMask);
    RingPieces data = PiecesAt(ring_, dataPosition, len - 1u);
    sink.OnScanEvent({ScanEventKind::Frame, ring_[cmdPosition], dataPosition, len, size, data.first,
                      data.second});
}

// Drops the byte at the read index and every byte up to the next 0x55 or the
// write index, reported in runs of at most 64 bytes.
void FrameScanner::SkipRun(ScanSink& sink)
{
    uint16_t start = read_;
    uint16_t p = uint16_t((start + 1) & kRingMask);
    for (;;) {
        size_t length = (p - start) & kRingMask;
        if (length == kMaxSkippedRun) {
            ReportRun(start, kMaxSkippedRun, sink);
            start = p;
            length = 0;
        }
        size_t room = kMaxSkippedRun - length;
        size_t more = RunEnd(p, room);
        p = uint16_t((p + more) & kRingMask);
        if (more < room)
            break;
    }
    if (p != start)
        ReportRun(start, uint16_t((p - start) & kRingMask), sink);
    read_ = p;
}

// How many bytes from `from` on, at most limit, come before the write index or a 0x55.
size_t FrameScanner::RunEnd(uint16_t from, size_t limit) const
{
    size_t want = std::min(limit, size_t((write_ - from) & kRingMask));
    size_t head = std::min(want, kRingSize - from);
    const uint8_t* base = ring_.data();
    if (const void* hit = std::memchr(base + from, kFrameStart, head))
        return size_t(static_cast<const uint8_t*>(hit) - (base + from));
    if (const void* hit = std::memchr(base, kFrameStart, want - head))
        return head + size_t(static_cast<const uint8_t*>(hit) - base);
    return want;
}

void FrameScanner::ReportRun(uint16_t start, uint16_t length, ScanSink& sink)
{
    RingPieces run = PiecesAt(ring_, start, length);
    sink.OnScanEvent({ScanEventKind::Skipped, 0xFF, start, length, length, run.first, run.second});
}

// The linear buffer never overflows: when it is full without a frame it starts
// over. A frame found ends the read; what followed it in the read is dropped.
void FrameScanner::FeedLinear(std::span<const uint8_t> bytes, ScanSink& sink)
{
    while (!bytes.empty()) {
        if (fill_ == kLinearBufferSize) {
            fill_ = 0;
            linearCount_ = 0;
        }
        size_t n = std::min(bytes.size(), kLinearBufferSize - fill_);
        std::memcpy(linear_.data() + fill_, bytes.data(), n);
        fill_ += n;
        linearCount_ += n;
        bytes = bytes.subspan(n);
        if (CheckLinear(sink))
            return;
    }
}

// A short frame at the very start of the buffer, with its end byte arrived;
// the checksum is not checked here.
bool FrameScanner::CheckLinear(ScanSink& sink)
{
    std::span<const uint8_t> filled(linear_.data(), fill_);
    FrameLayout f = ReadFrameLayout(filled, 0, FrameRules::PageData);
    if (fill_ == 0 || linear_[0] != kFrameStart || f.longForm || f.status != FrameStatus::Complete)
        return false;
    fill_ = 0;
    linearCount_ = 0;
    uint16_t count = uint16_t(f.dataLength());
    sink.OnScanEvent({ScanEventKind::LinearFrame, linear_[f.cmdOffset], 0, count, f.size,
                      filled.subspan(f.dataOffset(), count), {}});
    return true;
}

} // namespace tavi
