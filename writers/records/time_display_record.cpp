/*
 * Builds clock-style display records, with time displays using type 0x13. The shared builder
 * writes the fields in record order and ends with the optional vector flag and size.
 */
#include "writers/records/time_display_record.h"

namespace tavi::test {

// The type parameter lets another display type reuse this exact layout.
std::vector<uint8_t> ClockDisplayRecordFrame(uint8_t type, const TimeDisplayRecord& r)
{
    RecordPayload p(type, r.id, r.rect);
    p.U8(r.clockMode).U8(r.format).U8(r.frameKind).U8(r.align);
    p.U16(r.frameColor).U16(r.backColor).U16(r.secondFont).U16(r.font).U16(r.textColor);
    p.U8(r.vectorFlag).U16(r.vectorSize);
    return p.Frame();
}

std::vector<uint8_t> TimeDisplayRecordFrame(const TimeDisplayRecord& record)
{
    return ClockDisplayRecordFrame(0x13, record);
}

} // namespace tavi::test
