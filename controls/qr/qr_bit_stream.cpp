/*
 * Turns text into the data bit stream of a QR code. QRSegmentText splits the text into segments
 * held in QRWorkState. WriteSegments writes each segment as a 4-bit mode indicator, a character
 * count and the characters packed by mode. The widths of the count fields depend on the version
 * group, so QRChooseVersion segments and writes again for groups 0, 1 and 2 in turn. It returns
 * the smallest version at the state's level that holds the stream, and every bit goes through
 * QRPutBits.
 */
#include "controls/qr/qr_bit_stream.h"

#include "controls/qr/qr_segmenter.h"

namespace tavi {
namespace {

// Indexed by segment mode; each indicator is written as 4 bits.
constexpr uint32_t kModeIndicator[4] = {0x1, 0x2, 0x4, 0x8};

constexpr std::array<uint8_t, 256> MakeAlphanumericValues()
{
    std::array<uint8_t, 256> values{};
    // A character's value is its position in this set, so 'A' is 10 and ' ' is 36; characters
    // outside the set stay 0.
    const char* set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    for (uint8_t v = 0; set[v] != 0; ++v)
        values[uint8_t(set[v])] = v;
    return values;
}

constexpr auto kAlphanumericValue = MakeAlphanumericValues();

uint32_t DigitsValue(std::span<const uint8_t> digits)
{
    uint32_t value = 0;
    for (uint8_t d : digits)
        value = value * 10 + uint32_t(d - '0');
    return value;
}

bool PutNumeric(QRWorkState& s, std::span<const uint8_t> digits)
{
    size_t at = 0;
    for (; at + 3 <= digits.size(); at += 3)
        if (!QRPutBits(s, DigitsValue(digits.subspan(at, 3)), 10))
            return false;
    const size_t rest = digits.size() - at;
    // Leftover digits take 4 bits for one and 7 bits for two, so "12345" takes 10 + 7 = 17 bits.
    return rest == 0 || QRPutBits(s, DigitsValue(digits.subspan(at)), rest == 1 ? 4 : 7);
}

bool PutAlphanumeric(QRWorkState& s, std::span<const uint8_t> chars)
{
    size_t at = 0;
    for (; at + 2 <= chars.size(); at += 2) {
        // "AC" gives 45 x 10 + 12 = 462 in 11 bits; an odd last character takes 6 bits.
        const uint32_t pair = 45u * kAlphanumericValue[chars[at]] + kAlphanumericValue[chars[at + 1]];
        if (!QRPutBits(s, pair, 11))
            return false;
    }
    return at == chars.size() || QRPutBits(s, kAlphanumericValue[chars[at]], 6);
}

bool PutBytes(QRWorkState& s, std::span<const uint8_t> bytes)
{
    for (uint8_t b : bytes)
        if (!QRPutBits(s, b, 8))
            return false;
    return true;
}

// Shift JIS compaction: offset from 0x8140 or 0xC140, then high byte x 0xC0 + low byte.
bool PutKanji(QRWorkState& s, std::span<const uint8_t> bytes)
{
    for (size_t at = 0; at + 2 <= bytes.size(); at += 2) {
        uint32_t code = uint32_t(bytes[at]) << 8 | bytes[at + 1];
        // 0x935F becomes 0x121F, then 0x12 x 0xC0 + 0x1F = 3487. An odd last byte is never
        // written.
        code -= code <= 0x9FFC ? 0x8140 : 0xC140;
        if (!QRPutBits(s, (code >> 8) * 0xC0 + (code & 0xFF), 13))
            return false;
    }
    return true;
}

bool PutCharacters(QRWorkState& s, int mode, std::span<const uint8_t> bytes)
{
    switch (mode) {
    case kQRNumeric:
        return PutNumeric(s, bytes);
    case kQRAlphanumeric:
        return PutAlphanumeric(s, bytes);
    case kQRByte:
        return PutBytes(s, bytes);
    default:
        return PutKanji(s, bytes);
    }
}

bool PutSegment(QRWorkState& s, const QRSegment& segment, std::span<const uint8_t> bytes, int group)
{
    const uint32_t count = segment.mode == kQRKanji ? segment.length / 2u : segment.length;
    const int countBits = kQRCountBits[segment.mode][group];
    // A count too wide for its field fails, for example 256 in 8 bits.
    if (count >> countBits != 0)
        return false;
    return QRPutBits(s, kModeIndicator[segment.mode], 4) && QRPutBits(s, count, countBits) &&
           PutCharacters(s, segment.mode, bytes);
}

bool WriteSegments(QRWorkState& s, std::span<const uint8_t> text, int group)
{
    // Resetting bitCount lets the stream be written again for another group.
    s.bitCount = 0;
    size_t at = 0;
    for (int i = 0; i < s.segmentCount; ++i) {
        const QRSegment& segment = s.segments[i];
        if (!PutSegment(s, segment, text.subspan(at, segment.length), group))
            return false;
        at += segment.length;
    }
    return true;
}

int SmallestVersionHolding(int64_t bits, int level, int group)
{
    if (bits > kQRMaxStreamBits)
        return 0;
    // Bits round up to whole codewords: 17 bits need 3 bytes.
    const int64_t bytes = (bits + 7) / 8;
    for (int version = QRGroupFirstVersion(group); version <= QRGroupLastVersion(group); ++version)
        if (QRDataCodewords(version, level) >= bytes)
            return version;
    return 0;
}

} // namespace

bool QRPutBits(QRWorkState& state, uint32_t value, int count)
{
    // The check comes before any bit is written, so a refused call leaves the stream as it was.
    if (count < 0 || count > 32 || state.bitCount + count > kQRMaxStreamBits)
        return false;
    for (int i = count - 1; i >= 0; --i) {
        const int64_t at = state.bitCount >> 3;
        const int shift = 7 - int(state.bitCount & 7);
        // Each byte is zeroed when its first, highest bit is written, so older data in the buffer
        // does not mix in.
        if (shift == 7)
            state.data[at] = 0;
        state.data[at] = uint8_t(state.data[at] | ((value >> i) & 1u) << shift);
        ++state.bitCount;
    }
    return true;
}

bool QRBuildBitStream(QRWorkState& state, std::span<const uint8_t> text, int group)
{
    if (QRSegmentText(state, text, group) > kQRMaxStreamBits)
        return false;
    return WriteSegments(state, text, group);
}

int QRChooseVersion(QRWorkState& state, std::span<const uint8_t> text)
{
    for (int group = 0; group < 3; ++group) {
        const int version = SmallestVersionHolding(QRSegmentText(state, text, group), state.level, group);
        // When a count does not fit its field in this group, the loop moves on to the next group.
        if (version != 0 && WriteSegments(state, text, group))
            return version;
    }
    return 0;
}

} // namespace tavi
