/*
 * Tests CQREncoder::Encode through its four outputs (result code, version, side length and a
 * row-major module buffer), and also QREncode on a work state directly. Each Result starts from
 * sentinel values, so a test can see which outputs a call wrote. A code of 0 comes with modules of
 * 0 or 1 in the first size × size bytes. A code of 1 must leave every output as it was. Further
 * cases cover level clamping, the NUL cut-off, block interleaving and matching results from
 * concurrent and sequential calls.
 */
#include "controls/qr/qr_encoder.h"

#include "controls/qr/qr_reed_solomon.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Ascii(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// Sentinel defaults that let a test tell whether Encode wrote each output. 177 is the side of
// version 40 (4 × 40 + 17), so the buffer fits the largest symbol.
struct Result {
    uint8_t code = 0xEE;
    int version = -7;
    uint16_t size = 0xBEEF;
    Bytes modules = Bytes(177 * 177, 0xEE);
};

Result EncodeText(const Bytes& text, uint8_t level)
{
    Result r;
    CQREncoder encoder;
    r.code = encoder.Encode(r.version, r.size, text, r.modules, level);
    return r;
}

void ExpectUntouched(const Result& r)
{
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.version, -7);
    EXPECT_EQ(r.size, 0xBEEF);
    EXPECT_EQ(r.modules, Bytes(177 * 177, 0xEE));
}

TEST(QREncoder, HelloWorldIsAVersionOneSymbolOfZerosAndOnes)
{
    const Result r = EncodeText(Ascii("HELLO WORLD"), 0);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.version, 1);
    EXPECT_EQ(r.size, 21);
    for (size_t i = 0; i < 21 * 21; ++i)
        EXPECT_LE(r.modules[i], 1) << i;
    EXPECT_EQ(r.modules[21 * 21], 0xEE) << "nothing past size x size";
    EXPECT_EQ(r.modules[0], 1);
    EXPECT_EQ(r.modules[(21 - 8) * 21 + 8], 1) << "dark module";
}

TEST(QREncoder, FailuresLeaveTheOutputsAsTheyWere)
{
    ExpectUntouched(EncodeText({}, 0));
    ExpectUntouched(EncodeText(Bytes{0, 'A', 'B'}, 0));              // the text ends at its NUL
    ExpectUntouched(EncodeText(Bytes(2954, 'a'), 0));                // one byte past 40-L
    ExpectUntouched(EncodeText(Bytes(1274, 'a'), 9));                // one byte past 40-H
    ExpectUntouched(EncodeText(Bytes(kQRMaxTextLength + 1, '1'), 0)); // longer than any symbol holds
}

TEST(QREncoder, ModulesTooSmallForTheSymbolFail)
{
    int version = -7;
    uint16_t size = 0xBEEF;
    // One byte short of the 441 modules that version 1 needs, so the call must fail and leave
    // version and modules unwritten.
    Bytes modules(21 * 21 - 1, 0xEE);
    CQREncoder encoder;
    EXPECT_EQ(encoder.Encode(version, size, Ascii("HELLO WORLD"), modules, 0), 1);
    EXPECT_EQ(version, -7);
    EXPECT_EQ(modules, Bytes(21 * 21 - 1, 0xEE));
}

TEST(QREncoder, LongestTextsOfVersionForty)
{
    const Result bytes = EncodeText(Bytes(2953, 'a'), 0);
    EXPECT_EQ(bytes.code, 0);
    EXPECT_EQ(bytes.version, 40);
    EXPECT_EQ(bytes.size, 177);
    // Numeric mode packs three digits into 10 bits, so even kQRMaxTextLength digits still fit a
    // 40-L symbol.
    const Result digits = EncodeText(Bytes(kQRMaxTextLength, '5'), 0);
    EXPECT_EQ(digits.code, 0);
    EXPECT_EQ(digits.version, 40);
}

