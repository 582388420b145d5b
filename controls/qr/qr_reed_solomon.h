#pragma once
// Reed-Solomon error correction over GF(256) with the field polynomial 0x11D
// and the generator polynomials of QR Code (roots alpha^0 .. alpha^(n-1)).

#include <cstdint>
#include <span>

namespace tavi {

// Writes the ec.size() [1, 30] error-correction codewords of a data block.
void QRReedSolomon(std::span<const uint8_t> block, std::span<uint8_t> ec);

} // namespace tavi
