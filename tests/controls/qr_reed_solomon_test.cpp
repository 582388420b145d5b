#include "controls/qr/qr_reed_solomon.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tavi {
namespace {

// GF(256) product by shift and add, reduced by 0x11D: no tables involved.
uint8_t SlowMultiply(uint8_t a, uint8_t b)
{
    unsigned product = 0, x = a;
    for (; b != 0; b >>= 1) {
        if (b & 1)
            product ^= x;
        x <<= 1;
        if (x & 0x100)
            x ^= 0x11D;
    }
    return uint8_t(product);
}

// The codeword (data then EC, highest power first) evaluated at alpha^root.
uint8_t Syndrome(const std::vector<uint8_t>& codeword, int root)
{
    uint8_t point = 1;
    for (int i = 0; i < root; ++i)
        point = SlowMultiply(point, 2);
    uint8_t sum = 0;
    for (uint8_t c : codeword)
        sum = uint8_t(SlowMultiply(sum, point) ^ c);
    return sum;
}

TEST(QRReedSolomon, MatchesTheNumericExampleAtOneM)
{
    const std::array<uint8_t, 16> data = {0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                          0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
    const std::array<uint8_t, 10> expected = {0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
    std::array<uint8_t, 10> ec{};
    QRReedSolomon(data, ec);
    EXPECT_EQ(ec, expected);
}

// Every codeword is a multiple of the generator, so it vanishes at each of
// the generator's roots alpha^0 .. alpha^(n-1).
TEST(QRReedSolomon, CodewordsVanishAtTheGeneratorRoots)
{
    uint32_t seed = 12345;
    for (size_t ecCount : {7u, 10u, 13u, 15u, 16u, 17u, 18u, 20u, 22u, 24u, 26u, 28u, 30u}) {
        for (size_t dataCount : {1u, 19u, 123u}) {
            std::vector<uint8_t> codeword(dataCount + ecCount);
            for (size_t i = 0; i < dataCount; ++i) {
                seed = seed * 1103515245u + 12345u;
                codeword[i] = uint8_t(seed >> 16);
            }
            QRReedSolomon(std::span(codeword).first(dataCount), std::span(codeword).subspan(dataCount));
            for (int root = 0; root < int(ecCount); ++root)
                EXPECT_EQ(Syndrome(codeword, root), 0) << ecCount << "/" << dataCount << " root " << root;
        }
    }
}

TEST(QRReedSolomon, ZeroDataGivesZeroCorrection)
{
    const std::array<uint8_t, 20> data{};
    std::array<uint8_t, 30> ec;
    ec.fill(0x5A);
    QRReedSolomon(data, ec);
    for (uint8_t b : ec)
        EXPECT_EQ(b, 0);
}

} // namespace
} // namespace tavi
