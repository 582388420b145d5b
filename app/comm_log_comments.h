#pragma once
// The comments of the communication log: what a packet is, decoded from its
// command code, its data and (for reports) the control type code in them.
// Bytes a packet does not carry read as zeros. Each starts with "//".

#include <cstdint>
#include <span>
#include <string>

#include "platform/edition.h"

namespace tavi {

// A packet from the module side (an answer or a report); empty for commands
// the log does not name.
std::string SentPacketComment(Edition edition, uint8_t cmd, std::span<const uint8_t> data);
// A packet to the module (from the MCU or from the PC); the password of the
// U-disk lock and unlock packets stands as asterisks.
std::string ReceivedPacketComment(Edition edition, uint8_t cmd, std::span<const uint8_t> data);
// A run of received bytes that belongs to no frame.
std::string UnrecognizedComment(Edition edition);

} // namespace tavi
