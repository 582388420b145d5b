#pragma once
// Undoing the PNG row filters (None, Sub, Up, Average, Paeth) of one scanline.

#include <cstdint>
#include <span>

namespace tavi {

// `row` holds the scanline's bytes after its filter-type byte; `prior` the
// previous row's (already unfiltered) bytes or null for the first row; `bpp`
// bytes per complete pixel, at least 1. Filter 0 and types above 4 leave the
// row as stored.
void PngUnfilterRow(uint8_t filter, std::span<uint8_t> row, const uint8_t* prior, unsigned bpp);

} // namespace tavi
