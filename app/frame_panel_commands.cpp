/*
 * Turns each PanelCommands call into a panel:: request value and hands it to the main frame's
 * OnPanelCmd, so every request from the pages reaches the frame through one entry point.
 */
#include "app/frame_panel_commands.h"

#include "app/app_main_frame.h"

namespace tavi {

void FramePanelCommands::Connect(uint8_t portMode)
{
    frame_.OnPanelCmd(panel::Connect{portMode});
}

// Erase is the one request whose answer the caller gets, so the frame's return value is passed
// back unchanged.
PanelAnswer FramePanelCommands::Erase(bool cSeries)
{
    return frame_.OnPanelCmd(panel::Erase{cSeries});
}

void FramePanelCommands::ResetGui()
{
    frame_.OnPanelCmd(panel::ResetGui{});
}

void FramePanelCommands::NumberKeys(bool on)
{
    frame_.OnPanelCmd(panel::NumberKeys{on});
}

void FramePanelCommands::SyncClock()
{
    frame_.OnPanelCmd(panel::SyncClock{});
}

void FramePanelCommands::OpenClosePort()
{
    frame_.OnPanelCmd(panel::OpenClosePort{});
}

// The password goes with the request; nothing keeps it.
void FramePanelCommands::UDisk(bool lock, const UDiskPassword& password)
{
    frame_.OnPanelCmd(panel::UDisk{lock, password});
}

void FramePanelCommands::Key(uint8_t code, PanelKeyEvent event)
{
    frame_.OnPanelCmd(panel::Key{code, event});
}

} // namespace tavi
