/*
 * Checks ByteReader over a fixed buffer: reads at an offset in both byte orders and as floats, and
 * a cursor that advances with each read. Bytes past the end read as zero instead of failing, and
 * offsets near the largest size_t must not wrap round to the start.
 */
#include "platform/byte_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace tavi {
namespace {

constexpr std::array<uint8_t, 6> kBytes{0x01, 0x02, 0x03, 0x04, 0x00, 0x80};

TEST(ByteReader, ReadsBothByteOrders)
{
    ByteReader r(kBytes);
    EXPECT_EQ(r.U16LeAt(0), 0x0201);
    EXPECT_EQ(r.U16BeAt(0), 0x0102);
    EXPECT_EQ(r.U32LeAt(0), 0x04030201u);
    EXPECT_EQ(r.U32BeAt(0), 0x01020304u);
    EXPECT_EQ(r.U8At(5), 0x80);
}

TEST(ByteReader, ReadsFloats)
{
    const std::array<uint8_t, 4> le{0x00, 0x00, 0x80, 0x3F};
    const std::array<uint8_t, 4> be{0x3F, 0x80, 0x00, 0x00};
    EXPECT_FLOAT_EQ(ByteReader(le).F32LeAt(0), 1.0f);
    EXPECT_FLOAT_EQ(ByteReader(be).F32BeAt(0), 1.0f);
}

TEST(ByteReader, ZerosPastTheEnd)
{
    ByteReader r(kBytes);
    // Byte 5 is 0x80 and the missing byte 6 reads as zero, giving 0x8000. Likewise, 00 80 00 00 at
    // offset 4 gives 0x00008000.
    EXPECT_EQ(r.U16BeAt(5), 0x8000);     // half inside
    EXPECT_EQ(r.U32LeAt(4), 0x00008000u);
    EXPECT_EQ(r.U32BeAt(6), 0u);
    EXPECT_EQ(r.U8At(std::numeric_limits<size_t>::max()), 0);
    EXPECT_EQ(r.U32LeAt(std::numeric_limits<size_t>::max() - 1), 0u); // no wrap to byte 0
    EXPECT_TRUE(r.BytesAt(6, 4).empty());
    EXPECT_EQ(r.BytesAt(4, 10).size(), 2u);
}

TEST(ByteReader, CursorAdvancesAndCountsRemaining)
{
    ByteReader r(kBytes);
    EXPECT_EQ(r.U16Be(), 0x0102);
    EXPECT_EQ(r.remaining(), 4u);
    EXPECT_EQ(r.U32Le(), 0x80000403u);
    EXPECT_EQ(r.remaining(), 0u);
    // Reading exactly to the end is not an overrun. Only the next read, past it, sets the flag and
    // returns 0.
    EXPECT_FALSE(r.overrun());
    EXPECT_EQ(r.U8(), 0);
    EXPECT_TRUE(r.overrun());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteReader, CopyZeroFillsTheMissingTail)
{
    ByteReader r(kBytes);
    std::array<uint8_t, 4> dest{0xEE, 0xEE, 0xEE, 0xEE};
    r.CopyAt(4, dest);
    EXPECT_EQ(dest, (std::array<uint8_t, 4>{0x00, 0x80, 0x00, 0x00}));
    r.CopyAt(100, dest);
    EXPECT_EQ(dest, (std::array<uint8_t, 4>{}));
}

TEST(ByteReader, EmptyReaderReadsZeros)
{
    ByteReader r;
    EXPECT_EQ(r.U32Be(), 0u);
    EXPECT_EQ(r.remaining(), 0u);
}

} // namespace
} // namespace tavi
