// The serial chain from the MCU's bytes to the view's answers: the bytes go
// through the receiver (ComReceiver: reads, silences, a failing read), the
// event queue and the frame scanner into the simulation view in one of the
// simulator modes; every frame the view writes back must be one whole frame.
// With bits 3 and 5 set the same bytes also go over a real pseudo-terminal into a
// CComPort with its receive thread, whose events the view handles too.
// The input:
//   byte 0   flags: bits 0-1 mode (soft, USB debug, UART debug, or on-line
//            debug chosen from soft), bit 2 fast poll, bits 3 and 5 pseudo-terminal,
//            bit 4 a failing read after the bytes
//   byte 1   how the bytes are cut into reads and silences
//   the rest: the bytes from the MCU (frames of up to 2046 data bytes).
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "fuzz/fuzz_rig.h"
#include "resource/module_packet.h"
#include "simulator/serial/com_port.h"
#include "simulator/serial/com_receiver.h"
#include "simulator/serial/frame_scanner.h"
#include "simulator/simulator_modes.h"
#include "tests/support/pty_pair.h"
#include "writers/tvr_writer.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// Each write the view makes must scan as exactly one whole frame.
class OneFrameSink final : public tavi::ScanSink {
public:
    void OnScanEvent(const tavi::ScanEvent& e) override
    {
        ++events;
        whole = whole && e.kind == tavi::ScanEventKind::Frame;
        consumed += e.consumed;
    }
    size_t events = 0, consumed = 0;
    bool whole = true;
};

void CheckAnswer(std::span<const uint8_t> bytes)
{
    tavi::FrameScanner scanner;
    OneFrameSink sink;
    scanner.Feed(bytes, sink);
    Check(sink.events == 1 && sink.whole && sink.consumed == bytes.size() && scanner.Pending() == 0);
}

// The line as the receiver and the view's port see it: reads come from the
// input in pieces, with silences between some; writes are checked and dropped.
class ScriptedLine final : public tavi::SerialDevice {
public:
    ScriptedLine(std::span<const uint8_t> bytes, uint8_t cut, bool failAtEnd, tavi::ComReceiveControl& control)
        : bytes_(bytes), state_(cut | 1u), failAtEnd_(failAtEnd), control_(control)
    {
    }
    tavi::SerialOpenResult Open(const std::string&, const tavi::SerialSettings&) override
    {
        open_ = true;
        return {tavi::SerialOpenStatus::Opened};
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool Purge() override { return true; }
    void Wake() override {}
    tavi::SerialWaitResult Wait(int, bool watchDevice) override
    {
        served_ = false;
        if (!watchDevice || pos_ >= bytes_.size())
            return Finish();
        return {Next() % 8 == 0 ? tavi::SerialWait::TimedOut : tavi::SerialWait::Readable};
    }
    // One piece a wait, then nothing until the next wait.
    tavi::SerialIo Read(std::span<uint8_t> dest) override
    {
        if (served_)
            return {};
        served_ = true;
        const size_t n = std::min({dest.size(), size_t{1} + Next() % 600, bytes_.size() - pos_});
        std::copy_n(bytes_.begin() + long(pos_), n, dest.begin());
        pos_ += n;
        return {n};
    }
    tavi::SerialIo Write(std::span<const uint8_t> bytes) override
    {
        CheckAnswer(bytes);
        return {bytes.size()};
    }

private:
    uint32_t Next()
    {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 16;
    }
    tavi::SerialWaitResult Finish()
    {
        if (failAtEnd_) {
            failAtEnd_ = false;
            return {tavi::SerialWait::HungUp, 5};
        }
        if (silencesAtEnd_-- > 0)
            return {tavi::SerialWait::TimedOut};
        control_.stop = true;
        return {tavi::SerialWait::Woken};
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool served_ = false;
    uint32_t state_;
    bool failAtEnd_;
    int silencesAtEnd_ = 2;
    bool open_ = false;
    tavi::ComReceiveControl& control_;
};

std::vector<uint8_t> Resource()
{
    tavi::test::TvrWriter w;
    w.header.width = 96;
    w.header.height = 64;
    w.header.startPage = 0;
    w.AddItem({0xF1, 8, 16, 0, std::vector<uint8_t>(128 * 16, 0x81)});
    w.AddItem({0x10, 8, 8, 0, std::vector<uint8_t>(128, 0x5A)});
    w.AddPage({});
    w.AddPage({});
    return w.Build();
}

void SetMode(tavi::CTavi_SimulateView& view, uint8_t mode)
{
    switch (mode) {
    case 1: view.OnModuleUsbMode(); break;
    case 2: view.OnModuleUartMode(); break;
    case 3: view.OnOnlineDebugMode(); break;
    default: view.OnSoftSimulateMode(); break;
    }
}

void Drain(tavi::ComEventQueue& queue, tavi::CTavi_SimulateView& view)
{
    while (auto event = queue.Pop())
        view.OnCommRx(*event);
}

class Wakes final : public tavi::ComPortListener {
public:
    void OnComEventsQueued() override {}
};

// The bytes over a pseudo-terminal into a port with its receive thread; the
// view handles what arrives until nothing more comes for 20 ms.
void OverPseudoTerminal(std::span<const uint8_t> bytes, uint8_t mode, tavi::CTavi_SimulateView& view)
{
    tavi::test::PtyPair pty;
    Check(pty.ok());
    Wakes wakes;
    tavi::CComPort port;
    Check(port.Open(&wakes, pty.slavePath(), tavi::SerialSettings{115200, 'N', 8, 1}));
    port.SetReceiveMode(mode);
    port.SetFastPoll(true);
    Check(port.StartMonitoring());
    std::thread writer([&] { pty.Write(bytes); });
    const auto handle = [&](const tavi::ComEvent& e) { view.OnCommRx(e); };
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - last < std::chrono::milliseconds(20)) {
        if (port.DrainEvents(handle) > 0)
            last = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    writer.join();
    port.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const std::span<const uint8_t> bytes(data + 2, size - 2);
    static const std::vector<uint8_t> resource = Resource();
    tavi::fuzz::ScratchDoc scratch(resource, "fuzz_serial_");
    Check(scratch.opened());

    tavi::ComReceiveControl control;
    auto line = std::make_unique<ScriptedLine>(bytes, data[1], flags & 16, control);
    ScriptedLine& lineRef = *line;
    tavi::ViewOptions options;
    options.serialDevice = std::move(line);
    Wakes wakes; // outlives the view's port
    tavi::fuzz::QuietView quiet(scratch.doc(), std::move(options), true);
    tavi::CTavi_SimulateView& view = quiet.view();
    view.OnInitialUpdate();
    view.ComPort().Open(&wakes, "scripted", tavi::SerialSettings{115200, 'N', 8, 1});
    SetMode(view, flags & 3);

    tavi::ComEventQueue queue;
    const uint32_t generation = queue.Restart(nullptr);
    control.mode = view.SimulatorMode();
    control.fastPoll = (flags & 4) != 0;
    tavi::ComReceiver receiver(lineRef, queue, control, "scripted", generation);
    receiver.Run();
    Drain(queue, view);
    if ((flags & 0x28) == 0x28 && bytes.size() <= 8192)
        OverPseudoTerminal(bytes, view.SimulatorMode(), view);
    view.ComPort().Close();
    return 0;
}
