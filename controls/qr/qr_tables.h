#pragma once
// Tables of QR Code Model 2 (ISO/IEC 18004): codewords and block structure per
// version and error-correction level, alignment pattern centres and the
// lengths of the character count indicators.

#include <cstdint>

namespace tavi {

// Error-correction levels, in the order the control passes them.
enum QRLevel : uint8_t { kQRLevelL = 0, kQRLevelM = 1, kQRLevelQ = 2, kQRLevelH = 3 };

// Segment modes.
enum QRMode : uint8_t { kQRNumeric = 0, kQRAlphanumeric = 1, kQRByte = 2, kQRKanji = 3 };

constexpr int kQRMaxVersion = 40;
constexpr int kQRMaxSize = 4 * kQRMaxVersion + 17;  // 177
constexpr int kQRMaxDataCodewords = 2956;           // version 40-L
constexpr int kQRMaxCodewords = 3706;               // version 40
constexpr int kQRMaxStreamBits = 8 * kQRMaxDataCodewords;
// The most characters any symbol holds (digits at 40-L); a longer text fits nothing.
constexpr int kQRMaxTextLength = 7089;
constexpr int kQRMaxEcPerBlock = 30;

// Codewords of the whole symbol, per version (index 0 unused).
inline constexpr uint16_t kQRTotalCodewords[kQRMaxVersion + 1] = {
    0,    26,   44,   70,   100,  134,  172,  196,  242,  292,  346,  404,  466,  532,
    581,  655,  733,  815,  901,  991,  1085, 1156, 1258, 1364, 1474, 1588, 1706, 1828,
    1921, 2051, 2185, 2323, 2465, 2611, 2761, 2876, 3034, 3196, 3362, 3532, 3706};

// Error-correction codewords of each block, [level][version].
inline constexpr uint8_t kQREcPerBlock[4][kQRMaxVersion + 1] = {
    {0,  7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0,  13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};

// Error-correction blocks of both groups together, [level][version].
inline constexpr uint8_t kQRBlockCount[4][kQRMaxVersion + 1] = {
    {0,  1,  1,  1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7,  8,
     8,  9,  9,  10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0,  1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0,  1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

// Row and column coordinates of the alignment pattern centres; 0 ends a row.
inline constexpr uint8_t kQRAlignmentCentres[kQRMaxVersion + 1][7] = {
    {},
    {},
    {6, 18},
    {6, 22},
    {6, 26},
    {6, 30},
    {6, 34},
    {6, 22, 38},
    {6, 24, 42},
    {6, 26, 46},
    {6, 28, 50},
    {6, 30, 54},
    {6, 32, 58},
    {6, 34, 62},
    {6, 26, 46, 66},
    {6, 26, 48, 70},
    {6, 26, 50, 74},
    {6, 30, 54, 78},
    {6, 30, 56, 82},
    {6, 30, 58, 86},
    {6, 34, 62, 90},
    {6, 28, 50, 72, 94},
    {6, 26, 50, 74, 98},
    {6, 30, 54, 78, 102},
    {6, 28, 54, 80, 106},
    {6, 32, 58, 84, 110},
    {6, 30, 58, 86, 114},
    {6, 34, 62, 90, 118},
    {6, 26, 50, 74, 98, 122},
    {6, 30, 54, 78, 102, 126},
    {6, 26, 52, 78, 104, 130},
    {6, 30, 56, 82, 108, 134},
    {6, 34, 60, 86, 112, 138},
    {6, 30, 58, 86, 114, 142},
    {6, 34, 62, 90, 118, 146},
    {6, 30, 54, 78, 102, 126, 150},
    {6, 24, 50, 76, 102, 128, 154},
    {6, 28, 54, 80, 106, 132, 158},
    {6, 32, 58, 84, 110, 136, 162},
    {6, 26, 54, 82, 110, 138, 166},
    {6, 30, 58, 86, 114, 142, 170},
};

// Character count indicator bits, [mode][version group]; groups are 1-9, 10-26, 27-40.
inline constexpr uint8_t kQRCountBits[4][3] = {
    {10, 12, 14},
    {9, 11, 13},
    {8, 16, 16},
    {8, 10, 12},
};

// The two level bits of the format information, per level L, M, Q, H.
inline constexpr uint8_t kQRFormatLevelBits[4] = {1, 0, 3, 2};

// Version group index [0, 2] of a version [1, 40].
constexpr int QRVersionGroup(int version)
{
    return version <= 9 ? 0 : version <= 26 ? 1 : 2;
}

constexpr int QRGroupFirstVersion(int group)
{
    constexpr int first[3] = {1, 10, 27};
    return first[group];
}

constexpr int QRGroupLastVersion(int group)
{
    constexpr int last[3] = {9, 26, 40};
    return last[group];
}

// Data codewords of a version [1, 40] at a level [0, 3].
constexpr int QRDataCodewords(int version, int level)
{
    return kQRTotalCodewords[version] - kQREcPerBlock[level][version] * kQRBlockCount[level][version];
}

// Block structure of a version at a level: the short blocks (group 1) come
// first; the long ones (group 2) carry one data codeword more.
struct QRBlockLayout {
    int blocks;       // [1, 81]
    int shortBlocks;  // blocks of group 1
    int shortData;    // data codewords of a group-1 block
    int ecPerBlock;   // [7, 30]
};

constexpr QRBlockLayout QRBlocksOf(int version, int level)
{
    const int blocks = kQRBlockCount[level][version];
    const int data = QRDataCodewords(version, level);
    return {blocks, blocks - data % blocks, data / blocks, kQREcPerBlock[level][version]};
}

} // namespace tavi
