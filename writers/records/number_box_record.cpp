/*
 * Builds the framed record of a number box. The fixed fields are chained onto a RecordPayload in
 * record order, with the two 32-bit limits as big-endian bytes. The optional tail is chosen by
 * reportOnly. The payload is wrapped in a frame under command 0xE0.
 */
#include "writers/records/number_box_record.h"

#include "resource/module_packet.h"

namespace tavi::test {
namespace {

constexpr uint8_t kNumberBoxType = 0x22;
constexpr uint8_t kRecordCommand = 0xE0;

// Most significant byte first: 0x01020304 gives 01 02 03 04.
std::vector<uint8_t> U32Bytes(uint32_t v)
{
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

} // namespace

std::vector<uint8_t> NumberBoxRecordFrame(const NumberBoxRecord& r)
{
    RecordPayload p(kNumberBoxType, r.id, r.rect);
    p.U8(r.format).U8(r.touchLook).U8(r.frameKind).U16(r.frameColor).U16(r.backColor).U16(r.textFont);
    // Casting minValue to uint32_t keeps its two's-complement bits, so -1 is written as FF FF FF
    // FF.
    p.U16(r.textColor).Bytes(U32Bytes(uint32_t(r.minValue))).Bytes(U32Bytes(r.maxValue)).U8(r.decimals).U8(r.align);
    // Any set reportOnly, even 0, selects the short form and leaves out the link, report, font
    // kind and vector size.
    if (r.reportOnly)
        p.U8(r.reportOnly);
    else
        p.U16(r.link, 0xFFFF).U8(r.report, 1).U8(r.fontKind).U16(r.vectorSize);
    return EncodeFrame(kRecordCommand, p.Payload());
}

} // namespace tavi::test
