#pragma once
// The number keypad's definition item (type 0xE1): size, value rectangle and
// its colour, the keys, the picture format and the picture, little-endian.

#include <cstdint>
#include <optional>
#include <vector>

#include "writers/body_records.h"
#include "writers/tvr_writer.h"

namespace tavi::test {

struct KeypadKeyDef {
    RecordRect rect; // relative to the keypad, edges included
    uint8_t code = 0;
};

struct NumberKeypadDef {
    uint16_t width = 0;
    uint16_t height = 0;
    RecordRect box;          // the value rectangle, relative
    uint16_t boxColor = 0;
    std::vector<KeypadKeyDef> keys;
    uint16_t format = 0x10;  // RGB565
    // width x height RGB565 pixels, row by row; empty: filled with fill.
    std::vector<uint16_t> picture;
    uint16_t fill = 0;
    // Cuts the item after this many bytes (a truncated definition).
    std::optional<size_t> cutAt;
};

TvrItem NumberKeypadItem(const NumberKeypadDef& def);

// A calculator-like keypad of keyW x keyH keys: the value rectangle on top,
// then rows 7 8 9 <-, 4 5 6 C, 1 2 3 -, 0 . OK X, each key labelled and
// framed, on a picture in the given colours.
NumberKeypadDef LabelledKeypad(uint16_t keyW, uint16_t keyH, uint16_t face, uint16_t keyColor, uint16_t ink);

} // namespace tavi::test
