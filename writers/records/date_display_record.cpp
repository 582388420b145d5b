/*
 * Writes the date record as the time display's fields under type 0x14.
 */
#include "writers/records/date_display_record.h"

namespace tavi::test {

std::vector<uint8_t> DateDisplayRecordFrame(const DateDisplayRecord& record)
{
    return ClockDisplayRecordFrame(0x14, record);
}

} // namespace tavi::test
