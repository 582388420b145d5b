/*
 * Finds a control type's value row by a linear scan and turns written value bytes into a number;
 * BodyDataTable gives no rows, so a lookup over it finds none.
 */
#include "simulator/body_data_table.h"

#include "platform/byte_reader.h"

namespace tavi {

std::span<const BodyDataRow> BodyDataTable()
{
    // Each control class adds its row here.
    return {};
}

const BodyDataRow* FindBodyDataRow(std::span<const BodyDataRow> table, uint8_t type)
{
    for (const BodyDataRow& row : table)
        if (row.type == type)
            return &row;
    return nullptr;
}

uint32_t ReadWriteValue(std::span<const uint8_t> value)
{
    ByteReader r(value);
    switch (value.size()) {
    case 1:
        return r.U8At(0);
    case 2:
        return r.U16BeAt(0);
    case 3:
        // Three bytes 01 02 03 give 0x01 shifted up 16 bits ORed with 0x0203 as u16, which is
        // 0x010203.
        return uint32_t(r.U8At(0)) << 16 | r.U16BeAt(1);
    default:
        return r.U32BeAt(0);
    }
}

} // namespace tavi
