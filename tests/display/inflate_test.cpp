#include "display/png/inflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

#include "display/png/inflate_table.h"
#include "writers/png_writer.h"

namespace tavi {
namespace {

using test::ZlibCompress;
using Bytes = std::vector<uint8_t>;

// Writes DEFLATE bit fields: plain values least significant bit first, Huffman
// codes most significant bit first.
class BitWriter {
public:
    BitWriter& Bits(uint32_t value, unsigned count)
    {
        for (unsigned i = 0; i < count; i++)
            PutBit((value >> i) & 1);
        return *this;
    }
    BitWriter& Code(uint32_t code, unsigned length)
    {
        for (unsigned i = length; i-- > 0;)
            PutBit((code >> i) & 1);
        return *this;
    }
    BitWriter& Bytes(std::initializer_list<uint8_t> bytes)
    {
        bytes_.insert(bytes_.end(), bytes);
        return *this;
    }
    std::vector<uint8_t> Done() const { return bytes_; }

private:
    void PutBit(unsigned bit)
    {
        if (bit_ == 0)
            bytes_.push_back(0);
        bytes_.back() |= uint8_t(bit << bit_);
        bit_ = (bit_ + 1) & 7;
    }
    std::vector<uint8_t> bytes_;
    unsigned bit_ = 0;
};

// Fixed code of RFC 1951: the code of literal/length symbol s and its length.
void FixedLiteral(BitWriter& w, unsigned s)
{
    if (s < 144)
        w.Code(0x30 + s, 8);
    else if (s < 256)
        w.Code(0x190 + s - 144, 9);
    else if (s < 280)
        w.Code(s - 256, 7);
    else
        w.Code(0xC0 + s - 280, 8);
}

BitWriter FixedBlockStart()
{
    BitWriter w;
    w.Bytes({0x78, 0x01});
    w.Bits(1, 1).Bits(1, 2); // final block, fixed codes
    return w;
}

Bytes SampleText(size_t size)
{
    const std::string words[] = {"display ", "module ", "serial ", "page ", "touch ", "\n", "0x55 ", "frame "};
    std::mt19937 rng(7);
    Bytes out;
    while (out.size() < size) {
        const std::string& w = words[rng() % 8];
        out.insert(out.end(), w.begin(), w.end());
    }
    out.resize(size);
    return out;
}

Bytes RandomBytes(size_t size, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out)
        b = uint8_t(rng());
    return out;
}

// Short repeats (distances 1 to 7), long runs and far back-references.
Bytes Patterns(size_t size)
{
    Bytes out;
    Bytes far = RandomBytes(3000, 3);
    std::mt19937 rng(11);
    while (out.size() < size) {
        switch (rng() % 4) {
        case 0: out.insert(out.end(), 40 + rng() % 300, uint8_t(rng())); break;
        case 1: {
            size_t period = 2 + rng() % 6;
            for (size_t i = 0; i < 200; i++)
                out.push_back(uint8_t('a' + i % period));
            break;
        }
        case 2: out.insert(out.end(), far.begin(), far.end()); break;
        default: {
            Bytes noise = RandomBytes(50, uint32_t(rng()));
            out.insert(out.end(), noise.begin(), noise.end());
        }
        }
    }
    out.resize(size);
    return out;
}

// Hands the stream out in pieces of `piece` bytes with an empty piece between.
class PieceSource final : public InflateSource {
public:
    PieceSource(std::span<const uint8_t> data, size_t piece) : data_(data), piece_(piece) {}
    std::span<const uint8_t> NextSegment() override
    {
        if (data_.empty())
            return {};
        size_t n = std::min(piece_, data_.size());
        auto out = data_.first(n);
        data_ = data_.subspan(n);
        return out;
    }

private:
    std::span<const uint8_t> data_;
    size_t piece_;
};

InflateResult Inflate(const Bytes& stream, Bytes& out)
{
    return ZlibInflate(std::span<const uint8_t>(stream), std::span<uint8_t>(out));
}

struct RoundTripCase {
    const char* name;
    int level;
    int strategy;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class InflateRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(InflateRoundTrip, MatchesTheInputByteForByte)
{
    const RoundTripCase& c = GetParam();
    for (const Bytes& input : {SampleText(200000), RandomBytes(70000, 1), Patterns(400000), Bytes{42}}) {
        Bytes stream = ZlibCompress(input, c.level, c.strategy);
        Bytes out(input.size(), 0xEE);
        InflateResult r = Inflate(stream, out);
        ASSERT_EQ(r.status, InflateStatus::Ok);
        ASSERT_EQ(r.written, input.size());
        ASSERT_EQ(out, input);
    }
}

INSTANTIATE_TEST_SUITE_P(ZlibSettings, InflateRoundTrip,
                         testing::Values(RoundTripCase{"level0", 0, Z_DEFAULT_STRATEGY},
                                         RoundTripCase{"level1", 1, Z_DEFAULT_STRATEGY},
                                         RoundTripCase{"level6", 6, Z_DEFAULT_STRATEGY},
                                         RoundTripCase{"level9", 9, Z_DEFAULT_STRATEGY},
                                         RoundTripCase{"fixed", 6, Z_FIXED},
                                         RoundTripCase{"huffmanOnly", 6, Z_HUFFMAN_ONLY},
                                         RoundTripCase{"rle", 6, Z_RLE},
                                         RoundTripCase{"filtered", 6, Z_FILTERED}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Inflate, InputInPiecesDecodesAsOneStream)
{
    Bytes input = Patterns(100000);
    for (int level : {0, 6}) {
        Bytes stream = ZlibCompress(input, level);
        for (size_t piece : {size_t(1), size_t(3), size_t(8), size_t(9), size_t(4096)}) {
            PieceSource source(stream, piece);
            Bytes out(input.size());
            InflateResult r = ZlibInflate(source, out);
            ASSERT_EQ(r.status, InflateStatus::Ok) << "piece " << piece;
            ASSERT_EQ(out, input) << "piece " << piece;
        }
    }
}

TEST(Inflate, OutputLargerThanTheStreamKeepsTheRestAndSucceeds)
{
    Bytes input = SampleText(1000);
    Bytes out(1100, 0);
    InflateResult r = Inflate(ZlibCompress(input), out);
    EXPECT_EQ(r.status, InflateStatus::Ok);
    EXPECT_EQ(r.written, 1000u);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 1000, out.end(), [](uint8_t b) { return b == 0; }));
}

TEST(Inflate, AdlerTrailerIsNeitherCheckedNorRequired)
{
    Bytes input = SampleText(5000);
    Bytes stream = ZlibCompress(input);
    Bytes corrupt = stream;
    corrupt.back() ^= 0xFF;
    Bytes cut(stream.begin(), stream.end() - 4);
    for (const Bytes& s : {corrupt, cut}) {
        Bytes out(input.size());
        EXPECT_EQ(Inflate(s, out).status, InflateStatus::Ok);
        EXPECT_EQ(out, input);
    }
}

TEST(Inflate, OverlappingMatchRepeatsItsPattern)
{
    // Literals 'a' 'b', then a match of length 10 at distance 2.
    BitWriter w = FixedBlockStart();
    FixedLiteral(w, 'a');
    FixedLiteral(w, 'b');
    FixedLiteral(w, 264); // length 10
    w.Code(1, 5);         // distance 2
    FixedLiteral(w, 256);
    Bytes out(12);
    InflateResult r = Inflate(w.Done(), out);
    ASSERT_EQ(r.status, InflateStatus::Ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abababababab");
}

// A match of `length` bytes `distance` back in the fixed code, with the extra
// bits of RFC 1951 section 3.2.5.
void FixedMatch(BitWriter& w, unsigned length, unsigned distance)
{
    static constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr uint16_t kDistanceBase[16] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193};
    unsigned l = 28;
    while (kLengthBase[l] > length)
        l--;
    FixedLiteral(w, 257 + l);
    w.Bits(length - kLengthBase[l], l < 8 || l == 28 ? 0 : (l - 4) / 4);
    unsigned d = 15;
    while (kDistanceBase[d] > distance)
        d--;
    w.Code(d, 5).Bits(distance - kDistanceBase[d], d < 4 ? 0 : (d - 2) / 2);
}

TEST(Inflate, MatchesOfEveryCopyWidthRepeatTheirSource)
{
    // Distances and lengths on both sides of the 8-byte moves and of the five
    // moves made whatever the length; the literals after each match overwrite
    // what the copy wrote past it, and must be what stays.
    for (unsigned distance : {1u, 2u, 3u, 7u, 8u, 9u, 15u, 16u, 17u, 39u, 40u, 41u, 200u}) {
        for (unsigned length : {3u, 7u, 8u, 9u, 39u, 40u, 41u, 100u, 258u}) {
            BitWriter w = FixedBlockStart();
            Bytes expected;
            for (unsigned i = 0; i < distance + 400; i++) {
                if (i == distance) {
                    FixedMatch(w, length, distance);
                    for (unsigned k = 0; k < length; k++)
                        expected.push_back(expected[expected.size() - distance]);
                }
                expected.push_back(uint8_t(i < distance ? 'A' + i % 26 : 'a' + i % 7));
                FixedLiteral(w, expected.back());
            }
            FixedLiteral(w, 256);
            Bytes out(expected.size());
            InflateResult r = Inflate(w.Done(), out);
            ASSERT_EQ(r.status, InflateStatus::Ok) << "distance " << distance << ", length " << length;
            EXPECT_EQ(out, expected) << "distance " << distance << ", length " << length;
        }
    }
}

struct CorruptCase {
    const char* name;
    Bytes stream;
    size_t outSize;
    InflateStatus expected;
};

// A fixed-code block of the given symbols (with a distance code where it is not
// negative), then `trailingLiterals` more literals so that the wide path runs.
Bytes FixedWith(std::initializer_list<std::pair<unsigned, int>> symbols, int trailingLiterals = 0)
{
    BitWriter w = FixedBlockStart();
    for (auto [symbol, distanceCode] : symbols) {
        FixedLiteral(w, symbol);
        if (distanceCode >= 0)
            w.Code(uint32_t(distanceCode), 5);
    }
    for (int i = 0; i < trailingLiterals; i++)
        FixedLiteral(w, 'z');
    return w.Done();
}

Bytes Truncated(size_t keep)
{
    Bytes stream = ZlibCompress(Patterns(20000));
    stream.resize(keep);
    return stream;
}

// Dynamic block header with the given code-length code lengths (in the
// transmitted order) followed by code-length symbols written with a code in
// which every symbol of length 5 has code = symbol.
Bytes DynamicWithLengthSymbols(std::initializer_list<std::pair<unsigned, std::pair<unsigned, unsigned>>> symbols)
{
    BitWriter w;
    w.Bytes({0x78, 0x01});
    w.Bits(1, 1).Bits(2, 2);
    w.Bits(0, 5).Bits(0, 5).Bits(15, 4); // 257 + 1 lengths, all 19 code-length lengths
    for (int i = 0; i < 19; i++)
        w.Bits(5, 3);
    for (auto [symbol, extra] : symbols) {
        w.Code(symbol, 5);
        w.Bits(extra.first, extra.second);
    }
    return w.Done();
}

std::vector<CorruptCase> CorruptCases()
{
    return {
        {"nlenMismatch", BitWriter().Bytes({0x78, 0x01, 0x01, 0x05, 0x00, 0xFB, 0xFF, 1, 2, 3, 4, 5}).Done(), 16,
         InflateStatus::BadStoredLength},
        {"blockType3", BitWriter().Bytes({0x78, 0x01}).Bits(1, 1).Bits(3, 2).Done(), 16,
         InflateStatus::BadBlockType},
        {"distanceTooFar", FixedWith({{'x', -1}, {257, 1}, {256, -1}}), 16, InflateStatus::DistanceTooFar},
        {"distanceTooFarWide", FixedWith({{'x', -1}, {'y', -1}, {258, 29}}, 100), 4096,
         InflateStatus::DistanceTooFar},
        {"symbol287Wide", FixedWith({{'x', -1}, {287, -1}}, 100), 4096, InflateStatus::BadSymbol},
        {"distanceBeforeStart", FixedWith({{257, 0}, {256, -1}}), 16, InflateStatus::DistanceTooFar},
        {"literalLength286", FixedWith({{286, -1}}), 16, InflateStatus::BadSymbol},
        {"distanceCode30", FixedWith({{'x', -1}, {257, 30}}), 16, InflateStatus::BadSymbol},
        {"truncatedInHeader", Truncated(1), 20000, InflateStatus::Truncated},
        {"truncatedInData", Truncated(200), 20000, InflateStatus::Truncated},
        {"empty", Bytes{}, 16, InflateStatus::Truncated},
        {"noFinalBlock", BitWriter().Bytes({0x78, 0x01}).Bits(0, 1).Bits(1, 2).Code(0, 7).Done(), 16,
         InflateStatus::Truncated},
        {"tooMuchOutput", ZlibCompress(SampleText(5000)), 4999, InflateStatus::OutputFull},
        {"tooMuchStored", ZlibCompress(SampleText(5000), 0), 4999, InflateStatus::OutputFull},
        {"presetDictionary", Bytes{0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00}, 16,
         InflateStatus::PresetDictionary},
        {"compressionMethod7", Bytes{0x77, 0x01, 0x03, 0x00}, 16, InflateStatus::BadHeader},
        {"windowField8", Bytes{0x88, 0x01, 0x03, 0x00}, 16, InflateStatus::BadHeader},
        {"repeatFirst", DynamicWithLengthSymbols({{16, {0, 2}}}), 16, InflateStatus::BadCodeLengths},
        {"runPastTheEnd", DynamicWithLengthSymbols({{18, {127, 7}}, {18, {127, 7}}, {18, {127, 7}}}), 16,
         InflateStatus::BadCodeLengths},
        // A fuzz finding (input 00 00: no stream, no output): an empty output
        // span has no data pointer, and clearing its copy slack was undefined.
        {"emptyStreamEmptyOutput", Bytes{}, 0, InflateStatus::Truncated},
        {"streamIntoEmptyOutput", ZlibCompress(SampleText(10)), 0, InflateStatus::OutputFull},
        {"truncatedInCodeLengths", DynamicWithLengthSymbols({{1, {0, 0}}, {1, {0, 0}}, {1, {0, 0}}}), 16,
         InflateStatus::Truncated},
    };
}

TEST(Inflate, CorruptStreamsFailWithTheirReason)
{
    for (const CorruptCase& c : CorruptCases()) {
        Bytes out(c.outSize);
        EXPECT_EQ(Inflate(c.stream, out).status, c.expected) << c.name;
    }
}

TEST(Inflate, CodeThatOverfillsTheCodeSpaceIsRefused)
{
    // 258 lengths: three of 1, then zeros: three codes of length 1 cannot be.
    Bytes stream = DynamicWithLengthSymbols({{1, {0, 0}}, {1, {0, 0}}, {1, {0, 0}}, {18, {127, 7}},
                                             {18, {106, 7}}});
    Bytes out(16);
    EXPECT_EQ(Inflate(stream, out).status, InflateStatus::BadCodeLengths);
}

TEST(Inflate, NothingIsWrittenPastTheOutput)
{
    Bytes input = Patterns(50000);
    Bytes stream = ZlibCompress(input);
    Bytes buffer(50000 + 64, 0xA5);
    std::span<uint8_t> out(buffer.data(), 30000);
    EXPECT_EQ(ZlibInflate(stream, out).status, InflateStatus::OutputFull);
    EXPECT_TRUE(std::all_of(buffer.begin() + 30000, buffer.end(), [](uint8_t b) { return b == 0xA5; }));
}

// Bytes of three values only: with Huffman codes alone their codes are one or
// two bits long, so the decoder takes most literals two at a time.
Bytes ThreeLetters(size_t size)
{
    std::mt19937 rng(5);
    Bytes out(size);
    for (auto& b : out)
        b = uint8_t('a' + rng() % 3);
    return out;
}

// Decodes into the first `outSize` bytes of a larger buffer; what lies beyond
// must stay untouched and what was written must be the input's start.
void ExpectCleanEnd(const Bytes& stream, const Bytes& input, size_t outSize, InflateStatus expected,
                    size_t written)
{
    Bytes buffer(outSize + 64, 0xA5);
    InflateResult r = ZlibInflate(stream, std::span<uint8_t>(buffer.data(), outSize));
    std::string what = "output of " + std::to_string(outSize);
    ASSERT_EQ(r.status, expected) << what;
    ASSERT_EQ(r.written, written) << what;
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + long(r.written), input.begin())) << what;
    EXPECT_TRUE(std::all_of(buffer.begin() + long(outSize), buffer.end(), [](uint8_t b) { return b == 0xA5; }))
        << what;
}

