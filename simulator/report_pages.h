#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "controls/body_glo.h"

namespace tavi {

// What the report pipeline asks of the page engine: the controls, the shown
// page's actions, a control's state, a page switch or back, the update pass.
class ReportPages {
public:
    virtual ~ReportPages() = default;
    virtual const std::vector<std::unique_ptr<CTavi_BodyGlo>>& Bodies() const = 0;
    virtual CTavi_BodyGlo* FindBody(uint16_t id) = 0;
    // The shown page's action records to its end; empty when it has none.
    virtual std::span<const uint8_t> ActionList() const = 0;
    // 1 show and enable, 2 hide, anything else disable.
    virtual void SetBodyState(uint16_t id, uint8_t state) = 0;
    virtual void GuiSwitch(uint16_t page) = 0;
    virtual void GuiBack() = 0;
    // kNoBody: every control of the shown page.
    virtual void UpdatePageBodies(uint16_t exceptId) = 0;
};

} // namespace tavi
