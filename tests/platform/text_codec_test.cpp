#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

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

// The password path: ASCII as it is, other characters one by one, nothing
// beyond the caller's buffer.
TEST(TextCodec, Utf16ToGbkIntoTheCallersBuffer)
{
    struct Case {
        std::u16string text;
        size_t room;
        std::optional<std::vector<uint8_t>> bytes;
    };
    const Case cases[] = {
        {u"12345678", 16, std::vector<uint8_t>{'1', '2', '3', '4', '5', '6', '7', '8'}},
        {u"\u5BC6\u7801\u5B57\u7B26", 16,
         std::vector<uint8_t>{0xC3, 0xDC, 0xC2, 0xEB, 0xD7, 0xD6, 0xB7, 0xFB}}, // 密码字符
        {u"A\u4E2DB", 16, std::vector<uint8_t>{0x41, 0xD6, 0xD0, 0x42}},
        {u"", 16, std::vector<uint8_t>{}},
        {u"123", 2, std::nullopt},         // no room for the third byte
        {u"1\u4E2D", 2, std::nullopt},     // nor for the second half of a character
        {u"\uD55C", 16, std::nullopt},     // a Hangul syllable has no GBK form
        {{char16_t(0xD83D), char16_t(0xDE00)}, 16, std::nullopt}, // nor a character beyond the BMP
        {{char16_t(0xD83D)}, 16, std::nullopt},                    // a lone surrogate
    };
    for (const Case& c : cases) {
        std::array<uint8_t, 16> out{};
        std::optional<size_t> n = Utf16ToGbkInto(c.text, std::span(out).first(c.room));
        SCOPED_TRACE(&c - cases);
        ASSERT_EQ(n.has_value(), c.bytes.has_value());
        if (n) {
            EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + ptrdiff_t(*n)), *c.bytes);
        }
        EXPECT_TRUE(std::all_of(out.begin() + ptrdiff_t(c.room), out.end(), [](uint8_t b) { return b == 0; }));
    }
}

} // namespace
} // namespace tavi
