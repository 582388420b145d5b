#include "display/png/inflate.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "display/png/inflate_table.h"

#if defined(__x86_64__) && defined(__GNUC__)
#define TAVI_INFLATE_BMI2 1
#endif

namespace tavi {
namespace {

using namespace inflate_table;

// An 11-bit root decodes nearly every literal/length code of picture data in
// one look-up.
constexpr unsigned kLitRootBits = 11;
constexpr unsigned kDistRootBits = 8;
constexpr unsigned kCodeLengthRootBits = 7;
// Root plus room for every subtable: a subtable has at most 2^(15 - root)
// entries and there are no more subtables than symbols with longer codes.
constexpr size_t kLitTableSize = (size_t(1) << kLitRootBits) + 288 * (size_t(1) << (15 - kLitRootBits));
constexpr size_t kDistTableSize = 1280;
constexpr size_t kCodeLengthTableSize = 128;

constexpr size_t kMaxMatch = 258;
constexpr size_t kCopySlack = 40; // the wide match copy may write this far past a match
// Room the fast loop needs ahead: three literals and then a longest match with
// its copy slack.
constexpr size_t kFastOutput = 3 + kMaxMatch + kCopySlack;
// Two refills of 8-byte loads, the second up to 7 bytes on from the first.
constexpr ptrdiff_t kFastInput = 16;

struct Alphabets {
    std::array<uint32_t, 288> litLen{};
    std::array<uint32_t, 32> dist{};
    std::array<uint32_t, 19> codeLength{};
};

// RFC 1951 section 3.2.5: base values and extra bits of lengths and distances.
constexpr Alphabets MakeAlphabets()
{
    constexpr uint16_t lengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    constexpr uint16_t distBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                       33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    constexpr uint8_t distExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    Alphabets a;
    for (uint32_t s = 0; s < 256; s++)
        a.litLen[s] = Entry(s, 0, kLiteral);
    a.litLen[256] = kEndOfBlockEntry;
    for (uint32_t i = 0; i < 29; i++)
        a.litLen[257 + i] = Entry(lengthBase[i], lengthExtra[i], 0);
    a.litLen[286] = a.litLen[287] = kInvalid;
    for (uint32_t i = 0; i < 30; i++)
        a.dist[i] = Entry(distBase[i], distExtra[i], 0);
    a.dist[30] = a.dist[31] = kInvalid;
    for (uint32_t s = 0; s < 19; s++)
        a.codeLength[s] = Entry(s, 0, 0);
    return a;
}

constexpr Alphabets kAlphabets = MakeAlphabets();

constexpr std::array<uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr std::array<uint8_t, 320> MakeFixedLengths()
{
    std::array<uint8_t, 320> lengths{};
    for (size_t s = 0; s < 288; s++)
        lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    for (size_t s = 288; s < 320; s++)
        lengths[s] = 5;
    return lengths;
}

constexpr std::array<uint8_t, 320> kFixedLengths = MakeFixedLengths();

uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

// The compressed input as a bit stream, least significant bit first. Bits above
// `count` in `bits` are either zero or the stream's next bits, so a wide load
// may overlap bytes that were loaded before. Past the end of the input it reads
// zero bytes and counts them, so that consuming them shows as an overrun.
struct BitInput {
    explicit BitInput(InflateSource& source) : source(source) {}

    // An empty segment ends the input: the source is not asked again.
    bool NextSegment()
    {
        if (ended)
            return false;
        std::span<const uint8_t> s = source.NextSegment();
        ended = s.empty();
        in = s.data();
        end = s.data() + s.size();
        return !ended;
    }

    void Ensure(unsigned n)
    {
        while (count < n) {
            if (in == end && !NextSegment()) {
                padBytes++;
                count += 8;
                continue;
            }
            bits |= uint64_t(*in++) << count;
            count += 8;
        }
    }

    uint32_t Take(unsigned n)
    {
        Ensure(n);
        uint32_t v = uint32_t(bits & LowBits(n));
        Drop(n);
        return v;
    }

    void Drop(unsigned n)
    {
        bits >>= n;
        count -= n;
    }

    // The entry for the next bits of the input, not yet consumed.
    uint32_t Peek(const uint32_t* table, unsigned rootBits, unsigned maxBits)
    {
        Ensure(maxBits);
        return Lookup(table, rootBits, bits);
    }

    // Consumes entry `e` and returns its base value plus extra bits.
    uint32_t Consume(uint32_t e)
    {
        uint64_t before = bits;
        Drop(TotalBits(e));
        return BasePlusExtra(e, before);
    }

