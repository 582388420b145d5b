// The row conversions of the picture blits over an 800 x 480 frame, each on
// the scalar, SSE2 and AVX2 paths (the paths the processor lacks are
// skipped): a photograph-like RGB565 background; anti-aliased button art on
// a key-colour surround (RGB565 with key, and the same art as B,G,R,A with
// soft edges for the blend); a photograph-like R,G,B picture as libjpeg
// hands it over. Each iteration converts the whole picture.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "display/blit_rows.h"
#include "display/frame_layout.h"

namespace {

using namespace tavi;

constexpr uint32_t kW = 800, kH = 480;
constexpr uint16_t kKey = 0xF81F;

// Smooth light and shade with sensor noise: channel k of pixel (x, y) in 0-255.
uint8_t Photo(uint32_t x, uint32_t y, uint32_t k, std::mt19937& noise)
{
    const double v = 128 + 70 * std::sin(x * (0.011 + 0.004 * k) + y * 0.017) + 40 * std::cos(y * (0.023 - 0.005 * k));
    return uint8_t(std::clamp(v + std::uniform_int_distribution<int>(-6, 6)(noise), 0.0, 255.0));
}

// Cover of a grid of rounded buttons 120 x 44 with 10-pixel corners, 0 to 1.
double ButtonCover(uint32_t x, uint32_t y)
{
    const double bx = x % 130, by = y % 54;
    const double dx = std::max({10.0 - bx - 0.5, bx + 0.5 - 110.0, 0.0});
    const double dy = std::max({10.0 - by - 0.5, by + 0.5 - 34.0, 0.0});
    if (bx >= 120 || by >= 44)
        return 0.0;
    return std::clamp(10.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
}

std::vector<uint8_t> PhotoRgb565()
{
    std::mt19937 noise(1);
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            const uint16_t c = uint16_t((Photo(x, y, 0, noise) >> 3) << 11 | (Photo(x, y, 1, noise) >> 2) << 5 |
                                        Photo(x, y, 2, noise) >> 3);
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
        }
    return out;
}

std::vector<uint8_t> KeyedButtons565()
{
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            const uint16_t shade = uint16_t(0x40 + (y % 54) * 3);
            const uint16_t c = ButtonCover(x, y) < 0.5 ? kKey : uint16_t((shade >> 3) << 11 | (0xE0 >> 2) << 5 | 6);
            out.push_back(uint8_t(c));
            out.push_back(uint8_t(c >> 8));
        }
    return out;
}

std::vector<uint8_t> SoftButtonsBgra()
{
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            out.insert(out.end(), {0x30, uint8_t(0x40 + (y % 54) * 3), 0xE0, uint8_t(ButtonCover(x, y) * 255)});
    return out;
}

std::vector<uint8_t> PhotoRgb()
{
    std::mt19937 noise(2);
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x)
            out.insert(out.end(), {Photo(x, y, 0, noise), Photo(x, y, 1, noise), Photo(x, y, 2, noise)});
    return out;
}

template <class Row>
void ConvertPicture(benchmark::State& state, const std::vector<uint8_t>& source, uint32_t sourceBytes, Row row)
{
    const auto path = RowPath(state.range(0));
    if (!RowPathAvailable(path)) {
        state.SkipWithError("the processor lacks this path");
        return;
    }
    std::vector<uint8_t> frame(FrameBytes(kW, kH), 0x55);
    const size_t stride = FrameStride(kW);
    for (auto _ : state) {
        for (uint32_t y = 0; y < kH; ++y)
            row(path, source.data() + size_t{y} * kW * sourceBytes, frame.data() + size_t{y} * stride, kW);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

void BM_Widen565Photo(benchmark::State& state)
{
    static const std::vector<uint8_t> source = PhotoRgb565();
    ConvertPicture(state, source, 2, Widen565Row);
}

void BM_Widen565KeyedButtons(benchmark::State& state)
{
    static const std::vector<uint8_t> source = KeyedButtons565();
    ConvertPicture(state, source, 2, [](RowPath path, const uint8_t* s, uint8_t* d, uint32_t n) {
        Widen565KeyedRow(path, s, d, n, kKey);
    });
}

void BM_BlendBgraSoftButtons(benchmark::State& state)
{
    static const std::vector<uint8_t> source = SoftButtonsBgra();
    ConvertPicture(state, source, 4, BlendBgraRow);
}

void BM_SwapRgbPhoto(benchmark::State& state)
{
    static const std::vector<uint8_t> source = PhotoRgb();
    ConvertPicture(state, source, 3, SwapRgbRow);
}

void Paths(benchmark::internal::Benchmark* b)
{
    b->ArgName("path")->Arg(int(RowPath::Scalar))->Arg(int(RowPath::Sse2))->Arg(int(RowPath::Avx2));
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Widen565Photo)->Apply(Paths);
BENCHMARK(BM_Widen565KeyedButtons)->Apply(Paths);
BENCHMARK(BM_BlendBgraSoftButtons)->Apply(Paths);
BENCHMARK(BM_SwapRgbPhoto)->Apply(Paths);

} // namespace

BENCHMARK_MAIN();
