/*
 * Tests QRBuildMatrix and its helpers on a QRWorkState. The state is either filled by QREncode or
 * set by hand to a version, level, mask 0 and all-zero codewords. Each matrix byte carries a
 * kQRFunction flag on the fixed patterns, and QRIsDark reads its colour. The checks cover where
 * finders, separators, timing and alignment patterns go, the format and version words and their
 * placement, and the count of data modules per version. They also cover mask 000 and the zigzag
 * order in which codeword bits fill the data area.
 */
#include "controls/qr/qr_matrix.h"

#include "controls/qr/qr_encoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavi {
namespace {

// A matrix of the version with all-zero codewords.
std::unique_ptr<QRWorkState> BuildBlank(int version, int level = kQRLevelL)
{
    auto s = std::make_unique<QRWorkState>();
    s->version = version;
    s->level = level;
    s->mask = 0;
    // The side must be set before QRBuildMatrix: 4 modules per version plus 17, so 21 for version
    // 1 and 45 for version 7.
    s->size = 4 * version + 17;
    // With all-zero data, the mask alone decides each data module's colour, which the mask test
    // relies on.
    s->codewords.fill(0);
    QRBuildMatrix(*s);
    return s;
}

std::unique_ptr<QRWorkState> Encode(const std::string& text, int level)
{
    auto s = std::make_unique<QRWorkState>();
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void. The string's chars are viewed as bytes.
    EXPECT_TRUE(QREncode(*s, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), level));
    return s;
}

bool IsFunction(const QRWorkState& s, int row, int column)
{
    // The matrix is row-major with size modules per row. The flag marks modules of the fixed
    // patterns, which data and mask never touch.
    return (s.matrix[size_t(row * s.size + column)] & kQRFunction) != 0;
}

// 7 x 7 finder with its top-left module at (row, column).
void ExpectFinderAt(const QRWorkState& s, int row, int column)
{
    const char* rows[7] = {"#######", "#.....#", "#.###.#", "#.###.#", "#.###.#", "#.....#", "#######"};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(QRIsDark(s, row + r, column + c), rows[r][c] == '#') << row + r << "," << column + c;
}

TEST(QRMatrix, FindersSeparatorsAndTimingStandWhereTheyBelong)
{
    // Lengths at level H spread the symbols from version 1 up to large versions that have
    // alignment and version areas.
    for (size_t length : {1u, 20u, 100u, 1200u}) {
        auto s = Encode(std::string(length, 'k'), kQRLevelH);
        ASSERT_GE(s->version, 1);
        const int n = s->size;
        ExpectFinderAt(*s, 0, 0);
        ExpectFinderAt(*s, 0, n - 7);
        ExpectFinderAt(*s, n - 7, 0);
        // Light separators lie along row 7 and column 7 of the top-left finder, row 7 beside the
        // top-right finder and row n - 8 above the lower-left one.
        for (int i = 0; i < 8; ++i) {
            EXPECT_FALSE(QRIsDark(*s, 7, i));          // separators
            EXPECT_FALSE(QRIsDark(*s, i, 7));
            EXPECT_FALSE(QRIsDark(*s, 7, n - 1 - i));
            EXPECT_FALSE(QRIsDark(*s, n - 8, i));
        }
        // The timing patterns run along row 6 and column 6 between the finders and are dark on
        // even indices.
        for (int i = 8; i < n - 8; ++i) {
            EXPECT_EQ(QRIsDark(*s, 6, i), i % 2 == 0) << "row 6 column " << i;
            EXPECT_EQ(QRIsDark(*s, i, 6), i % 2 == 0) << "column 6 row " << i;
        }
        EXPECT_TRUE(QRIsDark(*s, n - 8, 8)) << "dark module";
        EXPECT_FALSE(IsFunction(*s, n - 4, n - 4)) << "no finder at the lower right";
    }
}

