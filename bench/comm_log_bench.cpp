// The communication log per kind of traffic, both editions, the line limit
// 200 (the dearest). The packets are what a soft-simulation session carries:
// the MCU's short commands and reads, text commands with a 24-character
// string, the module's reports and answers, long read answers of a string box
// (200 text bytes, the long frame form), and page reads each answered, the
// densest traffic that is answered.
//
// BM_LogWindow is the log users watch: the program's main window shown
// (offscreen, its opening size) with the log dock open, 240 pixels high. The lines come in through the log's
// sink (format and buffer); the field catches up once per 20 ms of line time,
// as its timer has it do at the line's pace, and the window paints after each
// catch-up. The traffic is paced by a full 921600-baud line (8N1: 92160 bytes
// a second each way) carrying the mix: each 20 ms of line time brings the
// frames the line takes in 20 ms. Counters: lines/s the window takes in;
// x_line, how many times faster than the line brings them that is; x_36864,
// against 36,864 lines a second, the most any traffic brings (both directions
// full of the shortest frame, 55 01 CMD SUM AA: 92160 / 5 = 18,432 frames a
// second each way); paints per catch-up.
//
// BM_FormatterAndBufferOnly times the formatter and the buffer alone, with no
// window: 100,000 lines, no catch-up, no paint.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/app_main_frame.h"
#include "app/comm_log_buffer.h"
#include "app/comm_log_dlg.h"
#include "app/comm_log_line.h"
#include "resource/module_packet.h"

