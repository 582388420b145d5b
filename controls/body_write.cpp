/*
 * Reads a written value as a big-endian unsigned number whose width follows its byte count; for
 * example, 01 02 03 gives 0x010203.
 */
#include "controls/body_write.h"

#include "platform/byte_reader.h"

namespace tavi {

uint32_t ReadWriteValue(std::span<const uint8_t> value)
{
    ByteReader r(value);
    switch (value.size()) {
    case 1:
        return r.U8At(0);
    case 2:
        return r.U16BeAt(0);
    case 3:
        return uint32_t(r.U8At(0)) << 16 | r.U16BeAt(1);
    default:
        return r.U32BeAt(0);
    }
}

} // namespace tavi