TEST(QRMatrix, FormatBitsOfEachLevelWithMaskZero)
{
    // ISO/IEC 18004 format words for mask 000.
    EXPECT_EQ(QRFormatBits(kQRLevelL, 0), 0x77C4u);
    EXPECT_EQ(QRFormatBits(kQRLevelM, 0), 0x5412u);
    EXPECT_EQ(QRFormatBits(kQRLevelQ, 0), 0x355Fu);
    EXPECT_EQ(QRFormatBits(kQRLevelH, 0), 0x1689u);
}

TEST(QRMatrix, FormatBitsRunDownColumnEightAndAlongRowEight)
{
    auto s = Encode("HELLO WORLD", kQRLevelL);
    const int n = s->size;
    // 0x77C4 = 111 0111 1100 0100, bit 0 first.
    const bool bits[15] = {0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1};
    // In the first copy, bits 0 to 5 go down column 8, skipping timing row 6. Bit 6 is at row 7,
    // bit 7 at (8, 8) and bit 8 at (8, 7). Bits 9 to 14 run left along row 8 from column 5 to
    // column 0, since 14 - i skips column 6.
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(QRIsDark(*s, i, 8), bits[i]) << "bit " << i;
    EXPECT_EQ(QRIsDark(*s, 7, 8), bits[6]);
    EXPECT_EQ(QRIsDark(*s, 8, 8), bits[7]);
    EXPECT_EQ(QRIsDark(*s, 8, 7), bits[8]);
    for (int i = 9; i < 15; ++i)
        EXPECT_EQ(QRIsDark(*s, 8, 14 - i), bits[i]) << "bit " << i;
    // In the second copy, bits 0 to 7 run left along row 8 from the right edge. Bits 8 to 14 run
    // down column 8 from row n - 7 to n - 1, below the dark module at n - 8.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(QRIsDark(*s, 8, n - 1 - i), bits[i]) << "second copy bit " << i;
    for (int i = 8; i < 15; ++i)
        EXPECT_EQ(QRIsDark(*s, n - 15 + i, 8), bits[i]) << "second copy bit " << i;
}

TEST(QRMatrix, VersionInformationFromSevenOn)
{
    EXPECT_EQ(QRVersionBits(7), 0x07C94u);
    EXPECT_EQ(QRVersionBits(21), 0x15683u);
    EXPECT_EQ(QRVersionBits(40), 0x28C69u);
    auto s = BuildBlank(7);
    const int n = s->size;
    // Bit i sits at row i / 3 and column n - 11 + i % 3 in the upper-right block, and at the
    // transposed place lower left. For example, bit 4 goes to row 1, column n - 10.
    for (int i = 0; i < 18; ++i) {
        const bool bit = (0x07C94u >> i) & 1u;
        EXPECT_EQ(QRIsDark(*s, i / 3, n - 11 + i % 3), bit) << "upper right, bit " << i;
        EXPECT_EQ(QRIsDark(*s, n - 11 + i % 3, i / 3), bit) << "lower left, bit " << i;
    }
    auto six = BuildBlank(6);
    EXPECT_FALSE(IsFunction(*six, 0, six->size - 11)) << "no version area below 7";
}

// The alignment table against the rule that generates it: evenly spaced
// centres from size - 7 down, the first at 6 (version 32 steps by 26).
TEST(QRMatrix, AlignmentCentresFollowTheirSpacingRule)
{
    for (int version = 2; version <= 40; ++version) {
        // Number of centres per version: version 7 gives 7 / 7 + 2 = 3.
        const int count = version / 7 + 2;
        // Even spacing, rounded up to an even step. For version 7: (28 + 6 + 1) / 4 * 2 = 16, so
        // the centres are 45 - 7 = 38, then 22, then the fixed first centre 6.
        const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
        EXPECT_EQ(kQRAlignmentCentres[version][0], 6) << version;
        for (int i = 1; i < count; ++i)
            EXPECT_EQ(kQRAlignmentCentres[version][count - i], 4 * version + 17 - 7 - (i - 1) * step)
                << "version " << version << " centre " << count - i;
        // Entries past the last centre are zero in rows that have fewer than seven centres.
        if (count < 7) {
            EXPECT_EQ(kQRAlignmentCentres[version][count], 0) << version;
        }
    }
}

