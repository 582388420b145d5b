// The raw-stream download of a 4 MiB file (pseudo-random bytes: the stream
// neither compresses nor looks at them) to a module played on the master of a
// pseudo-terminal, the port set to 921600 baud 8N1. The module acknowledges
// the erase and reads every byte; the benchmark thread is the user-interface
// thread, taking the port's frames and the download's notices when woken.
// A pseudo-terminal has no line rate, so the time is the program's own:
// counters give the bytes per second, how many times faster than a
// 921600-baud line that is (the program must never be the bottleneck), and
// the progress figures the page was shown.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "resource/module_packet.h"
#include "simulator/com_port.h"
#include "simulator/online_connection.h"
#include "simulator/simulator_modes.h"
#include "simulator/view_host.h"
#include "tests/support/pty_pair.h"

namespace {

using namespace tavi;

constexpr uint32_t kFileSize = 4u << 20;
constexpr double kLineBytesPerSecond = 921600.0 / 10; // 8N1: ten bits a byte

class BenchHost final : public ViewHost {
public:
    void PresentFrame(bool) override {}
    void PanelShowWriteProgress(uint32_t) override { ++progress; }
    void WakeForSerialEvents() override
    {
        std::lock_guard lock(mutex);
        ++wakes;
        woken.notify_all();
    }
    size_t Wakes()
    {
        std::lock_guard lock(mutex);
        return wakes;
    }
    void WaitForWake(size_t seen)
    {
        std::unique_lock lock(mutex);
        woken.wait_for(lock, std::chrono::milliseconds(50), [&] { return wakes != seen; });
    }

    std::mutex mutex;
    std::condition_variable woken;
    size_t wakes = 0;
    size_t progress = 0;
};

class Listener final : public ComPortListener {
public:
    explicit Listener(BenchHost& host) : host_(host) {}
    void OnComEventsQueued() override { host_.WakeForSerialEvents(); }

private:
    BenchHost& host_;
};

class UsbView final : public OnlineView {
public:
    uint8_t SimulatorMode() const override { return kSimulatorUsbDebug; }
    bool PortOpen() const override { return true; }
    void ReopenPort() override {}
};

// Acknowledges the erase, then counts the stream's bytes.
class StreamModule {
public:
    explicit StreamModule(test::PtyPair& pty) : pty_(pty), thread_([this] { Run(); }) {}
    ~StreamModule()
    {
        stop_.store(true);
        thread_.join();
    }
    std::atomic<uint64_t> received{0};

private:
    void Run()
    {
        std::vector<uint8_t> buffer(65536);
        bool acked = false;
        while (!stop_.load()) {
            pollfd fd{pty_.masterFd(), POLLIN, 0};
            if (poll(&fd, 1, 10) <= 0)
                continue;
            ssize_t n = ::read(pty_.masterFd(), buffer.data(), buffer.size());
            if (n <= 0)
                continue;
            if (!acked) { // the identification request and the erase request come first
                acked = true;
                pty_.Write(EncodeFrame(kCmdErase, std::vector<uint8_t>{0}));
                continue;
            }
            received.fetch_add(uint64_t(n));
        }
    }

    test::PtyPair& pty_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

std::string WriteImage()
{
    std::vector<uint8_t> bytes(kFileSize);
    std::mt19937 random(31);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    std::string path = "/tmp/tavi_online_bench_" + std::to_string(::getpid()) + ".bin";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

void BM_RawStreamDownload4MiB(benchmark::State& state)
{
    test::PtyPair pty;
    std::string path = WriteImage();
    BenchHost host;
    UsbView view;
    Listener listener(host);
    CComPort port;
    OnlineConnection online(host, port, view, Edition::English);
    if (!pty.ok() || !port.Open(&listener, pty.slavePath(), SerialSettings{921600, 'N', 8, 1}) || !port.StartMonitoring()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    size_t progress = 0;
    for (auto _ : state) {
        host.progress = 0;
        StreamModule module(pty);
        online.Connect();
        usleep(20000); // the module takes the request apart from the erase
        online.StartDownload(path, kFileSize, true);
        while (online.State() != DownloadState::Idle) {
            size_t seen = host.Wakes();
            port.DrainEvents([&](const ComEvent& e) { online.OnModuleFrame(e); });
            online.DrainNotices();
            host.WaitForWake(seen);
        }
        while (module.received.load() < kFileSize)
            usleep(1000);
        progress = host.progress;
    }
    port.Close();
    std::remove(path.c_str());
    state.counters["bytes/s"] = benchmark::Counter(double(kFileSize), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_line_rate"] = benchmark::Counter(double(kFileSize) / kLineBytesPerSecond,
                                                       benchmark::Counter::kIsIterationInvariantRate);
    state.counters["progress_shown"] = double(progress);
}
BENCHMARK(BM_RawStreamDownload4MiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
