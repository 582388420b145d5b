#pragma once
// Controls with values for the report, action and link tests. They are built
// from FakeBodyFrame records: bytes 13-14 are the LinkBodyID, byte 15 the
// variant (picture button: 1 toggle, else push) and byte 16 the first value.
// Each type of ValueBodyTable() carries its value operations through the same
// BodyOps row a control class fills in:
//   0x10 bar (integer, names the value box of byte 15 as a BodyID below 256,
//        repaints the columns from byte 16 to its value on Update),
//   0x12 animation (no value), 0x20 touch area (no value),
//   0x15 dial (integer, 0..0xFFFF), 0x21 picture button, 0x22 float box,
//   0x23 text box, 0x25 list of 5 items.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/body_glo.h"
#include "simulator/body_factory.h"
#include "simulator/body_ops.h"

namespace tavi::test {

class ValueBody : public CTavi_BodyGlo {
public:
    void Draw() override;
    uint8_t Update() override;

    uint32_t value = 0;
    float floatValue = 0;
    std::string text;
    uint8_t variant = 0;
    uint8_t updateResult = 0; // what Update returns
    bool backgroundChanged = false;
    bool valueChanged = false;
    int draws = 0;
    int updates = 0;
    int settled = 0;
    uint16_t keyboard = 0xFFFF;
    int32_t previousEnd = 0;
    // Every operation applied, as "op value" ("2 5", "128 text:AB", "128 f:1.5").
    std::vector<std::string> applied;
};

std::span<const BodyTypeRow> ValueBodyTable();

ValueBody& AsValueBody(CTavi_BodyGlo* body);

} // namespace tavi::test
