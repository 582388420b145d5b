#pragma once
// The module matrix of a QR symbol: function patterns, data placement, mask
// pattern 000, format and version information.

#include "controls/qr/qr_work_state.h"

#include <cstddef>
#include <cstdint>

namespace tavi {

// Format information of a level [0, 3] and mask [0, 7]: BCH(15,5), XOR 0x5412.
uint32_t QRFormatBits(int level, int mask);

// Version information of a version [7, 40]: BCH(18,6).
uint32_t QRVersionBits(int version);

// Builds state.matrix (state.size x state.size flags) from state.version,
// state.level and the interleaved state.codewords.
void QRBuildMatrix(QRWorkState& state);

// True when the module at (row, column) of a built matrix is dark.
inline bool QRIsDark(const QRWorkState& state, int row, int column)
{
    return (state.matrix[size_t(row) * size_t(state.size) + size_t(column)] &
            (kQRDarkFunction | kQRMaskedBit)) != 0;
}

} // namespace tavi
