/*
 * Accumulates a record payload in bytes_, while end_ marks where the payload stops. Plain fields
 * always move end_ to the end. Trailing fields write their bytes but move it only when set, so an
 * unset field is kept only if a later field is set.
 */
#include "writers/body_records.h"

#include "resource/module_packet.h"

namespace tavi::test {

RecordPayload::RecordPayload(uint8_t type, uint16_t id, RecordRect rect)
{
    U8(type);
    for (uint16_t v : {id, rect.x0, rect.y0, rect.x1, rect.y1})
        U16(v);
}

RecordPayload& RecordPayload::U8(uint8_t v)
{
    bytes_.push_back(v);
    end_ = bytes_.size();
    return *this;
}

// Writes big-endian: the high byte first, then the low byte through U8, which also advances end_.
RecordPayload& RecordPayload::U16(uint16_t v)
{
    bytes_.push_back(uint8_t(v >> 8));
    return U8(uint8_t(v));
}

RecordPayload& RecordPayload::Bytes(const std::vector<uint8_t>& v)
{
    bytes_.insert(bytes_.end(), v.begin(), v.end());
    end_ = bytes_.size();
    return *this;
}

RecordPayload& RecordPayload::U8(const std::optional<uint8_t>& v, uint8_t fallback)
{
    return Trailing(v.has_value(), [&] { U8(v.value_or(fallback)); });
}

RecordPayload& RecordPayload::U16(const std::optional<uint16_t>& v, uint16_t fallback)
{
    return Trailing(v.has_value(), [&] { U16(v.value_or(fallback)); });
}

RecordPayload& RecordPayload::Trailing(bool set, const std::function<void()>& write)
{
    size_t end = end_;
    write();
    if (!set)
        end_ = end;
    return *this;
}

std::vector<uint8_t> RecordPayload::Payload() const
{
    return {bytes_.begin(), bytes_.begin() + ptrdiff_t(end_)};
}

std::vector<uint8_t> RecordPayload::Frame() const
{
    return EncodeFrame(0xE0, Payload());
}

} // namespace tavi::test
