// The QR display at 800 x 480: a full draw of its busiest look (a 200-byte
// text, margins filled), one text write (which encodes) and its update, and
// showing a page of eight displays with texts of their own.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/control_bench_rig.h"
#include "controls/qr_display/qr_display.h"
#include "writers/records/qr_display_record.h"

namespace {

using namespace tavi;
using namespace tavi::bench;
using namespace tavi::test;

const BodyClass kClasses[] = {QrDisplayClass()};

std::vector<uint8_t> Url(uint16_t n, size_t length)
{
    std::string s = "https://example.com/device/" + std::to_string(n) + "?serial=";
    while (s.size() < length)
        s += char('a' + s.size() % 26);
    return std::vector<uint8_t>(s.begin(), s.end());
}

TvrWriter QrWriter()
{
    TvrWriter w;
    w.header.startPage = 0;
    for (uint16_t p = 0; p < 2; ++p) {
        TvrPage page = FilledPage(0x4208);
        for (uint16_t b = 0; b < 8; ++b) {
            uint16_t x = uint16_t((b % 4) * 200), y = uint16_t((b / 4) * 240);
            page.frames.push_back(QrDisplayRecordFrame({.id = uint16_t(100 + p * 8 + b),
                                                        .rect = {x, y, uint16_t(x + 199), uint16_t(y + 239)},
                                                        .maxLength = 500, .text = Url(b, 100 + 20 * b)}));
        }
        w.AddPage(page);
    }
    return w;
}

// The file opened with its first page shown.
struct QrRig : OpenedView {
    QrRig() : OpenedView(QrWriter(), ClassOptions(kClasses)) {}
    CTavi_BodyQRDisCtrl& First() { return static_cast<CTavi_BodyQRDisCtrl&>(*View().FindBody(100)); }
};

void BM_QrDisplayDraw(benchmark::State& state)
{
    QrRig r;
    CTavi_BodyQRDisCtrl& qr = r.First();
    qr.SetText(Url(1, 200));
    for (auto _ : state)
        qr.Draw();
}
BENCHMARK(BM_QrDisplayDraw);

void BM_QrDisplayWriteAndUpdate(benchmark::State& state)
{
    QrRig r;
    CTavi_BodyQRDisCtrl& qr = r.First();
    uint16_t n = 0;
    std::vector<std::vector<uint8_t>> texts{Url(1, 200), Url(2, 200)};
    for (auto _ : state) {
        qr.WriteValue(BodyWrite{texts[n++ & 1]});
        benchmark::DoNotOptimize(qr.Update());
    }
}
BENCHMARK(BM_QrDisplayWriteAndUpdate);

// Switching between the two pages: each show draws eight symbols (encoded once).
void BM_QrDisplayPageShow(benchmark::State& state)
{
    QrRig r;
    TimePageToggle(state, r.View());
}
BENCHMARK(BM_QrDisplayPageShow)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
