#pragma once
// The menu bar as a table: popups, items and separators in order, with their
// nesting level, command id, caption and status-bar prompt.

#include <optional>
#include <span>

#include "app/edition_texts.h"

namespace tavi {

enum class MenuRowKind { Popup, Item, Separator, RecentFiles };

struct MenuRow {
    int level;  // 0 the menu bar, 1 a popup's item, 2 a sub-popup's item
    MenuRowKind kind;
    int id;  // 0 for popups and separators
    TextId caption;
    std::optional<TextId> prompt;
};

std::span<const MenuRow> MainMenuRows();

// The status-bar prompt and tool tip of a command id, if it has one.
std::optional<TextId> CommandPrompt(int id);

} // namespace tavi
