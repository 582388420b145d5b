/*
 * Builds the 0x12 record's payload field by field, letting RecordPayload drop the unset trailing
 * fields after the last set one.
 */
#include "writers/records/animation_record.h"

#include "resource/module_packet.h"

namespace tavi::test {

std::vector<uint8_t> AnimationRecordPayload(const AnimationRecord& r)
{
    RecordPayload p(0x12, r.id, r.rect);
    p.U8(r.mode).U8(r.state).U16(r.first).U16(r.last).U16(r.interval).U8(r.loops);
    p.U16(r.link, 0xFFFF).U8(r.reportToMcu, 1).U8(r.transparent).U8(r.mergeMode).U8(r.fileFrames);
    if (r.stem) {
        // The stem's length byte, which is its actual size unless overridden, is a plain field, so
        // a stem keeps every earlier trailing field.
        p.U8(r.stemLength.value_or(uint8_t(r.stem->size())));
        p.Bytes(*r.stem);
    }
    return p.Payload();
}

std::vector<uint8_t> AnimationRecordFrame(const AnimationRecord& record)
{
    return EncodeFrame(0xE0, AnimationRecordPayload(record));
}

} // namespace tavi::test
