/*
 * Tests QRSegmentText, which splits text into mode segments held in a QRWorkState and returns
 * their total bit cost for a version group. It also tests QRSegmentBits, the cost of one segment,
 * and QRClassifyAt, the mode of the character at an offset. The cases check where runs split and
 * where they merge into a cheaper mode, Kanji detection within the two Shift JIS ranges, and that
 * alternating text of the longest length collapses into a single byte segment.
 */
#include "controls/qr/qr_segmenter.h"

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

Bytes LetterAndTenKanji()
{
    // One letter, then ten two-byte pairs (0x88, 0x9F) that lie in the first Shift JIS Kanji
    // range.
    Bytes text{'A'};
    for (int i = 0; i < 10; ++i)
        text.insert(text.end(), {0x88, 0x9F});
    return text;
}

struct SegmentCase {
    const char* name;
    Bytes text;
    std::vector<QRSegment> segments;
    // Expected total for group 0. For example, HELLO WORLD costs 4 mode bits + 9 count bits + 5
    // pairs at 11 bits + 6 bits for the last letter = 74. Sixteen digits cost 4 + 10 + 5 × 10 + 4
    // = 68.
    int64_t bits; // in the group of versions 1-9
};

std::vector<SegmentCase> SegmentCases()
{
    return {
        {"one alphanumeric run", Ascii("HELLO WORLD"), {{kQRAlphanumeric, 11}}, 4 + 9 + 61},
        {"sixteen digits", Ascii("1234567890123456"), {{kQRNumeric, 16}}, 4 + 10 + 54},
        {"tie keeps bytes and digits apart", Ascii("abc123"), {{kQRByte, 3}, {kQRNumeric, 3}}, 60},
        {"alternation becomes bytes", Ascii("a1b2c3"), {{kQRByte, 6}}, 60},
        {"letters before digits stay apart", Ascii("ABC123456789"), {{kQRAlphanumeric, 3}, {kQRNumeric, 9}}, 30 + 44},
        {"price text", Ascii("Price: 123456 USD"), {{kQRByte, 7}, {kQRAlphanumeric, 10}}, 68 + 68},
        {"letter and Kanji", LetterAndTenKanji(), {{kQRAlphanumeric, 1}, {kQRKanji, 20}}, 161},
        // One digit between letters joins them: 30 bits against 19 + 18 + 19.
        {"digit between letters", Ascii("A1B"), {{kQRAlphanumeric, 3}}, 30},
        // Digits then a letter: the letter is cheaper in the 8-bit run after it.
        {"letter into the next 8-bit run", Ascii("123456Axyz"), {{kQRNumeric, 6}, {kQRByte, 4}}, 34 + 44},
        // Short numeric and alphanumeric pieces join, then the 8-bit text takes all.
        {"short pieces into 8-bit", Ascii("1Axyz"), {{kQRByte, 5}}, 52},
    };
}

TEST(QRSegmenter, SplitsAndMergesTheExamples)
{
    for (const SegmentCase& c : SegmentCases()) {
        auto state = std::make_unique<QRWorkState>();
        // The third argument is the version group, which picks the count-field widths.
        EXPECT_EQ(QRSegmentText(*state, c.text, 0), c.bits) << c.name;
        ASSERT_EQ(state->segmentCount, int(c.segments.size())) << c.name;
        for (size_t i = 0; i < c.segments.size(); ++i) {
            EXPECT_EQ(state->segments[i].mode, c.segments[i].mode) << c.name << " segment " << i;
            EXPECT_EQ(state->segments[i].length, c.segments[i].length) << c.name << " segment " << i;
        }
    }
}

TEST(QRSegmenter, SegmentBitsFollowTheCountLengthsOfEachGroup)
{
    struct Case {
        int mode;
        int64_t length;
        int64_t bits[3];
    } const cases[] = {
        {kQRNumeric, 1, {18, 20, 22}},
        {kQRNumeric, 2, {21, 23, 25}},
        {kQRNumeric, 300, {1014, 1016, 1018}},
        {kQRAlphanumeric, 3, {30, 32, 34}},
        {kQRByte, 5, {52, 60, 60}},
        {kQRKanji, 20, {142, 144, 146}},
    };
    // Costs traced: 5 bytes are 4 + 8 + 40 = 52 in group 0 and 4 + 16 + 40 = 60 in the others. One
    // digit is 4 + 10 + 4 = 18, with the count growing by 2 bits per group. A Kanji length of 20
    // counts bytes, so 10 characters at 13 bits give 4 + 8 + 130 = 142.
    for (const Case& c : cases)
        for (int group = 0; group < 3; ++group)
            EXPECT_EQ(QRSegmentBits(c.mode, c.length, group), c.bits[group]) << c.mode << "/" << c.length;
}

TEST(QRSegmenter, ClassifiesKanjiOnlyInsideTheShiftJisRanges)
{
    struct Case {
        Bytes text;
        int mode;
    } const cases[] = {
        {{0x81, 0x40}, kQRKanji},
        {{0x9F, 0xFC}, kQRKanji},
        {{0x9F, 0xFD}, kQRByte},
        {{0xE0, 0x40}, kQRKanji},
        {{0xEB, 0xBF}, kQRKanji},
        {{0xEB, 0xC0}, kQRByte},
        {{0xEC, 0x40}, kQRByte},
        {{0x80, 0x40}, kQRByte},
        {{0x88, 0x3F}, kQRByte},
        {{0x88}, kQRByte},      // first byte of a pair with nothing after it
        {{'7', 0x40}, kQRNumeric},
        {{'a'}, kQRByte},
        {{'$'}, kQRAlphanumeric},
    };
    // Only the character at offset 0 is classified. The second byte decides whether a high first
    // byte forms a Kanji pair.
    for (const Case& c : cases)
        EXPECT_EQ(QRClassifyAt(c.text, 0), c.mode) << std::hex << int(c.text[0]);
}

TEST(QRSegmenter, KanjiPairsAreTakenFromTheFirstByteOn)
{
    // 0x88 0x88 0x9F: the first two bytes pair up, leaving 0x9F alone.
    auto state = std::make_unique<QRWorkState>();
    // One Kanji and one lone byte would cost 25 + 20 = 45 bits in group 0, while three bytes cost
    // 4 + 8 + 24 = 36, so all of it ends as one byte segment.
    const Bytes text{0x88, 0x88, 0x9F};
    QRSegmentText(*state, text, 0);
    ASSERT_EQ(state->segmentCount, 1);
    EXPECT_EQ(state->segments[0].mode, kQRByte);
    EXPECT_EQ(state->segments[0].length, 3);
}

TEST(QRSegmenter, AlternatingTextOfTheLongestLengthMergesIntoOneSegment)
{
    auto state = std::make_unique<QRWorkState>();
    Bytes text;
    // Digits and letters alternate, so no run is long enough to stay apart, and the total must
    // equal a single byte segment's cost in group 2.
    for (int i = 0; i < kQRMaxTextLength; ++i)
        text.push_back(i % 2 ? 'a' : '1');
    EXPECT_EQ(QRSegmentText(*state, text, 2), QRSegmentBits(kQRByte, kQRMaxTextLength, 2));
    EXPECT_EQ(state->segmentCount, 1);
}

} // namespace
} // namespace tavi
