#pragma once
// Command ids of the menu, the toolbar and the accelerators. The view handles
// the simulator's own commands (mode, port) by these numbers.

namespace tavi {

enum CommandId : int {
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdRecentFile = 57616,  // first recent-file entry; the others follow
    kCmdAppExit = 57665,
    kCmdAppAbout = 57664,
    kCmdSoftSimulate = 32771,
    kCmdSerialConfig = 32772,
    kCmdOpenClosePort = 32773,
    kCmdOnlineDebug = 32774,
    kCmdCommDataView = 32775,
    kCmdModuleUsbDebug = 32776,
    kCmdModuleUartDebug = 32777,
    kCmdQorModeSelect = 32778,
    kCmdViewToolbar = 59392,
    kCmdViewStatusBar = 59393,
};

inline constexpr int kRecentFileCount = 4;

} // namespace tavi
