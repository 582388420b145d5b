/*
 * Tests the QR bit-stream layer. QRPutBits appends fields most significant bit first into the work
 * state's data bytes and bitCount. QRChooseVersion and QRBuildBitStream lay out the mode
 * indicator, the character count and the packed characters, and QREncode then adds the terminator
 * and padding up to full data codewords. Each test starts from a fresh QRWorkState and reads
 * fields back with StreamBits, at the bit offsets that the mode and count widths imply. Expected
 * values follow the QR standard's encoding rules, and each comment works one through.
 */
#include "controls/qr/qr_bit_stream.h"

#include "controls/qr/qr_encoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Ascii(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes Repeat(char c, size_t n)
{
    return Bytes(n, uint8_t(c));
}

// Bits [first, first + count) of the stream, most significant first.
uint32_t StreamBits(const QRWorkState& s, int first, int count)
{
    uint32_t value = 0;
    for (int i = first; i < first + count; ++i)
        value = value << 1 | ((s.data[size_t(i / 8)] >> (7 - i % 8)) & 1u);
    return value;
}

// Only level is set before the stream is built; the QREncode tests instead pass the level to
// QREncode.
std::unique_ptr<QRWorkState> StateAt(int level)
{
    auto state = std::make_unique<QRWorkState>();
    state->level = level;
    return state;
}

// 0x1 in four bits, 0x2A5 in ten and 0x3 in two join as 0001 1010 1001 0111, filling exactly two
// bytes: 0x1A and 0x97.
TEST(QRBitStream, PutBitsPacksMostSignificantFirst)
{
    auto s = StateAt(0);
    EXPECT_TRUE(QRPutBits(*s, 0x1, 4));
    EXPECT_TRUE(QRPutBits(*s, 0x2A5, 10));
    EXPECT_TRUE(QRPutBits(*s, 0x3, 2));
    EXPECT_EQ(s->bitCount, 16);
    EXPECT_EQ(s->data[0], 0x1A);
    EXPECT_EQ(s->data[1], 0x97);
}

// With three bits left, a four-bit put fails without touching bitCount or the last byte; three
// bits then fill the stream exactly, landing as 111 at the low end of the final data byte, after
// which even one more bit is refused.
TEST(QRBitStream, PutBitsRefusesToPassTheBufferAndWritesNothing)
{
    auto s = StateAt(0);
    s->bitCount = kQRMaxStreamBits - 3;
    s->data[kQRMaxDataCodewords - 1] = 0;
    EXPECT_FALSE(QRPutBits(*s, 0xF, 4));
    EXPECT_EQ(s->bitCount, kQRMaxStreamBits - 3);
    EXPECT_EQ(s->data[kQRMaxDataCodewords - 1], 0);
    EXPECT_TRUE(QRPutBits(*s, 0x7, 3));
    EXPECT_EQ(s->bitCount, kQRMaxStreamBits);
    EXPECT_EQ(s->data[kQRMaxDataCodewords - 1], 0x07);
    EXPECT_FALSE(QRPutBits(*s, 0, 1));
}

TEST(QRBitStream, HelloWorldIsSeventyFourBitsAtVersionOne)
{
    auto s = StateAt(kQRLevelL);
    EXPECT_EQ(QRChooseVersion(*s, Ascii("HELLO WORLD")), 1);
    // 4 mode bits, 9 count bits, five character pairs of 11 bits and the odd D in 6 bits: 4 + 9 +
    // 55 + 6 = 74.
    EXPECT_EQ(s->bitCount, 74);
    EXPECT_EQ(StreamBits(*s, 0, 4), 0x2u);   // alphanumeric
    EXPECT_EQ(StreamBits(*s, 4, 9), 11u);
    EXPECT_EQ(StreamBits(*s, 13, 11), 779u); // "HE" = 17 x 45 + 14
    EXPECT_EQ(StreamBits(*s, 68, 6), 13u);   // "D"
}

TEST(QRBitStream, SixteenDigitsAreOneNumericSegment)
{
    auto s = StateAt(kQRLevelL);
    ASSERT_TRUE(QRBuildBitStream(*s, Ascii("0123456789012345"), 0));
    // Five three-digit groups of 10 bits and one last digit of 4 bits make the 54.
    EXPECT_EQ(s->bitCount, 4 + 10 + 54);
    EXPECT_EQ(StreamBits(*s, 0, 4), 0x1u);
    EXPECT_EQ(StreamBits(*s, 4, 10), 16u);
    EXPECT_EQ(StreamBits(*s, 14, 10), 12u);  // "012"
    EXPECT_EQ(StreamBits(*s, 64, 4), 5u);    // the lone last digit
}

