/*
 * Builds a slider record frame. Colour fields, picture items, sizes and margins are written in
 * record order, followed by the maximum, a zero word, the link, and the optional report flag.
 */
#include "writers/records/slider_record.h"

namespace tavi::test {

std::vector<uint8_t> SliderRecordFrame(const SliderRecord& r)
{
    RecordPayload p(0x16, r.id, r.rect);
    p.U8(r.orientation).U8(r.kind).U16(r.colorThumbWidth).U16(r.colorThumbHeight);
    p.U16(r.frameColor).U16(r.trackColor).U16(r.fillColor).U16(r.thumbColor);
    p.U8(r.frameWidth).U8(r.trackBackOn).U8(r.bevel);
    p.U16(r.trackPicture).U16(r.fillPicture).U16(r.thumbPicture);
    p.U16(r.pictureThumbWidth).U16(r.pictureThumbHeight).U16(r.startMargin).U16(r.endMargin);
    // A fixed zero word always sits between max and link. Link defaults to 0xFFFF and is always
    // written.
    p.U16(r.trackWidth).U16(r.trackHeight).U16(r.max).U16(0).U16(r.link).U8(r.report);
    return p.Frame();
}

} // namespace tavi::test
