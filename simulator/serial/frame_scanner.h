#pragma once
// The receiver's frame scanner as a pure state machine: bytes go in with Feed,
// a silence of one wait period with Silence, and each frame or run of stray
// bytes comes out through a sink while its bytes are still in the buffers.
//
// Receive mode 0 keeps the bytes in a 2048-byte ring and reports frames with
// the ring position of their data; mode 1 collects bytes in a linear buffer and
// reports a short frame only when it starts the buffer.

#include "resource/module_packet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tavi {

inline constexpr size_t kRingSize = 2048;
inline constexpr uint16_t kRingMask = kRingSize - 1;
inline constexpr size_t kLinearBufferSize = 4200;
inline constexpr size_t kMaxSkippedRun = 64;

enum class ScanEventKind : uint8_t {
    Frame,       // a good frame in the ring
    Skipped,     // a run of bytes that belong to no frame (cmd 0xFF)
    LinearFrame, // a frame at the start of the linear buffer (mode 1)
};

struct ScanEvent {
    ScanEventKind kind = ScanEventKind::Frame;
    uint8_t cmd = 0;        // 0xFF for a skipped run
    uint16_t position = 0;  // ring position of DATA[0] or of the run's first byte; 0 in mode 1
    uint16_t length = 0;    // LEN of a ring frame, the run's byte count, LEN-1 of a linear frame
    size_t consumed = 0;    // bytes the event took off the line, 0x55 to 0xAA for a frame
    // The frame's DATA or the run's bytes, in two pieces when they wrap the ring.
    std::span<const uint8_t> first;
    std::span<const uint8_t> second;
};

class ScanSink {
public:
    virtual ~ScanSink() = default;
    // The spans are valid only during the call.
    virtual void OnScanEvent(const ScanEvent& event) = 0;
};

class FrameScanner {
public:
    FrameScanner() = default;

    // Mode 0 ring, 1 linear; 2 (and anything else) is taken as 0. Drops every
    // unconsumed byte.
    void SetReceiveMode(uint8_t mode);
    uint8_t ReceiveMode() const { return mode_; }
    // With fast poll an incomplete frame survives a silence.
    void SetFastPoll(bool on) { fastPoll_ = on; }
    // Drops every unconsumed byte, keeping the mode.
    void Reset();

    void Feed(std::span<const uint8_t> bytes, ScanSink& sink);
    void Silence(ScanSink& sink);

    // Unconsumed bytes: in the ring (mode 0) or in the linear buffer (mode 1).
    size_t Pending() const;

private:
    size_t Available() const { return (write_ - read_) & kRingMask; }
    size_t FreeSpace() const { return kRingSize - 1 - Available(); }
    uint8_t At(size_t k) const { return ring_[(read_ + k) & kRingMask]; }

    void FeedRing(std::span<const uint8_t> bytes, ScanSink& sink);
    void AppendToRing(std::span<const uint8_t> bytes);
    void ScanRing(bool silence, ScanSink& sink);
    bool ScanOneAtRead(bool silence, ScanSink& sink);
    FrameLayout LayoutAtRead(size_t available) const;
    void ReportFrame(size_t cmdOffset, uint16_t len, size_t size, ScanSink& sink);
    void SkipRun(ScanSink& sink);
    size_t RunEnd(uint16_t from, size_t limit) const;
    void ReportRun(uint16_t start, uint16_t length, ScanSink& sink);

    void FeedLinear(std::span<const uint8_t> bytes, ScanSink& sink);
    bool CheckLinear(ScanSink& sink);

    std::array<uint8_t, kRingSize> ring_{};
    std::array<uint8_t, kLinearBufferSize> linear_{};
    uint16_t read_ = 0;
    uint16_t write_ = 0;
    size_t fill_ = 0;
    uint64_t linearCount_ = 0;
    uint8_t mode_ = 0;
    bool fastPoll_ = false;
};

} // namespace tavi
