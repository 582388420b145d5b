#pragma once
// The record of a date display (type 0x14): the time display's fields.

#include <cstdint>
#include <vector>

#include "writers/records/time_display_record.h"

namespace tavi::test {

using DateDisplayRecord = TimeDisplayRecord;

std::vector<uint8_t> DateDisplayRecordFrame(const DateDisplayRecord& record);

} // namespace tavi::test
