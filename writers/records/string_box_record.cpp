/*
 * Builds a string box record frame by chaining every field in record order. The optional report
 * flag, link, keyboard element and size fields come after the fixed tail.
 */
#include "writers/records/string_box_record.h"

namespace tavi::test {

// MaxLength (byte 24) comes before Align (byte 25) in the record.
std::vector<uint8_t> StringBoxRecordFrame(const StringBoxRecord& r)
{
    // The second arguments passed are 1 for reportToMcu and 0xFFFF for link and keyboardElement.
    return RecordPayload(0x23, r.id, r.rect)
        .U8(r.inputType)
        .U8(r.touchLook)
        .U8(r.frameKind)
        .U16(r.frameColor)
        .U16(r.backColor)
        .U16(r.secondFont)
        .U16(r.textFont)
        .U16(r.textColor)
        .U8(r.maxLength)
        .U8(r.align)
        .U8(r.reportToMcu, 1)
        .U16(r.link, 0xFFFF)
        .U16(r.keyboardElement, 0xFFFF)
        .U8(r.sizeFlag)
        .U16(r.textSize)
        .Frame();
}

} // namespace tavi::test
