/*
 * Builds the 0xEB event report and lays it out as seven bytes: id high, id low, type, then the
 * four data bytes.
 */
#include "controls/body_report.h"

namespace tavi {

std::array<uint8_t, kReportDataSize> BodyReport::Payload() const
{
    return {uint8_t(bodyId >> 8), uint8_t(bodyId), type, d[0], d[1], d[2], d[3]};
}

BodyReport ReportOf(uint16_t bodyId, uint8_t type, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3)
{
    return BodyReport{bodyId, type, {d0, d1, d2, d3}};
}

} // namespace tavi
