// Independent check of whole symbols: each is rendered with a light border
// of 4 modules and read back by libzbar, which must return the very bytes
// that were encoded.

#include "controls/qr/qr_encoder.h"
#include "controls/qr/qr_tables.h"

#include <gtest/gtest.h>
#include "tests/controls/zbar_reader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;

struct Symbol {
    int version = 0;
    uint16_t size = 0;
    Bytes modules = Bytes(177 * 177, 0xEE);
};

Symbol EncodeOrFail(const Bytes& text, uint8_t level)
{
    Symbol symbol;
    CQREncoder encoder;
    EXPECT_EQ(encoder.Encode(symbol.version, symbol.size, text, symbol.modules, level), 0);
    return symbol;
}

// Grey picture of the symbol, 3 pixels a module, 4 light modules around it.
Bytes Render(const Symbol& symbol, int& side)
{
    constexpr int kBorder = 4, kScale = 3;
    side = (symbol.size + 2 * kBorder) * kScale;
    Bytes pixels(size_t(side) * size_t(side), 0xFF);
    for (int r = 0; r < symbol.size; ++r)
        for (int c = 0; c < symbol.size; ++c)
            if (symbol.modules[size_t(r) * symbol.size + size_t(c)] != 0)
                for (int y = 0; y < kScale; ++y)
                    for (int x = 0; x < kScale; ++x)
                        pixels[size_t((kBorder + r) * kScale + y) * size_t(side) + size_t((kBorder + c) * kScale + x)] = 0;
    return pixels;
}

// The raw bytes of the one QR symbol zbar finds; nothing when it finds none.
// Binary mode keeps zbar from guessing a character set and transcoding.
std::optional<Bytes> Decode(const Symbol& symbol)
{
    int side = 0;
    Bytes pixels = Render(symbol, side);
    return test::ReadQrSymbol(pixels, side, side);
}

Bytes Ascii(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes Repeat(const std::string& unit, size_t length)
{
    Bytes out;
    while (out.size() < length)
        out.push_back(uint8_t(unit[out.size() % unit.size()]));
    return out;
}

// Valid Shift JIS characters of both Kanji ranges (0x8140-0x9FFC, 0xE040-0xEBBF).
Bytes ShiftJisText(size_t characters)
{
    constexpr uint8_t kPairs[][2] = {{0x88, 0x9F}, {0x93, 0xFA}, {0x96, 0x7B}, {0x82, 0xA0},
                                     {0x9F, 0xFC}, {0xE0, 0x40}, {0xEA, 0xA4}, {0x81, 0x40}};
    Bytes out;
    for (size_t i = 0; i < characters; ++i)
        out.insert(out.end(), kPairs[i % 8], kPairs[i % 8] + 2);
    return out;
}

void ExpectRoundTrip(const Bytes& text, uint8_t level, int expectedVersion = 0)
{
    const Symbol symbol = EncodeOrFail(text, level);
    if (expectedVersion != 0) {
        EXPECT_EQ(symbol.version, expectedVersion);
    }
    const auto decoded = Decode(symbol);
    ASSERT_TRUE(decoded.has_value()) << "version " << symbol.version << " level " << int(level);
    EXPECT_EQ(*decoded, text) << "version " << symbol.version << " level " << int(level);
}

// The longest lower-case text a version holds at a level (one 8-bit segment).
size_t ByteCapacity(int version, int level)
{
    const int countBits = version <= 9 ? 8 : 16;
    return size_t((8 * QRDataCodewords(version, level) - 4 - countBits) / 8);
}

TEST(QRZbar, FullSymbolOfEveryVersionAndLevelDecodes)
{
    for (int version = 1; version <= 40; ++version)
        for (uint8_t level = 0; level < 4; ++level)
            ExpectRoundTrip(Repeat("tavisimulate", ByteCapacity(version, level)), level, version);
}

// Texts of all four modes, sized per level to land in each version group.
TEST(QRZbar, MixedModesDecodeInEveryGroupAndLevel)
{
    constexpr size_t kLength[4][3] = {{150, 900, 2600}, {120, 700, 2000}, {80, 500, 1400}, {60, 400, 1000}};
    for (uint8_t level = 0; level < 4; ++level) {
        for (int group = 0; group < 3; ++group) {
            const size_t length = kLength[level][group];
            Bytes text = Repeat("Price: 123456 USD, ref AB-77/x9 ", length);
            const Bytes kanji = ShiftJisText(length / 40);
            text.insert(text.begin() + long(length / 2), kanji.begin(), kanji.end());
            const Symbol symbol = EncodeOrFail(text, level);
            EXPECT_EQ(QRVersionGroup(symbol.version), group) << "level " << int(level) << " length " << length;
            ExpectRoundTrip(text, level);
        }
    }
}

TEST(QRZbar, SingleModeTextsDecode)
{
    ExpectRoundTrip(Ascii("HELLO WORLD"), 0, 1);
    ExpectRoundTrip(Repeat("0123456789", 300), 1);
    ExpectRoundTrip(Repeat("9876543210", 1000), 0);
    ExpectRoundTrip(Repeat("0123456789", 7089), 0, 40);
    ExpectRoundTrip(Repeat("ABC $%*+-./:XYZ", 4296), 0, 40);
    ExpectRoundTrip(ShiftJisText(10), 3);
    ExpectRoundTrip(ShiftJisText(1817), 0, 40);
}

TEST(QRZbar, HighBytesOutsideKanjiStayBytes)
{
    Bytes text{0x41, 0x9F, 0xFD, 0xEB, 0xC0, 0x80, 0x81, 0x3F, 0xFF, 0xE0};
    ExpectRoundTrip(text, 2);
}

} // namespace
} // namespace tavi
