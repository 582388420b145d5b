#pragma once
// What a pop-up input asks of the key routing after a touch or an opening:
// module keys sent from touch (event 1) to the focused control, focus moves
// and a box settled out of its waiting state, in this order. A number keypad
// placed on the page works the focused number box this way.

#include <cstdint>

namespace tavi {

struct TouchKeyStep {
    enum class Kind : uint8_t {
        Key,    // value: the module key for the focused control
        Select, // value: the BodyID to focus; 0xFFFF removes the focus
        Settle, // value: the BodyID of a box that leaves its waiting state
    };
    Kind kind = Kind::Key;
    uint16_t value = 0;
    bool operator==(const TouchKeyStep&) const = default;
};

} // namespace tavi
