// Control values over the line: the read (0xE0) and write (0xE5) commands,
// the control state command (0xE6) and the control-data page's value write.
// What a value means to each control type is its row in the data table.

#include <array>

#include "simulator/module_commands.h"
#include "simulator/simulate_view.h"

namespace tavi {
namespace {

constexpr uint8_t kReadCommand = 0xE0;
constexpr uint8_t kWriteCommand = 0xE5;
constexpr uint8_t kDrawPending = 3;
// The answer of a control whose type has no value to read.
constexpr std::array<uint8_t, 2> kNoValueAnswer{0xFF, 0xFF};

// The pop-up test compares the record's corners as unsigned 16-bit values.
bool UnderPopup(const CTavi_SimulateView& view, const CTavi_BodyGlo& body)
{
    return view.IsCoveredByPopup(uint16_t(body.X0), uint16_t(body.Y0), uint16_t(body.X1), uint16_t(body.Y1));
}

void PutId(std::vector<uint8_t>& out, uint16_t id)
{
    out.push_back(uint8_t(id >> 8));
    out.push_back(uint8_t(id));
}

} // namespace

void ModuleCommands::ReadValue(CTavi_SimulateView& view, ByteReader& data)
{
    view.ReadBodyData(data.U16Be(), false);
}

void ModuleCommands::WriteValue(CTavi_SimulateView& view, ByteReader& data)
{
    view.SetBodyData(data.data(), false);
}

void ModuleCommands::BodyState(CTavi_SimulateView& view, ByteReader& data)
{
    view.OnBodyConfigCmd(data.data());
}

// The answer carries the id, the type and the type's fields, or FF FF alone.
// It is as long as the fields are: a long one goes out in the long frame form.
void CTavi_SimulateView::ReadBodyData(uint16_t id, bool byId)
{
    if (simulatorMode_ == kSimulatorUartDebug)
        return;
    CTavi_BodyGlo* body = FindBody(id);
    if (!body)
        return;
    const BodyDataRow* row = FindBodyDataRow(bodyData_, body->Type);
    std::optional<std::vector<uint8_t>> fields = row && row->read ? row->read(*body) : std::nullopt;
    std::vector<uint8_t> answer;
    if (fields) {
        PutId(answer, id);
        answer.push_back(body->Type);
        answer.insert(answer.end(), fields->begin(), fields->end());
    } else {
        answer.assign(kNoValueAnswer.begin(), kNoValueAnswer.end());
    }
    if (byId)
        host_.LogSentPacket(kReadCommand, answer);
    else
        ModuleCommands::Answer(*this, kReadCommand, answer);
}

// The value bytes are all the frame carries after the id (and after the type
// byte of a mirrored packet); a write without any does nothing.
void CTavi_SimulateView::SetBodyData(std::span<const uint8_t> data, bool mirrored)
{
    ByteReader reader(data);
    uint16_t id = reader.U16Be();
    std::span<const uint8_t> value = reader.BytesAt(mirrored ? 3 : 2, data.size());
    if (value.empty())
        return;
    CTavi_BodyGlo* body = FindBody(id);
    if (!body)
        return;
    const BodyDataRow* row = FindBodyDataRow(bodyData_, body->Type);
    if (!row || !row->write)
        return;
    BodyWrite write;
    write.value = value;
    write.mirrored = mirrored;
    write.covered = IsBodyCovered(*body);
    FinishBodyWrite(*body, row->write(*body, write));
}

void CTavi_SimulateView::OnBodyConfigCmd(std::span<const uint8_t> data)
{
    ByteReader reader(data);
    uint16_t id = reader.U16Be();
    uint8_t op = reader.U8();
    CTavi_BodyGlo* body = FindBody(id);
    if (!body)
        return;
    if (op <= kBodyHidden) {
        SetBodyState(id, op);
        PresentFrame();
        return;
    }
    if (op != kDrawPending || body->Type != kBodyWaveForm)
        return;
    const BodyDataRow* row = FindBodyDataRow(bodyData_, body->Type);
    if (!row || !row->drawPending || UnderPopup(*this, *body))
        return;
    if (row->drawPending(*body))
        PresentFrame();
}

// The page's write sets the simulated control and, on-line, sends the same
// write to the real module.
void CTavi_SimulateView::OnWriteBodyValue(uint32_t value)
{
    PanelWrite write;
    write.fields = host_.PanelCtrlDataFields();
    write.value = value;
    uint16_t id = write.fields.selectedId;
    CTavi_BodyGlo* body = id == kNoBody ? nullptr : FindBody(id);
    if (!body)
        return;
    const BodyDataRow* row = FindBodyDataRow(bodyData_, body->Type);
    if (!row || !row->panelWrite)
        return;
    write.covered = IsBodyCovered(*body);
    PanelWriteResult result = row->panelWrite(*body, write);
    if (!result.write.taken)
        return;
    std::vector<uint8_t> packet;
    PutId(packet, id);
    packet.insert(packet.end(), result.packet.begin(), result.packet.end());
    host_.LogReceivedPacket(kWriteCommand, packet, false);
    bool carriesValue = !result.packet.empty() || result.sendWhenEmpty;
    if (simulatorMode_ != kSimulatorSoft && comPort_.IsOpen() && carriesValue)
        comPort_.WritePacket(kWriteCommand, packet);
    FinishBodyWrite(*body, result.write);
}

bool CTavi_SimulateView::IsBodyCovered(const CTavi_BodyGlo& body) const
{
    return body.State != kBodyDisabled && UnderPopup(*this, body);
}

// After a control took a value: its local report, the links, the page's
// actions, the reports to the MCU and the update of the shown page.
void CTavi_SimulateView::FinishBodyWrite(CTavi_BodyGlo& body, const BodyWriteResult& result)
{
    if (!result.taken)
        return;
    if (result.localReport) {
        const BodyReport& r = *result.localReport;
        QueueLocalReport(r.type, body.BodyID, r.d[0], r.d[1], r.d[2], r.d[3]);
    }
    if (result.drew)
        PresentFrame();
    if (result.refresh)
        host_.PanelRefreshValue(body.BodyID);
    if (result.passOn)
        PassOnValue(body, *result.passOn);
    RunPageActions();
    FlushReports();
    UpdatePageBodies(kNoBody);
}

} // namespace tavi
