#include "simulator/serial/frame_scanner.h"

#include "resource/module_packet.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

namespace tavi {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr auto F = ScanEventKind::Frame;
constexpr auto S = ScanEventKind::Skipped;
constexpr auto L = ScanEventKind::LinearFrame;

struct Seen {
    size_t step = 0; // the step after which the event came out
    ScanEventKind kind = F;
    uint8_t cmd = 0;
    uint16_t position = 0;
    uint16_t length = 0;
    Bytes bytes;

    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& e)
{
    os << "{step " << e.step << " kind " << int(e.kind) << " cmd " << int(e.cmd) << " pos " << e.position
       << " len " << e.length << " bytes";
    for (uint8_t b : e.bytes)
        os << ' ' << std::hex << int(b) << std::dec;
    return os << '}';
}

class Recorder : public ScanSink {
public:
    void OnScanEvent(const ScanEvent& e) override
    {
        Bytes bytes(e.first.begin(), e.first.end());
        bytes.insert(bytes.end(), e.second.begin(), e.second.end());
        seen.push_back({step, e.kind, e.cmd, e.position, e.length, bytes});
        consumed += e.consumed;
    }
    size_t step = 0;
    size_t consumed = 0;
    std::vector<Seen> seen;
};

struct SilenceStep {};
using Step = std::variant<Bytes, SilenceStep>;
const Step kSilence = SilenceStep{};

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Noise(size_t count, uint8_t seed = 1)
{
    Bytes noise(count);
    for (size_t i = 0; i < count; ++i)
        noise[i] = uint8_t(seed + i * 7) == 0x55 ? 0x56 : uint8_t(seed + i * 7);
    return noise;
}

const Bytes kE0{0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA};
const Bytes kE0Long{0x55, 0x80, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAA};

struct ScanCase {
    std::string name;
    uint8_t mode = 0;
    bool fastPoll = false;
    size_t warmup = 0; // zero bytes fed and skipped first, to move the ring's indices
    std::vector<Step> steps;
    std::vector<Seen> expected;
};

std::vector<Seen> RunCase(const ScanCase& c)
{
    FrameScanner scanner;
    scanner.SetReceiveMode(c.mode);
    scanner.SetFastPoll(c.fastPoll);
    Recorder warm;
    scanner.Feed(Bytes(c.warmup, 0x00), warm);
    Recorder rec;
    for (const Step& step : c.steps) {
        if (const Bytes* bytes = std::get_if<Bytes>(&step))
            scanner.Feed(*bytes, rec);
        else
            scanner.Silence(rec);
        ++rec.step;
    }
    return rec.seen;
}

Seen Frame(size_t step, uint8_t cmd, uint16_t pos, uint16_t len, Bytes data)
{
    return {step, F, cmd, pos, len, std::move(data)};
}

Seen Skip(size_t step, uint16_t pos, Bytes bytes)
{
    return {step, S, 0xFF, pos, uint16_t(bytes.size()), std::move(bytes)};
}

const Seen kE0At0 = Frame(0, 0xE0, 3, 3, {0x00, 0x64});

TEST(FrameScanner, RingCases)
{
    const Bytes noise150 = Noise(150);
    const Bytes truncated{0x55, 0x0A, 0xE0, 0x01, 0x02};
    const Bytes innerStart{0x55, 0x04, 0xE0};
    const ScanCase cases[] = {
        {"short E0", 0, false, 0, {kE0}, {kE0At0}},
        {"long E0", 0, false, 0, {kE0Long}, {Frame(0, 0xE0, 4, 3, {0x00, 0x64})}},
        {"long E0 waits for its end byte",
         0, false, 0,
         {Bytes(kE0Long.begin(), kE0Long.end() - 1), Bytes{0xAA}},
         {Frame(1, 0xE0, 4, 3, {0x00, 0x64})}},
        {"split over three reads",
         0, false, 0,
         {Bytes{0x55, 0x03}, Bytes{0xE0, 0x00}, Bytes{0x64, 0x44, 0xAA}},
         {Frame(2, 0xE0, 3, 3, {0x00, 0x64})}},
        {"frame wraps the ring's end", 0, false, 2044, {kE0}, {Frame(0, 0xE0, 2047, 3, {0x00, 0x64})}},
        {"run wraps the ring's end", 0, false, 2040, {Noise(20)}, {Skip(0, 2040, Noise(20))}},
        {"LEN 0x7D", 0, false, 0,
         {Cat({{0x55, 0x7D, 0xE0, 0x00, 0x64, 0x44, 0xAA}, kE0})},
         {Skip(0, 0, {0x55, 0x7D, 0xE0, 0x00, 0x64, 0x44, 0xAA}), Frame(0, 0xE0, 10, 3, {0x00, 0x64})}},
        {"LEN 0", 0, false, 0,
         {Cat({{0x55, 0x00, 0xE0, 0xE0, 0xAA}, kE0})},
         {Skip(0, 0, {0x55, 0x00, 0xE0, 0xE0, 0xAA}), Frame(0, 0xE0, 8, 3, {0x00, 0x64})}},
        {"long LEN 0", 0, false, 0,
         {Cat({{0x55, 0x80, 0x00, 0xE0}, kE0})},
         {Skip(0, 0, {0x55, 0x80, 0x00, 0xE0}), Frame(0, 0xE0, 7, 3, {0x00, 0x64})}},
        {"long LEN 0x800", 0, false, 0,
         {Cat({{0x55, 0x88, 0x00, 0xE0}, kE0})},
         {Skip(0, 0, {0x55, 0x88, 0x00, 0xE0}), Frame(0, 0xE0, 7, 3, {0x00, 0x64})}},
        {"long LEN 2043 does not fit the ring", 0, false, 0,
         {Cat({{0x55, 0x87, 0xFB, 0xE0}, kE0})},
         {Skip(0, 0, {0x55, 0x87, 0xFB, 0xE0}), Frame(0, 0xE0, 7, 3, {0x00, 0x64})}},
        {"bad sum", 0, false, 0,
         {Cat({{0x55, 0x03, 0xE0, 0x00, 0x64, 0x45, 0xAA}, kE0})},
         {Skip(0, 0, {0x55, 0x03, 0xE0, 0x00, 0x64, 0x45, 0xAA}), Frame(0, 0xE0, 10, 3, {0x00, 0x64})}},
        {"bad end", 0, false, 0,
         {Cat({{0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAB}, kE0})},
         {Skip(0, 0, {0x55, 0x03, 0xE0, 0x00, 0x64, 0x44, 0xAB}), Frame(0, 0xE0, 10, 3, {0x00, 0x64})}},
        {"150 noise bytes in one read", 0, false, 0,
         {noise150},
         {Skip(0, 0, Bytes(noise150.begin(), noise150.begin() + 64)),
          Skip(0, 64, Bytes(noise150.begin() + 64, noise150.begin() + 128)),
          Skip(0, 128, Bytes(noise150.begin() + 128, noise150.end()))}},
        {"lone 0x55 kept until a silence", 0, false, 0,
         {Bytes{0x55}, Bytes{}, kSilence},
         {Skip(2, 0, {0x55})}},
        {"lone 0x55 with fast poll, one short silence", 0, true, 0,
         {Bytes{0x55}, kSilence},
         {Skip(1, 0, {0x55})}},
        {"incomplete frame dropped at a silence", 0, false, 0,
         {Bytes{0x55, 0x05, 0xE0, 0x00}, kSilence},
         {Skip(1, 0, {0x55, 0x05, 0xE0, 0x00})}},
        {"incomplete frame survives a silence with fast poll", 0, true, 0,
         {Bytes{0x55, 0x03, 0xE0, 0x00}, kSilence, Bytes{0x64, 0x44, 0xAA}},
         {Frame(2, 0xE0, 3, 3, {0x00, 0x64})}},
        {"truncated frame, then a good one, then a silence", 0, false, 0,
         {Cat({truncated, kE0}), kSilence, kE0},
         {Skip(1, 0, truncated), Frame(1, 0xE0, 8, 3, {0x00, 0x64}), Frame(2, 0xE0, 15, 3, {0x00, 0x64})}},
        {"corrupt frame resyncs at an inner 0x55", 0, false, 0,
         {Cat({innerStart, kE0})},
         {Skip(0, 0, innerStart), Frame(0, 0xE0, 6, 3, {0x00, 0x64})}},
        {"mode 2 scans the ring", 2, false, 0, {kE0}, {kE0At0}},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(RunCase(c), c.expected) << c.name;
}

TEST(FrameScanner, LinearCases)
{
    const Bytes frame{0x55, 0x03, 0x00, 0x01, 0x02, 0x03, 0xAA};
    const Seen found{0, L, 0x00, 0, 2, {0x01, 0x02}};
    auto at = [](Seen e, size_t step) { e.step = step; return e; };
    const ScanCase cases[] = {
        {"frame at the buffer start", 1, false, 0, {frame}, {found}},
        {"frame after other bytes", 1, false, 0, {Cat({{0x01}, frame})}, {}},
        {"other bytes, a silence, then the frame", 1, false, 0, {Bytes{0x01}, kSilence, frame}, {at(found, 2)}},
        {"bytes after the frame in the same read are dropped", 1, false, 0,
         {Cat({frame, frame}), frame},
         {found, at(found, 1)}},
        // The end byte of the first frame still lies in the buffer where the
        // second one's will go: the second is found only once it arrived.
        {"stale end byte is not taken", 1, false, 0,
         {frame, Bytes{0x55, 0x03, 0x07, 0x01}, Bytes{0x02, 0x03, 0xAA}},
         {found, Seen{2, L, 0x07, 0, 2, {0x01, 0x02}}}},
        {"long form is no linear frame", 1, false, 0, {kE0Long}, {}},
        {"a full buffer starts over", 1, false, 0,
         {Bytes(kLinearBufferSize, 0x00), frame},
         {at(found, 1)}},
        {"full in the middle of one read", 1, false, 0,
         {Cat({Bytes(kLinearBufferSize, 0x00), frame})},
         {found}},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(RunCase(c), c.expected) << c.name;
}

TEST(FrameScanner, ModeChangeDropsPendingBytes)
{
    FrameScanner scanner;
    Recorder rec;
    scanner.Feed(Bytes{0x55, 0x03, 0xE0}, rec);
    EXPECT_EQ(scanner.Pending(), 3u);
    scanner.SetReceiveMode(1);
    EXPECT_EQ(scanner.Pending(), 0u);
    EXPECT_EQ(scanner.ReceiveMode(), 1);
    scanner.SetReceiveMode(2);
    EXPECT_EQ(scanner.ReceiveMode(), 0);
    scanner.Feed(Bytes{0x00, 0x64, 0x44, 0xAA}, rec);
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(rec.seen[0].kind, S);
}

// A stream of frames of every size the line allows, with noise between them.
Bytes MixedStream(size_t frames, std::vector<Bytes>* datas, uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes stream;
    for (size_t i = 0; i < frames; ++i) {
        Bytes noise = Noise(rng() % 100, uint8_t(rng()));
        stream.insert(stream.end(), noise.begin(), noise.end());
        size_t size = i % 7 == 0 ? kLineLongLenMax - 1 : rng() % 300;
        Bytes data(size);
        for (uint8_t& b : data)
            b = uint8_t(rng());
        Bytes frame = EncodeFrame(uint8_t(i), data);
        stream.insert(stream.end(), frame.begin(), frame.end());
        datas->push_back(std::move(data));
    }
    return stream;
}

// However the stream is cut into reads (even one read far larger than the
// ring), every frame comes out whole and every byte is accounted for once.
TEST(FrameScanner, AnyChunkingFindsEveryFrameWithoutOverrun)
{
    std::vector<Bytes> datas;
    const Bytes stream = MixedStream(40, &datas, 7);
    for (size_t chunk : {size_t(1), size_t(13), size_t(4096), stream.size()}) {
        FrameScanner scanner;
        Recorder rec;
        for (size_t at = 0; at < stream.size(); at += chunk)
            scanner.Feed(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)), rec);
        std::vector<Bytes> found;
        for (const Seen& e : rec.seen) {
            if (e.kind == F) {
                EXPECT_EQ(e.length, e.bytes.size() + 1);
                found.push_back(e.bytes);
            } else {
                EXPECT_LE(e.length, kMaxSkippedRun);
                EXPECT_GE(e.length, 1u);
            }
        }
        EXPECT_EQ(found, datas) << "chunk " << chunk;
        EXPECT_EQ(rec.consumed + scanner.Pending(), stream.size()) << "chunk " << chunk;
    }
}

} // namespace
} // namespace tavi