    void AlignToByte() { Drop(count & 7); }
    bool Overrun() const { return padBytes * 8 > count; }

    // Copies up to n bytes of a stored block, the whole bytes still buffered
    // first (not the padding past the end), and returns how many the input
    // held.
    size_t CopyBytes(uint8_t* dst, size_t n)
    {
        size_t copied = 0;
        for (; copied < n && count >= 8 + padBytes * 8; copied++)
            dst[copied] = uint8_t(Take(8));
        if (copied == n)
            return copied;
        bits = 0;
        while (copied < n) {
            if (in == end && !NextSegment())
                break;
            size_t piece = std::min(n - copied, size_t(end - in));
            std::memcpy(dst + copied, in, piece);
            in += piece;
            copied += piece;
        }
        return copied;
    }

    InflateSource& source;
    bool ended = false;
    const uint8_t* in = nullptr;
    const uint8_t* end = nullptr;
    uint64_t bits = 0;
    unsigned count = 0;
    uint64_t padBytes = 0;
};

void Copy8(uint8_t* out, const uint8_t* src)
{
    uint64_t v;
    std::memcpy(&v, src, 8);
    std::memcpy(out, &v, 8);
}

void Copy16(uint8_t* out, const uint8_t* src)
{
    uint8_t v[16];
    std::memcpy(v, src, 16);
    std::memcpy(out, v, 16);
}

// Copies a match of `length` bytes from `distance` bytes back in wide moves,
// writing up to kCopySlack bytes past the match. The first moves go whatever
// the length (most matches are short), so that the common case has no branch:
// two 16-byte moves from 16 or more bytes back, five 8-byte moves from 8 to
// 15 back. One byte back, the byte is spread over 32-byte stores. From 2 to 7
// back, moves of `distance` bytes repeat the pattern until 8 bytes of it are
// in place; from there 8-byte moves copy from the start of the match, a whole
// number of periods back.
inline void CopyMatchWide(uint8_t* out, size_t distance, size_t length)
{
    const uint8_t* src = out - distance;
    uint8_t* stop = out + length;
    if (distance >= 16) {
        Copy16(out, src);
        Copy16(out + 16, src + 16);
        for (out += 32, src += 32; out < stop; out += 16, src += 16)
            Copy16(out, src);
        return;
    }
    if (distance >= 8) {
        Copy8(out, src);
        Copy8(out + 8, src + 8);
        Copy8(out + 16, src + 16);
        Copy8(out + 24, src + 24);
        Copy8(out + 32, src + 32);
        for (out += 40, src += 40; out < stop; out += 8, src += 8)
            Copy8(out, src);
        return;
    }
    if (distance == 1) {
        uint8_t v[16];
        std::memset(v, *src, 16);
        do {
            std::memcpy(out, v, 16);
            std::memcpy(out + 16, v, 16);
            out += 32;
        } while (out < stop);
        return;
    }
    uint8_t* begin = out;
    do {
        Copy8(out, src);
        out += distance;
        src += distance;
    } while (out < begin + 8 && out < stop);
    for (src = begin; out < stop; out += 8, src += 8)
        Copy8(out, src);
}

// BasePlusExtra with the mask taken by bzhi, whose index is the entry's low
// byte. Written as asm: the loop that uses it is built for BMI2 only where it
// is inlined into its BMI2 caller, too late for the intrinsic's target check.
template <bool kBmi2>
[[gnu::always_inline]] inline uint32_t FastBasePlusExtra(uint32_t e, uint64_t bitsBefore)
{
#if defined(TAVI_INFLATE_BMI2)
    if constexpr (kBmi2) {
        uint64_t low;
        asm("bzhi %2, %1, %0" : "=r"(low) : "r"(bitsBefore), "r"(uint64_t(e)));
        return Value(e) + uint32_t(low >> CodeLength(e));
    }
#endif
    return BasePlusExtra(e, bitsBefore);
}

class Inflater {
public:
    Inflater(InflateSource& source, std::span<uint8_t> out)
        : in_(source), start_(out.data()), out_(out.data()), end_(out.data() + out.size())
    {
    }

    InflateResult Run()
    {
        InflateStatus status = ReadStream();
        ClearCopySlack();
        return {status, uint64_t(out_ - start_)};
    }

private:
    InflateStatus ReadStream()
    {
        InflateStatus status = ReadHeader();
        for (bool final = false; status == InflateStatus::Ok && !final;)
            status = ReadBlock(final);
        return status;
    }

