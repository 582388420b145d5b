#pragma once
// The PC keys that stand for the module's keys when the view area has the
// keyboard focus: TAB, the arrows, Enter, Backspace, Delete, Clear, Esc, the
// digits, the point and the minus sign.

#include <cstdint>
#include <optional>

#include <Qt>

namespace tavi {

// None for a key that is no module key, or one held with Ctrl, Alt or Meta
// (those stay the window's shortcuts).
std::optional<uint8_t> ModuleKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace tavi
