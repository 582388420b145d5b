/*
 * Reads a serial event's frame data at ring positions and formats the text of port error boxes.
 */
#include "simulator/serial/com_event.h"

#include "platform/byte_reader.h"
#include "simulator/serial/frame_scanner.h"

#include <cstring>

namespace tavi {
namespace {

// The position minus the event's start, wrapped to the ring. A frame starting at 2046 has DATA[3]
// at position 1: (1 - 2046) & 2047 = 3.
size_t OffsetInData(const ComEvent& event, uint16_t pos)
{
    return size_t((pos - event.position) & kRingMask);
}

// Returns the position before the step, so the read uses the old position while pos moves on by
// the read's width.
uint16_t Advance(uint16_t& pos, uint16_t count)
{
    uint16_t at = pos;
    pos = uint16_t((pos + count) & kRingMask);
    return at;
}

} // namespace

uint8_t ComEvent::ReadByte(uint16_t& pos) const
{
    return ByteReader(bytes).U8At(OffsetInData(*this, Advance(pos, 1)));
}

uint16_t ComEvent::ReadU16(uint16_t& pos) const
{
    return ByteReader(bytes).U16BeAt(OffsetInData(*this, Advance(pos, 2)));
}

uint32_t ComEvent::ReadU32(uint16_t& pos) const
{
    return ByteReader(bytes).U32BeAt(OffsetInData(*this, Advance(pos, 4)));
}

std::string ComErrorText(const std::string& call, int error, const std::string& devicePath)
{
    char buffer[256] = {};
    // This form of strerror_r returns the text pointer, which need not point into buffer.
    const char* systemText = strerror_r(error, buffer, sizeof buffer);
    return "WARNING:  " + call + " Failed with the following error: \n" + systemText + "\nPort: " +
           devicePath + "\n";
}

} // namespace tavi
