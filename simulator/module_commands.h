#pragma once
// The commands the simulated module executes in soft simulation, one handler
// each, and the table that routes a frame's command code to its handler.
// Handlers read every field through the frame's bounded reader: fields the
// frame does not carry read as zeros.

#include <cstdint>
#include <span>

#include "platform/byte_reader.h"
#include "simulator/serial_rooms.h"

namespace tavi {

class ViewContext;

// What a command asks of the serial connection: the simulator mode, and the
// answer logged as sent and written to the line.
class ModuleLine {
public:
    virtual ~ModuleLine() = default;
    virtual uint8_t SimulatorMode() const = 0;
    virtual void Answer(uint8_t cmd, std::span<const uint8_t> data) = 0;
};

// What a command works on: the module's screen, clock and document, its
// pages, the pop-up inputs, the reports, the line (the mode and answers),
// the input (keys and focus) and the steps the view keeps (the reset, the
// number-key mode).
struct CommandContext {
    ViewContext& ctx;
    SerialPages& pages;
    SerialPopups& popups;
    SerialReports& reports;
    ModuleLine& line;
    SerialInput& input;
    ModuleSteps& module;
};

struct ModuleCommands {
    using Handler = void (*)(CommandContext& c, ByteReader& data);
    struct Row {
        uint8_t code = 0;
        Handler run = nullptr;
        bool present = false; // the frame is presented after the command
    };

    // The executed commands; a code without a row is logged and ignored.
    static std::span<const Row> Table();
    static const Row* Find(uint8_t code);

    // Answers of the simulated module: logged as sent, and written to the line.
    static void Answer(CommandContext& c, uint8_t cmd, std::span<const uint8_t> data);

    // Drawing and text (drawing_commands.cpp).
    static void Pixel(CommandContext& c, ByteReader& data);
    static void Line(CommandContext& c, ByteReader& data);
    static void Frame(CommandContext& c, ByteReader& data);
    static void Fill(CommandContext& c, ByteReader& data);
    static void Char(CommandContext& c, ByteReader& data);
    static void Character(CommandContext& c, ByteReader& data);
    static void Picture(CommandContext& c, ByteReader& data);
    static void Number(CommandContext& c, ByteReader& data);
    static void TextBox(CommandContext& c, ByteReader& data);
    static void Clear(CommandContext& c, ByteReader& data);
    static void Font(CommandContext& c, ByteReader& data);
    static void DrawMode(CommandContext& c, ByteReader& data);
    static void CharMode(CommandContext& c, ByteReader& data);

    // Clock (clock_commands.cpp).
    static void ReadTime(CommandContext& c, ByteReader& data);
    static void ReadDate(CommandContext& c, ByteReader& data);

    // Controls (body_data_commands.cpp).
    static void ReadValue(CommandContext& c, ByteReader& data);
    static void WriteValue(CommandContext& c, ByteReader& data);
    static void BodyState(CommandContext& c, ByteReader& data);
    // 0xE0. byId: the panel's read in on-line USB mode, whose answer is only logged.
    static void ReadBodyValue(CommandContext& c, uint16_t id, bool byId);
    // 0xE5: id u16, the type u8 when mirrored from a real module, the value bytes.
    static void WriteBodyValue(CommandContext& c, std::span<const uint8_t> data, bool mirrored);
    // 0xE6: id u16, op u8.
    static void SetBodyConfig(CommandContext& c, std::span<const uint8_t> data);
    // Whether a value write finds the control under the open pop-up.
    static bool CoveredForWrite(const SerialPopups& popups, const CTavi_BodyGlo& body);

    // Module, pages, keys and focus (command_executor.cpp).
    static void Reset(CommandContext& c, ByteReader& data);
    static void NumberKeysOn(CommandContext& c, ByteReader& data);
    static void NumberKeysOff(CommandContext& c, ByteReader& data);
    static void SwitchPage(CommandContext& c, ByteReader& data);
    static void ReadPage(CommandContext& c, ByteReader& data);
    static void Key(CommandContext& c, ByteReader& data);
    static void Select(CommandContext& c, ByteReader& data);
};

} // namespace tavi
