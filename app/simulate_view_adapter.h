#pragma once
// Joins the simulation view to the main window: the view draws, the main
// window's view area shows its frame buffer as it lies in memory.

#include "app/app_view.h"
#include "app/ctrl_data_presenter.h"
#include "app/qt_view_host.h"
#include "platform/edition.h"
#include "simulator/simulate_view.h"

namespace tavi {

class CMainFrame;
class CTavi_SimulateDoc;

class SimulateViewAdapter : public AppView, private CtrlDataRequests {
public:
    // The document also takes the port status and is polled for changes on disk.
    SimulateViewAdapter(CMainFrame& frame, CTavi_SimulateDoc& document, Edition edition);
    ~SimulateViewAdapter() override;

    void OnInitialUpdate() override { view_.OnInitialUpdate(); }
    // The panel requests and the view's menu commands arrive with their pages and modes.
    PanelAnswer OnPanelCmd(const PanelRequest& request) override { return view_.OnPanelCmd(request); }
    bool OnCommand(CommandId id) override;
    CommandState QueryCommand(CommandId id) const override;
    FrameBufferRef Frame() const override;
    void OnLButtonDown(int32_t x, int32_t y) override { view_.OnLButtonDown(x, y); }
    void OnMouseMove(int32_t x, int32_t y) override { view_.OnMouseMove(x, y); }
    void OnLButtonUp(int32_t x, int32_t y) override { view_.OnLButtonUp(x, y); }
    // A click of the key, as the module's keys come in soft simulation.
    void OnModuleKey(uint8_t key) override;

    CTavi_SimulateView& View() { return view_; }
    QtViewHost& Host() { return host_; }

private:
    // The control-data page's requests, straight to the view.
    void WriteValue(uint32_t value, const CtrlDataFields& fields) override;
    void Select(uint16_t id) override;
    void Deselect() override;
    void SwitchPage(uint16_t page) override;
    void ReadValue(uint16_t id) override;

    CMainFrame& frame_;
    QtViewHost host_; // before the view, which stops its serial thread first
    CTavi_SimulateView view_;
};

} // namespace tavi
