#pragma once
// One line of the communication log: where the packet comes from, every byte
// of its frame in hexadecimal, a tab, the comment and "\r\n". A pure function
// of the edition and the packet.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/edition.h"

namespace tavi {

enum class LogDirection : uint8_t {
    FromModule, // "<-Tavi:" an answer or report of the module
    FromMcu,    // "MCU->:"  received from the MCU by the simulated module
    ToModule,   // "SMCU->:" sent by the PC to a real module
};

// The frame as the line carries it (the long form past 123 data bytes); the
// password and the sum of the U-disk lock and unlock packets are masked.
std::string FormatPacketLine(Edition edition, LogDirection direction, uint8_t cmd, std::span<const uint8_t> data);
// A run of received bytes that belongs to no frame: the bytes as they came.
std::string FormatRawLine(Edition edition, LogDirection direction, std::span<const uint8_t> bytes);
// A line of the program's own.
std::string FormatNoteLine(std::string_view text);

} // namespace tavi
