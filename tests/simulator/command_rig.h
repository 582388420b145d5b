#pragma once
// A simulation view for the command tests: a host that records the log and
// wakes the test's "user-interface thread" for serial events, a clock the
// test sets, the fake controls with reads and writes of their own, and a
// serial device of the test's choice (a scripted fake line by default, the
// termios device for the pseudo-terminal suite).
//
// The resource: items 0 an 8 x 16 ASCII font whose 'A' and '7' are solid
// blocks, 1 a 16 x 16 GB2312 font whose C4E3 is a solid block, 2 a 4 x 4
// green RGB565 picture, 3 a 3 x 3 opaque blue PNG; pages 0-2 filled black,
// start page 0. Page 0 holds the fake controls 100 (type 0x10), 101 (0x12),
// 102 (0x20), 103 (0x22) and 104 (0x11, built like the others), and an action
// record: a release report of 102 switches to page 2. Page 1 holds control
// 110 (0x10).

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/clock.h"
#include "resource/simulate_doc.h"
#include "simulator/simulate_view.h"
#include "tests/simulator/fake_serial_device.h"
#include "tests/support/fake_view_host.h"
#include "tests/support/host_wake.h"
#include "tests/support/serial_pump.h"
#include "writers/tvr_writer.h"
#include "tests/support/view_rig.h"

namespace tavi::test {

using Bytes = std::vector<uint8_t>;

inline constexpr uint16_t kAsciiFontItem = 0;
inline constexpr uint16_t kGbFontItem = 1;
inline constexpr uint16_t kGreenItem = 2;
inline constexpr uint16_t kBluePngItem = 3;
inline constexpr uint16_t kItemCount = 4;
inline constexpr uint16_t kValueBody = 100;   // type 0x10: its value is its colour
inline constexpr uint16_t kLongBody = 101;    // type 0x12: reads 200 text bytes
inline constexpr uint16_t kReportBody = 102;  // type 0x20: a write queues a local release report
inline constexpr uint16_t kRefusingBody = 103; // type 0x22: takes no write
inline constexpr uint16_t kWaveBody = 104;     // type 0x11: draws its held-back samples on op 3
inline constexpr uint16_t kOtherPageBody = 110;
inline constexpr uint16_t kValueBodyColor = 0x07E0;

class CommandHost : public FakeViewHost {
public:
    void LogReceivedPacket(uint8_t cmd, std::span<const uint8_t> data, bool fromMcu) override;
    void LogRawBytes(std::span<const uint8_t> bytes, bool fromMcuFlag) override
    {
        rawRuns.emplace_back(bytes.begin(), bytes.end());
        rawFromMcu.push_back(fromMcuFlag);
    }
    void WakeForSerialEvents() override { pump_.Wake(); }

    // Drains the view's serial events until done() holds, waiting for the
    // receive thread's wake-ups; false after five seconds without it.
    bool PumpUntil(CTavi_SimulateView& view, const std::function<bool()>& done) { return pump_.PumpUntil(view, done); }

    // Received packets as command then data; received[i] came from the MCU when fromMcu[i].
    std::vector<Bytes> received;
    std::vector<bool> fromMcu;
    // Stray runs as they came, and whether from the MCU (not a real module).
    std::vector<Bytes> rawRuns;
    std::vector<bool> rawFromMcu;

private:
    SerialPump pump_;
};

class FixedClock : public Clock {
public:
    LocalDateTime Now() const override { return now; }
    LocalDateTime now;
};

// The classes of the test types (see above): the fake controls with a read
// and write of their own.
std::vector<BodyClass> CommandBodyClasses();

// The resource described above.
TvrWriter CommandResource();

class CommandRig {
public:
    // device: none gives a fake line. The view runs its initial update.
    explicit CommandRig(std::unique_ptr<SerialDevice> device = nullptr);
    ~CommandRig();

    // Opens the port on the fake line (no receive thread).
    bool OpenFakeLine();
    // A frame as the receiver hands it over.
    void Rx(uint8_t cmd, const Bytes& data);
    // A run of stray bytes.
    void Stray(const Bytes& bytes);
    // What was written to the fake line, each write whole.
    std::vector<Bytes> Writes() const;
    void ClearWrites();
    Pixel Px(uint32_t x, uint32_t y) const;
    CTavi_BodyGlo& Body(uint16_t id) { return *view->FindBody(id); }

    CommandHost host;
    FakeSleeper sleeper{&host};
    HostWake portListener{host};
    std::vector<BodyClass> bodyClasses;
    QuietDocumentHost docHost;
    CTavi_SimulateDoc doc;
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
    FixedClock* clock = nullptr; // owned by the view
    std::unique_ptr<CTavi_SimulateView> view;
    bool opened = false;

private:
    std::string folder_;
};

// Big-endian u16 values as bytes.
Bytes U16s(std::initializer_list<uint16_t> values);

} // namespace tavi::test
