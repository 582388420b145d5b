#pragma once
// Controls with values for the report, action and link tests, each type added
// by one class descriptor of ValueBodyTable(). They are FakeBody controls
// built from FakeRecord records (LinkBodyID, variant, first value, value box)
// whose value operations are virtual operations as a control class has them:
//   0x10 bar (integer, its value shown by the box of its valueBox field,
//        repaints the columns from previousEnd to its value on Update),
//   0x12 animation (no value), 0x20 touch area (no value),
//   0x15 dial (integer, 0..0xFFFF), 0x21 picture button (variant 1: toggle
//   in merge mode, else push), 0x22 float box, 0x23 text box, 0x25 list of 5 items.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/body_class.h"
#include "tests/support/fake_body.h"

namespace tavi::test {

class ValueBody : public FakeBody {
public:
    bool ReadTail(const BodyRecord& record);
    void Draw() override;
    uint8_t Update() override;
    void OnPopupClosed() override { ++settled; }

    uint32_t value = 0;
    float floatValue = 0;
    std::string text;
    uint8_t updateResult = 0; // what Update returns
    bool backgroundChanged = false;
    bool valueChanged = false;
    int updates = 0;
    int settled = 0;
    uint16_t keyboard = 0xFFFF;
    int32_t previousEnd = 0;
    // Every operation applied, as "op value" ("2 5", "128 text:AB", "128 f:1.5").
    std::vector<std::string> applied;

protected:
    // Reset, add, subtract or set within 0..limit.
    BodyEvent ApplyInteger(uint8_t op, const BodyValue& v, uint32_t limit);
};

std::span<const BodyClass> ValueBodyTable();

ValueBody& AsValueBody(CTavi_BodyGlo* body);

} // namespace tavi::test
