#pragma once
// What the serial receiver hands to the user-interface thread: a copy of each
// frame (command, data and the ring position it had, for the log), each run of
// stray bytes, and the port's notices: its error boxes, the device gone, and
// writes lost.

#include <cstdint>
#include <string>
#include <vector>

namespace tavi {

enum class ComEventKind : uint8_t {
    Frame,       // a frame from the ring: cmd, position of DATA[0], LEN
    Skipped,     // bytes that belong to no frame: cmd 0xFF, position of the first, count (1-64)
    LinearFrame, // a frame from the linear buffer (receive mode 1): cmd, position 0, LEN-1
    Error,       // an "Application Error" box: errorText
    DeviceGone,  // the device went away (hang-up, EIO, ENXIO): close quietly, no box
    WritesLost,  // count writes were lost (failed, or refused for room)
    LineStalled, // the line took nothing for the stall time: writes are lost from now on
    StallEnded,  // the stall is over (the line took bytes again, or the port closed); it lost count writes
};

// Writes lost, told in the log.
inline bool IsLossNotice(ComEventKind kind)
{
    return kind == ComEventKind::WritesLost || kind == ComEventKind::LineStalled || kind == ComEventKind::StallEnded;
}

// Not received data: a box to show, the device gone, or writes lost.
inline bool IsPortNotice(ComEventKind kind)
{
    return kind == ComEventKind::Error || kind == ComEventKind::DeviceGone || IsLossNotice(kind);
}

// Received data that is a frame (not a run of stray bytes).
inline bool IsReceivedFrame(ComEventKind kind)
{
    return kind == ComEventKind::Frame || kind == ComEventKind::LinearFrame;
}

// Each kind of failure is shown once per opening of the port.
enum class ComErrorKind : uint8_t { Configure, RateRefused, Wait, Read, Write, DeviceGone, Count };

inline constexpr const char* kComErrorCaption = "Application Error";

struct ComEvent {
    ComEventKind kind = ComEventKind::Frame;
    uint32_t generation = 0; // the opening of the port that received it
    uint8_t cmd = 0;
    uint16_t position = 0;
    uint16_t length = 0;
    std::vector<uint8_t> bytes; // the frame's DATA, or the run's bytes
    ComErrorKind errorKind = ComErrorKind::Count;
    std::string errorText;
    uint64_t count = 0; // WritesLost, StallEnded: how many

    // Big-endian reads at ring positions, as frame handlers address the data:
    // DATA[k] is at (position + k) & 2047. Positions advance modulo 2048; a read
    // past the data gives zeros.
    uint8_t ReadByte(uint16_t& pos) const;
    uint16_t ReadU16(uint16_t& pos) const;
    uint32_t ReadU32(uint16_t& pos) const;
};

// "WARNING:  <call> Failed with the following error: \n<system text>\nPort: <device>\n"
std::string ComErrorText(const std::string& call, int error, const std::string& devicePath);

} // namespace tavi