    // RFC 1950: CMF and FLG; the check bits are not verified.
    InflateStatus ReadHeader()
    {
        uint32_t cmf = in_.Take(8);
        uint32_t flg = in_.Take(8);
        if (in_.Overrun())
            return InflateStatus::Truncated;
        if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7)
            return InflateStatus::BadHeader;
        if (flg & 0x20)
            return InflateStatus::PresetDictionary;
        return InflateStatus::Ok;
    }

    InflateStatus ReadBlock(bool& final)
    {
        final = in_.Take(1) != 0;
        uint32_t type = in_.Take(2);
        if (in_.Overrun())
            return InflateStatus::Truncated;
        switch (type) {
        case 0:
            return CopyStored();
        case 1:
            return DecodeCodes(LoadFixedCodes());
        case 2:
            return DecodeCodes(LoadDynamicCodes());
        default:
            return InflateStatus::BadBlockType;
        }
    }

    InflateStatus CopyStored()
    {
        in_.AlignToByte();
        uint32_t len = in_.Take(16);
        uint32_t nlen = in_.Take(16);
        if (in_.Overrun())
            return InflateStatus::Truncated;
        if ((len ^ 0xFFFF) != nlen)
            return InflateStatus::BadStoredLength;
        if (len > size_t(end_ - out_))
            return InflateStatus::OutputFull;
        // A cut block still counts the bytes it delivered, so that nothing
        // past `written` is changed beyond the cleared copy slack.
        size_t copied = in_.CopyBytes(out_, len);
        out_ += copied;
        if (copied < len || in_.Overrun())
            return InflateStatus::Truncated;
        return InflateStatus::Ok;
    }

    InflateStatus LoadFixedCodes()
    {
        if (fixedLoaded_)
            return InflateStatus::Ok;
        std::span<const uint8_t> lengths(kFixedLengths);
        BuildCodes(lengths.first(288), lengths.subspan(288, 32));
        fixedLoaded_ = true;
        return InflateStatus::Ok;
    }

    bool BuildCodes(std::span<const uint8_t> litLengths, std::span<const uint8_t> distLengths)
    {
        if (!BuildInflateTable(litLengths, kAlphabets.litLen, kLitRootBits, lit_) ||
            !BuildInflateTable(distLengths, kAlphabets.dist, kDistRootBits, dist_))
            return false;
        return true;
    }

    InflateStatus LoadDynamicCodes()
    {
        fixedLoaded_ = false;
        uint32_t hlit = in_.Take(5) + 257;
        uint32_t hdist = in_.Take(5) + 1;
        uint32_t hclen = in_.Take(4) + 4;
        std::array<uint8_t, 19> codeLengthLengths{};
        for (uint32_t i = 0; i < hclen; i++)
            codeLengthLengths[kCodeLengthOrder[i]] = uint8_t(in_.Take(3));
        if (in_.Overrun())
            return InflateStatus::Truncated;
        std::array<uint32_t, kCodeLengthTableSize> codeLengthTable;
        if (!BuildInflateTable(codeLengthLengths, kAlphabets.codeLength, kCodeLengthRootBits, codeLengthTable))
            return InflateStatus::BadCodeLengths;
        std::array<uint8_t, 320> lengths{};
        std::span<uint8_t> used = std::span(lengths).first(hlit + hdist);
        InflateStatus status = ReadCodeLengths(codeLengthTable.data(), used);
        if (status != InflateStatus::Ok)
            return status;
        if (!BuildCodes(used.first(hlit), used.subspan(hlit)))
            return InflateStatus::BadCodeLengths;
        return InflateStatus::Ok;
    }

    // The literal/length and distance code lengths as one sequence (a run may
    // cross from one into the other).
    InflateStatus ReadCodeLengths(const uint32_t* table, std::span<uint8_t> lengths)
    {
        for (size_t i = 0; i < lengths.size();) {
            uint32_t e = in_.Peek(table, kCodeLengthRootBits, kCodeLengthRootBits);
            uint32_t symbol = in_.Consume(e);
            if (in_.Overrun())
                return InflateStatus::Truncated;
            if (IsInvalid(e))
                return InflateStatus::BadSymbol;
            if (symbol < 16) {
                lengths[i++] = uint8_t(symbol);
                continue;
            }
            if (symbol == 16 && i == 0)
                return InflateStatus::BadCodeLengths;
            uint8_t value = symbol == 16 ? lengths[i - 1] : 0;
            size_t repeat = symbol == 16 ? 3 + in_.Take(2) : symbol == 17 ? 3 + in_.Take(3) : 11 + in_.Take(7);
            if (in_.Overrun())
                return InflateStatus::Truncated;
            if (repeat > lengths.size() - i)
                return InflateStatus::BadCodeLengths;
            std::fill_n(lengths.begin() + i, repeat, value);
            i += repeat;
        }
        return InflateStatus::Ok;
    }

