#pragma once
// Where the simulation view pushes its state: the four control-panel pages.
// The initial update pushes the touch flag first, then the port mode; the
// mode commands push the port mode again. The control-data page also hears
// of page switches and value changes. Every call does nothing by default.

#include <cstdint>

#include "controls/body_write.h"

namespace tavi {

class CTavi_SimulateView;
struct HandshakeAnswer;

// The control-panel pages the view pushes its state into.
enum class PanelPage : uint8_t { Download, CtrlKey, NumKey, CtrlData };

// Why a connect ended before the module answered: the port's device went
// away (or could not be opened again), the user closed the port, the port
// was not open when the connect was asked for, or the user chose another
// simulator mode.
enum class ConnectEnd : uint8_t { PortLost, PortClosed, PortNotOpen, ModeChanged };

class PanelSink {
public:
    virtual ~PanelSink() = default;

    virtual void PanelSetFileLoaded(PanelPage page, bool loaded) { (void)page, (void)loaded; }
    virtual void PanelSetTouchMode(PanelPage page, uint8_t touch, uint8_t second) { (void)page, (void)touch, (void)second; }
    virtual void PanelSetPortMode(PanelPage page, uint8_t mode, uint8_t connectPhase)
    {
        (void)page, (void)mode, (void)connectPhase;
    }
    virtual void PanelSetView(CTavi_SimulateView* view) { (void)view; }  // control-data page
    virtual void PanelRefreshLists() {}                                   // control-data page
    virtual void PanelUpdateGuiState(uint16_t page) { (void)page; }       // control-data page
    virtual void PanelRefreshValue(uint16_t id) { (void)id; }             // control-data page
    // Download page: attempt 1-50 of the identification request, 255 the time-out.
    virtual void PanelShowHandshakeProgress(uint8_t attempt) { (void)attempt; }
    // Download page: the connect ended before the module answered (or never
    // began: the port was not open).
    virtual void PanelShowConnectEnded(ConnectEnd why) { (void)why; }
    // Download page: the module's identification answer, whenever it comes.
    virtual void PanelOnHandshakeAnswer(const HandshakeAnswer& answer) { (void)answer; }
    // Download page: bytes of the file sent so far; the file length at the end.
    virtual void PanelShowWriteProgress(uint32_t bytesSent) { (void)bytesSent; }
    // Download page: the download stopped after bytesSent bytes: a write to
    // the port failed, the port went, or the user chose another mode.
    virtual void PanelShowDownloadFailed(uint32_t bytesSent) { (void)bytesSent; }
};

} // namespace tavi
