// An MCU that floods the simulated module over a pseudo-terminal as fast as
// the line takes its frames, and reads every answer in a thread of its own:
// value writes to a number box (no answer), and page switches between two
// 800 x 480 pages without transitions (each answered with the page-switch
// report), straight into the program's pseudo-terminal or through a relay
// that moves the bytes both ways in one thread, writing each read whole
// before it reads again, as socat does between two pseudo-terminals.
// The benchmark thread is the user-interface thread: it drains the port when
// woken. A run ends when the MCU has read the answer to the page read it sent
// after the flood; the counter is the flood's frames a second. A relay behind
// which the program stops answering ends the run with an error after 60 s.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "resource/module_packet.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
#include "simulator/view_host.h"
#include "tests/support/one_thread_relay.h"
#include "tests/support/pty_pair.h"
#include "tests/support/quiet_document_host.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/view_rig.h"
#include "tests/support/wake_counter.h"
#include "tests/support/write_whole.h"
#include "writers/records/number_box_record.h"
#include "writers/tvr_writer.h"

namespace {

using namespace tavi;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kNumberBoxId = 100;
constexpr auto kPatience = std::chrono::seconds(60);

enum Flood : int64_t { ValueWrites, PageSwitches };
enum Route : int64_t { Direct, Relayed };

class BenchHost final : public ViewHost {
public:
    void PresentFrame(bool) override {}
    bool RunSerialConfigDialog(std::string& device, uint32_t& baud) override
    {
        device = portPath;
        baud = 115200;
        return true;
    }
    void WakeForSerialEvents() override { wakes.Wake(); }

    test::WakeCounter wakes;
    std::string portPath;
};

test::TvrWriter FloodModule()
{
    test::TvrWriter w;
    test::TvrPage first = test::FilledPage(0x001F);
    test::NumberBoxRecord box;
    box.id = kNumberBoxId;
    box.rect = {100, 100, 299, 139};
    box.maxValue = 0xFFFFFFFF;
    first.frames.push_back(test::NumberBoxRecordFrame(box));
    w.AddPage(first);
    w.AddPage(test::FilledPage(0x07E0));
    return w;
}

Bytes FloodFrames(Flood flood, uint32_t count)
{
    Bytes all;
    for (uint32_t i = 0; i < count; ++i) {
        const Bytes f = flood == ValueWrites
                            ? EncodeFrame(0xE5, Bytes{0, kNumberBoxId, uint8_t(i >> 24), uint8_t(i >> 16),
                                                      uint8_t(i >> 8), uint8_t(i)})
                            : EncodeFrame(0xE8, Bytes{0, uint8_t(i & 1)});
        all.insert(all.end(), f.begin(), f.end());
    }
    const Bytes query = EncodeFrame(0xE9, {});
    all.insert(all.end(), query.begin(), query.end());
    return all;
}

// The MCU's end of the line: the program's pseudo-terminal's master, or the
// relay's.
class McuEnd {
public:
    explicit McuEnd(int fd) : fd_(fd) {}

    // Writes the flood from a thread of its own while it reads the answers;
    // true when the page read's answer came back in time.
    bool Flood(const Bytes& frames, uint16_t lastPage)
    {
        std::atomic<bool> stop{false};
        std::thread writer([&] { test::WriteWhole(fd_, frames.data(), frames.size(), stop); });
        const bool answered = ReadUntilAnswer(lastPage, Clock::now() + kPatience);
        stop.store(true);
        writer.join();
        return answered;
    }

private:
    bool ReadUntilAnswer(uint16_t lastPage, Clock::time_point deadline)
    {
        const Bytes want = EncodeFrame(0xE9, Bytes{uint8_t(lastPage >> 8), uint8_t(lastPage)});
        Bytes tail;
        uint8_t buffer[8192];
        while (Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            tail.insert(tail.end(), buffer, buffer + n);
            if (std::search(tail.begin(), tail.end(), want.begin(), want.end()) != tail.end())
                return true;
            if (tail.size() > want.size())
                tail.erase(tail.begin(), tail.end() - long(want.size()));
        }
        return false;
    }

    int fd_;
};

struct FloodRig {
    FloodRig()
    {
        const std::string path = (folder.path / "module.tvr").string();
        opened = FloodModule().WriteTo(path) && doc.OnOpenDocument(path);
        ViewOptions options;
        view = std::make_unique<CTavi_SimulateView>(host, std::move(options));
        view->SetDocument(&doc, CTavi_SimulateView::DocWatch::No);
        view->OnInitialUpdate();
    }
    ~FloodRig()
    {
        view.reset();
        doc.OnCloseDocument();
    }
    test::ScratchFolder folder;
    BenchHost host;
    test::QuietDocumentHost docHost;
    CTavi_SimulateDoc doc{Edition::English, DocumentPaths{}, &docHost};
    std::unique_ptr<CTavi_SimulateView> view;
    bool opened = false;
};

void BM_SerialFlood(benchmark::State& state)
{
    const auto flood = Flood(state.range(0));
    const auto route = Route(state.range(1));
    const uint32_t count = flood == ValueWrites ? 500000 : 100000;
    const Bytes frames = FloodFrames(flood, count);
    const uint16_t lastPage = flood == ValueWrites ? 0 : uint16_t((count - 1) & 1);

    test::PtyPair direct;
    std::optional<test::OneThreadRelay> relay;
    if (route == Relayed)
        relay.emplace();
    FloodRig module;
    if (!module.opened || !direct.ok() || (relay && !relay->ok())) {
        state.SkipWithError("no module or no pseudo-terminal");
        return;
    }
    module.host.portPath = relay ? relay->programPath() : direct.slavePath();
    module.view->OnSerialConfig();
    module.view->OnOpenClosePort();
    const int mcuFd = relay ? relay->mcuFd() : direct.masterFd();

    double seconds = 0;
    bool answered = true;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        McuEnd mcu(mcuFd);
        const auto start = Clock::now();
        std::thread mcuThread([&] {
            answered = mcu.Flood(frames, lastPage);
            done.store(true);
        });
        while (!done.load()) {
            const size_t seen = module.host.wakes.Count();
            module.view->DrainSerialEvents();
            module.host.wakes.WaitAfter(seen, std::chrono::milliseconds(20));
        }
        mcuThread.join();
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!answered)
            break;
    }
    if (!answered) {
        state.SkipWithError("the program stopped answering");
        return;
    }
    state.counters["frames_per_s"] = double(count) * double(state.iterations()) / seconds;
}

BENCHMARK(BM_SerialFlood)
    ->ArgNames({"flood", "route"})
    ->Args({ValueWrites, Direct})
    ->Args({PageSwitches, Direct})
    ->Args({PageSwitches, Relayed})
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