    InflateStatus DecodeCodes(InflateStatus loaded)
    {
        if (loaded != InflateStatus::Ok)
            return loaded;
        bool endOfBlock = false;
        for (;;) {
            InflateStatus status = DecodeFast(endOfBlock);
            if (status != InflateStatus::Ok || endOfBlock)
                return status;
            status = DecodeOneSlow(endOfBlock);
            if (status != InflateStatus::Ok || endOfBlock)
                return status;
        }
    }

    // One symbol with every check, for the last bytes of input or output.
    InflateStatus DecodeOneSlow(bool& endOfBlock)
    {
        uint32_t e = in_.Peek(lit_.data(), kLitRootBits, kMaxCodeLength + 5);
        uint32_t length = in_.Consume(e);
        if (in_.Overrun())
            return InflateStatus::Truncated;
        if (e & kExceptional) {
            endOfBlock = !IsInvalid(e);
            return endOfBlock ? InflateStatus::Ok : InflateStatus::BadSymbol;
        }
        if (out_ == end_)
            return InflateStatus::OutputFull;
        if (e & kLiteral) {
            *out_++ = uint8_t(length);
            return InflateStatus::Ok;
        }
        return CopyMatchSlow(length);
    }

    InflateStatus CopyMatchSlow(uint32_t length)
    {
        uint32_t d = in_.Peek(dist_.data(), kDistRootBits, kMaxCodeLength + 13);
        uint64_t distance = in_.Consume(d);
        if (in_.Overrun())
            return InflateStatus::Truncated;
        if (d & kExceptional)
            return InflateStatus::BadSymbol;
        if (distance > uint64_t(out_ - start_))
            return InflateStatus::DistanceTooFar;
        if (length > uint64_t(end_ - out_))
            return InflateStatus::OutputFull;
        for (const uint8_t* src = out_ - distance; length > 0; length--)
            *out_++ = *src++;
        return InflateStatus::Ok;
    }

    // The hot loop, while 16 input bytes and kFastOutput of output are left.
    // A branch-free refill makes all 64 bits of the buffer stream bits, of
    // which `count` owns 56 or more. An entry is consumed as soon as it is
    // looked up, before its kind is known: a run of up to three root entries
    // takes at most 11 + 11 + 16 bits (42 when the third links to a subtable),
    // which leaves the 15 a distance code needs. Before the distance is
    // consumed the buffer is refilled if fewer than its bits plus 11 are
    // left, so that the next entry's root look-up always finds its bits in
    // place and is done before the refill and the match copy, which overlap
    // with it. Literal runs and matches test only the root entry's flags;
    // links, end of block and bad symbols take the rare branch. Only the low
    // 6 bits of `count` are kept exact: the entry is subtracted whole.
    template <bool kBmi2>
    [[gnu::always_inline]] inline InflateStatus DecodeFastLoop(bool& endOfBlock)
    {
        if (in_.end - in_.in < kFastInput || size_t(end_ - out_) < kFastOutput)
            return InflateStatus::Ok;
        const uint8_t* in = in_.in;
        const uint8_t* inLimit = in_.end - kFastInput;
        uint64_t bits = in_.bits;
        uint32_t count = in_.count;
        uint8_t* out = out_;
        uint8_t* outLimit = end_ - kFastOutput;
        InflateStatus status = InflateStatus::Ok;
        const uint32_t* lit = lit_.data();
        const uint32_t* dist = dist_.data();
        const uint8_t* start = start_;
        auto refill = [&] {
            bits |= Load64(in) << (count & 63);
            in += 7 - ((count >> 3) & 7);
            count |= 56;
        };
        auto consume = [&](uint32_t e) {
            bits >>= (e & 63);
            count -= e;
        };
        auto root = [&] { return lit[bits & LowBits(kLitRootBits)]; };
        refill();
        uint32_t e = root();
        uint64_t before = 0; // the bits as they were before `e` was consumed
        auto take = [&] {
            before = bits;
            consume(e);
        };
        while (in <= inLimit && out <= outLimit) {
            take();
            if (e & kLiteral) {
                *out++ = uint8_t(Value(e));
                e = root();
                take();
                if (e & kLiteral) {
                    *out++ = uint8_t(Value(e));
                    e = root();
                    take();
                    if (e & kLiteral) {
                        *out++ = uint8_t(Value(e));
                        e = root();
                        refill();
                        continue;
                    }
                }
            }
            if (e & (kLink | kExceptional)) [[unlikely]] {
                if (e & kLink) {
                    bits = before; // a subtable entry counts the whole code
                    count += e;
                    e = Lookup(lit, kLitRootBits, bits);
                    take();
                    if (e & kLiteral) {
                        *out++ = uint8_t(Value(e));
                        e = root();
                        refill();
                        continue;
                    }
                }
                if (e & kExceptional) {
                    endOfBlock = !IsInvalid(e);
                    status = endOfBlock ? InflateStatus::Ok : InflateStatus::BadSymbol;
                    break;
                }
            }
            size_t length = FastBasePlusExtra<kBmi2>(e, before);
            uint32_t d = dist[bits & LowBits(kDistRootBits)];
            if (d & (kLink | kExceptional)) [[unlikely]] {
                if (d & kLink)
                    d = dist[Value(d) + ((bits >> kDistRootBits) & LowBits(CodeLength(d)))];
                if (d & kExceptional) {
                    status = InflateStatus::BadSymbol;
                    break;
                }
            }
            if ((count & 63) < TotalBits(d) + kLitRootBits)
                refill();
            uint64_t distanceBits = bits;
            consume(d);
            size_t distance = FastBasePlusExtra<kBmi2>(d, distanceBits);
            e = root();
            refill();
            if (distance > size_t(out - start)) [[unlikely]] {
                status = InflateStatus::DistanceTooFar;
                break;
            }
            CopyMatchWide(out, distance, length);
            out += length;
        }
        in_.in = in;
        in_.bits = bits;
        in_.count = count & 63;
        out_ = out;
        return status;
    }

