// The raw-stream download of a 4 MiB file (pseudo-random bytes: the stream
// neither compresses nor looks at them) to a module played on the master of a
// pseudo-terminal, the port set to 921600 baud 8N1. The module reads the
// identification request, acknowledges the erase request and reads every byte
// of the stream; the benchmark thread is the user-interface thread, taking the
// port's frames and the download's notices when woken.
// The time runs from the start of the download (reading the file, the erase
// request, its acknowledgement, the stream) to the moment the module read the
// stream's last byte; the connect before and the wait for the user-interface
// thread to see the end after are not in it. A pseudo-terminal has no line
// rate, so the time is the program's own: counters give the bytes per second,
// how many times faster than a 921600-baud line that is (the program must
// never be the bottleneck), and the progress figures the page was shown.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "platform/file_util.h"
#include "resource/module_packet.h"
#include "simulator/serial/com_port.h"
#include "simulator/online/online_connection.h"
#include "simulator/simulator_modes.h"
#include "simulator/view_host.h"
#include "tests/support/host_wake.h"
#include "tests/support/pty_pair.h"
#include "tests/support/wake_counter.h"

namespace {

using namespace tavi;

using Clock = std::chrono::steady_clock;

constexpr uint32_t kFileSize = 4u << 20;
constexpr double kLineBytesPerSecond = 921600.0 / 10; // 8N1: ten bits a byte

class BenchHost final : public ViewHost {
public:
    void PresentFrame(bool) override {}
    void PanelShowWriteProgress(uint32_t) override { ++progress; }
    void WakeForSerialEvents() override { wakes.Wake(); }

    test::WakeCounter wakes;
    size_t progress = 0;
};

class UsbView final : public OnlineView {
public:
    uint8_t SimulatorMode() const override { return kSimulatorUsbDebug; }
    bool PortOpen() const override { return true; }
    void ReopenPort() override {}
};

// Reads the frames before the stream (the identification request, then the
// erase request), acknowledges the erase and counts the stream's bytes,
// noting when the last one came.
class StreamModule {
public:
    explicit StreamModule(test::PtyPair& pty) : pty_(pty), thread_([this] { Run(); }) {}
    ~StreamModule()
    {
        stop_.store(true);
        thread_.join();
    }

    // When the module read the stream's last byte; none when it has not
    // within ten seconds.
    std::optional<Clock::time_point> WaitForLastByte()
    {
        std::unique_lock lock(mutex_);
        done_.wait_for(lock, std::chrono::seconds(10), [&] { return lastByte_.has_value(); });
        return lastByte_;
    }

private:
    void Run()
    {
        std::vector<uint8_t> buffer(65536);
        std::vector<uint8_t> request; // the bytes before the stream
        bool streaming = false;
        while (!stop_.load()) {
            pollfd fd{pty_.masterFd(), POLLIN, 0};
            if (poll(&fd, 1, 10) <= 0)
                continue;
            ssize_t n = ::read(pty_.masterFd(), buffer.data(), buffer.size());
            if (n <= 0)
                continue;
            if (streaming) {
                Count(uint64_t(n));
                continue;
            }
            request.insert(request.end(), buffer.begin(), buffer.begin() + n);
            size_t end = EndOfEraseRequest(request);
            if (end == 0)
                continue;
            streaming = true;
            pty_.Write(EncodeFrame(kCmdErase, std::vector<uint8_t>{0}));
            Count(request.size() - end);
        }
    }

    // Just past the erase request's frame; 0 until it has come whole.
    static size_t EndOfEraseRequest(const std::vector<uint8_t>& bytes)
    {
        for (size_t at = 0; at < bytes.size();) {
            if (bytes[at] != kFrameStart) {
                ++at;
                continue;
            }
            FrameLayout frame =
                ReadFrameLayout([&](size_t k) { return bytes[at + k]; }, bytes.size() - at, FrameRules::Line);
            if (frame.status == FrameStatus::Incomplete)
                return 0;
            if (frame.status != FrameStatus::Complete) {
                at += frame.resyncOffset;
                continue;
            }
            if (bytes[at + frame.cmdOffset] == kCmdErase)
                return at + frame.size;
            at += frame.size;
        }
        return 0;
    }

    void Count(uint64_t n)
    {
        received_ += n;
        if (received_ < kFileSize || n == 0)
            return;
        std::lock_guard lock(mutex_);
        if (!lastByte_)
            lastByte_ = Clock::now();
        done_.notify_all();
    }

    test::PtyPair& pty_;
    uint64_t received_ = 0; // the module thread's own
    std::mutex mutex_;
    std::condition_variable done_;
    std::optional<Clock::time_point> lastByte_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The file to download, removed when the benchmark ends; empty when it could not be written.
TempFile WriteImage()
{
    std::vector<uint8_t> bytes(kFileSize);
    std::mt19937 random(31);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    TempFile file = TempFile::Create(TemporaryFolder(), "tavi_online_bench_");
    if (!file.empty() && !file.WriteAll(bytes.data(), bytes.size()))
        file = {};
    return file;
}

void BM_RawStreamDownload4MiB(benchmark::State& state)
{
    test::PtyPair pty;
    const TempFile image = WriteImage();
    BenchHost host;
    UsbView view;
    test::HostWake listener(host);
    CComPort port;
    OnlineConnection online(host, port, view, Edition::English);
    if (image.empty()) {
        state.SkipWithError("the file to download could not be written");
        return;
    }
    if (!pty.ok() || !port.Open(&listener, pty.slavePath(), SerialSettings{921600, 'N', 8, 1}) || !port.StartMonitoring()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    size_t progress = 0;
    for (auto _ : state) {
        host.progress = 0;
        StreamModule module(pty);
        online.Connect();
        Clock::time_point start = Clock::now();
        if (!online.StartDownload(image.path(), kFileSize, true)) {
            state.SkipWithError("the download did not start");
            break;
        }
        while (online.State() != DownloadState::Idle) {
            size_t seen = host.wakes.Count();
            port.DrainEvents([&](const ComEvent& e) { online.OnModuleFrame(e); });
            online.DrainNotices();
            host.wakes.WaitAfter(seen, std::chrono::milliseconds(50));
        }
        std::optional<Clock::time_point> end = module.WaitForLastByte();
        if (!end) {
            state.SkipWithError("the module did not get the whole file");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(*end - start).count());
        progress = host.progress;
    }
    port.Close();
    state.counters["bytes/s"] = benchmark::Counter(double(kFileSize), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_line_rate"] = benchmark::Counter(double(kFileSize) / kLineBytesPerSecond,
                                                       benchmark::Counter::kIsIterationInvariantRate);
    state.counters["progress_shown"] = double(progress);
}
BENCHMARK(BM_RawStreamDownload4MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
