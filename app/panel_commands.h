#pragma once
// What the control panel's pages ask of the simulation view: one call per
// request. The program joins it to the main window's panel channel
// (FramePanelCommands); tests record the calls.

#include <array>
#include <cstdint>

#include "simulator/online/online_protocol.h"
#include "simulator/panel_request.h"

namespace tavi {

// How a panel key acts: a click (press and release in one), or one half.
using PanelKeyEvent = KeyAction;

class PanelCommands {
public:
    virtual ~PanelCommands() = default;

    // Connect and identify the module over the port in this simulator mode.
    virtual void Connect(uint8_t portMode) = 0;
    // Erase the module for a download of the open file; the C series takes
    // the length big-endian and the data as a raw stream. The view's answer:
    // sent when the erase request went to the module.
    virtual PanelAnswer Erase(bool cSeries) = 0;
    virtual void ResetGui() = 0;
    virtual void NumberKeys(bool on) = 0;
    virtual void SyncClock() = 0;
    virtual void OpenClosePort() = 0;
    // Lock or unlock the module's U-disk with the 8 bytes the user typed.
    virtual void UDisk(bool lock, const UDiskPassword& password) = 0;
    // A module key (ModuleKeyCode) or the ASCII code of a number key.
    virtual void Key(uint8_t code, PanelKeyEvent event) = 0;
};

} // namespace tavi
