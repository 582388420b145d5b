#pragma once
// The commands the simulated module executes in soft simulation, one handler
// each, and the table that routes a frame's command code to its handler.
// Handlers read every field through the frame's bounded reader: fields the
// frame does not carry read as zeros.

#include <cstdint>
#include <span>

#include "platform/byte_reader.h"

namespace tavi {

class InputDispatcher;
class ModuleSteps;
class PageEngine;
class SerialConnection;
class ViewContext;

// What a command works on: the module's screen, clock and document, its
// pages, the connection (answers and the control-value commands), the input
// (keys and focus) and the steps the view keeps (the reset, the number-key
// mode).
struct CommandContext {
    ViewContext& ctx;
    PageEngine& pages;
    SerialConnection& line;
    InputDispatcher& input;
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
