// The frames received on the serial line: routed by simulator mode, and in
// soft simulation executed as the module's commands through one table.

#include <array>

#include "simulator/module_commands.h"
#include "simulator/serial_connection.h"

namespace tavi {
namespace {

using M = ModuleCommands;
constexpr std::array<M::Row, 26> kCommands{{
    {0x01, M::Pixel, true},
    {0x02, M::Line, true},
    {0x03, M::Frame, true},
    {0x04, M::Fill, true},
    {0x07, M::Char, true},
    {0x08, M::Character, true},
    {0x09, M::Picture, true},
    {0x0A, M::Number, true},
    {0x0B, M::TextBox, true},
    {0x0C, M::TextBox, true},
    {0x80, M::Clear, true},
    {0x81, M::Font, false},
    {0x84, M::DrawMode, false},
    {0x85, M::CharMode, false},
    {0xC0, M::Reset, false}, // the initial update presents
    {0xC1, M::NumberKeysOn, false},
    {0xC2, M::NumberKeysOff, false},
    {0xD1, M::ReadTime, false},
    {0xD3, M::ReadDate, false},
    {0xE0, M::ReadValue, false},
    {0xE5, M::WriteValue, false},  // the controls present
    {0xE6, M::BodyState, false},   // the state operation presents
    {0xE8, M::SwitchPage, true},
    {0xE9, M::ReadPage, false},
    {0xEA, M::Key, false},
    {0xEC, M::Select, false},
}};

} // namespace

std::span<const ModuleCommands::Row> ModuleCommands::Table()
{
    return kCommands;
}

const ModuleCommands::Row* ModuleCommands::Find(uint8_t code)
{
    for (const Row& row : kCommands)
        if (row.code == code)
            return &row;
    return nullptr;
}

void ModuleCommands::Answer(CommandContext& c, uint8_t cmd, std::span<const uint8_t> data)
{
    c.line.Answer(cmd, data);
}

CommandContext SerialConnection::Commands()
{
    return {ctx_, pages_, popups_, reports_, *this, input_, module_};
}

void SerialConnection::Answer(uint8_t cmd, std::span<const uint8_t> data)
{
    ctx_.hosts.log.LogSentPacket(cmd, data);
    comPort_.WritePacket(cmd, data);
}

ReportRoute SerialConnection::RouteNow() const
{
    return RouteReports(simulatorMode_, comPort_.IsOpen());
}

void SerialConnection::SendReport(std::span<const uint8_t> payload)
{
    comPort_.WritePacket(kReportCommand, payload);
}

void SerialConnection::DrainSerialEvents()
{
    comPort_.DrainEvents([this](const ComEvent& event) {
        if (IsPortNotice(event.kind))
            OnPortNotice(event);
        else
            OnCommRx(event);
    });
    NoteDroppedFrames();
    online_.DrainNotices();
}

void SerialConnection::OnCommRx(const ComEvent& event)
{
    if (IsPortNotice(event.kind))
        return;
    if (simulatorMode_ == kSimulatorSoft)
        OnSoftSimulationRx(event);
    else if (simulatorMode_ == kSimulatorUsbDebug)
        OnUsbDebugRx(event);
    else
        OnUartDebugRx(event);
}

void SerialConnection::LogReceived(const ComEvent& event, bool fromMcu)
{
    if (!ctx_.hosts.log.IsLogShown())
        return;
    if (event.kind == ComEventKind::Skipped)
        ctx_.hosts.log.LogRawBytes(event.bytes, fromMcu);
    else if (fromMcu)
        ctx_.hosts.log.LogReceivedPacket(event.cmd, event.bytes, true);
    else
        ctx_.hosts.log.LogSentPacket(event.cmd, event.bytes);
}

// Fields are read from the frame's own bytes: what the frame does not carry
// reads as zeros. A command without a row is only logged.
void SerialConnection::OnSoftSimulationRx(const ComEvent& event)
{
    LogReceived(event, true);
    if (event.kind == ComEventKind::Skipped)
        return;
    const ModuleCommands::Row* row = ModuleCommands::Find(event.cmd);
    if (!row)
        return;
    ByteReader data(event.bytes);
    CommandContext context = Commands();
    row->run(context, data);
    if (row->present)
        ctx_.PresentFrame();
}

// On-line debug over the module's USB port: the connection takes every
// frame; none is logged.
void SerialConnection::OnUsbDebugRx(const ComEvent& event)
{
    online_.OnModuleFrame(event);
}

// On-line debug over the module's UART: the real module's packets, all but
// its identification answer and erase acknowledgement, are logged as the
// module's, and its value answers and reports are mirrored on the screen.
void SerialConnection::OnUartDebugRx(const ComEvent& event)
{
    if (online_.OnModuleFrame(event))
        return;
    LogReceived(event, false);
    if (event.kind != ComEventKind::Frame)
        return;
    if (event.cmd == kCmdReadValue)
        SetBodyData(event.bytes, true);
    else if (event.cmd == kCmdReport && ctx_.module.touchEnabled)
        MirrorModuleReport(event.bytes);
}

// ---- Module, pages, keys and focus

void ModuleCommands::Reset(CommandContext& c, ByteReader&)
{
    c.module.ResetModule();
}

void ModuleCommands::NumberKeysOn(CommandContext& c, ByteReader&)
{
    c.module.SetNumberKeyMode(true);
}

void ModuleCommands::NumberKeysOff(CommandContext& c, ByteReader&)
{
    c.module.SetNumberKeyMode(false);
}

// One data byte is the page as u8, two or more the page as u16.
void ModuleCommands::SwitchPage(CommandContext& c, ByteReader& data)
{
    if (data.size() == 0)
        return;
    uint16_t page = data.size() == 1 ? data.U8() : data.U16Be();
    c.pages.GuiSwitch(page);
}

void ModuleCommands::ReadPage(CommandContext& c, ByteReader&)
{
    uint16_t page = c.pages.CurrentPage();
    const std::array<uint8_t, 2> answer{uint8_t(page >> 8), uint8_t(page)};
    Answer(c, 0xE9, answer);
}

// Key u8, event u8 (2 press, 1 release, 0 click). On a touch module the
// MCU's keys and selects change nothing.
void ModuleCommands::Key(CommandContext& c, ByteReader& data)
{
    uint8_t key = data.U8();
    uint8_t event = data.U8();
    c.input.OnKeyMsg(key, event, 0);
}

// Id u16; 0xFFFF removes the focus.
void ModuleCommands::Select(CommandContext& c, ByteReader& data)
{
    c.input.SelectBody(data.U16Be(), 0);
}

} // namespace tavi
