/*
 * Builds a touch area's record payload and frame. The caption comes with its length byte. An empty
 * slot follows, then the report flag. The vector-size and corner-radius pairs are written together
 * when either is set. The frame wraps the payload under command 0xE0.
 */
#include "writers/records/touch_area_record.h"

#include "resource/module_packet.h"

namespace tavi::test {
namespace {

constexpr uint8_t kType = 0x20;

// Gives nothing when the record is not extended; otherwise 1 if the value was given and 0 if not.
std::optional<uint8_t> FlagOf(bool extended, bool given)
{
    return extended ? std::optional<uint8_t>(given ? 1 : 0) : std::nullopt;
}

} // namespace

std::vector<uint8_t> TouchAreaRecordPayload(const TouchAreaRecord& r)
{
    RecordPayload p(kType, r.id, r.rect);
    p.U8(r.reportFlags).U8(r.pressedLook).U8(r.faceStyle).U16(r.frameColor).U16(r.fillColor);
    p.U16(r.secondFont).U16(r.firstFont).U16(r.textColor);
    // The length byte is captionLength when set, otherwise the caption size cut to 8 bits.
    p.U8(r.captionLength.value_or(uint8_t(r.caption.size()))).Bytes(r.caption);
    // Setting either field writes both flag/value pairs. For example, cornerRadius 4 alone gives a
    // flag of 0, a size of 0, a flag of 1 and a radius of 4.
    bool extended = r.vectorSize || r.cornerRadius;
    // An empty optional fills the slot before the report flag.
    p.U8(std::optional<uint8_t>{}); // not used
    p.U8(r.reportToMcu, 1);
    p.U8(FlagOf(extended, r.vectorSize.has_value()));
    p.U16(extended ? std::optional<uint16_t>(r.vectorSize.value_or(0)) : std::nullopt);
    p.U8(FlagOf(extended, r.cornerRadius.has_value()));
    p.U8(extended ? std::optional<uint8_t>(r.cornerRadius.value_or(0)) : std::nullopt);
    return p.Payload();
}

std::vector<uint8_t> TouchAreaRecordFrame(const TouchAreaRecord& record)
{
    return EncodeFrame(0xE0, TouchAreaRecordPayload(record));
}

} // namespace tavi::test
