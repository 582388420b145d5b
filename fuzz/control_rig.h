#pragma once
// The controls under fuzzing: pages of control records read from the input,
// with their types taken from the program's descriptor table (so a class
// added to the table is fuzzed without a change here), a resource with
// pictures for them, and a driver that plays a fuzzed script of user, line
// and panel input into the view through the control contract.
//
// Records, in the input: [count] then count times [selector][n][n bytes].
// The n bytes are the record's payload (LEN = n + 1). A selector below 0xE0
// picks the table's class selector % size and writes its type into payload
// byte 0; from 0xE0 to 0xFE the payload is taken as it stands, any type code.
// Selector 0xFF is a page element instead: [0xFF][cmd][n][n bytes], a frame
// of that command (a line, a picture, the page's keypad or keyboard...).
//
// The resource holds pictures 0-5, the number keypad (item 6), the soft
// keyboard (item 7), a PNG (8) and a JPEG (9), so that pages can load and
// open the pop-ups and draw every kind of picture element.
//
// The script: one operation per step (ControlDriver, control_rig.cpp).

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "controls/body_class.h"
#include "fuzz/fuzz_rig.h"
#include "platform/byte_reader.h"
#include "simulator/simulate_view.h"
#include "tests/support/fake_clock.h"
#include "writers/tvr_writer.h"

namespace tavi::fuzz {

inline constexpr uint8_t kRawRecordSelector = 0xE0;
inline constexpr uint8_t kElementSelector = 0xFF;
inline constexpr uint16_t kKeypadItem = 6;
inline constexpr uint16_t kKeyboardItem = 7;

// One page's control records (command 0xE0) and elements as page frames.
std::vector<std::vector<uint8_t>> ReadRecordFrames(ByteReader& in, std::span<const BodyClass> table);

// A resource of width x height with picture items 0-5 of several kinds and
// sizes (what buttons, sliders and bars name), the keypad and keyboard
// definitions (items 6 and 7), a PNG and a JPEG (8, 9) and the given pages.
std::vector<uint8_t> ControlResource(const std::vector<test::TvrPage>& pages, uint16_t width, uint16_t height,
                                     uint8_t touchEnabled);

// A quiet host that keeps the running control timers.
class ControlHost : public QuietViewHost {
public:
    ControlHost() : QuietViewHost(true) {}
    void StartTimer(uint32_t id, uint32_t) override { timers.insert(id); }
    void StopTimer(uint32_t id) override { timers.erase(id); }

    std::set<uint32_t> timers;
};

// A simulation view over the document with that host, no waits and a fixed clock.
class ControlView {
public:
    ControlView(CTavi_SimulateDoc& doc, const LocalDateTime& now);
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    CTavi_SimulateView& view() { return *view_; }
    ControlHost& host() { return host_; }

private:
    ControlHost host_;
    NoWait sleeper_;
    std::unique_ptr<CTavi_SimulateView> view_;
};

// A date and time a local clock can give, from 7 fuzzed bytes.
LocalDateTime ReadClock(ByteReader& in);

// Plays the script into the view: the mouse (press, drag and release, on a
// control or anywhere, off the screen too), touches straight to the input
// dispatcher (on the open keypad's or keyboard's keys), module keys and TAB
// from a touch or from the MCU, a control selected by id, ticks of the
// running control timers (covered by a pop-up or not), value writes
// (mirrored or not), reads, state operations, value operations and links,
// panel writes (also as the control-data page makes them from a control's
// snapshot and its class's rules), pop-up owners, report runs, page show, switch, back and
// release, and the number-key mode. Touches, keys and focus go through the
// view's input dispatcher, as the program's do.
class ControlDriver {
public:
    ControlDriver(CTavi_SimulateView& view, ControlHost& host) : view_(view), host_(host) {}
    void Run(ByteReader& script, unsigned maxSteps = 200);
    // The operations of the script, one step each.
    void Step(ByteReader& in);

    void Mouse(uint8_t kind, int32_t x, int32_t y);
    void Key(uint8_t key, uint8_t event);
    void Tick(size_t pick, bool covered);
    void PopupTouch(uint8_t pick, uint8_t kind);

private:
    CTavi_BodyGlo* ShownBody(uint8_t pick) const;
    uint16_t PickId(ByteReader& in) const;
    BodyValue ReadValue(ByteReader& in) const;
    void MouseAtBody(ByteReader& in);
    void Select(ByteReader& in);
    void Write(ByteReader& in);
    void PanelWrite(ByteReader& in);
    void PageWrite(ByteReader& in);
    void OpenRequestedPopup(ByteReader& in);
    void PageStep(uint8_t which, uint8_t page);
    bool PopupKeyPoint(uint8_t pick, uint16_t& x, uint16_t& y) const;

    CTavi_SimulateView& view_;
    ControlHost& host_;
};

} // namespace tavi::fuzz
