#pragma once
// The module RAM that the pages and their controls need: the largest page
// payload plus a fixed or computed amount per control definition record.

#include <cstdint>
#include <span>

#include "resource/resource_format.h"

namespace tavi {

// The bytes one control definition needs; `len` is the frame's length value and
// `record` the data after the command (the type byte first).
uint32_t ControlRamBytes(uint16_t len, std::span<const uint8_t> record);

// Walks every page's payload (after its 128-byte header) for control definitions.
uint32_t EstimateRamNeed(std::span<const GuiPageEntry> pages, std::span<const uint8_t> pageData);

} // namespace tavi
