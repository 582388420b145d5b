/*
 * Maps a Qt key code to a module key code: digits by offset from the module's zero, minus
 * directly, and the rest through a fixed table. Anything held with Ctrl, Alt or Meta is refused.
 */
#include "app/module_key_map.h"

#include <array>
#include <utility>

#include "controls/module_keys.h"

namespace tavi {
namespace {

// Both Return and the keypad's Enter map to the module's Enter.
constexpr std::array<std::pair<int, uint8_t>, 12> kNamedKeys{{
    {Qt::Key_Tab, kModuleKeyTab},
    {Qt::Key_Up, kModuleKeyUp},
    {Qt::Key_Return, kModuleKeyEnter},
    {Qt::Key_Enter, kModuleKeyEnter},
    {Qt::Key_Left, kModuleKeyLeft},
    {Qt::Key_Down, kModuleKeyDown},
    {Qt::Key_Right, kModuleKeyRight},
    {Qt::Key_Backspace, kModuleKeyBackspace},
    {Qt::Key_Delete, kModuleKeyDel},
    {Qt::Key_Clear, kModuleKeyClr},
    {Qt::Key_Escape, kModuleKeyEsc},
    {Qt::Key_Period, kModuleKeyPoint},
}};

} // namespace

std::optional<uint8_t> ModuleKeyFor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Shift is not in the mask, so a shifted key still maps.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return uint8_t(kModuleKeyZero + (qtKey - Qt::Key_0));
    if (qtKey == Qt::Key_Minus)
        return kModuleKeyMinus;
    for (const auto& [key, module] : kNamedKeys)
        if (key == qtKey)
            return module;
    return std::nullopt;
}

} // namespace tavi