TEST(QRMatrix, AlignmentPatternsSkipTheFinderCorners)
{
    auto s = BuildBlank(7);
    // Centres 6, 22, 38: (22, 22), (6, 22), (22, 6), (38, 22), (22, 38), (38, 38).
    for (auto [row, column] : {std::pair{22, 22}, {6, 22}, {22, 6}, {38, 22}, {22, 38}, {38, 38}}) {
        // Each pattern has a dark centre, a light ring one module out and a dark outer ring,
        // checked at its corner two modules up and left.
        EXPECT_TRUE(QRIsDark(*s, row, column));
        EXPECT_FALSE(QRIsDark(*s, row - 1, column));
        EXPECT_TRUE(QRIsDark(*s, row - 2, column - 2));
    }
    EXPECT_FALSE(IsFunction(*s, 38, 10)) << "no pattern between the listed centres";
}

// Data modules = 8 x codewords + the standard's remainder bits of the version:
// checks the function areas and the codeword table at once.
TEST(QRMatrix, DataModulesHoldEveryCodewordAndTheRemainderBits)
{
    for (int version = 1; version <= 40; ++version) {
        const int remainder = version == 1                   ? 0
                              : version <= 6                 ? 7
                              : version <= 13                ? 0
                              : version <= 20                ? 3
                              : version <= 27                ? 4
                              : version <= 34                ? 3
                                                             : 0;
        auto s = BuildBlank(version);
        int dataModules = 0;
        // Counts every module not flagged as a function module, which includes the remainder
        // modules that no codeword bit fills.
        for (int i = 0; i < s->size * s->size; ++i)
            dataModules += (s->matrix[size_t(i)] & kQRFunction) == 0;
        EXPECT_EQ(dataModules, 8 * kQRTotalCodewords[version] + remainder) << "version " << version;
    }
}

// Mask 000 inverts every module off the function patterns where row +
// column is even, remainder modules included.
TEST(QRMatrix, MaskCoversEveryNonFunctionModule)
{
    // Versions with remainder counts 7, 3 and 4, so remainder modules are checked too.
    for (int version : {2, 14, 21}) {
        auto s = BuildBlank(version);
        for (int row = 0; row < s->size; ++row) {
            for (int column = 0; column < s->size; ++column) {
                if (IsFunction(*s, row, column))
                    continue;
                // Since every codeword is zero, a data module is dark exactly where mask 000
                // inverts it.
                EXPECT_EQ(QRIsDark(*s, row, column), (row + column) % 2 == 0) << version << ": " << row << "," << column;
            }
        }
    }
}

// Bits go up the two right columns in pairs, right module first, then turn
// down the next pair at the top of the data area (row 9 in version 1).
TEST(QRMatrix, CodewordBitsZigzagFromTheLowerRightCorner)
{
    auto s = std::make_unique<QRWorkState>();
    s->version = 1;
    s->level = kQRLevelL;
    s->size = 21;
    s->codewords.fill(0);
    s->codewords[0] = 0xB0; // 1011 0000
    // Version 1's right column pair runs from row 20 up to row 9: 12 rows × 2 = 24 modules, which
    // is three codewords. Codeword 3 therefore starts the next pair going down from row 9 at
    // columns 18 and 17.
    s->codewords[3] = 0xC0; // first codeword of the downward pair
    QRBuildMatrix(*s);
    // Traced: 0xB0 sends bits 1, 0, 1, 1, 0, 0 to (20, 20), (20, 19), (19, 20), (19, 19), (18,
    // 20), (18, 19), and the mask inverts each module with an even sum. So (20, 20) has sum 40,
    // and its bit 1 shows light.
    struct Case {
        int row, column;
        bool dark; // data bit, inverted where row + column is even
    } const cases[] = {
        {20, 20, false}, {20, 19, false}, {19, 20, true}, {19, 19, false},
        {18, 20, true},  {18, 19, false}, {9, 18, true},  {9, 17, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QRIsDark(*s, c.row, c.column), c.dark) << c.row << "," << c.column;
}

} // namespace
} // namespace tavi
