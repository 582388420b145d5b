#include "fuzz/line_script.h"

#include "resource/module_packet.h"

#include <algorithm>
#include <span>

namespace tavi::fuzz {
namespace {

constexpr size_t kLongFrameSpan = kLineLongLenMax - 1 - (kShortFrameMaxData + 1) + 1; // 124..2041

LineStep OtherStep(unsigned p)
{
    switch (p & 3) {
    case 0: return {LineStepKind::Close};
    case 1: return {LineStepKind::Turn};
    case 2: return {LineStepKind::Forget};
    default: return {(p & 4) ? LineStepKind::ReadAll : LineStepKind::Hold};
    }
}

LineStep StopOrFail(unsigned p)
{
    if (p & 1)
        return {.kind = LineStepKind::Stop, .amount = p >> 1};
    return {.kind = LineStepKind::Fail, .error = kLineErrors[p >> 1 & 7]};
}

// Byte k of the 254 that are no mark.
uint8_t Unmarked(unsigned k)
{
    unsigned v = k % 254;
    if (v >= kFrameMark)
        ++v;
    if (v >= kRawMark)
        ++v;
    return uint8_t(v);
}

bool IsMark(uint8_t b)
{
    return b == kFrameMark || b == kRawMark;
}

// The length bytes of a frame of size data bytes hold no mark.
bool LengthUnmarked(size_t size)
{
    return !IsMark(uint8_t(size + 1));
}

// Bytes without a mark, long enough for any write, with the sums of their
// beginnings: a write's bytes are copied out of it, not made one by one.
class UnmarkedRun {
public:
    static constexpr size_t kSize = 8192 + 254;

    UnmarkedRun()
    {
        sums_[0] = 0;
        for (size_t k = 0; k < kSize; ++k) {
            bytes_[k] = Unmarked(unsigned(k * 7 + k / 254));
            sums_[k + 1] = sums_[k] + bytes_[k];
        }
    }
    std::span<const uint8_t> From(size_t offset, size_t size) const { return std::span(bytes_).subspan(offset, size); }
    uint8_t At(size_t offset) const { return bytes_[offset]; }
    uint8_t SumOf(size_t offset, size_t size) const { return uint8_t(sums_[offset + size] - sums_[offset]); }

private:
    std::array<uint8_t, kSize> bytes_{};
    std::array<uint32_t, kSize + 1> sums_{};
};

const UnmarkedRun& Run()
{
    static const UnmarkedRun run;
    return run;
}

// Digit k of n in base 254, as a byte that is no mark.
uint8_t Digit(uint32_t n, size_t k)
{
    for (; k > 0; --k)
        n /= 254;
    return Unmarked(n);
}

// Unmarked bytes that carry n in their first (up to) kDigits; where the rest
// starts in the run depends on n too.
constexpr size_t kDigits = 3;

std::vector<uint8_t> NumberedBytes(uint32_t n, size_t size)
{
    const std::span<const uint8_t> rest = Run().From(n % 254, size);
    std::vector<uint8_t> bytes(rest.begin(), rest.end());
    for (size_t k = 0; k < std::min(size, kDigits); ++k)
        bytes[k] = Digit(n, k);
    return bytes;
}

// The low 8 bits of the sum of NumberedBytes(n, size).
uint8_t NumberedSum(uint32_t n, size_t size)
{
    const size_t offset = n % 254;
    unsigned sum = Run().SumOf(offset, size);
    for (size_t k = 0; k < std::min(size, kDigits); ++k)
        sum += Digit(n, k) - Run().At(offset + k);
    return uint8_t(sum);
}

} // namespace

LineStep ReadLineStep(ByteReader& script)
{
    if (script.remaining() == 0)
        return {};
    const uint8_t op = script.U8();
    const unsigned p = op >> 3;
    switch (op & 7) {
    case 0: {
        const uint8_t b = script.U8();
        const size_t size = (p & 16) ? kShortFrameMaxData + 1 + ((p & 7) << 8 | b) % kLongFrameSpan : b % 124;
        return {.kind = LineStepKind::Frame, .size = size};
    }
    case 1: return {.kind = LineStepKind::Burst, .count = (p + 1) * 8, .size = kShortFrameMaxData + 1 + script.U8() * 7u};
    case 2: return {.kind = LineStepKind::SecretFrame, .size = std::min<size_t>(4 * p, kShortFrameMaxData)};
    case 3: return {.kind = LineStepKind::Raw, .size = 3 + (p << 8 | script.U8())};
    case 4: return {.kind = LineStepKind::Read, .size = p < 16 ? p + 1 : (p - 15) * 1024};
    case 5: return {.kind = LineStepKind::Pause, .amount = p};
    case 6: return StopOrFail(p);
    default: return OtherStep(p);
    }
}

// The command carries n's low digit and the data its next two; the last data
// byte keeps the sum off the marks.
MarkedFrame FrameOfWrite(uint32_t n, size_t size)
{
    size = std::max(size, kFrameLeastData);
    while (!LengthUnmarked(size))
        --size;
    MarkedFrame frame{Unmarked(n), NumberedBytes(n / 254, size)};
    uint8_t sum = uint8_t(frame.cmd + NumberedSum(n / 254, size));
    while (!frame.data.empty() && IsMark(sum)) {
        const uint8_t was = frame.data.back();
        frame.data.back() = Unmarked(was + 1u);
        sum = uint8_t(sum + frame.data.back() - was);
    }
    frame.sum = sum;
    return frame;
}

std::vector<uint8_t> LineBytes(const MarkedFrame& frame)
{
    const size_t len = frame.data.size() + 1;
    std::vector<uint8_t> bytes{kFrameMark};
    if (len <= kShortLenMax)
        bytes.push_back(uint8_t(len));
    else
        bytes.insert(bytes.end(), {uint8_t(0x80 | len >> 8), uint8_t(len)});
    bytes.push_back(frame.cmd);
    bytes.insert(bytes.end(), frame.data.begin(), frame.data.end());
    bytes.insert(bytes.end(), {frame.sum, kFrameEnd});
    return bytes;
}

std::vector<uint8_t> RawOfWrite(uint32_t n, size_t size)
{
    std::vector<uint8_t> block = NumberedBytes(n, std::max(size, kRawLeast) - 1);
    block.insert(block.begin(), kRawMark);
    return block;
}

} // namespace tavi::fuzz
