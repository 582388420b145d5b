#pragma once
// The control factory's table: one row per control type that has a class.
// A row makes the control from its record (common fields, tail, Init, in the
// order of its type) and tells the page engine what the type needs when its
// page is shown, released or redrawn. Each control class adds its row to
// BodyTypeTable(); types without a row build nothing.

#include <cstdint>
#include <memory>
#include <span>

#include "controls/body_glo.h"
#include "controls/body_record.h"

namespace tavi {

struct BodyOps;

using BodyBuildFn = std::unique_ptr<CTavi_BodyGlo> (*)(const BodyRecord& record, const BodyContext& context);

struct BodyTypeRow {
    uint8_t type = 0;
    BodyBuildFn build = nullptr;

    // Optional hooks; none means the type has no such thing.
    // Page show: the period (ms) of the timer to start, 0 none.
    uint32_t (*showTimerPeriod)(const CTavi_BodyGlo& body) = nullptr;
    // A tick of the control's timer (picture animation): Update's result bits;
    // covered: an open pop-up covers the control.
    uint8_t (*timerStep)(CTavi_BodyGlo& body, bool covered) = nullptr;
    // Page show: the control shows its focused or pressed look.
    bool (*isFocused)(const CTavi_BodyGlo& body) = nullptr;
    // Merge mode: the control copies itself into the backup buffer.
    bool (*inMergeMode)(const CTavi_BodyGlo& body) = nullptr;
    void (*clearBackgroundChanged)(CTavi_BodyGlo& body) = nullptr;
    // Page release: stop the control's timer, free its saved pixels.
    bool stopTimerOnRelease = false;
    void (*freeBackground)(CTavi_BodyGlo& body) = nullptr;
    // Hide: the width of the frame drawn around the rectangle.
    uint8_t (*frameWidth)(const CTavi_BodyGlo& body) = nullptr;
    // State change of a picture button: redraws its enabled look; true when it drew.
    bool (*drawEnableState)(CTavi_BodyGlo& body) = nullptr;
    // Progress bar: the BodyID of its value box, kNoBody none.
    uint16_t (*valueBoxId)(const CTavi_BodyGlo& body) = nullptr;
    // Number and string box: marked as the value box of the bar barId.
    void (*markValueBox)(CTavi_BodyGlo& box, uint16_t barId) = nullptr;
    // Number and string box: draws only the value text (after its bar).
    void (*drawValueText)(CTavi_BodyGlo& box) = nullptr;
    // Value operations, links, page actions and pop-ups (simulator/body_ops.h).
    const BodyOps* ops = nullptr;
};

// The rows of the control classes of this program.
std::span<const BodyTypeRow> BodyTypeTable();

// The row of a type in a table; none when the type has no class there.
const BodyTypeRow* FindBodyType(std::span<const BodyTypeRow> table, uint8_t type);

// Makes the control of a record; none for another command, a type without a
// row, or a row that refuses the record.
std::unique_ptr<CTavi_BodyGlo> BuildBody(std::span<const BodyTypeRow> table, const BodyRecord& record,
                                         const BodyContext& context);

} // namespace tavi
