// The frame scanner must outrun any serial line by far (921600 baud is about
// 92 KB/s): 16 MiB of frames of every size, noise runs and corrupt frame starts
// go through it in reads of 4096 bytes, as the receive thread feeds it.

#include "resource/module_packet.h"
#include "simulator/serial/frame_scanner.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace tavi {
namespace {

constexpr size_t kStreamSize = size_t(16) << 20;
constexpr size_t kReadSize = 4096;

void AppendNoise(std::vector<uint8_t>& stream, std::mt19937& rng)
{
    size_t count = rng() % 120;
    for (size_t i = 0; i < count; ++i) {
        uint8_t b = uint8_t(rng());
        stream.push_back(b == kFrameStart ? 0x54 : b);
    }
    if (rng() % 8 == 0) // a frame start that goes nowhere
        stream.insert(stream.end(), {kFrameStart, 0x7E, 0x01});
}

void AppendFrame(std::vector<uint8_t>& stream, std::mt19937& rng)
{
    size_t size = rng() % 16 == 0 ? rng() % kLineLongLenMax : rng() % 64;
    std::vector<uint8_t> data(size);
    for (uint8_t& b : data)
        b = uint8_t(rng());
    std::vector<uint8_t> frame = EncodeFrame(uint8_t(rng()), data);
    stream.insert(stream.end(), frame.begin(), frame.end());
}

const std::vector<uint8_t>& MixedStream()
{
    static const std::vector<uint8_t> stream = [] {
        std::mt19937 rng(2024);
        std::vector<uint8_t> s;
        s.reserve(kStreamSize + 4096);
        while (s.size() < kStreamSize) {
            AppendNoise(s, rng);
            AppendFrame(s, rng);
        }
        s.resize(kStreamSize);
        return s;
    }();
    return stream;
}

class CountingSink : public ScanSink {
public:
    void OnScanEvent(const ScanEvent& e) override
    {
        frames += e.kind == ScanEventKind::Frame;
        bytes += e.first.size() + e.second.size();
    }
    size_t frames = 0;
    size_t bytes = 0;
};

// What the receive thread does with each event: copy its bytes out.
class CopyingSink : public ScanSink {
public:
    void OnScanEvent(const ScanEvent& e) override
    {
        copy.assign(e.first.begin(), e.first.end());
        copy.insert(copy.end(), e.second.begin(), e.second.end());
        ++events;
    }
    std::vector<uint8_t> copy;
    size_t events = 0;
};

template <class Sink>
void ScanStream(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = MixedStream();
    FrameScanner scanner;
    Sink sink;
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += kReadSize)
            scanner.Feed(std::span(stream).subspan(at, kReadSize), sink);
        benchmark::DoNotOptimize(sink);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

void BM_FrameScanner(benchmark::State& state)
{
    ScanStream<CountingSink>(state);
}
BENCHMARK(BM_FrameScanner)->Unit(benchmark::kMillisecond);

void BM_FrameScannerCopyingEvents(benchmark::State& state)
{
    ScanStream<CopyingSink>(state);
}
BENCHMARK(BM_FrameScannerCopyingEvents)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tavi

BENCHMARK_MAIN();
