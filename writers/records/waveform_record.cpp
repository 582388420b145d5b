/*
 * Builds a waveform record's payload and frame. The fixed fields and four channel colours come
 * first, then the optional step and column fields. The frame wraps the payload under command 0xE0.
 */
#include "writers/records/waveform_record.h"

#include "resource/module_packet.h"

namespace tavi::test {

std::vector<uint8_t> WaveFormRecordPayload(const WaveFormRecord& r)
{
    RecordPayload p(0x11, r.id, r.rect);
    p.U8(r.style).U8(r.hold).U8(r.gridX).U8(r.gridY).U8(r.channels).U16(r.backColor).U16(r.gridColor);
    // All four colours are written whatever the value of channels.
    for (uint16_t c : r.colors)
        p.U16(c);
    // The step is passed with 1 as its second argument, unlike the column fields.
    p.U8(r.step, 1).U8(r.seeThrough).U8(r.columnWidth).U16(r.columnPitch);
    return p.Payload();
}

std::vector<uint8_t> WaveFormRecordFrame(const WaveFormRecord& record)
{
    return EncodeFrame(0xE0, WaveFormRecordPayload(record));
}

} // namespace tavi::test
