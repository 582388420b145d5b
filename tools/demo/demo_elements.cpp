/*
 * Builds the byte frames for page elements: each helper writes its fields into a payload, with
 * 16-bit values high byte first, and passes it with a command byte to EncodeFrame. Element serves
 * the helpers whose payload is only a list of words; the others add single bytes between or after
 * the words.
 */
#include "tools/demo/demo_elements.h"

#include "resource/module_packet.h"

namespace tavi::demo {
namespace {

Bytes Element(uint8_t cmd, std::initializer_list<uint16_t> words)
{
    Bytes data;
    for (uint16_t w : words)
        PutU16Be(data, w);
    return EncodeFrame(cmd, data);
}

} // namespace

// 0x1234 goes out as 0x12 then 0x34.
void PutU16Be(Bytes& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

Bytes MixedText(std::string_view ascii, std::span<const uint8_t> gbk, std::string_view tail)
{
    Bytes text(ascii.begin(), ascii.end());
    text.insert(text.end(), gbk.begin(), gbk.end());
    text.insert(text.end(), tail.begin(), tail.end());
    return text;
}

Bytes DrawMode(uint8_t width, uint16_t color)
{
    // Writes the width byte, then the colour as a big-endian word.
    Bytes data{width};
    PutU16Be(data, color);
    return EncodeFrame(0x84, data);
}

Bytes Line(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) { return Element(0x02, {x1, y1, x2, y2}); }
Bytes Frame(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) { return Element(0x03, {x1, y1, x2, y2}); }
Bytes Fill(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) { return Element(0x04, {x1, y1, x2, y2}); }
Bytes Picture(uint16_t x, uint16_t y, uint16_t item) { return Element(0x09, {x, y, item}); }
Bytes Font(uint16_t font, uint16_t color) { return Element(0x81, {font, color}); }

Bytes Text(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t align, const Bytes& text)
{
    Bytes data;
    for (uint16_t v : {x, y, w, h})
        PutU16Be(data, v);
    // The text's length is held in a single byte, followed by the align byte and then the text
    // itself.
    data.push_back(uint8_t(text.size()));
    data.push_back(align);
    data.insert(data.end(), text.begin(), text.end());
    return EncodeFrame(0x0C, data);
}

Bytes Text(uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t align, std::string_view text)
{
    return Text(x, y, w, h, align, Bytes(text.begin(), text.end()));
}

Bytes KeypadElement(uint16_t item, uint16_t font, uint16_t color)
{
    Bytes data;
    PutU16Be(data, item);
    // A zero byte separates the item from the font and colour words.
    data.push_back(0);
    PutU16Be(data, font);
    PutU16Be(data, color);
    return EncodeFrame(0x50, data);
}

Bytes KeyboardElement(uint16_t item, uint16_t secondFont, uint16_t editFont, uint16_t editColor,
                      uint16_t candidateFont, uint16_t candidateColor)
{
    Bytes data;
    // Seven words, with secondFont in both the second and fifth place, then a zero byte.
    for (uint16_t v : {item, secondFont, editFont, editColor, secondFont, candidateFont, candidateColor})
        PutU16Be(data, v);
    data.push_back(0);
    return EncodeFrame(0x70, data);
}

// Writes the source word, the condition and action bytes, the target word, then a trailing zero
// byte.
Bytes ActionRecord(uint16_t source, uint8_t condition, uint8_t action, uint16_t target)
{
    Bytes data;
    PutU16Be(data, source);
    data.push_back(condition);
    data.push_back(action);
    PutU16Be(data, target);
    data.push_back(0);
    return EncodeFrame(0xC0, data);
}

} // namespace tavi::demo
