// Control values over the line: the read (0xE0) and write (0xE5) commands,
// the control state command (0xE6) and the control-data page's value write.
// What a value means to each control type is the control's own read and
// write (CTavi_BodyGlo::ReadValue, WriteValue, WritePanelValue).

#include <array>

#include "simulator/module_commands.h"
#include "simulator/serial_connection.h"
#include "simulator/simulator_modes.h"
#include "simulator/view_context.h"

namespace tavi {
namespace {

constexpr uint8_t kReadCommand = 0xE0;
constexpr uint8_t kWriteCommand = 0xE5;
constexpr uint8_t kDrawPending = 3;
// The answer of a control whose type has no value to read.
constexpr std::array<uint8_t, 2> kNoValueAnswer{0xFF, 0xFF};

void PutId(std::vector<uint8_t>& out, uint16_t id)
{
    out.push_back(uint8_t(id >> 8));
    out.push_back(uint8_t(id));
}

} // namespace

void ModuleCommands::ReadValue(CommandContext& c, ByteReader& data)
{
    ReadBodyValue(c, data.U16Be(), false);
}

void ModuleCommands::WriteValue(CommandContext& c, ByteReader& data)
{
    WriteBodyValue(c, data.data(), false);
}

void ModuleCommands::BodyState(CommandContext& c, ByteReader& data)
{
    SetBodyConfig(c, data.data());
}

// The pop-up test compares the record's corners cut to 16 bits, as the
// module's value commands do; a disabled control is never covered.
bool ModuleCommands::CoveredForWrite(const SerialPopups& popups, const CTavi_BodyGlo& body)
{
    return body.State != kBodyDisabled && popups.IsCovered(body, CornerRule::Wrap);
}

// The answer carries the id, the type and the type's fields, or FF FF alone.
// It is as long as the fields are: a long one goes out in the long frame form.
void ModuleCommands::ReadBodyValue(CommandContext& c, uint16_t id, bool byId)
{
    if (c.line.SimulatorMode() == kSimulatorUartDebug)
        return;
    CTavi_BodyGlo* body = c.pages.FindBody(id);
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
        c.ctx.hosts.log.LogSentPacket(kReadCommand, answer);
    else
        c.line.Answer(kReadCommand, answer);
}

// n = LEN - 3 value bytes (one less mirrored, for the type byte), counted
// from the low byte of LEN alone, as the module counts them; never more than
// the frame carries. A write without value bytes still reaches the control,
// which decides what an empty value means (an empty text, or nothing). The
// steps after a write run whether the control took it or refused it (then it
// is unchanged), unless the write ends at the control.
void ModuleCommands::WriteBodyValue(CommandContext& c, std::span<const uint8_t> data, bool mirrored)
{
    ByteReader reader(data);
    uint16_t id = reader.U16Be();
    size_t skipped = mirrored ? 3 : 2;
    uint8_t lenLow = uint8_t(data.size() + 1);
    size_t count = lenLow > skipped ? lenLow - 1 - skipped : 0;
    CTavi_BodyGlo* body = c.pages.FindBody(id);
    if (!body)
        return;
    BodyWrite write;
    write.value = reader.BytesAt(skipped, count);
    write.mirrored = mirrored;
    write.covered = CoveredForWrite(c.popups, *body);
    BodyEvent event = body->WriteValue(write);
    if (event.ignored)
        return;
    if (!event.taken) {
        event = {};
        event.refresh = true;
    }
    event.followUp = true;
    c.reports.AfterBodyEvent(*body, event);
}

void ModuleCommands::SetBodyConfig(CommandContext& c, std::span<const uint8_t> data)
{
    ByteReader reader(data);
    uint16_t id = reader.U16Be();
    uint8_t op = reader.U8();
    CTavi_BodyGlo* body = c.pages.FindBody(id);
    if (!body)
        return;
    if (op <= kBodyHidden) {
        c.pages.SetBodyState(id, op);
        c.ctx.PresentFrame();
        return;
    }
    if (op != kDrawPending || c.popups.IsCovered(*body, CornerRule::Wrap))
        return;
    if (body->DrawPending())
        c.ctx.PresentFrame();
}

// The page's write sets the simulated control and, on-line, sends the same
// write to the real module, unless a download has the line.
bool SerialConnection::OnWriteBodyValue(uint32_t value, const CtrlDataFields& fields)
{
    PanelWrite write;
    write.fields = fields;
    write.value = value;
    uint16_t id = write.fields.selectedId;
    CTavi_BodyGlo* body = id == kNoBody ? nullptr : pages_.FindBody(id);
    if (!body)
        return false;
    write.covered = ModuleCommands::CoveredForWrite(popups_, *body);
    PanelWriteResult result = body->WritePanelValue(write);
    if (!result.event.taken)
        return false;
    std::vector<uint8_t> packet;
    PutId(packet, id);
    packet.insert(packet.end(), result.packet.begin(), result.packet.end());
    ctx_.hosts.log.LogReceivedPacket(kWriteCommand, packet, false);
    bool carriesValue = !result.packet.empty() || result.sendWhenEmpty;
    bool lineFree = comPort_.IsOpen() && online_.State() == DownloadState::Idle;
    bool sent = simulatorMode_ != kSimulatorSoft && lineFree && carriesValue;
    if (sent)
        comPort_.WritePacket(kWriteCommand, packet);
    result.event.followUp = true;
    reports_.AfterBodyEvent(*body, result.event);
    return sent;
}

void SerialConnection::SetBodyData(std::span<const uint8_t> data, bool mirrored)
{
    CommandContext c = Commands();
    ModuleCommands::WriteBodyValue(c, data, mirrored);
}

void SerialConnection::ReadBodyData(uint16_t id, bool byId)
{
    CommandContext c = Commands();
    ModuleCommands::ReadBodyValue(c, id, byId);
}

void SerialConnection::OnBodyConfigCmd(std::span<const uint8_t> data)
{
    CommandContext c = Commands();
    ModuleCommands::SetBodyConfig(c, data);
}

} // namespace tavi
