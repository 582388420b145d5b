#pragma once
// The commands the simulated module executes in soft simulation, one handler
// each, and the table that routes a frame's command code to its handler.
// Handlers read every field through the frame's bounded reader: fields the
// frame does not carry read as zeros.

#include <cstdint>
#include <span>

#include "platform/byte_reader.h"

namespace tavi {

class CTavi_SimulateView;

struct ModuleCommands {
    using Handler = void (*)(CTavi_SimulateView& view, ByteReader& data);
    struct Row {
        uint8_t code = 0;
        Handler run = nullptr;
        bool present = false; // the frame is presented after the command
    };

    // The executed commands; a code without a row is logged and ignored.
    static std::span<const Row> Table();
    static const Row* Find(uint8_t code);

    // Answers of the simulated module: logged as sent, and written to the line.
    static void Answer(CTavi_SimulateView& view, uint8_t cmd, std::span<const uint8_t> data);

    // Drawing and text (drawing_commands.cpp).
    static void Pixel(CTavi_SimulateView& view, ByteReader& data);
    static void Line(CTavi_SimulateView& view, ByteReader& data);
    static void Frame(CTavi_SimulateView& view, ByteReader& data);
    static void Fill(CTavi_SimulateView& view, ByteReader& data);
    static void Char(CTavi_SimulateView& view, ByteReader& data);
    static void Character(CTavi_SimulateView& view, ByteReader& data);
    static void Picture(CTavi_SimulateView& view, ByteReader& data);
    static void Number(CTavi_SimulateView& view, ByteReader& data);
    static void TextBox(CTavi_SimulateView& view, ByteReader& data);
    static void Clear(CTavi_SimulateView& view, ByteReader& data);
    static void Font(CTavi_SimulateView& view, ByteReader& data);
    static void DrawMode(CTavi_SimulateView& view, ByteReader& data);
    static void CharMode(CTavi_SimulateView& view, ByteReader& data);

    // Clock (clock_commands.cpp).
    static void ReadTime(CTavi_SimulateView& view, ByteReader& data);
    static void ReadDate(CTavi_SimulateView& view, ByteReader& data);

    // Controls (body_data_commands.cpp).
    static void ReadValue(CTavi_SimulateView& view, ByteReader& data);
    static void WriteValue(CTavi_SimulateView& view, ByteReader& data);
    static void BodyState(CTavi_SimulateView& view, ByteReader& data);

    // Module, pages, keys and focus (command_executor.cpp).
    static void Reset(CTavi_SimulateView& view, ByteReader& data);
    static void NumberKeysOn(CTavi_SimulateView& view, ByteReader& data);
    static void NumberKeysOff(CTavi_SimulateView& view, ByteReader& data);
    static void SwitchPage(CTavi_SimulateView& view, ByteReader& data);
    static void ReadPage(CTavi_SimulateView& view, ByteReader& data);
    static void Key(CTavi_SimulateView& view, ByteReader& data);
    static void Select(CTavi_SimulateView& view, ByteReader& data);
};

} // namespace tavi
