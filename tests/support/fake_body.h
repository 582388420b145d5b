#pragma once
// Fake controls for the view tests, each added by one class descriptor
// (FakeBodyTable), as a control class adds its own. They are built from
// FakeRecord records, whose bytes mean the same for every fake:
//   11-12 colour (RGB565), 13-14 LinkBodyID, 15 variant, 16 first value,
//   17-18 timer period (ms), 19-20 BodyID of the value box, 21 frame width.
// A FakeBody fills its rectangle with its colour and counts its draws. The
// table's four types:
//   0x10 a bar: its value is shown by the value box of bytes 19-20,
//   0x12 an animation: its page runs its timer of bytes 17-18 while shown,
//   0x20 a touch area: the focused look when the variant is 1, a frame of byte 21 pixels,
//   0x22 a number box: it can be a bar's value box.
// Other types have no class and build nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "writers/body_records.h"

namespace tavi::test {

// The record of a fake control; unset fields are left out of the record.
struct FakeRecord {
    uint8_t type = 0x20;
    uint16_t id = 0;
    RecordRect rect;
    uint16_t color = 0;
    std::optional<uint16_t> link;
    std::optional<uint8_t> variant;
    std::optional<uint8_t> value;
    std::optional<uint16_t> period;
    std::optional<uint16_t> valueBox;
    std::optional<uint8_t> frame;
};
std::vector<uint8_t> FakeRecordPayload(const FakeRecord& record);
std::vector<uint8_t> FakeRecordFrame(const FakeRecord& record);

class FakeBody : public CTavi_BodyGlo {
public:
    // The colour, Init, then the other fields (kNoBody where the record ends before them).
    bool ReadTail(const BodyRecord& record);
    void Init() override { ++inits; }
    void Draw() override;

    uint16_t color = 0;
    uint8_t variant = 0;
    uint8_t firstValue = 0;
    uint16_t period = 0;
    uint16_t valueBox = kNoBody;
    uint8_t frame = 0;
    uint16_t linkedBar = kNoBody;
    int inits = 0;
    int draws = 0;
    int valueTextDraws = 0;
};

class FakeBar : public FakeBody {
public:
    uint16_t ValueShownBy() const override { return valueBox; }
};

class FakeAnimation : public FakeBody {
public:
    uint32_t TimerPeriodMs() const override { return period; }
};

class FakeTouchArea : public FakeBody {
public:
    bool ShowsFocus() const override { return variant != 0; }
    uint8_t FrameWidth() const override { return frame; }
};

class FakeNumberBox : public FakeBody {
public:
    bool ShowValueOf(uint16_t bar) override
    {
        linkedBar = bar;
        return true;
    }
    void DrawShownValue() override { ++valueTextDraws; }
};

std::span<const BodyClass> FakeBodyTable();
// The descriptor of a type of FakeBodyTable(); a test may give it another build.
BodyClass FakeClass(uint8_t type);

} // namespace tavi::test
