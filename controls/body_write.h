#pragma once
// A value written to a control over the line (command 0xE5, and a real
// module's mirrored packets) or from the control-data page (panel command
// 10), and what the page's write sends on.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "controls/body_event.h"

namespace tavi {

// A value written by a packet.
struct BodyWrite {
    // The value bytes after the id (and after the type byte of a mirrored
    // packet), as many as the frame carries; empty for a write without value.
    std::span<const uint8_t> value;
    // A real module's packet: a text value starts with its length byte and a
    // progress bar's value is always u16.
    bool mirrored = false;
    // An open pop-up covers the control's rectangle (and the control is not disabled).
    bool covered = false;
};

// The control-data page's value fields, which the page's value write takes
// for the types that need more than one number.
struct CtrlDataFields {
    uint16_t selectedId = 0xFFFF;     // the control the page shows, 0xFFFF none
    float floatValue = 0.0f;          // the floating-point field
    std::vector<uint8_t> text;        // the text field, GBK bytes
    std::array<uint16_t, 4> data{};   // Data1-Data4
};

// A value written from the control-data page.
struct PanelWrite {
    uint32_t value = 0;     // what the page sent with the request
    CtrlDataFields fields;  // the page's float, text and data fields
    bool covered = false;
};

struct PanelWriteResult {
    BodyEvent event = BodyEvent::Refused(); // the write on the simulated control
    std::vector<uint8_t> packet;            // the 0xE5 packet's data after the id
    bool sendWhenEmpty = false;             // a string box's empty text is still sent
};

// An unsigned value of 1, 2 or 3 big-endian bytes; of any other count the
// first 4 bytes as u32 (zeros where the value is shorter).
uint32_t ReadWriteValue(std::span<const uint8_t> value);

} // namespace tavi
