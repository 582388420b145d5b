#pragma once
// How each control type takes and gives its value over the line: the write
// of command 0xE5 (and of a real module's mirrored packets), the answer to
// the read command 0xE0 and the control-data page's value write. One row per
// control type; each control class adds its row to BodyDataTable(). A type
// without a row takes no write and answers a read with FF FF alone.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "controls/body_glo.h"
#include "simulator/body_report.h"
#include "simulator/body_value.h"
#include "simulator/view_host.h"

namespace tavi {

// A value written by a packet.
struct BodyWrite {
    // The value bytes after the id (and after the type byte of a mirrored
    // packet), as many as the frame carries.
    std::span<const uint8_t> value;
    // A real module's packet: a text value starts with its length byte and a
    // progress bar's value is always u16.
    bool mirrored = false;
    // An open pop-up covers the control's rectangle (and the control is not disabled).
    bool covered = false;
};

// A value written from the control-data page (panel command 10).
struct PanelWrite {
    uint32_t value = 0;     // what the page sent with the request
    CtrlDataFields fields;  // the page's float, text and data fields
    bool covered = false;
};

// What a write did to the control.
struct BodyWriteResult {
    // False: the control takes no write this way (a push button); nothing follows.
    bool taken = true;
    bool drew = false;                      // the frame is presented
    bool refresh = true;                    // the control-data page shows the new value
    std::optional<BodyValue> passOn;        // handed on to the linked controls
    std::optional<BodyReport> localReport;  // seen by the page actions, never sent
};

struct PanelWriteResult {
    BodyWriteResult write;
    std::vector<uint8_t> packet;     // the 0xE5 packet's data after the id
    bool sendWhenEmpty = false;      // a string box's empty text is still sent
};

struct BodyDataRow {
    uint8_t type = 0;
    BodyWriteResult (*write)(CTavi_BodyGlo& body, const BodyWrite& write) = nullptr;
    // The read answer's fields after the type byte, texts already cut to the
    // control's maximum; none: the answer is FF FF alone.
    std::optional<std::vector<uint8_t>> (*read)(const CTavi_BodyGlo& body) = nullptr;
    PanelWriteResult (*panelWrite)(CTavi_BodyGlo& body, const PanelWrite& write) = nullptr;
    // Control state operation 3 (waveform): draws what was held back while a
    // pop-up covered the control; true when it drew.
    bool (*drawPending)(CTavi_BodyGlo& body) = nullptr;
};

// The rows of the control classes of this program.
std::span<const BodyDataRow> BodyDataTable();

// The row of a type in a table; none when the type has none there.
const BodyDataRow* FindBodyDataRow(std::span<const BodyDataRow> table, uint8_t type);

// An unsigned value of 1, 2 or 3 big-endian bytes; of any other count the
// first 4 bytes as u32 (zeros where the value is shorter).
uint32_t ReadWriteValue(std::span<const uint8_t> value);

} // namespace tavi
