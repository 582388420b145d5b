// The drawing elements of the page data, replayed into the drawing target.
// Every field is read through the bounded reader over the element's data, so
// fields the element lacks read as 0 whatever its length says.

#include <array>

#include "platform/byte_reader.h"
#include "resource/simulate_doc.h"
#include "simulator/page_engine.h"

namespace tavi {
namespace {

constexpr uint16_t kVectorFontBit = 0x4000;
constexpr uint16_t kVectorFontId = 0xC002;
constexpr size_t kTextElementText = 10;

struct Element {
    ByteReader data;
    // The element's length counts its command byte along with the data, so 14 data bytes give a
    // len of 15; the size checks below compare against this count.
    size_t len; // LEN: the command and the data

    explicit Element(const WalkedFrame& frame) : data(frame.data), len(frame.data.size() + 1) {}
    uint16_t U16(size_t offset) const { return data.U16BeAt(offset); }
};

} // namespace

// Dispatches on the element's command code; only the keyboard element uses number, which it stores
// as the page's keyboard element.
void PageEngine::ExecuteDrawElement(const WalkedFrame& element, uint16_t number)
{
    switch (element.cmd) {
    case 0x02: DrawLineElement(element); break;
    case 0x03: DrawRectElement(element); break;
    case 0x04: DrawFilledRectElement(element); break;
    case 0x09: DrawPictureElement(element); break;
    case 0x0C: DrawTextElement(element); break;
    case 0x50: LoadKeypadElement(element); break;
    case 0x70: LoadKeyboardElement(element, number); break;
    case 0x81: SetFontElement(element); break;
    case 0x84: SetDrawModeElement(element); break;
    case 0x96: PrintAreaElement(element); break;
    default: break; // counted, draws nothing
    }
}

void PageEngine::DrawLineElement(const WalkedFrame& frame)
{
    Element e(frame);
    driver_.DrawLine(e.U16(0), e.U16(2), e.U16(4), e.U16(6));
}

void PageEngine::DrawRectElement(const WalkedFrame& frame)
{
    Element e(frame);
    driver_.DrawRectangle(e.U16(0), e.U16(2), e.U16(4), e.U16(6), false);
}

void PageEngine::DrawFilledRectElement(const WalkedFrame& frame)
{
    Element e(frame);
    driver_.DrawRectangle(e.U16(0), e.U16(2), e.U16(4), e.U16(6), true);
}

void PageEngine::DrawPictureElement(const WalkedFrame& frame)
{
    Element e(frame);
    uint16_t x = e.U16(0), y = e.U16(2), item = e.U16(4);
    // An element with no document, or with an item index at or past the item count, draws nothing.
    if (!ctx_.doc || item >= ctx_.doc->ItemCount())
        return;
    // The resource item's type picks the decoder: JPEG, PNG or BGRA32 items have their own draw
    // calls, and any other type goes to DrawPicture.
    switch (ResourceItemType(ctx_.doc->Item(item).type)) {
    case ResourceItemType::Jpeg:
        driver_.DrawJpeg(x, y, item, {}, nullptr, nullptr);
        break;
    case ResourceItemType::Png:
    case ResourceItemType::Bgra32:
        driver_.DrawPng(x, y, item, {}, nullptr, nullptr);
        break;
    default:
        driver_.DrawPicture(x, y, item, 0);
        break;
    }
}

// The text runs from data byte 10 to the end of the element, never further.
void PageEngine::DrawTextElement(const WalkedFrame& frame)
{
    Element e(frame);
    std::span<const uint8_t> text = e.data.BytesAt(kTextElementText, frame.data.size());
    // Bytes 8 and 9 are passed through unchanged, in the slots where ModuleCommands::TextBox
    // passes 127 and 0.
    driver_.DrawTextInBox(e.U16(0), e.U16(2), e.U16(4), e.U16(6), e.data.U8At(8), text, e.data.U8At(9));
}

bool PageEngine::VectorFontUsable() const
{
    // Each vector-size field below is read only when this holds: a document, a vector font library
    // and a nonzero code page.
    return ctx_.doc && ctx_.doc->VectorFontLib() != VectorFontLibState::None && ctx_.doc->CodePage() != 0;
}

// The keypad loads its definition; the page draws it only where it places it.
void PageEngine::LoadKeypadElement(const WalkedFrame& frame)
{
    Element e(frame);
    KeypadElement keypad;
    keypad.item = e.U16(0);
    keypad.mode = e.data.U8At(2);
    keypad.font = e.U16(3);
    keypad.color = e.U16(5);
    // The size word at bytes 7 to 8 needs 9 data bytes, so len 10. A font of 0xFFFF has the vector
    // bit set but is still excluded. For example, font 0x4010 with len 10 reads vectorSize.
    if (VectorFontUsable() && e.len >= 10 && keypad.font != 0xFFFF && (keypad.font & kVectorFontBit))
        keypad.vectorSize = e.U16(7);
    // x and y end at data byte 13, so the placement needs 14 data bytes, a len of 15. A shorter
    // element leaves hasPlacement false.
    if (e.len >= 15) {
        keypad.hasPlacement = true;
        keypad.placed = e.data.U8At(9);
        keypad.x = e.U16(10);
        keypad.y = e.U16(12);
    }
    pageKeypad_ = keypad;
    popups_.LoadPageKeypad(keypad);
}

void PageEngine::LoadKeyboardElement(const WalkedFrame& frame, uint16_t number)
{
    Element e(frame);
    KeyboardElement keyboard;
    keyboard.item = e.U16(0);
    // Three edit-line words sit at bytes 2 to 7 and three candidate-line words at bytes 8 to 13.
    // The vector flag follows at byte 14.
    for (size_t k = 0; k < 3; ++k) {
        keyboard.editLine[k] = e.U16(2 + 2 * k);
        keyboard.candidateLine[k] = e.U16(8 + 2 * k);
    }
    keyboard.vectorFlag = e.data.U8At(14);
    // The two size words fill bytes 15 to 18, so they need 19 data bytes, a len of 20.
    if (VectorFontUsable() && e.len >= 20 && keyboard.vectorFlag != 0) {
        keyboard.editSize = e.U16(15);
        keyboard.candidateSize = e.U16(17);
    }
    pageKeyboard_ = keyboard;
    keyboardElement_ = number;
    popups_.LoadPageKeyboard(keyboard);
}

void PageEngine::SetFontElement(const WalkedFrame& frame)
{
    Element e(frame);
    uint16_t font = e.U16(0), color = e.U16(2);
    // The size at bytes 4 to 5 needs len 7. A vector font replaces the element's font id with
    // kVectorFontId and uses the size as both dimensions. Otherwise the font goes through as
    // given, with both sizes 0.
    if (VectorFontUsable() && e.len >= 7 && (font & kVectorFontBit)) {
        uint16_t size = e.U16(4);
        driver_.SetFont(kVectorFontId, color, size, size);
        return;
    }
    driver_.SetFont(font, color, 0, 0);
}

void PageEngine::SetDrawModeElement(const WalkedFrame& frame)
{
    Element e(frame);
    // The mode is one byte, so the colour word starts at byte 1.
    driver_.SetDrawMode(e.data.U8At(0), e.U16(1));
}

void PageEngine::PrintAreaElement(const WalkedFrame& frame)
{
    Element e(frame);
    PrintAreaSettings area;
    area.x1 = e.U16(0);
    area.y1 = e.U16(2);
    area.x2 = e.U16(4);
    area.y2 = e.U16(6);
    area.background = e.U16(8);
    area.textColor = e.U16(10);
    area.asciiFont = e.U16(12);
    area.chineseFont = e.U16(14);
    driver_.SetPrintArea(area);
    // The area is set before it is initialised. Only in screen print mode is it filled with its
    // background and presented. The print position is reset last in either case.
    driver_.InitPrintArea(1);
    if (ctx_.module.screenPrintMode) {
        driver_.FillRect565(area.x1, area.y1, area.x2, area.y2, area.background);
        ctx_.PresentFrame();
    }
    driver_.ResetPrintPosition();
}

} // namespace tavi
