#pragma once
// The module keys of the protocol (command 0xEA, the control panel's key
// pages, a placed number keypad): the letters and digits are their ASCII codes.

#include <cstdint>

namespace tavi {

inline constexpr uint8_t kModuleKeyEnter = 0x5A;
inline constexpr uint8_t kModuleKeyTab = 0x0D;
inline constexpr uint8_t kModuleKeyUp = 0x75;
inline constexpr uint8_t kModuleKeyLeft = 0x6B;
inline constexpr uint8_t kModuleKeyDown = 0x72;
inline constexpr uint8_t kModuleKeyRight = 0x74;
inline constexpr uint8_t kModuleKeyBackspace = 0x66;
inline constexpr uint8_t kModuleKeyDel = 0x71;
inline constexpr uint8_t kModuleKeyClr = 0x0C;
inline constexpr uint8_t kModuleKeyEsc = 0x1B;
inline constexpr uint8_t kModuleKeyZero = 0x30; // '0'..'9' are 0x30-0x39
inline constexpr uint8_t kModuleKeyNine = 0x39;
inline constexpr uint8_t kModuleKeyPoint = 0x2E;
inline constexpr uint8_t kModuleKeyMinus = 0x2D;

} // namespace tavi
