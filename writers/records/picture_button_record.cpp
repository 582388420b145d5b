/*
 * Builds a picture button's record payload and frame. The fixed fields run up to the toggle state,
 * followed by one empty slot, then the optional link, report, disabled picture, transparency and
 * merge mode. The frame wraps the payload under command 0xE0.
 */
#include "writers/records/picture_button_record.h"

#include "resource/module_packet.h"

namespace tavi::test {

std::vector<uint8_t> PictureButtonRecordPayload(const PictureButtonRecord& r)
{
    RecordPayload p(0x21, r.id, r.rect);
    p.U8(r.kind).U8(r.look).U16(r.upPicture).U16(r.downPicture).U8(r.toggleState);
    // An empty optional fills the byte between the toggle state and the link.
    p.U8(std::optional<uint8_t>{}); // not used
    p.U16(r.link, 0xFFFF).U8(r.reportToMcu, 1).U16(r.disabledPicture, 0xFFFF);
    p.U8(r.transparent).U8(r.mergeMode);
    return p.Payload();
}

std::vector<uint8_t> PictureButtonRecordFrame(const PictureButtonRecord& record)
{
    return EncodeFrame(0xE0, PictureButtonRecordPayload(record));
}

} // namespace tavi::test
