#pragma once
// Conversion of module texts (GBK and the vector fonts' code pages) through iconv.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavi {

// The iconv name of a Windows code page number (936 -> "GBK"), or nullopt for a
// number this codec does not know. Nothing is guessed.
std::optional<std::string> CodePageName(uint16_t codePage);

// Each conversion yields nullopt when the converter is missing or the input is
// not valid in the source encoding.
std::optional<std::string> ConvertToUtf8(uint16_t codePage, std::span<const uint8_t> bytes);
std::optional<std::u16string> ConvertToUtf16(uint16_t codePage, std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> ConvertFromUtf8(uint16_t codePage, std::string_view text);

// GBK is the module's own text encoding (code page 936).
inline constexpr uint16_t kGbkCodePage = 936;
inline std::optional<std::string> GbkToUtf8(std::span<const uint8_t> bytes)
{
    return ConvertToUtf8(kGbkCodePage, bytes);
}
inline std::optional<std::u16string> GbkToUtf16(std::span<const uint8_t> bytes)
{
    return ConvertToUtf16(kGbkCodePage, bytes);
}
inline std::optional<std::vector<uint8_t>> Utf8ToGbk(std::string_view text)
{
    return ConvertFromUtf8(kGbkCodePage, text);
}

// GBK bytes of a UTF-16 text written into out, for a secret that must not be
// copied into buffers this program cannot wipe: ASCII is taken as it is, every
// other character is converted on its own. The byte count, or nullopt when a
// character has no GBK form or out is too short.
std::optional<size_t> Utf16ToGbkInto(std::span<const char16_t> text, std::span<uint8_t> out);

} // namespace tavi