TEST(InflateOutputEnd, LiteralsStopOnTheLastByteThatFits)
{
    // Every output size near the end, so that the fast loop's run of literals
    // and the slow path's single ones meet it at each offset.
    Bytes input = ThreeLetters(1000);
    Bytes stream = ZlibCompress(input, 6, Z_HUFFMAN_ONLY);
    for (size_t outSize = 980; outSize < 1000; outSize++)
        ExpectCleanEnd(stream, input, outSize, InflateStatus::OutputFull, outSize);
    ExpectCleanEnd(stream, input, 1000, InflateStatus::Ok, 1000);
}

TEST(InflateOutputEnd, MatchEndingOnTheLastByteFitsAndOneByteLessIsFull)
{
    // 'x' and then runs of 258 at distance 1, enough for the fast loop to run.
    BitWriter w = FixedBlockStart();
    FixedLiteral(w, 'x');
    for (int i = 0; i < 8; i++) {
        FixedLiteral(w, 285);
        w.Code(0, 5);
    }
    FixedLiteral(w, 256);
    Bytes stream = w.Done();
    Bytes input(1 + 8 * 258, 'x');
    ExpectCleanEnd(stream, input, input.size(), InflateStatus::Ok, input.size());
    // A match that does not fit is not begun.
    ExpectCleanEnd(stream, input, input.size() - 1, InflateStatus::OutputFull, input.size() - 258);
}

