// QR encoding of texts of 20, 200 and 2000 bytes at level L, ours against
// libqrencode in the same run. libqrencode also searches the eight masks;
// ours always takes mask 000.

#include "controls/qr_encoder.h"

#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <string>
#include <vector>

namespace {

std::string SampleText(size_t length)
{
    const std::string unit = "Tavi page 12, value 3456 OK; https://example.com/a?b=c ";
    std::string text;
    while (text.size() < length)
        text += unit;
    text.resize(length);
    return text;
}

void BM_TaviEncode(benchmark::State& state)
{
    const std::string text = SampleText(size_t(state.range(0)));
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    std::vector<uint8_t> modules(177 * 177);
    tavi::CQREncoder encoder;
    int version = 0;
    uint16_t size = 0;
    for (auto _ : state) {
        if (encoder.Encode(version, size, std::span(bytes, text.size()), modules, 0) != 0)
            state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(modules.data());
    }
    state.counters["version"] = version;
}

void BM_LibQrencode(benchmark::State& state)
{
    const std::string text = SampleText(size_t(state.range(0)));
    int version = 0;
    for (auto _ : state) {
        QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
        if (code == nullptr) {
            state.SkipWithError("libqrencode failed");
            break;
        }
        version = code->version;
        benchmark::DoNotOptimize(code->data);
        QRcode_free(code);
    }
    state.counters["version"] = version;
}

BENCHMARK(BM_TaviEncode)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibQrencode)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
