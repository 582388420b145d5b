// QR encoding, ours against libqrencode, on the texts a QR display shows:
// short texts, links and codes (URLs, Wi-Fi and contact codes), long texts
// and Chinese text in GB2312 bytes, each at levels L and H.
//
// Like for like: ours encodes with mask pattern 000 only, as the module does;
// libqrencode encodes at the same level with the same mask
// (QRcode_encodeMask(input, 0)), given the segments ours chose: one 8-bit
// segment for most texts, a numeric run of a phone number kept apart. Both
// start from the text and end with the module matrix: libqrencode builds its
// input (QRinput_new2, QRinput_append), encodes and frees; ours segments the
// text itself and writes the modules into the caller's array. Every symbol is
// checked equal first (version, size and every module), so that only the same
// work is timed.
//
// libqrencode's usual call scores all eight masks and keeps the best
// (QRcode_encodeInput on the same input); ours scores none, so that row is not
// like for like and comes second, labelled so.
//
// Google Benchmark times each encoder alone. The speed ratios are measured
// apart, in pairs (bench/paired_rounds.h): geometric means per category and
// level, with the lowest text. --pair_rounds=0 leaves them out.

#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/paired_rounds.h"
#include "controls/qr/qr_encoder.h"
#include "controls/qr/qr_work_state.h"
#include "platform/text_codec.h"

// libqrencode's encoder with a given mask (0-7; negative scores all eight):
// its shared library exports it, its header does not declare it.
extern "C" QRcode* QRcode_encodeMask(QRinput* input, int mask);