TEST(InflateOutputEnd, StreamCutAnywhereIsTruncatedWithTheRightStart)
{
    // Cuts fall inside codes, extra bits, literal runs and block headers alike.
    for (const Bytes& input : {Patterns(20000), ThreeLetters(3000)}) {
        Bytes stream = ZlibCompress(input, 6, input.size() == 3000 ? Z_HUFFMAN_ONLY : Z_DEFAULT_STRATEGY);
        Bytes body(stream.begin(), stream.end() - 4); // without the Adler-32 value
        for (size_t keep = 0; keep < body.size(); keep += 1 + keep % 5) {
            Bytes cut(body.begin(), body.begin() + long(keep));
            Bytes out(input.size());
            InflateResult r = Inflate(cut, out);
            ASSERT_EQ(r.status, InflateStatus::Truncated) << "kept " << keep;
            ASSERT_TRUE(std::equal(out.begin(), out.begin() + long(r.written), input.begin())) << "kept " << keep;
        }
    }
}

TEST(InflateOutputEnd, CutStoredBlockCountsTheBytesItDelivered)
{
    // A final stored block of 100 bytes cut after 80 of them, whole or in
    // pieces: the 80 are output, the next 40 cleared, the rest untouched.
    Bytes data(100);
    for (size_t i = 0; i < data.size(); i++)
        data[i] = uint8_t(0x11 + i);
    Bytes stream = {0x78, 0x01, 0x01, 100, 0, 0x9B, 0xFF};
    stream.insert(stream.end(), data.begin(), data.begin() + 80);
    for (size_t piece : {size_t(1), size_t(5), stream.size()}) {
        PieceSource source(stream, piece);
        Bytes out(200, 0xA5);
        InflateResult r = ZlibInflate(source, out);
        ASSERT_EQ(r.status, InflateStatus::Truncated) << "piece " << piece;
        ASSERT_EQ(r.written, 80u) << "piece " << piece;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + 80, data.begin())) << "piece " << piece;
        EXPECT_TRUE(std::all_of(out.begin() + 80, out.begin() + 120, [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(std::all_of(out.begin() + 120, out.end(), [](uint8_t b) { return b == 0xA5; }));
    }
}

// The first half of a stream, then the end, then the rest if asked again.
class SourceThatGoesOnAfterItsEnd final : public InflateSource {
public:
    explicit SourceThatGoesOnAfterItsEnd(const Bytes& stream) : stream_(stream) {}
    std::span<const uint8_t> NextSegment() override
    {
        std::span<const uint8_t> all(stream_);
        switch (calls++) {
        case 0: return all.first(all.size() / 2);
        case 2: return all.subspan(all.size() / 2);
        default: return {};
        }
    }
    int calls = 0;

private:
    const Bytes& stream_;
};

TEST(Inflate, SourceIsNotAskedAgainOnceItHasEnded)
{
    Bytes input = Patterns(20000);
    Bytes stream = ZlibCompress(input);
    SourceThatGoesOnAfterItsEnd source(stream);
    Bytes out(input.size());
    InflateResult r = ZlibInflate(source, out);
    EXPECT_EQ(r.status, InflateStatus::Truncated);
    EXPECT_EQ(source.calls, 2);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + long(r.written), input.begin()));
}

