#pragma once
// The data bit stream of a QR symbol: the version chosen for the segmented
// text, and the segments written in their modes' encodings.

#include "controls/qr/qr_work_state.h"

#include <cstdint>
#include <span>

namespace tavi {

// Appends the low `count` bits [0, 32] of value, most significant first.
// False, with nothing written, when the stream would pass its 23648 bits.
bool QRPutBits(QRWorkState& state, uint32_t value, int count);

// Segments the text and writes the stream from bit 0; false when the stream
// would pass 23648 bits.
bool QRBuildBitStream(QRWorkState& state, std::span<const uint8_t> text, int group);

// Smallest version at state.level whose data codewords hold the text's
// stream, trying the groups 1-9, 10-26, 27-40 in turn; leaves that stream in
// state.data. 0 when none does.
int QRChooseVersion(QRWorkState& state, std::span<const uint8_t> text);

} // namespace tavi