TEST(QRBitStream, KanjiIsCompactedToThirteenBits)
{
    auto s = StateAt(kQRLevelL);
    ASSERT_TRUE(QRBuildBitStream(*s, Bytes{0x93, 0x5F, 0xE4, 0xAA}, 0));
    // Both double-byte characters share one 8-bit count of 2 and take 13 bits each.
    EXPECT_EQ(s->bitCount, 4 + 8 + 26);
    EXPECT_EQ(StreamBits(*s, 0, 4), 0x8u);
    EXPECT_EQ(StreamBits(*s, 4, 8), 2u);
    EXPECT_EQ(StreamBits(*s, 12, 13), 0xD9Fu); // 0x935F - 0x8140 = 0x121F: 0x12 x 0xC0 + 0x1F
    EXPECT_EQ(StreamBits(*s, 25, 13), 0x1AAAu); // 0xE4AA - 0xC140 = 0x236A: 0x23 x 0xC0 + 0x6A
}

TEST(QRBitStream, ARunOfMoreThan255DigitsKeepsItsFullCount)
{
    auto s = StateAt(kQRLevelL);
    // The count 300 needs the whole 10-bit field; 100 three-digit groups take 1000 bits, and the
    // hundredth group, starting at bit 14 + 990, is 777.
    EXPECT_EQ(QRChooseVersion(*s, Repeat('7', 300)), 6);
    EXPECT_EQ(s->bitCount, 4 + 10 + 1000);
    EXPECT_EQ(StreamBits(*s, 4, 10), 300u);
    EXPECT_EQ(StreamBits(*s, 14 + 99 * 10, 10), 777u);
}

TEST(QRBitStream, VersionGroupsAreTriedInTurn)
{
    // 9-L has 232 data codewords: 230 bytes take 4 + 8 + 1840 bits, 231 bytes
    // pass it and go to the group 10-26, with 16 count bits.
    auto s = StateAt(kQRLevelL);
    EXPECT_EQ(QRChooseVersion(*s, Repeat('x', 230)), 9);
    EXPECT_EQ(QRChooseVersion(*s, Repeat('x', 231)), 10);
    // 231 bytes at 9-L would take 4 + 8 + 1848 = 1860 bits, four past 232 x 8 = 1856, so the next
    // group's wider count field applies.
    EXPECT_EQ(s->bitCount, 4 + 16 + 231 * 8);
    EXPECT_EQ(StreamBits(*s, 4, 16), 231u);
}

TEST(QRBitStream, CapacityOfVersionFortyAtEachLevel)
{
    struct Case {
        int level;
        size_t fits;
    } const cases[] = {{kQRLevelL, 2953}, {kQRLevelM, 2331}, {kQRLevelQ, 1663}, {kQRLevelH, 1273}};
    for (const Case& c : cases) {
        auto s = StateAt(c.level);
        // At each level the largest count of these bytes still fits version 40, and one byte more
        // returns 0, meaning no version fits.
        EXPECT_EQ(QRChooseVersion(*s, Repeat('q', c.fits)), 40) << c.level;
        EXPECT_EQ(QRChooseVersion(*s, Repeat('q', c.fits + 1)), 0) << c.level;
    }
}

TEST(QRBitStream, EncodedDataOfTheNumericExampleAtLevelM)
{
    // "01234567" at 1-M: the stream, terminator, bit padding and pad codewords.
    auto s = std::make_unique<QRWorkState>();
    ASSERT_TRUE(QREncode(*s, Ascii("01234567"), kQRLevelM));
    EXPECT_EQ(s->version, 1);
    // Mode 0001 and the 10-bit count 8 come first, then the digit groups 012, 345 and 67; the
    // terminator and bit padding close byte 5, and 0xEC and 0x11 alternate to fill the 16 data
    // codewords.
    const uint8_t expected[16] = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                  0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(s->codewords[i], expected[i]) << i;
}

TEST(QRBitStream, TerminatorIsShortWhenTheStreamAlmostFills)
{
    // 17 bytes at 1-L: 4 + 8 + 136 = 148 bits of 152, so 4 terminator bits, no pad codewords.
    auto s = std::make_unique<QRWorkState>();
    ASSERT_TRUE(QREncode(*s, Repeat('z', 17), kQRLevelL));
    EXPECT_EQ(s->version, 1);
    // A bitCount of exactly 152 shows the terminator took the four remaining bits and nothing
    // more.
    EXPECT_EQ(s->bitCount, 152);
    EXPECT_EQ(s->data[18], 0xA0); // the last 'z' nibble, then 0000
}

} // namespace
} // namespace tavi
