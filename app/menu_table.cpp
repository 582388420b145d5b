/*
 * Holds the main menu as one flat table in display order, where the level gives the nesting, and
 * finds a command id's status-bar prompt by scanning that table. Every separator is the same
 * level-1 constant row.
 */
#include "app/menu_table.h"

#include "app/command_ids.h"

namespace tavi {
namespace {

using K = MenuRowKind;
using T = TextId;

// A level-1 separator with id 0, Count as its caption and no prompt, shared by all separators in
// the table.
constexpr MenuRow kSeparator1 = {1, K::Separator, 0, T::Count, std::nullopt};

constexpr MenuRow kMainMenu[] = {
    {0, K::Popup, 0, T::MenuFile, std::nullopt},
    {1, K::Item, kCmdFileOpen, T::MenuOpen, T::PromptOpen},
    kSeparator1,
    {1, K::RecentFiles, kCmdRecentFile, T::MenuRecent, T::PromptRecent},
    kSeparator1,
    {1, K::Item, kCmdAppExit, T::MenuExit, T::PromptExit},
    {0, K::Popup, 0, T::MenuConfig, std::nullopt},
    {1, K::Item, kCmdSoftSimulate, T::MenuSoftSimulate, T::PromptSoftSimulate},
    {1, K::Item, kCmdOnlineDebug, T::MenuOnlineDebug, T::PromptOnlineDebug},
    {1, K::Popup, 0, T::MenuPortSelect, std::nullopt},
    {2, K::Item, kCmdModuleUsbDebug, T::MenuModuleUsb, std::nullopt},
    {2, K::Item, kCmdModuleUartDebug, T::MenuModuleUart, std::nullopt},
    kSeparator1,
    {1, K::Item, kCmdSerialConfig, T::MenuSerialConfig, T::PromptSerialConfig},
    {1, K::Item, kCmdOpenClosePort, T::MenuOpenClosePort, T::PromptOpenClosePort},
    kSeparator1,
    {1, K::Item, kCmdViewToolbar, T::MenuToolbar, T::PromptToolbar},
    {1, K::Item, kCmdViewStatusBar, T::MenuStatusBar, T::PromptStatusBar},
    kSeparator1,
    {1, K::Item, kCmdQorModeSelect, T::MenuQorMode, T::PromptQorMode},
    {0, K::Popup, 0, T::MenuHelp, std::nullopt},
    {1, K::Item, kCmdAppAbout, T::MenuAbout, T::PromptAbout},
};

} // namespace

std::span<const MenuRow> MainMenuRows()
{
    return kMainMenu;
}

std::optional<TextId> CommandPrompt(int id)
{
    // The communication-data command has no menu row, so its prompt is answered before the scan.
    if (id == kCmdCommDataView) {
        return T::PromptCommDataView;  // on the toolbar only
    }
    // The first row with the id wins, so id 0 matches the File popup and yields no prompt.
    for (const MenuRow& row : kMainMenu) {
        if (row.id == id) {
            return row.prompt;
        }
    }
    return std::nullopt;
}

} // namespace tavi
