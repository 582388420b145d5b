#pragma once
// The working state of one QR encoding. Each call owns its own, so encodings
// may run side by side; the buffers are sized for version 40 and are left
// uninitialised until a step writes them.

#include "controls/qr/qr_tables.h"

#include <array>
#include <cstdint>

namespace tavi {

// One run of the text in one mode. length counts text bytes: characters for
// numeric, alphanumeric and byte segments, two bytes a character for Kanji.
struct QRSegment {
    uint8_t mode;
    uint16_t length;
};

// Neighbours of a segment while the merge passes edit the list; -1 none.
struct QRSegmentLink {
    int16_t previous;
    int16_t next;
};

// Module flags while the matrix is built; dark in the result is 0x10 or 0x01.
enum QRModuleFlag : uint8_t {
    kQRMaskedBit = 0x01,     // data module after masking
    kQRDataBit = 0x02,       // data bit before masking
    kQRDarkFunction = 0x10,  // dark function module
    kQRFunction = 0x20,      // finder, separator, timing, alignment, format or version area
};

struct QRWorkState {
    int level = 0;        // [0, 3]
    int mask = 0;         // always pattern 000
    int version = 0;      // [1, 40] once chosen
    int size = 0;         // [21, 177]
    int64_t bitCount = 0; // bits of the data stream written so far
    int segmentCount = 0;
    std::array<QRSegment, kQRMaxTextLength> segments;
    std::array<QRSegmentLink, kQRMaxTextLength> links;   // used while segmenting
    std::array<uint8_t, kQRMaxDataCodewords> data;      // the stream, then padding
    std::array<uint8_t, kQRMaxCodewords> codewords;     // data and EC, interleaved
    std::array<uint8_t, kQRMaxSize * kQRMaxSize> matrix; // size x size flags, row by row
};

} // namespace tavi
