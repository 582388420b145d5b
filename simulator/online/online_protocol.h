#pragma once
// The packets the PC exchanges with a real module on-line: the
// identification request and the module's answer (HandshakeAnswer), the erase
// request, the download's data packets and the U-disk lock and unlock. The
// control panel's request codes are in panel_request.h.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/secure_wipe.h"

namespace tavi {

// The module commands of the on-line connection.
inline constexpr uint8_t kCmdIdentify = 0x00;
inline constexpr uint8_t kCmdErase = 0x10;
inline constexpr uint8_t kCmdDataPacket = 0x12;
inline constexpr uint8_t kCmdReset = 0xC0;
inline constexpr uint8_t kCmdNumberKeysOn = 0xC1;
inline constexpr uint8_t kCmdNumberKeysOff = 0xC2;
inline constexpr uint8_t kCmdSetTime = 0xD0;
inline constexpr uint8_t kCmdSetDate = 0xD2;
inline constexpr uint8_t kCmdReadValue = 0xE0;
inline constexpr uint8_t kCmdSwitchPage = 0xE8;
inline constexpr uint8_t kCmdKey = 0xEA;
inline constexpr uint8_t kCmdReport = 0xEB;
inline constexpr uint8_t kCmdSelect = 0xEC;
inline constexpr uint8_t kCmdUDiskLock = 0xF8;
inline constexpr uint8_t kCmdUDiskUnlock = 0xF9;

// The identification request's text; the module's firmware only checks that
// the request carries eight bytes.
inline constexpr std::array<uint8_t, 8> kIdentificationText = {'T', 'A', 'V', 'I', '-', 'S', 'I', 'M'};

// ConnectPhase: how far a connect and download have come.
enum class ConnectPhase : uint8_t { Idle = 0, Connected = 1, EraseSent = 2, Transfer = 3 };

// Download state: how the file goes to the module.
enum class DownloadState : uint8_t { Idle = 0, Acknowledged = 1, RawStream = 2 };

// Both transfers cut the file into blocks of at most 32 bytes.
inline constexpr uint32_t kDownloadBlock = 32;
// The raw stream reports its progress once per this many bytes.
inline constexpr uint32_t kDownloadProgressStep = 1024;

enum class ModuleSeries : uint8_t { C, H, Mini };

// The module's identification answer: 36 bytes, little-endian.
struct HandshakeAnswer {
    uint32_t firmwareVersion = 0;
    uint32_t moduleType = 0; // bits 16-31 the series, bits 0-15 the model code
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t capacity = 0;   // bytes
    uint32_t guiRam = 0;     // bytes

    ModuleSeries Series() const;
    uint16_t ModelNumber() const { return uint16_t((moduleType & 0xFFFF) / 100); }
};

inline constexpr size_t kHandshakeAnswerSize = 36;
// The module's answer carries 35 data bytes at least; the byte after them (the
// frame's sum) completes the 36 of the record, whose last four are unused.
inline constexpr size_t kHandshakeAnswerMinData = 35;

// None when the data is shorter than an answer.
std::optional<HandshakeAnswer> DecodeHandshakeAnswer(std::span<const uint8_t> data);

// The erase request's data: four zero bytes, then the file length,
// big-endian for the C series, little-endian for the others.
std::array<uint8_t, 8> EraseRequestData(uint32_t fileLength, bool bigEndian);

// The U-disk password as the dialog takes it: exactly 8 bytes, wiped by
// every copy when it goes.
using UDiskPassword = SecretBytes<8>;
inline constexpr size_t kUDiskPasswordOffset = 3;

// "UOF" (lock) or "UON" (unlock), then the 8 password bytes.
std::vector<uint8_t> UDiskRequestData(bool lock, const UDiskPassword& password);
// The same data with the password bytes replaced, for the log.
std::vector<uint8_t> MaskedUDiskRequestData(bool lock);

} // namespace tavi