    // The same loop built twice: with BMI2 shifts take their count from any
    // register and leave the flags alone, which shortens the chain from one
    // table entry to the next.
    InflateStatus DecodeFastPlain(bool& endOfBlock) { return DecodeFastLoop<false>(endOfBlock); }
#if defined(TAVI_INFLATE_BMI2)
    [[gnu::target("bmi2")]] InflateStatus DecodeFastBmi2(bool& endOfBlock)
    {
        return DecodeFastLoop<true>(endOfBlock);
    }
#endif

    InflateStatus DecodeFast(bool& endOfBlock)
    {
#if defined(TAVI_INFLATE_BMI2)
        if (hasBmi2_)
            return DecodeFastBmi2(endOfBlock);
#endif
        return DecodeFastPlain(endOfBlock);
    }

    void ClearCopySlack()
    {
        if (out_ != end_) // also keeps memset away from the null data of an empty output
            std::memset(out_, 0, std::min(kCopySlack, size_t(end_ - out_)));
    }

    BitInput in_;
    uint8_t* start_;
    uint8_t* out_;
    uint8_t* end_;
    bool fixedLoaded_ = false;
#if defined(TAVI_INFLATE_BMI2)
    bool hasBmi2_ = __builtin_cpu_supports("bmi2");
#endif
    std::array<uint32_t, kLitTableSize> lit_;
    std::array<uint32_t, kDistTableSize> dist_;
};

class SpanSource final : public InflateSource {
public:
    explicit SpanSource(std::span<const uint8_t> data) : data_(data) {}
    std::span<const uint8_t> NextSegment() override { return std::exchange(data_, {}); }

private:
    std::span<const uint8_t> data_;
};

} // namespace

std::string_view InflateStatusText(InflateStatus status)
{
    static constexpr std::string_view kTexts[] = {
        "ok",
        "bad zlib header",
        "zlib stream needs a preset dictionary",
        "bad DEFLATE block type",
        "stored block length does not match its complement",
        "bad code lengths",
        "bad Huffman symbol",
        "match distance reaches before the start",
        "more image data than the rows hold",
        "image data ends before the final block",
    };
    return size_t(status) < std::size(kTexts) ? kTexts[size_t(status)] : "unknown";
}

InflateResult ZlibInflate(InflateSource& source, std::span<uint8_t> out)
{
    Inflater inflater(source, out);
    return inflater.Run();
}

InflateResult ZlibInflate(std::span<const uint8_t> stream, std::span<uint8_t> out)
{
    SpanSource source(stream);
    return ZlibInflate(source, out);
}

} // namespace tavi
