#pragma once
// A simulated module for the report, action and link tests: page 0 holds the
// given controls (ValueBody records) and action records and is the start page;
// pages 1 to 3 are plain. The serial port runs over a fake line.

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/simulator/fake_serial_device.h"
#include "tests/simulator/value_body_fake.h"
#include "tests/support/view_rig.h"

namespace tavi::test {

// A control record: rectangle, link, variant and first value.
std::vector<uint8_t> ValueRecord(uint8_t type, uint16_t id, uint16_t link = kNoBody, uint8_t variant = 0,
                                 uint8_t value = 0, uint16_t x0 = 0, uint16_t y0 = 0, uint16_t x1 = 9,
                                 uint16_t y1 = 9);
// A short action record (LEN 8) and a long one (LEN 12, float operand).
std::vector<uint8_t> ActionFrame(uint16_t source, uint8_t condition, uint8_t action, uint16_t target,
                                 uint8_t operand = 0);
std::vector<uint8_t> LongActionFrame(uint16_t source, uint8_t condition, uint8_t action, uint16_t target,
                                     float operand);

// Page 0 with these frames (controls, then actions) and plain pages 1-3.
TvrWriter ModuleWith(std::vector<std::vector<uint8_t>> pageZeroFrames, uint8_t resourceMode = 0);

struct ReportRig {
    explicit ReportRig(const TvrWriter& writer, Edition edition = Edition::English);

    CTavi_SimulateView& view() { return *rig.view; }
    FakeViewHost& host() { return rig.host; }
    ValueBody& Body(uint16_t id) { return AsValueBody(rig.view->FindBody(id)); }
    bool OpenPort();
    // The whole writes on the line so far.
    std::vector<std::vector<uint8_t>> Writes();
    // One input event: its report, then the page actions, the flush and the update pass.
    void Event(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1 = 0, uint8_t send = 1);

    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
    ViewRig rig;
};

} // namespace tavi::test