// Byte k with probability 2^-(k+1), so that the rarest literals get codes of
// 12 to 15 bits, past the decoder's first-level table; every 97 bytes a copy
// of 20 bytes from 1000 back puts matches right after such literals.
Bytes SkewedLiteralsWithMatches(size_t size)
{
    std::mt19937 rng(13);
    Bytes out;
    while (out.size() < size) {
        if (out.size() > 1000 && out.size() % 97 == 0) {
            size_t from = out.size() - 1000;
            for (size_t i = 0; i < 20; i++)
                out.push_back(out[from + i]);
            continue;
        }
        uint32_t r = rng() | 1u << 16;
        out.push_back(uint8_t(std::countr_zero(r)));
    }
    out.resize(size);
    return out;
}

TEST(Inflate, LongLiteralCodesAmongShortOnesAndMatchesDecode)
{
    Bytes input = SkewedLiteralsWithMatches(300000);
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_HUFFMAN_ONLY}) {
        Bytes stream = ZlibCompress(input, 6, strategy);
        Bytes out(input.size());
        InflateResult r = Inflate(stream, out);
        ASSERT_EQ(r.status, InflateStatus::Ok) << "strategy " << strategy;
        ASSERT_EQ(out, input) << "strategy " << strategy;
    }
}

TEST(InflateTable, IncompleteCodeDecodesItsCodesAndMarksTheRestInvalid)
{
    // Symbols 0 and 1 with lengths 1 and 2: codes 0 and 10; 11 is no code.
    using namespace inflate_table;
    const uint8_t lengths[] = {1, 2};
    const uint32_t entries[] = {Entry(7, 0, kLiteral), Entry(9, 0, kLiteral)};
    uint32_t table[4];
    ASSERT_TRUE(BuildInflateTable(lengths, entries, 2, table));
    // Index bits are the stream's next bits, first bit in bit 0.
    EXPECT_EQ(Value(table[0b00]), 7u);
    EXPECT_EQ(TotalBits(table[0b10]), 1u);
    EXPECT_EQ(Value(table[0b01]), 9u);
    EXPECT_EQ(TotalBits(table[0b01]), 2u);
    EXPECT_TRUE(IsInvalid(table[0b11]));
}

TEST(InflateTable, LongCodesGoThroughSubtables)
{
    // 1 code of length 1, 1 of 2, ... 14 of 14 and two of 15: a complete code.
    using namespace inflate_table;
    uint8_t lengths[16];
    uint32_t entries[16];
    for (unsigned s = 0; s < 16; s++) {
        lengths[s] = uint8_t(std::min(s + 1, 15u));
        entries[s] = Entry(s, 0, kLiteral);
    }
    std::vector<uint32_t> table(4096);
    ASSERT_TRUE(BuildInflateTable(lengths, entries, 4, table));
    // Symbol 15 is code 111111111111111 (15 ones): root entry 0b1111 links on.
    ASSERT_TRUE(table[0xF] & kLink);
    uint32_t sub = Lookup(table.data(), 4, 0x7FFF);
    EXPECT_EQ(Value(sub), 15u);
    EXPECT_EQ(TotalBits(sub), 15u);
}

} // namespace
} // namespace tavi
