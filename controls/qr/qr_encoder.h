#pragma once
// QR Code encoder: a text to the module matrix of a Model 2 symbol, versions
// 1-40, levels L, M, Q and H, the smallest version that holds the text, mask
// pattern 000, no quiet zone.

#include "controls/qr/qr_work_state.h"

#include <cstdint>
#include <span>

namespace tavi {

// Encodes the text (up to its first NUL, at most 7089 bytes) at a level
// [0, 3] into state: version, size and matrix flags. False for an empty
// text or one that no version holds at the level.
bool QREncode(QRWorkState& state, std::span<const uint8_t> text, int level);

class CQREncoder {
public:
    // Encodes the text (up to its first NUL) at a level; above 3 counts as H.
    // On success writes the version, the size [21, 177] and size x size
    // module bytes row by row (1 dark, 0 light) and returns 0. Returns 1 and
    // writes nothing when the text is empty, fits no version, or modules
    // holds fewer than size x size bytes.
    uint8_t Encode(int& version, uint16_t& size, std::span<const uint8_t> text, std::span<uint8_t> modules,
                   uint8_t level);
};

} // namespace tavi
