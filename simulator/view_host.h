#pragma once
// What the simulation view needs of the program around it: showing the frame
// buffer, timers by id, message boxes, the communication log, the pushes of
// its state into the control-panel pages and a wake-up for queued serial
// events. The app implements it with Qt; tests fake it. Everything but
// PresentFrame has a do-nothing default, so a host only writes what it shows.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/body_write.h"
#include "simulator/comm_log_sink.h"

namespace tavi {

class CTavi_SimulateView;
struct HandshakeAnswer;

// The control-panel pages the view pushes its state into.
enum class PanelPage : uint8_t { Download, CtrlKey, NumKey, CtrlData };

// The log sink is its own interface: the view writes the log through it.
class ViewHost : public CommLogSink {
public:
    virtual ~ViewHost() = default;

    // Shows the view's whole frame buffer (CTavi_SimulateView::FrameBits). A
    // coalesced present may wait for the event loop; an immediate one is on
    // the screen before this returns (page transitions block between steps).
    virtual void PresentFrame(bool immediate) = 0;
    // The scrollable area: the module's display, one window pixel per pixel.
    virtual void SetScrollSizes(uint16_t width, uint16_t height) { (void)width, (void)height; }

    // A repeating timer; starting an id that runs restarts it with the new period.
    virtual void StartTimer(uint32_t id, uint32_t periodMs) { (void)id, (void)periodMs; }
    virtual void StopTimer(uint32_t id) { (void)id; }

    // An information box with an OK button.
    virtual void ShowMessage(const std::string& text) { (void)text; }
    // An error box: the error icon, this caption, an OK button.
    virtual void ShowErrorBox(const std::string& caption, const std::string& text) { (void)caption, (void)text; }
    // The serial-port dialog over the current device path and baud rate; true
    // on OK, with both set to the user's choice.
    virtual bool RunSerialConfigDialog(std::string& device, uint32_t& baud)
    {
        (void)device, (void)baud;
        return false;
    }
    // The resource file changed on disk: the main window asks and reloads
    // before this returns.
    virtual void ResourceFileChanged() {}

    // Pushes into the control-panel pages.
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
    virtual CtrlDataFields PanelCtrlDataFields() const { return {}; }     // control-data page
    // Download page: the module's identification answer, whenever it comes.
    virtual void PanelOnHandshakeAnswer(const HandshakeAnswer& answer) { (void)answer; }
    // Download page: bytes of the file sent so far; the file length at the end.
    virtual void PanelShowWriteProgress(uint32_t bytesSent) { (void)bytesSent; }
    // Download page: the download stopped after bytesSent bytes, a write to the port failed.
    virtual void PanelShowDownloadFailed(uint32_t bytesSent) { (void)bytesSent; }

    // Called from the serial receive thread: events are queued; have the
    // user-interface thread drain the port's queue soon.
    virtual void WakeForSerialEvents() {}
};

} // namespace tavi
