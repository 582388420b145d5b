#pragma once
// Splits a text into QR mode segments and merges neighbours where one
// segment costs fewer bits than two.

#include "controls/qr/qr_work_state.h"

#include <cstdint>
#include <span>

namespace tavi {

// Bits of one segment of `length` text bytes in version group [0, 2]: mode
// indicator, character count and data.
int64_t QRSegmentBits(int mode, int64_t length, int group);

// Mode of the character at text[at]: Kanji takes that byte and the next.
int QRClassifyAt(std::span<const uint8_t> text, size_t at);

// Splits the text (at most 7089 bytes) into segments for the version group
// and merges them (state.segments); returns the bits of the stream they make.
int64_t QRSegmentText(QRWorkState& state, std::span<const uint8_t> text, int group);

} // namespace tavi
