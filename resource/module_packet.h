#pragma once
// The module frame: 0x55, LEN (one byte 0x01-0x7C, or two bytes with bit 7 of
// the first set holding 15 bits), CMD, DATA (LEN-1 bytes), SUM (low 8 bits of
// CMD plus DATA), 0xAA. The one encoder and the one frame reader of the project:
// the serial scanner, the page data walk, the RAM estimate and the log use these.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavi {

inline constexpr uint8_t kFrameStart = 0x55;
inline constexpr uint8_t kFrameEnd = 0xAA;
inline constexpr uint8_t kShortLenMax = 0x7C;
inline constexpr size_t kShortFrameMaxData = kShortLenMax - 1; // 123
inline constexpr uint16_t kLongLenLimit = 0x800;               // a long LEN is below this
inline constexpr size_t kMaxFrameData = kLongLenLimit - 2;     // 2046
inline constexpr uint16_t kLineLongLenMax = 2042;              // the whole frame fits a 2048-byte ring
// The command of a control definition record in the page data.
inline constexpr uint8_t kBodyRecordCommand = 0xE0;

uint8_t FrameSum(uint8_t cmd, std::span<const uint8_t> data);

// Short form up to 123 data bytes, long form above; empty beyond kMaxFrameData.
std::vector<uint8_t> EncodeFrame(uint8_t cmd, std::span<const uint8_t> data);
// The bytes of that frame: data + 5 in the short form, data + 6 in the long one.
size_t EncodedFrameSize(size_t dataSize);
// The same frame written into out; its size, or 0 when it does not fit out or
// the data is beyond kMaxFrameData.
size_t EncodeFrameInto(uint8_t cmd, std::span<const uint8_t> data, std::span<uint8_t> out);

// Which lengths count as a frame.
enum class FrameRules {
    // Serial line: short LEN 0x01-0x7C (0x7D-0x7F are neither form), long LEN 1..maxLongLen.
    Line,
    // Resource page data: any one-byte LEN below 0x80 but 0, any nonzero 15-bit long LEN.
    PageData,
};

enum class FrameStatus {
    Complete,   // LEN is valid and the end byte is 0xAA (the sum is reported apart)
    Incomplete, // the bytes available end before the frame does
    BadLength,
    BadEnd,
};

// The layout of a frame whose 0x55 is at relative position 0.
struct FrameLayout {
    FrameStatus status = FrameStatus::Incomplete;
    bool longForm = false;
    uint16_t len = 0;      // CMD + DATA bytes
    size_t cmdOffset = 0;  // 2 short, 3 long
    size_t size = 0;       // whole frame, 0x55 to 0xAA
    bool sumOk = false;    // checked only when Complete
    // Where a walk resumes when it does not take this frame: after the 0x55, or
    // after the first length byte when the length has two bytes.
    size_t resyncOffset = 1;

    size_t dataOffset() const { return cmdOffset + 1; }
    size_t dataLength() const { return len ? len - 1u : 0u; }
};

// Reads the frame layout from a byte source: at(k) gives byte k after the 0x55
// (k < available). Templated so that a ring buffer reads through it too.
template <class ByteAt>
    requires std::invocable<ByteAt, size_t>
FrameLayout ReadFrameLayout(ByteAt at, size_t available, FrameRules rules,
                            uint16_t maxLongLen = kLongLenLimit - 1)
{
    FrameLayout f;
    if (available < 2)
        return f;
    uint8_t l = at(1);
    if (l & 0x80) {
        f.longForm = true;
        f.resyncOffset = 2;
        if (available < 3)
            return f;
        f.len = uint16_t(((l << 8) | at(2)) & 0x7FFF);
        f.cmdOffset = 3;
        bool lenOk = f.len != 0 && (rules == FrameRules::PageData || f.len <= maxLongLen);
        if (rules == FrameRules::Line && f.len >= kLongLenLimit)
            lenOk = false;
        if (!lenOk) {
            f.status = FrameStatus::BadLength;
            return f;
        }
    } else {
        f.len = l;
        f.cmdOffset = 2;
        bool lenOk = l != 0 && (rules == FrameRules::PageData || l <= kShortLenMax);
        if (!lenOk) {
            f.status = FrameStatus::BadLength;
            return f;
        }
    }
    f.size = f.cmdOffset + f.len + 2;
    if (available < f.size)
        return f;
    if (at(f.size - 1) != kFrameEnd) {
        f.status = FrameStatus::BadEnd;
        return f;
    }
    // Summed only once the end byte matches, so a walk over bytes that merely
    // look like frame starts stays linear.
    uint8_t sum = 0;
    for (size_t k = 0; k < f.len; ++k)
        sum = uint8_t(sum + at(f.cmdOffset + k));
    f.sumOk = sum == at(f.cmdOffset + f.len);
    f.status = FrameStatus::Complete;
    return f;
}

inline FrameLayout ReadFrameLayout(std::span<const uint8_t> bytes, size_t start, FrameRules rules,
                                   uint16_t maxLongLen = kLongLenLimit - 1)
{
    if (start >= bytes.size())
        return {};
    auto tail = bytes.subspan(start);
    return ReadFrameLayout([tail](size_t k) { return tail[k]; }, tail.size(), rules, maxLongLen);
}

// One frame found by a walk; offsets are into the walked span.
struct WalkedFrame {
    size_t start = 0; // the 0x55
    size_t end = 0;   // one past the 0xAA
    uint8_t cmd = 0;
    std::span<const uint8_t> data;
    bool sumOk = false;
};

// The lenient walk over page data: bytes other than 0x55 are passed over; a
// frame that runs past the end ends the walk (or is passed over, with
// Truncated::Resync); a frame whose end byte is
// not 0xAA (or whose command the filter refuses) is not taken and the walk goes
// on at its resync position. The checksum is not checked.
class FrameWalker {
public:
    enum class Resync {
        AfterStart,  // the byte after the 0x55
        AfterLength, // after the first length byte when the length has two bytes
    };

    // What a frame that runs past the end does to the walk.
    enum class Truncated {
        EndWalk, // the walk ends
        Resync,  // the walk goes on at the frame's resync position
    };

    explicit FrameWalker(std::span<const uint8_t> bytes, size_t start = 0,
                         Resync resync = Resync::AfterStart,
                         std::optional<uint8_t> onlyCommand = std::nullopt,
                         Truncated truncated = Truncated::EndWalk)
        : bytes_(bytes), pos_(start), resync_(resync), onlyCommand_(onlyCommand), truncated_(truncated)
    {
    }

    // The next taken frame, or nullopt when the walk has ended.
    std::optional<WalkedFrame> Next();
    size_t position() const { return pos_; }

private:
    std::span<const uint8_t> bytes_;
    size_t pos_;
    Resync resync_;
    std::optional<uint8_t> onlyCommand_;
    Truncated truncated_;
};

} // namespace tavi
