#pragma once
// The module's answer to the identification request: 36 bytes, little-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <QString>

#include "platform/edition.h"

namespace tavi {

inline constexpr size_t kHandshakeAnswerSize = 36;

enum class ModuleSeries : uint8_t { C, H, Mini };

struct HandshakeAnswer {
    uint32_t firmware = 0;
    uint32_t moduleType = 0;  // bits 16-31 the series, bits 0-15 the model code
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t capacity = 0;    // bytes
    uint32_t guiRam = 0;      // bytes

    ModuleSeries Series() const;
    uint16_t ModelNumber() const { return uint16_t((moduleType & 0xFFFF) / 100); }
};

// None when the answer is shorter than 36 bytes.
std::optional<HandshakeAnswer> DecodeHandshakeAnswer(std::span<const uint8_t> data);
// What the programming page's help field shows of a connected module.
QString HandshakeAnswerText(const HandshakeAnswer& answer, Edition edition);

} // namespace tavi
