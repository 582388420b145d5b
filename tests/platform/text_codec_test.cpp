#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <array>

namespace tavi {
namespace {

// "中文" in GBK.
constexpr std::array<uint8_t, 4> kZhongWenGbk{0xD6, 0xD0, 0xCE, 0xC4};

TEST(TextCodec, GbkToUtf8AndUtf16)
{
    EXPECT_EQ(GbkToUtf8(kZhongWenGbk), std::string("\xE4\xB8\xAD\xE6\x96\x87"));
    EXPECT_EQ(GbkToUtf16(kZhongWenGbk), std::u16string(u"\u4E2D\u6587"));
}

TEST(TextCodec, Utf8ToGbkRoundTrips)
{
    auto gbk = Utf8ToGbk("A\xE4\xB8\xAD");
    ASSERT_TRUE(gbk);
    EXPECT_EQ(*gbk, (std::vector<uint8_t>{0x41, 0xD6, 0xD0}));
}

TEST(TextCodec, CodePageNumbersPickTheirConverter)
{
    struct Case {
        uint16_t codePage;
        std::vector<uint8_t> bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {936, {0xD6, 0xD0}, u"\u4E2D"},
        {932, {0x82, 0xA0}, u"\u3042"},    // hiragana a
        {949, {0xB0, 0xA1}, u"\uAC00"},    // hangul ga
        {950, {0xA4, 0xA4}, u"\u4E2D"},
        {1252, {0x80, 0xE9}, u"\u20AC\u00E9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertToUtf16(c.codePage, c.bytes), c.text) << c.codePage;
}

TEST(TextCodec, UnknownCodePageIsReportedNotGuessed)
{
    const std::array<uint8_t, 1> a{0x41};
    EXPECT_FALSE(CodePageName(12345));
    EXPECT_FALSE(ConvertToUtf16(12345, a));
    EXPECT_FALSE(ConvertToUtf8(0, a));
}

TEST(TextCodec, InvalidInputFails)
{
    const std::array<uint8_t, 1> lone{0xD6}; // a lead byte with nothing after it
    EXPECT_FALSE(GbkToUtf8(lone));
}

} // namespace
} // namespace tavi
