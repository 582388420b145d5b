/*
 * Builds simulated modules and the rig for the report tests. Helpers encode control and action
 * records, and ModuleWith puts them on start page 0 ahead of three plain pages. ReportRig opens
 * the module in a view whose serial device writes to a shared fake line.
 */
#include "tests/simulator/report_rig.h"

#include <gtest/gtest.h>

#include <cstring>

#include "resource/module_packet.h"

namespace tavi::test {
namespace {

// The fake device gets the same line that Writes reads, so what the view sends shows up there.
ViewOptions ValueOptions(const std::shared_ptr<FakeLine>& line, Edition edition)
{
    ViewOptions options;
    options.edition = edition;
    options.bodyClasses = ValueBodyTable();
    options.serialDevice = std::make_unique<FakeSerialDevice>(line);
    return options;
}

std::vector<uint8_t> ActionData(uint16_t source, uint8_t condition, uint8_t action, uint16_t target)
{
    // Both ids go high byte first, so source 0x1234 gives 0x12, 0x34.
    return {uint8_t(source >> 8), uint8_t(source), condition, action, uint8_t(target >> 8), uint8_t(target)};
}

} // namespace

std::vector<uint8_t> ValueRecord(uint8_t type, uint16_t id, uint16_t link, uint8_t variant, uint8_t value,
                                 uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1)
{
    return FakeRecordFrame({.type = type, .id = id, .rect = {x0, y0, x1, y1}, .link = link, .variant = variant, .value = value});
}

std::vector<uint8_t> ActionFrame(uint16_t source, uint8_t condition, uint8_t action, uint16_t target,
                                 uint8_t operand)
{
    std::vector<uint8_t> data = ActionData(source, condition, action, target);
    data.push_back(operand);
    return EncodeFrame(0xC0, data);
}

std::vector<uint8_t> LongActionFrame(uint16_t source, uint8_t condition, uint8_t action, uint16_t target,
                                     float operand)
{
    std::vector<uint8_t> data = ActionData(source, condition, action, target);
    data.push_back(0);
    uint32_t bits = 0;
    // memcpy copies the float's bits without an aliasing cast. The bytes then go low byte first,
    // so 1.0f (bits 0x3F800000) appends 00 00 80 3F.
    std::memcpy(&bits, &operand, sizeof bits);
    for (int k = 0; k < 4; ++k)
        data.push_back(uint8_t(bits >> (8 * k)));
    return EncodeFrame(0xC0, data);
}

TvrWriter ModuleWith(std::vector<std::vector<uint8_t>> pageZeroFrames, uint8_t resourceMode)
{
    TvrWriter w;
    w.header.startPage = 0;
    w.header.resourceMode = resourceMode;
    TvrPage zero;
    zero.frames = std::move(pageZeroFrames);
    w.AddPage(zero);
    for (int page = 1; page <= 3; ++page)
        w.AddPage(FilledPage(0x0000));
    return w;
}

// ValueOptions(line, ...) works here only because line is declared before rig and so is
// constructed first.
ReportRig::ReportRig(const TvrWriter& writer, Edition edition) : rig(&writer, ValueOptions(line, edition))
{
    EXPECT_TRUE(rig.opened);
    rig.view->OnInitialUpdate();
    rig.host.Clear();
}

bool ReportRig::OpenPort()
{
    return rig.view->ComPort().Open(&rig.portListener, "/dev/fake", SerialSettings{});
}

std::vector<std::vector<uint8_t>> ReportRig::Writes()
{
    // The writes are copied under the line's mutex, so the caller gets a fixed list.
    std::lock_guard lock(line->mutex);
    return line->writes;
}

void ReportRig::Event(uint8_t type, uint16_t id, uint8_t d0, uint8_t d1, uint8_t send)
{
    rig.view->QueueReport(type, id, d0, d1, 0, 0, send);
    rig.view->RunPageActions();
    rig.view->FlushReports();
    rig.view->UpdatePageBodies(kNoBody);
}

} // namespace tavi::test
