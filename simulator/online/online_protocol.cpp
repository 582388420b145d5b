/*
 * Builds and parses the byte layouts of the on-line packets. The identification answer is read at
 * fixed little-endian offsets. The erase request carries the file length in either byte order. The
 * U-disk request is a three-byte tag followed by the password, with a masked twin for the log.
 */
#include "simulator/online/online_protocol.h"

#include "platform/byte_reader.h"

#include <algorithm>

namespace tavi {
namespace {

constexpr uint16_t kSeriesC = 0xAAAA;
constexpr uint16_t kSeriesH = 0xBBBB;
constexpr uint8_t kMaskByte = '*';

} // namespace

ModuleSeries HandshakeAnswer::Series() const
{
    // The top 16 bits pick the series: 0xAAAA1234 gives C, and any value but the two listed gives
    // Mini.
    switch (moduleType >> 16) {
    case kSeriesC: return ModuleSeries::C;
    case kSeriesH: return ModuleSeries::H;
    default: return ModuleSeries::Mini;
    }
}

std::optional<HandshakeAnswer> DecodeHandshakeAnswer(std::span<const uint8_t> data)
{
    // The furthest field read ends at offset 32, within the 35 bytes required.
    if (data.size() < kHandshakeAnswerMinData)
        return std::nullopt;
    ByteReader r(data);
    HandshakeAnswer a;
    a.firmwareVersion = r.U32LeAt(0);
    a.moduleType = r.U32LeAt(8);
    a.width = r.U16LeAt(16);
    a.height = r.U16LeAt(18);
    a.capacity = r.U32LeAt(20);
    a.guiRam = r.U32LeAt(28);
    return a;
}

std::array<uint8_t, 8> EraseRequestData(uint32_t fileLength, bool bigEndian)
{
    std::array<uint8_t, 8> data{};
    for (int k = 0; k < 4; ++k) {
        uint8_t byte = uint8_t(fileLength >> (8 * k));
        // Bytes 0-3 stay zero; for length 0x00012345, bytes 4-7 are 00 01 23 45 big-endian and 45
        // 23 01 00 otherwise.
        data[bigEndian ? 7 - k : 4 + k] = byte;
    }
    return data;
}

std::vector<uint8_t> UDiskRequestData(bool lock, const UDiskPassword& password)
{
    // Sized at once: inserting after a 3-byte list makes GCC 12 warn falsely (-Warray-bounds).
    std::vector<uint8_t> data(3 + password.size());
    data[0] = 'U';
    data[1] = 'O';
    data[2] = uint8_t(lock ? 'F' : 'N');
    std::copy(password.begin(), password.end(), data.begin() + 3);
    return data;
}

std::vector<uint8_t> MaskedUDiskRequestData(bool lock)
{
    UDiskPassword masked;
    // The masked request has the same length and header as the real one, so the log keeps its
    // layout without the password.
    masked.fill(kMaskByte);
    return UDiskRequestData(lock, masked);
}

} // namespace tavi
