// Encodes fuzzed texts, as an MCU's value writes deliver them: the first byte
// picks the level (any value; above 3 counts as H), the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "controls/qr/qr_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    std::vector<uint8_t> modules(177 * 177, 0xEE);
    int version = 0;
    uint16_t side = 0;
    tavi::CQREncoder encoder;
    if (encoder.Encode(version, side, std::span(data + 1, size - 1), modules, data[0]) != 0)
        return 0;
    if (version < 1 || version > 40 || side != 4 * version + 17)
        std::abort();
    for (size_t i = 0; i < size_t(side) * side; ++i)
        if (modules[i] > 1)
            std::abort();
    return 0;
}
