#pragma once
// Frames that carry their number, for the tests that push many through the
// port and check that each arrives once, in order: frame i is command 0x70
// with 200 data bytes, i big-endian first, then bytes that follow from i.

#include "resource/module_packet.h"
#include "simulator/serial/com_event.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavi::test {

inline constexpr size_t kNumberedDataSize = 200;
inline constexpr size_t kNumberedFrameSize = kNumberedDataSize + 5;

inline std::vector<uint8_t> NumberedData(uint32_t number)
{
    std::vector<uint8_t> data(kNumberedDataSize);
    for (size_t k = 0; k < data.size(); ++k)
        data[k] = uint8_t(number * 7 + k);
    data[0] = uint8_t(number >> 24);
    data[1] = uint8_t(number >> 16);
    data[2] = uint8_t(number >> 8);
    data[3] = uint8_t(number);
    return data;
}

// The number frame data carries (its first four bytes).
inline uint32_t NumberOf(const std::vector<uint8_t>& data)
{
    if (data.size() < 4)
        return 0;
    return uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
}

// Frames first to first + count - 1, back to back.
inline std::vector<uint8_t> NumberedFrames(uint32_t first, uint32_t count)
{
    std::vector<uint8_t> line;
    line.reserve(size_t(count) * kNumberedFrameSize);
    for (uint32_t i = first; i < first + count; ++i) {
        std::vector<uint8_t> frame = EncodeFrame(0x70, NumberedData(i));
        line.insert(line.end(), frame.begin(), frame.end());
    }
    return line;
}

// Takes the events as the window gets them: each must be the next frame.
struct NumberedArrivals {
    uint32_t next = 0;
    size_t wrong = 0; // anything else: another event, a frame out of order or changed

    void Take(const ComEvent& event)
    {
        if (event.kind == ComEventKind::Frame && event.cmd == 0x70 && event.bytes == NumberedData(next))
            ++next;
        else
            ++wrong;
    }
};

} // namespace tavi::test
