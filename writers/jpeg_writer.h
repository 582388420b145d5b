#pragma once
// Builds JPEG files in code with libjpeg's compressor, for the tests and
// benchmarks: colour (3 samples a pixel, red, green, blue) or grey (1), no
// chroma subsampling, rows top first.

#include <cstdint>
#include <vector>

namespace tavi::test {

std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, int components, const std::vector<uint8_t>& samples,
                                int quality = 95, bool progressive = false);

} // namespace tavi::test
