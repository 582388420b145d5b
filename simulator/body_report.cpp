/*
 * Packs a report as id high byte, id low byte, type and four data bytes, and routes reports by
 * simulator mode.
 */
#include "simulator/body_report.h"

namespace tavi {

std::array<uint8_t, kReportDataSize> BodyReport::Payload() const
{
    return {uint8_t(bodyId >> 8), uint8_t(bodyId), type, d[0], d[1], d[2], d[3]};
}

ReportRoute RouteReports(uint8_t simulatorMode, bool portOpen)
{
    return {simulatorMode != 2, simulatorMode == 0 && portOpen};
}

} // namespace tavi