namespace {

using Bytes = std::vector<uint8_t>;

struct Text {
    const char* category;
    const char* name;
    std::string_view utf8; // GB2312 texts are converted to their bytes
};

// clang-format off
constexpr Text kTexts[] = {
    {"short", "label", "Tavi HMI v2.13 ready"},
    {"short", "reading", "Tank 3: 74% full, 21.6 C"},
    {"short", "ticket", "Order #A-20417, table 12"},
    {"short", "serial", "SN tv70-0042-b"},
    {"link", "manual", "https://example.com/manuals/tavi-7in-hmi?lang=en&rev=3"},
    {"link", "register", "https://service.example.net/device/register?sn=tv700042b&fw=2.13.0&mac=3c71bf0a429e"
                         "&site=shenzhen-line-4"},
    {"link", "local", "http://192.168.1.20:8080/status"},
    {"link", "payment", "https://pay.example.com/qr/7F3kP9xQ2mZ8vL4tB6nR1wY5cJ0hGd"},
    {"link", "wifi", "WIFI:T:WPA;S:Workshop-2G;P:q8!mz7Lx*pa2;H:false;;"},
    {"link", "contact", "MECARD:N:Chen,Wei;ORG:Example Automation;TEL:+8675512345678;"
                        "EMAIL:wei.chen@example.com;;"},
    {"long", "instructions",
     "To calibrate the touch screen, hold the upper left corner for five seconds until the "
     "cross appears, then touch the centre of each cross in turn. Keep the stylus still "
     "until the cross moves on. When all five points are done the panel saves the new "
     "values and restarts. If a touch lands far from a cross the panel asks again; after "
     "three failed rounds it keeps the old values and shows the main page."},
    {"long", "telemetry",
     "{\"device\":\"tv7-0042\",\"fw\":\"2.13.0\",\"time\":\"2024-06-15T08:42:17+08:00\","
     "\"line\":4,\"readings\":[{\"tank\":1,\"level\":0.74,\"temp\":21.6},{\"tank\":2,"
     "\"level\":0.31,\"temp\":22.1},{\"tank\":3,\"level\":0.88,\"temp\":20.9}],\"pumps\":"
     "{\"p1\":\"on\",\"p2\":\"off\",\"p3\":\"fault\"},\"alarms\":[\"p3 overcurrent\"],"
     "\"operator\":\"wei.chen\"}"},
    {"long", "service_record",
     "Service record - filling line 4\n"
     "Date: 15 June 2024, 08:40-11:15\n"
     "Technician: Wei Chen, Example Automation\n"
     "Work done: replaced the drive belt of conveyor 2 and the worn guide rollers; "
     "cleaned the level sensors of tanks 1 to 3 and checked them against the sight "
     "glass; updated the panel firmware from 2.12.4 to 2.13.0 and restored the recipe "
     "table from the backup card; tested the emergency stop on both sides of the line.\n"
     "Findings: pump 3 draws too much current at start-up and trips after about forty "
     "minutes; its bearing is noisy. A new pump is ordered and the line runs on pumps "
     "1 and 2 until it arrives. The belt tension of conveyor 1 is at the low limit and "
     "should be checked again at the next visit.\n"
     "Next visit: in three months, or earlier if pump 3 is replaced.\n"
     "Parts used: belt B-1120 x1, roller R-35 x4, fuse 5A x2.\n"
     "Signed: W. Chen / shift lead L. Zhang"},
    {"gb2312", "reading", "温度 23.5℃ 正常"},
    {"gb2312", "notice", "设备运行正常，请勿随意断电。如需维修，请联系售后服务中心。"},
    {"gb2312", "link", "扫码查看说明书：https://example.com/m/tv7?lang=zh"},
    {"gb2312", "manual",
     "触摸屏校准：按住屏幕左上角五秒，直到出现十字光标，然后依次点击每个十字的中心。"
     "五个点都完成后，面板保存新的数值并重新启动。若点击位置离十字太远，面板会要求重新"
     "点击；连续三次失败后保留原来的数值并显示主页面。校准期间请勿断电，也不要同时触摸"
     "屏幕的其他位置。"},
};
// clang-format on

constexpr int kLevels[] = {QR_ECLEVEL_L, QR_ECLEVEL_H};

// One text at one level, with the segments our encoder chose for it.
struct QrCase {
    std::string name;
    std::string category;
    Bytes text;
    int level = 0;
    std::vector<tavi::QRSegment> segments;
    int version = 0;
};

char LevelLetter(int level) { return "LMQH"[level]; }

QRencodeMode PeerMode(int mode)
{
    switch (mode) {
    case tavi::kQRNumeric:
        return QR_MODE_NUM;
    case tavi::kQRAlphanumeric:
        return QR_MODE_AN;
    case tavi::kQRByte:
        return QR_MODE_8;
    default:
        return QR_MODE_KANJI;
    }
}

std::vector<QrCase> MakeCases()
{
    std::vector<QrCase> cases;
    auto state = std::make_unique<tavi::QRWorkState>();
    for (const Text& t : kTexts) {
        Bytes text(t.utf8.begin(), t.utf8.end());
        if (std::string_view(t.category) == "gb2312")
            text = tavi::Utf8ToGbk(t.utf8).value_or(Bytes{});
        for (int level : kLevels) {
            QrCase c{std::string(t.category) + "_" + t.name + "/" + LevelLetter(level), t.category, text, level, {},
                     0};
            if (text.empty() || !tavi::QREncode(*state, text, level))
                return {};
            c.segments.assign(state->segments.begin(), state->segments.begin() + state->segmentCount);
            c.version = state->version;
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

// libqrencode's symbol for the case's segments with the given mask (negative:
// the best of all eight); null on failure.
QRcode* PeerEncode(const QrCase& c, int mask)
{
    QRinput* input = QRinput_new2(0, QRecLevel(c.level));
    if (input == nullptr)
        return nullptr;
    size_t at = 0;
    bool ok = true;
    for (const tavi::QRSegment& segment : c.segments) {
        ok = ok && QRinput_append(input, PeerMode(segment.mode), segment.length, &c.text[at]) == 0;
        at += segment.length;
    }
    QRcode* code = ok ? (mask >= 0 ? QRcode_encodeMask(input, mask) : QRcode_encodeInput(input)) : nullptr;
    QRinput_free(input);
    return code;
}

class OurEncoder {
public:
    explicit OurEncoder(const QrCase& c) : case_(c), modules_(tavi::kQRMaxSize * tavi::kQRMaxSize) {}
    bool operator()()
    {
        int version = 0;
        uint16_t size = 0;
        bool ok = encoder_.Encode(version, size, case_.text, modules_, uint8_t(case_.level)) == 0;
        benchmark::DoNotOptimize(modules_.data());
        return ok;
    }

private:
    const QrCase& case_;
    tavi::CQREncoder encoder_;
    Bytes modules_;
};

template <int Mask> class PeerEncoder {
public:
    explicit PeerEncoder(const QrCase& c) : case_(c) {}
    bool operator()()
    {
        QRcode* code = PeerEncode(case_, Mask);
        if (code == nullptr)
            return false;
        benchmark::DoNotOptimize(code->data);
        QRcode_free(code);
        return true;
    }

private:
    const QrCase& case_;
};

using PeerMask000 = PeerEncoder<0>;
using PeerEightMasks = PeerEncoder<-1>;

// Same version and size, and every module alike (libqrencode keeps dark in bit 0).
bool SameAsPeer(const QrCase& c)
{
    Bytes modules(tavi::kQRMaxSize * tavi::kQRMaxSize);
    int version = 0;
    uint16_t size = 0;
    if (tavi::CQREncoder().Encode(version, size, c.text, modules, uint8_t(c.level)) != 0)
        return false;
    QRcode* code = PeerEncode(c, 0);
    bool same = code != nullptr && code->version == version && code->width == size;
    for (size_t i = 0; same && i < size_t(size) * size; i++)
        same = (code->data[i] & 1) == modules[i];
    QRcode_free(code);
    return same;
}

template <typename Encoder> void TimeEncodes(benchmark::State& state, const QrCase* c)
{
    Encoder encode(*c);
    for (auto _ : state)
        if (!encode())
            state.SkipWithError("encoding failed");
    state.counters["version"] = c->version;
}

std::string SegmentsText(const QrCase& c)
{
    static const char* const kModeNames[] = {"numeric", "alphanumeric", "8-bit", "kanji"};
    std::string text;
    for (const tavi::QRSegment& s : c.segments)
        text += (text.empty() ? "" : ", ") + std::string(kModeNames[s.mode]) + " " + std::to_string(s.length);
    return text;
}

void PrintCases(const std::vector<QrCase>& cases)
{
    std::printf("texts (level, version, the segments both encoders are given, in bytes):\n");
    for (const QrCase& c : cases)
        std::printf("  %-28s %4zu bytes  version %2d  %s\n", c.name.c_str(), c.text.size(), c.version,
                    SegmentsText(c).c_str());
}

template <typename Theirs> void PrintPairedRatios(const char* title, const std::vector<QrCase>& cases, int rounds)
{
    std::vector<tavi::bench::InputRatio> ratios;
    for (const QrCase& c : cases) {
        OurEncoder ours(c);
        Theirs theirs(c);
        ratios.push_back({c.name, c.category + "/" + LevelLetter(c.level),
                          tavi::bench::PairedRatio(ours, theirs, rounds)});
    }
    std::printf("%s\n", title);
    for (int level : kLevels) {
        std::printf("  level %c:", LevelLetter(level));
        for (const char* category : {"short", "link", "long", "gb2312"}) {
            const std::string key = std::string(category) + "/" + LevelLetter(level);
            tavi::bench::RatioSummary x = tavi::bench::Summarise(ratios, key);
            std::printf("  %s %.2fx (%.2fx)", category, x.geomean, x.lowest);
        }
        std::printf("\n");
    }
    tavi::bench::RatioSummary all = tavi::bench::Summarise(ratios, "");
    std::printf("  all %.2fx, lowest %.2fx (%s)\n", all.geomean, all.lowest, all.lowestName.c_str());
}

void PrintRatios(const std::vector<QrCase>& cases, int rounds)
{
    std::printf("\nour speed relative to libqrencode, paired over %d rounds (geometric mean; lowest text):\n",
                rounds);
    PrintPairedRatios<PeerMask000>("like for like: libqrencode at the same level and mask 000 "
                                   "(QRcode_encodeMask(input, 0)), the same segments",
                                   cases, rounds);
    PrintPairedRatios<PeerEightMasks>("NOT like for like: libqrencode's usual call, scoring all 8 masks "
                                      "(QRcode_encodeInput), against our one mask",
                                      cases, rounds);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<QrCase> cases = MakeCases();
    if (cases.empty()) {
        std::fprintf(stderr, "a text could not be made or encoded\n");
        return 1;
    }
    for (const QrCase& c : cases) {
        if (!SameAsPeer(c)) {
            std::fprintf(stderr, "%s: our symbol differs from libqrencode's at mask 000\n", c.name.c_str());
            return 1;
        }
        benchmark::RegisterBenchmark(("tavi/" + c.name).c_str(), TimeEncodes<OurEncoder>, &c)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("qrencode_mask000/" + c.name).c_str(), TimeEncodes<PeerMask000>, &c)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("qrencode_8masks/" + c.name).c_str(), TimeEncodes<PeerEightMasks>, &c)
            ->Unit(benchmark::kMicrosecond);
    }
    PrintCases(cases);
    std::vector<char*> args(argv, argv + argc);
    int pairRounds = tavi::bench::TakePairRounds(args);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    if (pairRounds > 0)
        PrintRatios(cases, pairRounds);
    benchmark::Shutdown();
    return 0;
}
