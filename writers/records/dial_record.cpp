/*
 * Writes every dial field through the link unconditionally. The report flag (fallback 1) and the
 * transparent flag (fallback 0) lengthen the record only when one of them is set.
 */
#include "writers/records/dial_record.h"

namespace tavi::test {

std::vector<uint8_t> DialRecordFrame(const DialRecord& r)
{
    return RecordPayload(0x15, r.id, r.rect)
        .U8(r.needleKind)
        .U16(r.background)
        .U16(r.centreX)
        .U16(r.centreY)
        .U16(r.startAngle)
        .U16(r.endAngle)
        .U16(r.maximum)
        .U8(r.needleWidth)
        .U16(r.needleLength)
        .U16(r.needleColor)
        .U16(r.needlePicture)
        .U16(r.pivotX)
        .U16(r.pivotY)
        .U16(r.link)
        .U8(r.reportToMcu, 1)
        .U8(r.transparent, 0)
        .Frame();
}

} // namespace tavi::test
