/*
 * Builds a QR display record frame. A shared display ends with its source id; any other display
 * writes a zero word, the maximum length, the count and the text.
 */
#include "writers/records/qr_display_record.h"

namespace tavi::test {

std::vector<uint8_t> QrDisplayRecordFrame(const QrDisplayRecord& r)
{
    RecordPayload p(0x17, r.id, r.rect);
    p.U8(r.leaveMargins).U16(r.lightColor).U16(r.darkColor).U8(r.sharedText);
    if (r.sharedText)
        return p.U16(r.sourceId).Frame();
    return p.U16(0)
        .U16(r.maxLength)
        .U16(r.textCount.value_or(uint16_t(r.text.size())))
        .Bytes(r.text)
        .Frame();
}

} // namespace tavi::test
