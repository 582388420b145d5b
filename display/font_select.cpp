// Font selection: the vector font, the built-in fonts, resource bitmap fonts
// and runs of picture digits.
#include "display/text_drawer.h"
#include "display/builtin_fonts.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

// Bit 14 asks for the vector font and bit 15 for a built-in one. The vector font is tested first,
// so an id with both bits set falls to the built-in fonts only when no vector library or code page
// is present.
constexpr uint16_t kVectorBit = 0x4000;
constexpr uint16_t kBuiltinBit = 0x8000;

bool IsPictureType(uint8_t type)
{
    return type <= 17 || (type >= 0x20 && type <= 0x22);
}

bool SameSize(const ResourceItemEntry& a, const ResourceItemEntry& b)
{
    return a.width == b.width && a.height == b.height;
}

} // namespace

uint8_t TextDrawer::SetFont(uint16_t fontId, uint16_t color, uint16_t w, uint16_t h)
{
    if (fontId == kNoFont)
        return 0;
    if ((fontId & kVectorBit) && VectorFontAvailable()) {
        SelectVectorFont(w, h);
        text_.color = Widen565To32(color);
        return 1;
    }
    if (fontId & kBuiltinBit)
        return SelectBuiltinFont(fontId, color);
    // Any other id is a resource item index; without a document, or beyond its items, nothing
    // changes and 0 is returned.
    if (doc_ == nullptr || fontId >= doc_->ItemCount())
        return 0;
    const uint8_t type = doc_->Item(fontId).type;
    if (IsPictureType(type))
        return SelectPictureDigits(fontId, color);
    if (type == uint8_t(ResourceItemType::Gb2312Font) || type == uint8_t(ResourceItemType::AsciiFont))
        return SelectResourceFont(fontId, color, type == uint8_t(ResourceItemType::Gb2312Font));
    return 0;
}

bool TextDrawer::VectorFontAvailable() const
{
    return doc_ != nullptr && doc_->VectorFontLib() != VectorFontLibState::None && doc_->CodePage() != 0;
}

void TextDrawer::SelectVectorFont(uint16_t w, uint16_t h)
{
    vectorFont_.SetPixelSize(w, h);
    text_.vectorWidth = w;
    vectorHeight_ = h;
    text_.vectorOn = 1;
}

uint8_t TextDrawer::SelectBuiltinFont(uint16_t fontId, uint16_t color)
{
    text_.vectorOn = 0;
    text_.color = Widen565To32(color);
    // The comparison is with the stored 0x800n id, so asking again for 0x8001 only recolours,
    // while 0x8011 copies the same table again.
    if (fontId == text_.ascii.id)
        return 1;
    const BuiltinFont font = BuiltinFontFor(fontId);
    text_.ascii.id = font.storedId;
    text_.ascii.width = font.width;
    text_.ascii.bytesPerGlyph = font.bytesPerGlyph;
    text_.ascii.glyphs.assign(font.glyphs.begin(), font.glyphs.end());
    text_.asciiKind = AsciiFontKind::Builtin;
    asciiGlyphHeight_ = font.height;
    return 1;
}

// A run of equal-size pictures, given from either end; the colour field then
// holds the run's last picture.
uint8_t TextDrawer::SelectPictureDigits(uint16_t item, uint16_t otherEnd)
{
    if (otherEnd >= doc_->ItemCount() || !IsPictureType(doc_->Item(otherEnd).type))
        return 0;
    // Example: item 12 with other end 3 uses items 3 to 12, and every one must have item 3's width
    // and height or 0 is returned.
    const uint16_t first = std::min(item, otherEnd);
    const uint16_t last = std::max(item, otherEnd);
    const ResourceItemEntry& firstItem = doc_->Item(first);
    for (uint32_t i = first; i <= last; ++i)
        if (!SameSize(doc_->Item(i), firstItem))
            return 0;
    text_.ascii.id = first;
    text_.ascii.width = firstItem.width;
    text_.ascii.bytesPerGlyph = 0;
    text_.ascii.glyphs.clear();
    text_.asciiKind = AsciiFontKind::PictureDigits;
    // Here the colour field holds an item index, not a colour.
    text_.color = last;
    text_.vectorOn = 0;
    asciiGlyphHeight_ = firstItem.height;
    return 1;
}

// Selecting the font already loaded only recolours it. An item that cannot be
// read leaves the current font as it was.
uint8_t TextDrawer::SelectResourceFont(uint16_t item, uint16_t color, bool gb2312)
{
    BitmapFontState& font = gb2312 ? text_.gb2312 : text_.ascii;
    // A GB2312 font counts as loaded only while it has glyphs, so an id matching an empty state is
    // read again; an ASCII font matches by id alone.
    const bool loaded = gb2312 ? item == font.id && !font.glyphs.empty() : item == font.id;
    if (!loaded) {
        const ResourceItemEntry& entry = doc_->Item(item);
        // The read goes into a local vector that is moved in only on success, which keeps the old
        // font when the read fails.
        std::vector<uint8_t> glyphs(entry.length);
        if (!doc_->ReadResourceData(entry.offset, glyphs))
            return 0;
        font.glyphs = std::move(glyphs);
        font.id = item;
        font.width = entry.width;
        // Rows are padded to whole bytes: a 10 x 20 item gives 20 x 2 = 40 bytes a glyph.
        font.bytesPerGlyph = uint32_t{entry.height} * ((uint32_t{entry.width} + 7) / 8);
        (gb2312 ? gb2312GlyphHeight_ : asciiGlyphHeight_) = entry.height;
        if (!gb2312)
            text_.asciiKind = AsciiFontKind::Resource;
    }
    text_.vectorOn = 0;
    text_.color = Widen565To32(color);
    return 1;
}

void TextDrawer::SetCharMode(uint8_t charMode, uint16_t background)
{
    // Example: mode 0x21 gives flags 1 and alignment 2.
    text_.charFlags = charMode & 0x0F;
    text_.align = charMode >> 4;
    text_.background = Widen565To32(background);
}

uint16_t TextDrawer::FontCharWidth() const
{
    // The vector width applies while the vector font is on, otherwise the ASCII font's width
    // (built-in, resource or picture digits); the GB2312 font plays no part here.
    return text_.vectorOn ? text_.vectorWidth : text_.ascii.width;
}

uint16_t TextDrawer::FontCharHeight() const
{
    return text_.vectorOn ? vectorHeight_ : asciiGlyphHeight_;
}

} // namespace tavi
