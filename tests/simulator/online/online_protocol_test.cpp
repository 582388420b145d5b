// The on-line packets' fields: the identification answer, the erase request's
// length in both byte orders.

#include <gtest/gtest.h>

#include "simulator/online/online_protocol.h"

namespace tavi::test {
namespace {

// Each triple below is an offset, then its low byte, then its high byte. Read little-endian, {16,
// 0x20, 0x03} is width 0x0320 = 800 and {18, 0xE0, 0x01} is height 0x01E0 = 480.
TEST(HandshakeAnswer, FieldsAreLittleEndianAtTheirOffsets)
{
    std::vector<uint8_t> data(36, 0);
    const uint8_t type[] = {0xCC, 0x10, 0xBB, 0xBB}; // 0xBBBB10CC: H series, code 4300
    const uint8_t fields[][3] = {{0, 0x04, 0x03}, {16, 0x20, 0x03}, {18, 0xE0, 0x01}, {20, 0x00, 0x00}};
    for (auto [at, lo, hi] : fields)
        data[at] = lo, data[at + 1] = hi;
    std::copy(std::begin(type), std::end(type), data.begin() + 8);
    // Offsets 20 to 23 form the 32-bit capacity. The bytes 00 00 00 01, read little-endian, give
    // 16u << 20.
    data[22] = 0x00, data[23] = 0x01; // capacity 0x01000000
    data[28] = 0x00, data[29] = 0x80;  // GUI RAM 0x8000
    std::optional<HandshakeAnswer> a = DecodeHandshakeAnswer(data);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->firmwareVersion, 0x0304u);
    EXPECT_EQ(a->Series(), ModuleSeries::H);
    // The type's low half is 0x10CC = 4300, and 4300 divided by 100 gives model 43.
    EXPECT_EQ(a->ModelNumber(), 43);
    EXPECT_EQ(a->width, 800);
    EXPECT_EQ(a->height, 480);
    EXPECT_EQ(a->capacity, 16u << 20);
    EXPECT_EQ(a->guiRam, 0x8000u);
}

TEST(HandshakeAnswer, SeriesByTheHighHalfOfTheTypeAndTheShortestAnswer)
{
    struct Case {
        uint32_t type;
        ModuleSeries series;
        uint16_t model;
    };
    // 0x1B58 = 7000 gives model 70 and 0x0064 = 100 gives 1, while 99 rounds down to 0. A high
    // half other than 0xAAAA or 0xBBBB falls to Mini.
    for (Case c : {Case{0xAAAA1B58, ModuleSeries::C, 70}, Case{0xBBBB0064, ModuleSeries::H, 1},
                   Case{0x12340063, ModuleSeries::Mini, 0}, Case{0x0000FFFF, ModuleSeries::Mini, 655}}) {
        HandshakeAnswer a;
        a.moduleType = c.type;
        EXPECT_EQ(a.Series(), c.series) << std::hex << c.type;
        EXPECT_EQ(a.ModelNumber(), c.model) << std::hex << c.type;
    }
    // An answer is accepted from 35 bytes on, one short of the full 36. Both 34 bytes and an empty
    // buffer are refused.
    EXPECT_TRUE(DecodeHandshakeAnswer(std::vector<uint8_t>(35, 0)));
    EXPECT_FALSE(DecodeHandshakeAnswer(std::vector<uint8_t>(34, 0)));
    EXPECT_FALSE(DecodeHandshakeAnswer({}));
}

TEST(EraseRequest, FourZerosThenTheLengthInTheSeriesOrder)
{
    using A = std::array<uint8_t, 8>;
    EXPECT_EQ(EraseRequestData(0x00012345, false), (A{0, 0, 0, 0, 0x45, 0x23, 0x01, 0x00}));
    // Big-endian puts the most significant byte first in the last four bytes. Length zero gives
    // eight zero bytes in either order.
    EXPECT_EQ(EraseRequestData(0x00012345, true), (A{0, 0, 0, 0, 0x00, 0x01, 0x23, 0x45}));
    EXPECT_EQ(EraseRequestData(0, true), A{});
}

} // namespace
} // namespace tavi::test
