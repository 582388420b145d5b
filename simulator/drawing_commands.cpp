// Drawing and text commands: primitives in the draw colour, characters and
// texts in the bitmap fonts, resource pictures, numbers, clearing the screen
// and the font and mode settings.

#include <algorithm>
#include <array>

#include "resource/simulate_doc.h"
#include "simulator/module_commands.h"
#include "simulator/view_context.h"

namespace tavi {
namespace {

constexpr size_t kTextOffset = 4;      // after x and y
constexpr uint16_t kMaxTextBytes = 127;
constexpr uint8_t kClearToBlue = 0x55;
constexpr uint8_t kClearToDrawColor = 0xAA;
constexpr uint8_t kMixedHeights = 1;

struct Rect {
    uint16_t x1, y1, x2, y2;
};

Rect ReadRect(ByteReader& data)
{
    Rect r{};
    r.x1 = data.U16Be();
    r.y1 = data.U16Be();
    r.x2 = data.U16Be();
    r.y2 = data.U16Be();
    return r;
}

} // namespace

void ModuleCommands::Pixel(CommandContext& c, ByteReader& data)
{
    uint16_t x = data.U16Be();
    uint16_t y = data.U16Be();
    c.ctx.driver.PutPixel(x, y);
}

void ModuleCommands::Line(CommandContext& c, ByteReader& data)
{
    Rect r = ReadRect(data);
    c.ctx.driver.DrawLine(r.x1, r.y1, r.x2, r.y2);
}

void ModuleCommands::Frame(CommandContext& c, ByteReader& data)
{
    Rect r = ReadRect(data);
    c.ctx.driver.DrawRectangle(r.x1, r.y1, r.x2, r.y2, false);
}

void ModuleCommands::Fill(CommandContext& c, ByteReader& data)
{
    Rect r = ReadRect(data);
    c.ctx.driver.DrawRectangle(r.x1, r.y1, r.x2, r.y2, true);
}

void ModuleCommands::Char(CommandContext& c, ByteReader& data)
{
    uint16_t x = data.U16Be();
    uint16_t y = data.U16Be();
    const std::array<uint8_t, 1> text{data.U8()};
    c.ctx.driver.DrawTextBitmap(x, y, text, 1, kMixedHeights);
}

// A byte below 0x80 is one character; a lead byte takes the byte after it as
// its second one. A lead byte without it draws nothing.
void ModuleCommands::Character(CommandContext& c, ByteReader& data)
{
    uint16_t x = data.U16Be();
    uint16_t y = data.U16Be();
    std::span<const uint8_t> text = data.BytesAt(kTextOffset, data.U8At(kTextOffset) < 0x80 ? 1 : 2);
    c.ctx.driver.DrawTextBitmap(x, y, text, 1, kMixedHeights);
}

void ModuleCommands::Picture(CommandContext& c, ByteReader& data)
{
    uint16_t x = data.U16Be();
    uint16_t y = data.U16Be();
    uint16_t item = data.U16Be();
    const CTavi_SimulateDoc* doc = c.ctx.doc;
    if (!doc || item >= doc->ItemCount())
        return;
    switch (ResourceItemType(doc->Item(item).type)) {
    case ResourceItemType::Jpeg:
        c.ctx.driver.DrawJpeg(x, y, item, {}, nullptr, nullptr);
        break;
    case ResourceItemType::Png:
    case ResourceItemType::Bgra32:
        c.ctx.driver.DrawPng(x, y, item, {}, nullptr, nullptr);
        break;
    default:
        c.ctx.driver.DrawPicture(x, y, item, 0);
        break;
    }
}

void ModuleCommands::Number(CommandContext& c, ByteReader& data)
{
    uint16_t x = data.U16Be();
    uint16_t y = data.U16Be();
    uint32_t value = data.U32Be();
    uint8_t digits = data.U8();
    uint8_t mode = data.U8();
    c.ctx.driver.ShowNumber(x, y, int32_t(value), digits, mode);
}

// The text runs in the box from (x, y) to the screen's bottom-right corner; a
// corner off the screen leaves no box to draw in.
void ModuleCommands::TextBox(CommandContext& c, ByteReader& data)
{
    if (data.size() < kTextOffset)
        return;
    uint16_t x = data.U16Be();
    uint16_t y = data.U16Be();
    CTavi_BackBMPDriver& driver = c.ctx.driver;
    if (x >= driver.Width() || y >= driver.Height())
        return;
    std::span<const uint8_t> text = data.BytesAt(kTextOffset, kMaxTextBytes);
    driver.DrawTextInBox(x, y, uint16_t(driver.Width() - x - 1), uint16_t(driver.Height() - y - 1), kMaxTextBytes,
                         text, 0);
}

void ModuleCommands::Clear(CommandContext& c, ByteReader& data)
{
    CTavi_BackBMPDriver& driver = c.ctx.driver;
    if (driver.Width() == 0 || driver.Height() == 0)
        return;
    uint16_t right = uint16_t(driver.Width() - 1);
    uint16_t bottom = uint16_t(driver.Height() - 1);
    uint8_t mode = data.U8();
    if (mode == kClearToBlue)
        driver.FillRect565(0, 0, right, bottom, kStartFillColor);
    else if (mode == kClearToDrawColor)
        driver.DrawRectangle(0, 0, right, bottom, true);
}

void ModuleCommands::Font(CommandContext& c, ByteReader& data)
{
    uint16_t font = data.U16Be();
    uint16_t color = data.U16Be();
    c.ctx.driver.SetFont(font, color, 0, 0);
}

void ModuleCommands::DrawMode(CommandContext& c, ByteReader& data)
{
    uint8_t width = data.U8();
    uint16_t color = data.U16Be();
    c.ctx.driver.SetDrawMode(width, color);
}

void ModuleCommands::CharMode(CommandContext& c, ByteReader& data)
{
    uint8_t mode = data.U8();
    uint16_t background = data.U16Be();
    c.ctx.driver.SetCharMode(mode, background);
}

} // namespace tavi
