#pragma once
// The script of a line that holds the writes back, which the serial chain's
// target plays into an outbox alone or into a port: writes (frames, bursts of
// them, secret frames, raw blocks), the peer reading, time passing, the peer
// stopping for longer than the stall, a write that fails, the port closing.
//
// And the bytes of each write: every write begins with a mark found nowhere
// else in it (0x55 a frame, 0x5A a raw block) and carries its number, so what
// the line took splits at the marks into pieces, each the start of one write.
//
// A step is an op byte, some with one argument byte b; p is op >> 3 (0-31):
//   op & 7 = 0  a frame: b % 124 data bytes, with p & 16 124 + ((p & 7) << 8 | b) % 1918
//            1  a burst of (p + 1) * 8 frames of 124 + 7 b data bytes
//            2  a secret frame of min(4 p, 123) data bytes
//            3  a raw block of 3 + (p << 8 | b) bytes
//            (frames of at least 2 data bytes, raw blocks of at least 4)
//            4  the peer reads p + 1 bytes, from p = 16 on (p - 15) KiB
//            5  time passes: p steps
//            6  p odd: the peer stops for longer than the stall (p >> 1 steps more);
//               p even: the line's next write fails (kLineErrors[p >> 1 & 7])
//            7  p & 3 = 0 the port closes and opens again, 1 the line's turn,
//               2 the oldest raw writer stops waiting (a port: the download
//               stops), 3 the peer reads all (p & 4) or holds back again

#include "platform/byte_reader.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavi::fuzz {

enum class LineStepKind : uint8_t {
    Frame,
    Burst,
    SecretFrame,
    Raw,
    Read,
    Pause,
    Stop,
    Fail,
    Close,
    Turn,
    Forget,
    ReadAll,
    Hold,
    End,
};

struct LineStep {
    LineStepKind kind = LineStepKind::End;
    size_t count = 1;    // Burst: frames
    size_t size = 0;     // frames: data bytes; Raw: block bytes; Read: bytes the peer takes
    unsigned amount = 0; // Pause: steps of time; Stop: steps beyond the stall
    int error = 0;       // Fail
};

inline constexpr std::array<int, 8> kLineErrors{EPIPE, EIO, ENOSPC, EBADF, EINVAL, ENXIO, ETIMEDOUT, EPERM};

// The next step; End once the script is over.
LineStep ReadLineStep(ByteReader& script);

inline constexpr uint8_t kFrameMark = 0x55;
inline constexpr uint8_t kRawMark = 0x5A;

// Write number n as a frame of about size data bytes (at least 2; one less
// where its length byte would be a mark), and as a raw block of size bytes
// (at least 4): each carries three digits of n in base 254 after its mark,
// so no two writes of an input begin alike.
inline constexpr size_t kFrameLeastData = 2;
inline constexpr size_t kRawLeast = 4;
struct MarkedFrame {
    uint8_t cmd = 0;
    std::vector<uint8_t> data;
    uint8_t sum = 0; // of the command and the data
};
MarkedFrame FrameOfWrite(uint32_t n, size_t size);
std::vector<uint8_t> RawOfWrite(uint32_t n, size_t size);
// The frame's bytes on the line: 0x55, the length (one byte up to 124, else
// two with bit 15 set), the command, the data, the sum, 0xAA.
std::vector<uint8_t> LineBytes(const MarkedFrame& frame);

} // namespace tavi::fuzz
