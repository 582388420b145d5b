#pragma once
// The panel pages' requests as the main window's panel channel takes them:
// each goes to the active view before the call returns.

#include "app/panel_commands.h"

namespace tavi {

class CMainFrame;

class FramePanelCommands : public PanelCommands {
public:
    explicit FramePanelCommands(CMainFrame& frame) : frame_(frame) {}

    void Connect(uint8_t portMode) override;
    PanelAnswer Erase(bool cSeries) override;
    void ResetGui() override;
    void NumberKeys(bool on) override;
    void SyncClock() override;
    void OpenClosePort() override;
    void UDisk(bool lock, const UDiskPassword& password) override;
    void Key(uint8_t code, PanelKeyEvent event) override;

private:
    CMainFrame& frame_;
};

} // namespace tavi
