// Number and text conversions, and the number command's text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/back_bmp_driver.h"
#include "display/number_text.h"
#include "tests/display/font_fixture.h"

namespace tavi {
namespace {


// Integer conversions must cover both 32-bit extremes, including INT32_MIN, whose magnitude has no
// positive int32 counterpart. UIntToTenDigits always yields ten characters, zero-padded on the
// left, e.g. 42 becomes "0000000042".
TEST(NumberText, IntegersToText)
{
    EXPECT_EQ(UIntToText(0), "0");
    EXPECT_EQ(UIntToText(4294967295u), "4294967295");
    EXPECT_EQ(IntToText(-5), "-5");
    EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
    EXPECT_EQ(IntToText(INT32_MAX), "2147483647");
    const auto ten = UIntToTenDigits(42);
    EXPECT_EQ(std::string(ten.begin(), ten.end()), "0000000042");
    const auto max = UIntToTenDigits(4294967295u);
    EXPECT_EQ(std::string(max.begin(), max.end()), "4294967295");
}

TEST(NumberText, PaddedOrCutToDigits)
{
    struct Case {
        int32_t value;
        uint8_t digits;
        const char* text;
    };
    // The digit count excludes the minus sign. Longer values keep only their lowest digits (123456
    // with 4 gives "3456"), and a count of zero leaves just the sign of a negative.
    const Case cases[] = {
        {-7, 3, "-007"}, {123456, 4, "3456"}, {5, 2, "05"}, {5, 0, ""}, {-5, 0, "-"},
        {INT32_MIN, 10, "-2147483648"}, {INT32_MIN, 12, "-002147483648"}, {0, 1, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntToTextDigits(c.value, c.digits), c.text) << c.value << " " << int(c.digits);
}

TEST(NumberText, FloatsRoundHalfUpInDouble)
{
    struct Case {
        double value;
        uint8_t decimals;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Half a unit of the last decimal is added before truncating, so 1.25 with one decimal gives
    // 1.3. NaN prints as zero, and infinities and 1e20 clamp to the largest 32-bit integer part.
    // Zero decimals still print ".0".
    const Case cases[] = {
        {1.25, 1, "1.3"},
        {-0.04, 1, "-0.0"}, // -0.04 - 0.05 is negative; its digits are 0.0
        {2.0, 0, "2.0"},
        {0.5, 0, "1.0"},
        {12.5, 0, "13.0"},
        {3.14159, 3, "3.142"},
        {-2.675, 1, "-2.7"},
        {0.001, 2, "0.00"},
        {100.0, 2, "100.00"},
        {std::nan(""), 2, "0.00"},
        {inf, 1, "4294967295.0"},
        {-inf, 1, "-4294967295.0"},
        {1e20, 2, "4294967295.00"},
        {0.5, 20, "0.50000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToText(c.value, c.decimals), c.text) << c.value << " " << int(c.decimals);
    EXPECT_EQ(FloatToText(1.25f, 1), "1.3");
}

TEST(NumberText, CountsAndLengths)
{
    // The minus sign counts as a digit, so -5 gives 2 and INT32_MIN gives 11.
    EXPECT_EQ(DigitCount(0), 1);
    EXPECT_EQ(DigitCount(-5), 2);
    EXPECT_EQ(DigitCount(999), 3);
    EXPECT_EQ(DigitCount(INT32_MIN), 11);
    const uint8_t text[] = {'a', 'b', 'c', 0, 'd'};
    // StrLen255 stops at the first zero byte or after 255 bytes, whichever comes first.
    EXPECT_EQ(StrLen255(text), 3);
    EXPECT_EQ(StrLen255(std::vector<uint8_t>(300, 'a')), 255);
    EXPECT_EQ(StrLen255({}), 0);
}

TEST(NumberText, TextToNumbers)
{
    struct Case {
        const char* text;
        int32_t asInt;
        uint32_t asUInt;
    };
    // Parsing skips leading non-numeric text and ends at a blank or a zero byte. TextToUInt gives
    // 0 for a signed text, and an empty or sign-only text gives 0.
    const Case cases[] = {
        {"  -123", -123, 0},
        {"abc 42 7", 42, 42},         // a blank ends the number
        {"2147483647", INT32_MAX, 2147483647u},
        {"-2147483648", INT32_MIN, 0},
        {"4294967295", -1, 4294967295u}, // ten digits wrap as 32 bits
        {"12345678901", 1234567890, 1234567890u}, // at most ten characters
        {"", 0, 0},
        {"x", 0, 0},
        {"-", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(TextToUInt(c.text), c.asUInt) << c.text;
    }
    EXPECT_EQ(TextToInt(std::string_view("12\0" "3", 4)), 12);
    // TextToFloat likewise skips leading text, stops at the first character that cannot continue
    // the number, and accepts a trailing point.
    EXPECT_DOUBLE_EQ(TextToFloat("-12.25"), -12.25);
    EXPECT_DOUBLE_EQ(TextToFloat("v=3.5x"), 3.5);
    EXPECT_DOUBLE_EQ(TextToFloat("7."), 7.0);
    EXPECT_DOUBLE_EQ(TextToFloat("none"), 0.0);
}

TEST(NumberDisplay, ModesAndDigitCounts)
{
    struct Case {
        int32_t value;
        uint8_t digits;
        uint8_t mode;
        const char* text;
    };
    // Mode 0 zero-pads with the sign in the first slot, mode 1 left-aligns and mode 2
    // right-aligns. Zero right-aligns in both 1 and 2. A digit count of 0 or above 10 gives empty
    // text.
    const Case cases[] = {
        {5, 3, 0, "005"},   {5, 3, 1, "5  "},   {5, 3, 2, "  5"},
        {-5, 3, 0, "-05"},  {-5, 3, 1, "-5 "},  {-5, 3, 2, " -5"},
        {0, 3, 0, "000"},   {0, 3, 1, "  0"},   {0, 3, 2, "  0"},
        {1234, 2, 0, "34"}, {1204, 3, 1, "204"}, {7, 1, 2, "7"},
        {-5, 1, 1, "-"},    {-5, 1, 2, "-"},
        {INT32_MIN, 10, 0, "-147483648"},
        {5, 0, 0, ""},      {5, 11, 1, ""},     {-5, 0, 2, ""}, {-5, 11, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberDisplayText(c.value, c.digits, c.mode), c.text)
            << c.value << " " << int(c.digits) << " " << int(c.mode);
}

TEST(NumberDisplay, ShowNumberDrawsWithTheBitmapFont)
{
    // Both screens load the same font so their framebuffers can be compared byte for byte.
    test::TestScreen expected(40, 16), shown(40, 16);
    for (auto* s : {&expected, &shown})
        ASSERT_EQ(s->driver.SetFont(0x8001, 0xFFFF), 1);
    expected.driver.DrawTextBitmap(0, 0, test::Bytes(" -5"), 100, 1);
    shown.driver.ShowNumber(0, 0, -5, 3, 0x12); // only the low nibble counts
    EXPECT_EQ(shown.main, expected.main);
    const auto before = shown.main;
    // Neither mode 0xF0 nor an eleven-digit count changes any pixel.
    shown.driver.ShowNumber(0, 0, 7, 3, 0xF0);
    shown.driver.ShowNumber(0, 0, -7, 11, 0);
    EXPECT_EQ(shown.main, before);
}

} // namespace
} // namespace tavi
