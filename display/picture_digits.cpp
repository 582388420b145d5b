// Picture-digit fonts: '0'-'9', '.' and '-' drawn as pictures of a run.
#include "display/picture_drawer.h"
#include "display/text_drawer.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

// Marks a character that has no picture, so the caller returns before drawing anything.
constexpr uint8_t kNoDigit = 0xFF;

// The picture of a character counted from the run's first one.
uint8_t DigitPicture(uint8_t c)
{
    // Digits map to pictures 0 to 9 in order, so '7' gives 7, the run's eighth picture.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == '.')
        return 10;
    if (c == '-')
        return 11;
    return kNoDigit;
}

} // namespace

void TextDrawer::DrawPictureDigit(uint16_t x, uint16_t y, uint8_t character)
{
    const uint8_t picture = DigitPicture(character);
    // Nothing is drawn unless the ASCII font kind is picture digits, the character has a picture
    // and a document is set.
    if (text_.asciiKind != AsciiFontKind::PictureDigits || picture == kNoDigit || doc_ == nullptr)
        return;
    // Taken in 32 bits so the sum cannot wrap before the range checks. For example, with font id
    // 40, '.' gives item 50.
    const uint32_t item = uint32_t{text_.ascii.id} + picture;
    // The item must not pass text_.color and must be below the document's item count; otherwise
    // nothing is drawn.
    if (item > text_.color || item >= doc_->ItemCount())
        return;
    const uint8_t type = doc_->Item(item).type;
    const auto index = static_cast<uint16_t>(item);
    // Types up to 17 go through DrawPicture with flag 1, which skips the key colour. JPEG and PNG
    // items go to their own drawers with no path and no size outputs. Any other type draws
    // nothing.
    if (type <= 17)
        pictures_.DrawPicture(x, y, index, 1);
    else if (type == uint8_t(ResourceItemType::Jpeg))
        pictures_.DrawJpeg(x, y, index, {}, nullptr, nullptr);
    else if (type == uint8_t(ResourceItemType::Png))
        pictures_.DrawPng(x, y, index, {}, nullptr, nullptr);
}

} // namespace tavi
