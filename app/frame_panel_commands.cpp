#include "app/frame_panel_commands.h"

#include "app/app_main_frame.h"

namespace tavi {
namespace {

// The request codes of the panel channel.
constexpr uint32_t kConnect = 1;
constexpr uint32_t kErase = 2;
constexpr uint32_t kResetGui = 3;
constexpr uint32_t kKey = 4;
constexpr uint32_t kNumberKeysOn = 5;
constexpr uint32_t kNumberKeysOff = 6;
constexpr uint32_t kSyncClock = 15;
constexpr uint32_t kOpenClosePort = 103;

// A key's value: the code, with 0x200 for a press and 0x100 for a release.
intptr_t KeyValue(uint8_t code, PanelKeyEvent event)
{
    return intptr_t(code) | (intptr_t(event) << 8);
}

} // namespace

void FramePanelCommands::Connect(uint8_t portMode)
{
    frame_.OnPanelCmd(kConnect, portMode);
}

void FramePanelCommands::Erase(bool cSeries)
{
    frame_.OnPanelCmd(kErase, cSeries ? 1 : 0);
}

void FramePanelCommands::ResetGui()
{
    frame_.OnPanelCmd(kResetGui, 0);
}

void FramePanelCommands::NumberKeys(bool on)
{
    frame_.OnPanelCmd(on ? kNumberKeysOn : kNumberKeysOff, 0);
}

void FramePanelCommands::SyncClock()
{
    frame_.OnPanelCmd(kSyncClock, 0);
}

void FramePanelCommands::OpenClosePort()
{
    frame_.OnPanelCmd(kOpenClosePort, 0);
}

// The password goes with the request; nothing keeps it.
void FramePanelCommands::UDisk(bool lock, const std::array<uint8_t, 8>& password)
{
    frame_.OnUDiskSettings(lock, password);
}

void FramePanelCommands::Key(uint8_t code, PanelKeyEvent event)
{
    frame_.OnPanelCmd(kKey, KeyValue(code, event));
}

} // namespace tavi
