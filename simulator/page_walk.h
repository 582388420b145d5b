#pragma once
// The walk over one page's data: the 128-byte page header, then module frames
// (drawing elements, control records, and action records from the first
// command 0xC0 on), taken through the shared frame walker.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "resource/module_packet.h"

namespace tavi {

inline constexpr size_t kPageFramesStart = 128;
inline constexpr uint8_t kActionRecordCommand = 0xC0;
inline constexpr size_t kNoActions = size_t(-1);

// Visits the frames before the first action record, in page order, until
// visit returns false. Gives the offset of the first action record's 0x55
// (whatever its end byte), or kNoActions when the walk ended before one.
size_t WalkPageDrawing(std::span<const uint8_t> page, const std::function<bool(const WalkedFrame&)>& visit);

// Visits every frame of the page, action records included.
void WalkPageFrames(std::span<const uint8_t> page, const std::function<void(const WalkedFrame&)>& visit);

} // namespace tavi
