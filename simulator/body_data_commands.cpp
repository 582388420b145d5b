// Control values over the line: the read (0xE0) and write (0xE5) commands,
// the control state command (0xE6) and the control-data page's value write.
// What a value means to each control type is the control's own read and
// write (CTavi_BodyGlo::ReadValue, WriteValue, WritePanelValue).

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
    std::optional<std::vector<uint8_t>> fields = body->ReadValue();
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

// n = LEN - 3 value bytes (one less mirrored, for the type byte), counted
// from the low byte of LEN alone, as the module counts them; never more than
// the frame carries. A write without value bytes still reaches the control,
// which decides what an empty value means (an empty text, or nothing).
void CTavi_SimulateView::SetBodyData(std::span<const uint8_t> data, bool mirrored)
{
    ByteReader reader(data);
    uint16_t id = reader.U16Be();
    size_t skipped = mirrored ? 3 : 2;
    uint8_t lenLow = uint8_t(data.size() + 1);
    size_t count = lenLow > skipped ? lenLow - 1 - skipped : 0;
    CTavi_BodyGlo* body = FindBody(id);
    if (!body)
        return;
    BodyWrite write;
    write.value = reader.BytesAt(skipped, count);
    write.mirrored = mirrored;
    write.covered = IsBodyCovered(*body);
    BodyEvent event = body->WriteValue(write);
    event.followUp = true;
    AfterBodyEvent(*body, event);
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
    if (op != kDrawPending || UnderPopup(*this, *body))
        return;
    if (body->DrawPending())
        PresentFrame();
}

// The page's write sets the simulated control and, on-line, sends the same
// write to the real module, unless a download has the line.
void CTavi_SimulateView::OnWriteBodyValue(uint32_t value)
{
    PanelWrite write;
    write.fields = host_.PanelCtrlDataFields();
    write.value = value;
    uint16_t id = write.fields.selectedId;
    CTavi_BodyGlo* body = id == kNoBody ? nullptr : FindBody(id);
    if (!body)
        return;
    write.covered = IsBodyCovered(*body);
    PanelWriteResult result = body->WritePanelValue(write);
    if (!result.event.taken)
        return;
    std::vector<uint8_t> packet;
    PutId(packet, id);
    packet.insert(packet.end(), result.packet.begin(), result.packet.end());
    host_.LogReceivedPacket(kWriteCommand, packet, false);
    bool carriesValue = !result.packet.empty() || result.sendWhenEmpty;
    if (simulatorMode_ != kSimulatorSoft && online_.Sendable() && carriesValue)
        comPort_.WritePacket(kWriteCommand, packet);
    result.event.followUp = true;
    AfterBodyEvent(*body, result.event);
}

bool CTavi_SimulateView::IsBodyCovered(const CTavi_BodyGlo& body) const
{
    return body.State != kBodyDisabled && UnderPopup(*this, body);
}

} // namespace tavi
