#pragma once
// The control panel's requests to the simulation view: one type per request,
// one variant over them all, and the view's answer. The programming page, the
// key pages, the control-data page and the U-disk dialog build them; the
// download reports its progress with one. Each type keeps the request code
// the panel numbers it by (PanelCommand), for the log and the tests.

#include <array>
#include <cstdint>
#include <variant>

#include "controls/body_write.h"
#include "platform/secure_wipe.h"

namespace tavi {

enum PanelCommand : uint32_t {
    kPanelConnect = 1,
    kPanelErase = 2,
    kPanelResetGui = 3,
    kPanelKey = 4,
    kPanelNumberKeysOn = 5,
    kPanelNumberKeysOff = 6,
    kPanelWriteValue = 10,
    kPanelSelect = 11,
    kPanelDeselect = 12,
    kPanelSwitchPage = 13,
    kPanelReadValue = 14,
    kPanelSyncClock = 15,
    kPanelDownload = 30,
    kPanelOpenClosePort = 103,
    kPanelLockUDisk = 106,
    kPanelUnlockUDisk = 107,
};

// How a panel key acts: the key pages send a click, the Enter button with
// separate press and release sends the two halves.
enum class KeyAction : uint8_t { Click = 0, Release = 1, Press = 2 };

namespace panel {

// Connect and identify the module over the port in this simulator mode.
struct Connect {
    static constexpr PanelCommand kCode = kPanelConnect;
    uint8_t portMode = 0;
};
// Erase the module for a download of the open file; the C series takes the
// length big-endian and the data as a raw stream.
struct Erase {
    static constexpr PanelCommand kCode = kPanelErase;
    bool cSeries = false;
};
struct ResetGui {
    static constexpr PanelCommand kCode = kPanelResetGui;
};
struct Key {
    static constexpr PanelCommand kCode = kPanelKey;
    uint8_t code = 0; // ModuleKeyCode, or the ASCII code of a number key
    KeyAction action = KeyAction::Click;
};
struct NumberKeys {
    static constexpr PanelCommand kOnCode = kPanelNumberKeysOn;
    static constexpr PanelCommand kOffCode = kPanelNumberKeysOff;
    bool on = false;
};
// The control-data page's value write to the control it names, with the
// page's float, text and data fields.
struct WriteValue {
    static constexpr PanelCommand kCode = kPanelWriteValue;
    uint32_t value = 0;
    CtrlDataFields fields;
};
// Select a control for the key focus; kNoBody deselects.
struct Select {
    static constexpr PanelCommand kCode = kPanelSelect;
    static constexpr PanelCommand kNoneCode = kPanelDeselect;
    uint16_t id = 0xFFFF;
};
struct SwitchPage {
    static constexpr PanelCommand kCode = kPanelSwitchPage;
    uint16_t page = 0;
};
struct ReadValue {
    static constexpr PanelCommand kCode = kPanelReadValue;
    uint16_t id = 0;
};
struct SyncClock {
    static constexpr PanelCommand kCode = kPanelSyncClock;
};
// From the download itself: its progress, or its end (also the UART
// identification's time-out).
struct Download {
    static constexpr PanelCommand kCode = kPanelDownload;
    bool finished = false;
};
struct OpenClosePort {
    static constexpr PanelCommand kCode = kPanelOpenClosePort;
};
// Lock or unlock the module's U-disk with the 8 bytes the user typed; the
// request and every copy of it wipe the password when they go.
struct UDisk {
    static constexpr PanelCommand kLockCode = kPanelLockUDisk;
    static constexpr PanelCommand kUnlockCode = kPanelUnlockUDisk;
    bool lock = false;
    SecretBytes<8> password{};
};

} // namespace panel

using PanelRequest = std::variant<panel::Connect, panel::Erase, panel::ResetGui, panel::Key, panel::NumberKeys,
                                  panel::WriteValue, panel::Select, panel::SwitchPage, panel::ReadValue,
                                  panel::SyncClock, panel::Download, panel::OpenClosePort, panel::UDisk>;

// What the view did with a request: carried out on the simulated module or
// the port (handled), and whether its packet went to the line (sent).
struct PanelAnswer {
    bool handled = false;
    bool sent = false;
    bool operator==(const PanelAnswer&) const = default;
};

// The request code of a request, as the panel numbers it.
PanelCommand PanelCommandOf(const PanelRequest& request);

} // namespace tavi
