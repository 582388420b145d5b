// The command executor: a stream of drawing commands from the MCU (fills,
// lines, frames, text, pictures) executed on an 800 x 480 screen, each frame
// handed over as the receiver does. The serial link is a fake that takes
// every write. Counters: commands per second, and how many times faster the
// executor runs than a 921600-baud line can deliver the same frames.

#include <benchmark/benchmark.h>

#include <vector>

#include "resource/module_packet.h"
#include "simulator/serial/com_event.h"
#include "simulator/simulate_view.h"
#include "tests/support/view_rig.h"

namespace {

using namespace tavi;
using namespace tavi::test;
using Bytes = std::vector<uint8_t>;

constexpr double kLineBytesPerSecond = 921600.0 / 10; // 8N1: ten bits a byte

class NullLink final : public SerialDevice {
public:
    SerialOpenResult Open(const std::string&, const SerialSettings&) override
    {
        open_ = true;
        return {SerialOpenStatus::Opened};
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool Purge() override { return true; }
    SerialWaitResult Wait(int, SerialWatch) override { return {SerialWait::Woken}; }
    void Wake() override {}
    SerialIo Read(std::span<uint8_t>) override { return {}; }
    SerialIo Write(std::span<const uint8_t> bytes) override { return {bytes.size(), 0}; }

private:
    bool open_ = false;
};

Bytes Words(std::initializer_list<uint16_t> words)
{
    Bytes data;
    for (uint16_t w : words) {
        data.push_back(uint8_t(w >> 8));
        data.push_back(uint8_t(w));
    }
    return data;
}

ComEvent Frame(uint8_t cmd, Bytes data)
{
    ComEvent e;
    e.cmd = cmd;
    e.length = uint16_t(data.size() + 1);
    e.bytes = std::move(data);
    return e;
}

TvrWriter Resource()
{
    TvrWriter w;
    w.header.startPage = 0;
    w.AddItem(SolidItem565(64, 64, 0xF800));
    w.AddPage(FilledPage(0x0000));
    return w;
}

enum Stream { Mixed, Fills, Lines, Text, Pictures };

// The commands of a stream, spread over the screen.
std::vector<ComEvent> Commands(Stream stream)
{
    std::vector<ComEvent> out;
    out.push_back(Frame(0x81, Words({0x8001, 0xFFFF}))); // built-in 8 x 16 font, white
    for (uint16_t i = 0; i < 64; ++i) {
        uint16_t x = uint16_t((i * 37) % 700), y = uint16_t((i * 53) % 400);
        if (stream == Mixed || stream == Fills) {
            out.push_back(Frame(0x84, Bytes{1, uint8_t(i), uint8_t(i * 3)}));
            out.push_back(Frame(0x04, Words({x, y, uint16_t(x + 99), uint16_t(y + 49)})));
        }
        if (stream == Mixed || stream == Lines) {
            out.push_back(Frame(0x02, Words({x, y, uint16_t(x + 90), uint16_t(y + 70)})));
            out.push_back(Frame(0x03, Words({x, y, uint16_t(x + 60), uint16_t(y + 40)})));
        }
        if (stream == Mixed || stream == Text) {
            Bytes text = Words({x, y});
            for (char c : std::string("Temperature 23.5 C"))
                text.push_back(uint8_t(c));
            out.push_back(Frame(0x0B, text));
        }
        if (stream == Mixed || stream == Pictures)
            out.push_back(Frame(0x09, Words({x, y, 0})));
    }
    return out;
}

void BM_Executor(benchmark::State& state)
{
    TvrWriter writer = Resource();
    ViewOptions options = FakeViewOptions();
    options.serialDevice = std::make_unique<NullLink>();
    ViewRig rig(&writer, std::move(options));
    rig.view->OnInitialUpdate();
    rig.view->ComPort().Open(&rig.portListener, "null", SerialSettings{921600, 'N', 8, 1});
    std::vector<ComEvent> commands = Commands(Stream(state.range(0)));
    size_t lineBytes = 0;
    for (const ComEvent& e : commands)
        lineBytes += EncodeFrame(e.cmd, e.bytes).size();

    for (auto _ : state) {
        for (const ComEvent& e : commands)
            rig.view->OnCommRx(e);
        benchmark::DoNotOptimize(rig.view->FrameBits().data());
        rig.host.calls.clear(); // the recording host keeps a line per present
    }
    double iterations = double(state.iterations());
    state.counters["cmd/s"] = benchmark::Counter(iterations * double(commands.size()), benchmark::Counter::kIsRate);
    // Seconds the line needs for the frames, per second the executor took.
    state.counters["x_line"] = benchmark::Counter(iterations * double(lineBytes) / kLineBytesPerSecond,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Executor)->ArgName("stream")->Arg(Mixed)->Arg(Fills)->Arg(Lines)->Arg(Text)->Arg(Pictures)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