TEST(QREncoder, LevelsAboveThreeCountAsH)
{
    const Bytes text = Ascii("level seven");
    // Levels are 0 to 3, with 3 being H; level 7 must give exactly the symbol that level 3 gives.
    const Result h = EncodeText(text, 3);
    const Result seven = EncodeText(text, 7);
    ASSERT_EQ(seven.code, 0);
    EXPECT_EQ(seven.version, h.version);
    EXPECT_EQ(seven.modules, h.modules);
    // Format word of H with mask 000 is 0x1689: bits 0-5 are 1 0 0 1 0 0.
    const bool bits[6] = {1, 0, 0, 1, 0, 0};
    // modules[i * size + 8] is row i of column 8, which holds format bits 0 to 5 of the first
    // copy.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(seven.modules[size_t(i * seven.size + 8)], bits[i]) << "bit " << i;
}

TEST(QREncoder, BytesAfterANulAreNotEncoded)
{
    // Level 1 (M). The NUL at index 3 ends the text, so x, y and z must not change the symbol.
    const Result cut = EncodeText(Bytes{'A', 'B', 'C', 0, 'x', 'y', 'z'}, 1);
    const Result plain = EncodeText(Ascii("ABC"), 1);
    EXPECT_EQ(cut.code, 0);
    EXPECT_EQ(cut.modules, plain.modules);
}

// 5-Q has two blocks of 15 data codewords and two of 16.
TEST(QREncoder, BlocksAreInterleavedCodewordByCodeword)
{
    // QREncode is called on a work state directly so the data and codewords arrays can be read
    // after it.
    auto s = std::make_unique<QRWorkState>();
    ASSERT_TRUE(QREncode(*s, Bytes(60, 'w'), kQRLevelQ));
    ASSERT_EQ(s->version, 5);
    // Block start offsets within data are cumulative: 15, 15 + 15 = 30, and 30 + 16 = 46.
    const int starts[4] = {0, 15, 30, 46};
    const int lengths[4] = {15, 15, 16, 16};
    // Interleaving takes codeword j of each block in turn, so position j * 4 + b holds codeword j
    // of block b for the first 15 codewords that all blocks share.
    for (int b = 0; b < 4; ++b)
        for (int j = 0; j < 15; ++j)
            EXPECT_EQ(s->codewords[size_t(j * 4 + b)], s->data[size_t(starts[b] + j)]) << b << "/" << j;
    // Past position 59 only the two longer blocks remain: block 2's 16th codeword is data[30 + 15]
    // and block 3's is data[46 + 15].
    EXPECT_EQ(s->codewords[60], s->data[45]);
    EXPECT_EQ(s->codewords[61], s->data[61]);
    // The 18 EC codewords of each block follow the 62 data codewords, interleaved the same way at
    // 62 + k * 4 + b. They are recomputed here from each block with QRReedSolomon.
    for (int b = 0; b < 4; ++b) {
        std::array<uint8_t, 18> ec{};
        QRReedSolomon(std::span(s->data).subspan(size_t(starts[b]), size_t(lengths[b])), ec);
        for (int k = 0; k < 18; ++k)
            EXPECT_EQ(s->codewords[size_t(62 + k * 4 + b)], ec[size_t(k)]) << b << "/" << k;
    }
}

// Each call works in a state of its own, so encodings on several threads
// give what they give one after another.
TEST(QREncoder, CallsOnSeveralThreadsGiveTheSameSymbols)
{
    // Texts of different lengths and modes, so the threads build symbols of different versions at
    // the same time.
    const std::vector<Bytes> texts = {Ascii("HELLO WORLD"), Bytes(700, 'q'), Bytes(2000, '3'),
                                      Ascii("Price: 123456 USD")};
    // Sequential encodings made first serve as the reference.
    std::vector<Result> expected;
    for (const Bytes& t : texts)
        expected.push_back(EncodeText(t, 2));
    std::vector<std::vector<Result>> got(texts.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < texts.size(); ++i)
        threads.emplace_back([&, i] {
            for (int k = 0; k < 5; ++k)
                got[i].push_back(EncodeText(texts[(i + size_t(k)) % texts.size()], 2));
        });
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < texts.size(); ++i)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(got[i][size_t(k)].modules, expected[(i + size_t(k)) % texts.size()].modules) << i << "/" << k;
}

} // namespace
} // namespace tavi