namespace {

using namespace tavi;
using Bytes = std::vector<uint8_t>;

constexpr int kLines = 100000;
constexpr double kLineBytesPerSecond = 921600.0 / 10; // each way
constexpr double kMostLinesPerSecond = 2 * kLineBytesPerSecond / 5;
constexpr double kSyncSeconds = CCommLogDlg::kSyncMs / 1000.0;
constexpr int kLongestLimitEntry = 6; // 200 lines
// The window opens at 1000 x 600, the log dock at a few rows; a user watching
// the log drags it taller.
constexpr int kLogDockHeight = 240;

struct Packet {
    LogDirection direction; // FromMcu or FromModule
    uint8_t cmd;
    Bytes data;
};

Bytes Text(uint16_t x, uint16_t y, size_t length)
{
    Bytes data{uint8_t(x >> 8), uint8_t(x), uint8_t(y >> 8), uint8_t(y)};
    for (size_t k = 0; k < length; ++k)
        data.push_back(uint8_t('A' + k % 26));
    return data;
}

enum Traffic { kShortCommands, kTextCommands, kReports, kLongAnswers, kAnsweredPageReads };

std::vector<Packet> PacketsOf(int kind)
{
    switch (kind) {
    case kShortCommands:
        return {{LogDirection::FromMcu, 0xE0, {0x00, 0x64}},
                {LogDirection::FromMcu, 0xE9, {}},
                {LogDirection::FromMcu, 0x02, {0, 10, 0, 20, 1, 0x2C, 0, 0xF0}},
                {LogDirection::FromMcu, 0xEA, {0x5A, 0x02}}};
    case kTextCommands:
        return {{LogDirection::FromMcu, 0x0B, Text(16, 32, 24)}, {LogDirection::FromMcu, 0x0C, Text(16, 64, 24)}};
    case kReports:
        return {{LogDirection::FromModule, 0xEB, {0x00, 0x65, 0x22, 0x00, 0x00, 0x01, 0x2C}},
                {LogDirection::FromModule, 0xEB, {0x00, 0x02, 0xFF, 0x00, 0x02, 0x00, 0x00}},
                {LogDirection::FromModule, 0xE0, {0x00, 0x64, 0x10, 0x00, 0x32}},
                {LogDirection::FromModule, 0xE9, {0x00, 0x01}}};
    case kLongAnswers: {
        Bytes answer{0x00, 0x66, 0x23};
        Bytes text = Text(0, 0, 200);
        answer.insert(answer.end(), text.begin() + 4, text.end());
        return {{LogDirection::FromModule, 0xE0, answer}};
    }
    default:
        return {{LogDirection::FromMcu, 0xE9, {}}, {LogDirection::FromModule, 0xE9, {0x00, 0x01}}};
    }
}

// Seconds a full line takes to carry one round of the packets: each way
// carries its own frames, both at once.
double LineSecondsPerRound(const std::vector<Packet>& packets)
{
    size_t fromMcu = 0, fromModule = 0;
    for (const Packet& p : packets)
        (p.direction == LogDirection::FromMcu ? fromMcu : fromModule) += EncodeFrame(p.cmd, p.data).size();
    return double(std::max(fromMcu, fromModule)) / kLineBytesPerSecond;
}

Edition EditionOf(benchmark::State& state) { return state.range(1) ? Edition::English : Edition::Chinese; }

class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void Feed(CCommLogDlg& log, const Packet& p)
{
    if (p.direction == LogDirection::FromMcu)
        log.LogReceivedPacket(p.cmd, p.data, true);
    else
        log.LogSentPacket(p.cmd, p.data);
}

// One iteration is one second of line time.
void BM_LogWindow(benchmark::State& state)
{
    const std::vector<Packet> packets = PacketsOf(int(state.range(0)));
    const double roundsPerSync = kSyncSeconds / LineSecondsPerRound(packets);
    const Edition edition = EditionOf(state);
    CMainFrame frame({edition, edition == Edition::English ? UiLanguage::English : UiLanguage::Chinese});
    frame.show();
    frame.OnCommDataView();
    QApplication::processEvents();
    frame.resizeDocks({frame.LogDock()}, {kLogDockHeight}, Qt::Vertical);
    CCommLogDlg& log = frame.LogDlg();
    log.LimitList()->setCurrentIndex(kLongestLimitEntry);
    QApplication::processEvents();
    if (!frame.LogDock()->isVisible() || log.Field()->viewport()->height() == 0) {
        state.SkipWithError("the log is not shown");
        return;
    }
    PaintCounter counter;
    log.Field()->viewport()->installEventFilter(&counter);
    int64_t lines = 0, syncs = 0;
    double credit = 0;
    for (auto _ : state) {
        for (int sync = 0; sync < int(1.0 / kSyncSeconds); ++sync) {
            for (credit += roundsPerSync; credit >= 1; credit -= 1) {
                for (const Packet& p : packets)
                    Feed(log, p);
                lines += int64_t(packets.size());
            }
            log.SyncField();
            QApplication::processEvents();
            ++syncs;
        }
    }
    log.Field()->viewport()->removeEventFilter(&counter);
    if (log.Field()->document()->blockCount() != int(log.Buffer().Lines().size()))
        state.SkipWithError("the field does not show the buffer's lines");
    state.counters["lines/s"] = benchmark::Counter(double(lines), benchmark::Counter::kIsRate);
    state.counters["x_line"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_36864"] = benchmark::Counter(double(lines) / kMostLinesPerSecond, benchmark::Counter::kIsRate);
    state.counters["line_lines/s"] = double(packets.size()) / LineSecondsPerRound(packets);
    state.counters["paints/sync"] = double(counter.paints) / double(syncs);
    state.counters["field_rows"] = double(log.Field()->viewport()->height() / log.Field()->fontMetrics().lineSpacing());
}

void BM_FormatterAndBufferOnly(benchmark::State& state)
{
    const std::vector<Packet> packets = PacketsOf(int(state.range(0)));
    const Edition edition = EditionOf(state);
    size_t bytes = 0;
    for (auto _ : state) {
        CommLogBuffer buffer;
        buffer.SetLimit(CommLogBuffer::LimitOfEntry(kLongestLimitEntry));
        for (int k = 0; k < kLines; ++k) {
            const Packet& p = packets[size_t(k) % packets.size()];
            std::string line = FormatPacketLine(edition, p.direction, p.cmd, p.data);
            bytes += line.size();
            buffer.Append(std::move(line));
        }
        benchmark::DoNotOptimize(buffer.Lines().back().data());
    }
    state.SetLabel("formatter and buffer only, no window");
    state.SetItemsProcessed(int64_t(state.iterations()) * kLines);
    state.SetBytesProcessed(int64_t(bytes));
}

// The offscreen platform's note that windows take no size hints, once per window.
void QuietSizeHintNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        qt_message_output(type, context, message);
}

} // namespace

// range(0): 0 short commands, 1 text commands, 2 reports and answers, 3 long
// answers, 4 answered page reads; range(1): 0 Chinese, 1 English.
BENCHMARK(BM_LogWindow)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"traffic", "english"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FormatterAndBufferOnly)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"traffic", "english"})
    ->Unit(benchmark::kMillisecond);

// The window needs a QApplication; offscreen unless the caller chose a platform.
int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qInstallMessageHandler(QuietSizeHintNotes);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
