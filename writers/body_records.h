#pragma once
// Control records for .tvr pages, built from named fields. Each control type
// has a struct of its tail fields (defaults as its type reads them when the
// record is shorter) and a builder that writes the common fields, then the
// tail in record order up to the last field that is set, so that LEN follows
// from the fields a test sets. Optional trailing fields are std::optional.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavi::test {

struct RecordRect {
    uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A control record's payload: bytes 0-10 (type, id, rectangle), then the tail.
class RecordPayload {
public:
    RecordPayload(uint8_t type, uint16_t id, RecordRect rect);

    // Fields every record of the type has.
    RecordPayload& U8(uint8_t v);
    RecordPayload& U16(uint16_t v);
    RecordPayload& Bytes(const std::vector<uint8_t>& v);
    // Trailing fields: written as their fallback when unset, and the payload
    // ends after the last one that is set.
    RecordPayload& U8(const std::optional<uint8_t>& v, uint8_t fallback = 0);
    RecordPayload& U16(const std::optional<uint16_t>& v, uint16_t fallback = 0);

    std::vector<uint8_t> Payload() const;
    // The record as a page frame (command 0xE0).
    std::vector<uint8_t> Frame() const;

private:
    // Writes a field; the payload's end moves past it only when it is set.
    RecordPayload& Trailing(bool set, const std::function<void()>& write);

    std::vector<uint8_t> bytes_;
    size_t end_ = 0;
};

} // namespace tavi::test
