// The drop-down list by module keys: the focus, Enter to start a choice,
// the arrows and digits to step through the items in the control itself,
// Enter to confirm and Esc to cancel.

#include "controls/drop_down_list/drop_down_list.h"
#include "controls/module_keys.h"
#include "display/back_bmp_driver.h"

namespace tavi {
namespace {

constexpr uint8_t kKeyPressEvent = 2;

constexpr uint16_t kKeyNotMine = 0x0000;
constexpr uint16_t kKeyRedrawn = kComboKeyDrew | kComboKeyTaken;
constexpr uint16_t kKeyConfirmed = kComboKeyDrew | kComboKeyConfirmed;

} // namespace

// ---- Focus

// Losing the focus while choosing shows the chosen item again at the next update.
uint16_t CTavi_BodyComboxSel::SetFocus(bool on, uint8_t numberKeyMode)
{
    (void)numberKeyMode;
    if ((TouchLook & 0x0F) == 0)
        return 0;
    if (on && EditState == kComboIdle) {
        EditState = kComboFocused;
        if (Driver)
            DrawFocusFrame();
        return kComboFocusDrew;
    }
    if (on || EditState == kComboIdle)
        return 0;
    uint16_t result = kComboFocusDrew;
    if (EditState == kComboChoosing) {
        ShownText = SelectedText();
        Changed = 1;
        result |= kComboFocusUpdatePass;
    }
    EditState = kComboIdle;
    if (Driver)
        DrawFocusFrame();
    return result;
}

// Bit 0 drew, bit 7: the chosen item shows again at the update pass.
BodyEvent CTavi_BodyComboxSel::FocusResult(uint16_t result)
{
    BodyEvent event;
    event.drew = (result & kComboFocusDrew) != 0;
    event.followUp = (result & kComboFocusUpdatePass) != 0;
    return event;
}

// ---- Keys

// Enter acts on its release or a click, never on its press.
uint16_t CTavi_BodyComboxSel::OnKey(const KeyInput& key)
{
    if ((TouchLook & 0x0F) == 0)
        return kKeyNotMine;
    if (key.key == kModuleKeyEnter && key.event == kKeyPressEvent)
        return kComboKeyTaken;
    if (EditState == kComboIdle)
        return kComboKeyTaken;
    if (EditState == kComboChoosing)
        return ChoosingKey(key.key);
    if (key.key != kModuleKeyEnter)
        return kKeyNotMine;
    EditState = kComboChoosing;
    XorChoice();
    Highlight = Selection;
    return kKeyRedrawn;
}

// LEFT and DOWN step to the next item, RIGHT and UP to the previous one,
// both wrapping; a digit goes to that item.
uint16_t CTavi_BodyComboxSel::ChoosingKey(uint8_t key)
{
    if (key == kModuleKeyEsc) {
        XorChoice();
        ShownText = SelectedText();
        Changed = 1;
        EditState = kComboFocused;
        return kKeyRedrawn;
    }
    if (key == kModuleKeyEnter) {
        Selection = Highlight;
        XorChoice();
        EditState = kComboFocused;
        return kKeyConfirmed;
    }
    if (key >= kModuleKeyZero && key <= kModuleKeyNine) {
        uint8_t d = uint8_t(key - kModuleKeyZero);
        return d != Highlight && d < ItemCount ? ShowChoice(d) : kComboKeyTaken;
    }
    bool next = key == kModuleKeyLeft || key == kModuleKeyDown;
    bool previous = key == kModuleKeyRight || key == kModuleKeyUp;
    if (ItemCount == 0 || !(next || previous))
        return kComboKeyTaken;
    uint8_t last = uint8_t(ItemCount - 1);
    if (next)
        return ShowChoice(Highlight == kComboNoSelection || Highlight >= last ? 0 : uint8_t(Highlight + 1));
    return ShowChoice(Highlight == kComboNoSelection || Highlight == 0 || Highlight > last ? last
                                                                                          : uint8_t(Highlight - 1));
}

// The item in the control, with the choice highlight over it.
uint16_t CTavi_BodyComboxSel::ShowChoice(uint8_t index)
{
    Highlight = index;
    ShownText = Items[index];
    if (!Driver || ScreenRect().empty())
        return kKeyRedrawn;
    Driver->PushTextState();
    Driver->PushDrawState();
    DrawBackground();
    DrawText();
    XorChoice();
    Driver->PopDrawState();
    Driver->PopTextState();
    return kKeyRedrawn;
}

// A confirmed choice is reported and handed on as a touch choice is; a key
// not for the list is the view's.
BodyEvent CTavi_BodyComboxSel::KeyResult(uint16_t result)
{
    uint8_t low = uint8_t(result);
    if (low == 0 && !(result & kComboKeyDrew))
        return BodyEvent::Refused();
    BodyEvent event;
    if (low == kComboKeyConfirmed)
        event = ChoiceEvent();
    event.drew = low != 0 || (result & kComboKeyDrew);
    event.followUp = true;
    return event;
}

} // namespace tavi
