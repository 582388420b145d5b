// The soft keyboard's definition, fonts, text, opening and closing.

#include "controls/soft_keyboard/soft_keyboard.h"

#include <algorithm>

#include "controls/body_glo.h"
#include "display/back_bmp_driver.h"
#include "platform/byte_reader.h"
#include "resource/resource_format.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

// ---- The item's header (little-endian)

constexpr size_t kBaseOffset = 1;
constexpr size_t kBaseFormat = 9;
constexpr size_t kWidth = 10;
constexpr size_t kHeight = 12;
constexpr size_t kEditLine = 24;
constexpr size_t kEditBackground = 32;
constexpr size_t kCandidateLine = 35;
constexpr size_t kCandidateBackground = 43;
constexpr size_t kPagingKeys = 45; // two of code u8 and a rectangle, 9 bytes each
constexpr size_t kPageOrigin = 63;
// Six 14-byte blocks start here, one per page in kBlockPage order: picture offset (u32) at 0,
// width at 8, height at 10, key count at 12 and format at 13.
constexpr size_t kBlocks = 67;
constexpr size_t kBlockSize = 14;
constexpr size_t kBlockWidth = 8;
constexpr size_t kBlockHeight = 10;
constexpr size_t kBlockKeyCount = 12;
constexpr size_t kBlockFormat = 13;
// A block offset of this value means the page has no picture.
constexpr uint32_t kNoPicture = 0xFFFFFFFF;

// The blocks describe the pages in this order: page 4 before page 3.
constexpr std::array<uint8_t, kKeyboardPages> kBlockPage = {0, 1, 2, 4, 3, 5};

constexpr uint16_t kVectorFontBit = 0x4000;
constexpr uint16_t kVectorFontId = 0xC002;
constexpr uint8_t kCursorKindAscii = 1;
constexpr uint16_t kHintColor = 0xDEFB;
constexpr uint8_t kLeftCentred = 0x10;
constexpr uint8_t kCharModeTransparent = 0x10;

// The hints an empty address entry shows (not part of the text).
constexpr std::array<uint8_t, 15> kIpv4Hint = {'2', '5', '5', '.', '2', '5', '5', '.',
                                               '2', '5', '5', '.', '2', '5', '5'};
constexpr std::array<uint8_t, 39> kIpv6Hint = {'A', 'B', 'E', 'F', ':', 'C', 'D', '9', '8', ':', '7', '6', '5',
                                               '4', ':', '3', '2', '1', '0', ':', 'A', '4', '5', '2', ':', 'B',
                                               '4', '3', '2', ':', 'A', '4', '5', '2', ':', 'B', '4', '3', '2'};

uint16_t VectorFont(uint16_t font, uint16_t size)
{
    // Without a vector size the font is kept; with one, the vector bit is set, and font 0xFFFF is
    // replaced by kVectorFontId.
    if (size == 0)
        return font;
    return font == 0xFFFF ? kVectorFontId : uint16_t(font | kVectorFontBit);
}

KeyEntry ReadKey(const ByteReader& r, size_t at)
{
    // Reads the 9-byte key layout: the code, then left, top, right and bottom as little-endian
    // u16.
    return {r.U8At(at), r.U16LeAt(at + 1), r.U16LeAt(at + 3), r.U16LeAt(at + 5), r.U16LeAt(at + 7)};
}

// The span first..last (edges included) cut to 0..size-1; 0 when reversed or
// outside.
uint16_t SpanInside(uint16_t first, uint16_t last, uint16_t size)
{
    if (last < first || first >= size)
        return 0;
    // For first 10, last 300 and size 240, the span is cut to 10..239, which is 230 pixels.
    return uint16_t(std::min<uint32_t>(last, size - 1u) - first + 1);
}

// Cut to the keyboard, so that redrawing a line never reaches past the
// pixels the keyboard saved; a reversed or outside line is empty.
KeyboardLine ReadLine(const ByteReader& r, size_t at, size_t background, uint16_t width, uint16_t height)
{
    KeyboardLine line;
    line.left = r.U16LeAt(at);
    line.top = r.U16LeAt(at + 2);
    line.width = SpanInside(line.left, r.U16LeAt(at + 4), width);
    line.height = SpanInside(line.top, r.U16LeAt(at + 6), height);
    if (line.width == 0 || line.height == 0)
        line.left = line.top = line.width = line.height = 0;
    line.background = r.U16LeAt(background);
    return line;
}

size_t KeyCount(const ByteReader& r, uint8_t page)
{
    // Looks up the page's block index, since blocks are not in page order: page 3 is block 4,
    // whose count byte is at 67 + 4 * 14 + 12 = 135.
    size_t block = size_t(std::find(kBlockPage.begin(), kBlockPage.end(), page) - kBlockPage.begin());
    return r.U8At(kBlocks + block * kBlockSize + kBlockKeyCount);
}

} // namespace

// ---- Load

bool CTavi_StringInputBox::Load(uint16_t identifier, uint16_t item)
{
    OwnId = identifier;
    BoundBodyID = 0xFFFF;
    if (!doc_ || item >= doc_->ItemCount())
        return false;
    const ResourceItemEntry& entry = doc_->Item(item);
    // The item must be a soft keyboard at least one full header long.
    if (entry.type != uint8_t(ResourceItemType::SoftKeyboard) || entry.length < kKeyboardHeaderSize)
        return false;
    std::array<uint8_t, kKeyboardHeaderSize> header{};
    if (!doc_->ReadResourceData(entry.offset, header))
        return false;
    // Any shown keyboard is closed, restoring the screen it saved, before its definition is
    // replaced.
    Close();
    // Key lists are read first; when reading fails, the existing key lists are left as they were.
    if (!ReadKeyLists(entry.offset, entry.length, header))
        return false;
    ReadDefinition(header, entry.offset, entry.length);
    SizePictures(entry.length, header);
    ResetEditing();
    // Laid out last, from the candidate line just read and the vector size that ResetEditing
    // cleared.
    LayOutCandidates();
    loaded_ = true;
    return true;
}

// The lists of pages 0-5 one after the other, each as long as its page's count.
bool CTavi_StringInputBox::ReadKeyLists(uint32_t itemOffset, uint32_t itemLength, std::span<const uint8_t> header)
{
    ByteReader h(header);
    size_t total = 0;
    // Counts are summed in page order 0-5, which is the order of the lists after the header.
    for (uint8_t page = 0; page < kKeyboardPages; ++page)
        total += KeyCount(h, page);
    // All lists must lie inside the item, after the header.
    if (kKeyboardHeaderSize + total * kKeyEntrySize > itemLength)
        return false;
    std::vector<uint8_t> lists(total * kKeyEntrySize);
    if (!lists.empty() && !doc_->ReadResourceData(itemOffset + uint32_t(kKeyboardHeaderSize), lists))
        return false;
    ByteReader r(lists);
    size_t at = 0;
    for (uint8_t page = 0; page < kKeyboardPages; ++page) {
        // Zeroed so that a list shorter than kKeysPerPage ends at a code 0 entry for FindPageKey.
        PageKeys[page] = {};
        size_t count = KeyCount(h, page);
        // Entries past kKeysPerPage are skipped but still advance at, so the next page's list
        // starts in the right place.
        for (size_t k = 0; k < count; ++k, at += kKeyEntrySize)
            if (k < kKeysPerPage)
                PageKeys[page][k] = ReadKey(r, at);
    }
    return true;
}

bool CTavi_StringInputBox::ReadDefinition(std::span<const uint8_t> header, uint32_t itemOffset, uint32_t itemLength)
{
    (void)itemLength;
    ByteReader r(header);
    auto areaOffset = [itemOffset](uint32_t offset) {
        // Header offsets count from the item. Adding the item's offset and subtracting
        // kResourceDataStart gives the offset that DrawRawPicture receives; the sum is computed in
        // 64 bits and then cut to 32.
        return uint32_t(uint64_t(itemOffset) + offset - kResourceDataStart);
    };
    Left = Top = 0;
    Width = r.U16LeAt(kWidth);
    Height = r.U16LeAt(kHeight);
    Base = {true, areaOffset(r.U32LeAt(kBaseOffset)), Width, Height, r.U8At(kBaseFormat), 0};
    PageOriginX = r.U16LeAt(kPageOrigin);
    PageOriginY = r.U16LeAt(kPageOrigin + 2);
    for (size_t block = 0; block < kKeyboardPages; ++block) {
        size_t at = kBlocks + block * kBlockSize;
        uint32_t offset = r.U32LeAt(at);
        // Block b fills page kBlockPage[b]; a page without a picture gets offset 0 and exists
        // false.
        PagePictures[kBlockPage[block]] = {offset != kNoPicture, offset == kNoPicture ? 0 : areaOffset(offset),
                                           r.U16LeAt(at + kBlockWidth), r.U16LeAt(at + kBlockHeight),
                                           r.U8At(at + kBlockFormat), 0};
    }
    EditLine = ReadLine(r, kEditLine, kEditBackground, Width, Height);
    CandidateLine = ReadLine(r, kCandidateLine, kCandidateBackground, Width, Height);
    for (size_t k = 0; k < PagingKeys.size(); ++k)
        PagingKeys[k] = ReadKey(r, kPagingKeys + k * kKeyEntrySize);
    return true;
}

// A picture runs to the next existing one (base, then the blocks in header
// order) or to the item's end; never past the item.
void CTavi_StringInputBox::SizePictures(uint32_t itemLength, std::span<const uint8_t> header)
{
    ByteReader r(header);
    // Uses the raw header offsets, counted from the item's start, so they compare directly with
    // itemLength.
    std::vector<std::pair<KeyboardPicture*, uint32_t>> order{{&Base, r.U32LeAt(kBaseOffset)}};
    for (size_t block = 0; block < kKeyboardPages; ++block)
        if (PagePictures[kBlockPage[block]].exists)
            order.emplace_back(&PagePictures[kBlockPage[block]], r.U32LeAt(kBlocks + block * kBlockSize));
    for (size_t i = 0; i < order.size(); ++i) {
        uint32_t start = order[i].second;
        // A picture ends where the next one starts when that is further on, otherwise at the
        // item's end: a base at 100 and block 0 at 5000 in a 9000-byte item give sizes 4900 and
        // 4000.
        uint32_t end = i + 1 < order.size() && order[i + 1].second > start ? order[i + 1].second : itemLength;
        // A picture that starts past the item gets size 0, which DrawPicture skips.
        order[i].first->size = start >= itemLength ? 0 : std::min(end, itemLength) - start;
    }
}

void CTavi_StringInputBox::ResetEditing()
{
    Shown = 0;
    EditText.fill(0);
    Caret = 0;
    CurrentPage = 0;
    EditFont = CandidateFont = 0x8001;
    EditFont2 = CandidateFont2 = 0;
    EditColor = 0;
    CandidateColor = 0x001F;
    CandidateHighlight = 0xFFE0;
    HeldKey = HeldPaging = HeldCandidate = {};
    EditVectorSize = CandidateVectorSize = 0;
}

// ---- Fonts

void CTavi_StringInputBox::SetEditFont(uint16_t secondFont, uint16_t font, uint16_t color, uint16_t vectorSize)
{
    EditFont2 = secondFont;
    EditFont = VectorFont(font, vectorSize);
    EditColor = color;
    EditVectorSize = vectorSize;
}

void CTavi_StringInputBox::SetCandidateFont(uint16_t secondFont, uint16_t font, uint16_t color, uint16_t vectorSize)
{
    CandidateFont2 = secondFont;
    CandidateFont = VectorFont(font, vectorSize);
    CandidateColor = color;
    CandidateVectorSize = vectorSize;
    // Slot widths depend on the candidate font's width, so the slots are laid out again; the edit
    // font needs no layout.
    LayOutCandidates();
}

// As many slots (9 down to 2) as leave each wider than a character; else one.
void CTavi_StringInputBox::LayOutCandidates()
{
    // Without a vector size or a driver, a character is taken as 16 pixels wide and PinyinWidth is
    // left as it was.
    int32_t c = 16;
    if (CandidateVectorSize != 0) {
        // Reserves room for nine letters of pinyin at 60% of the vector size: size 20 gives 9 * 12
        // = 108.
        PinyinWidth = uint16_t(9 * (CandidateVectorSize * 6 / 10));
        c = CandidateVectorSize;
    } else if (driver_) {
        driver_->PushTextState();
        SelectCandidateFonts();
        PinyinWidth = uint16_t(9 * driver_->FontCharWidth());
        c = driver_->Gb2312CharWidth();
        driver_->PopTextState();
    }
    int32_t room = int32_t(CandidateLine.width) - PinyinWidth;
    SlotsPerLine = 1;
    SlotWidth = uint16_t(std::max(room / 2, 0));
    // Tries the most slots first: a 240-pixel line with PinyinWidth 72 leaves 168, where nine
    // slots of 18 fit 16-pixel characters. A room of 100 gives five slots of 20, because 100 / 6 =
    // 16 is not wider than a character.
    for (int32_t n = int32_t(kCandidateSlots); n >= 2; --n) {
        if (room / n > c) {
            SlotsPerLine = uint8_t(n);
            SlotWidth = uint16_t(room / n);
            return;
        }
    }
}

// ---- Text

void CTavi_StringInputBox::SetText(std::span<const uint8_t> text)
{
    EditText.fill(0);
    size_t n = 0;
    // Copying stops at a zero byte, at kKeyboardTextMax or at the span's end, and the caret goes
    // to the end.
    while (n < kKeyboardTextMax && n < text.size() && text[n] != 0) {
        EditText[n] = text[n];
        ++n;
    }
    Caret = uint8_t(n);
}

std::vector<uint8_t> CTavi_StringInputBox::GetText()
{
    uint16_t n = GetLength();
    Caret = uint8_t(n);
    return std::vector<uint8_t>(EditText.begin(), EditText.begin() + n);
}

uint16_t CTavi_StringInputBox::GetLength() const
{
    // The text ends at its first zero byte; a buffer without one counts as kKeyboardTextMax long.
    auto end = std::find(EditText.begin(), EditText.begin() + kKeyboardTextMax, uint8_t(0));
    return uint16_t(end - EditText.begin());
}

uint8_t CTavi_StringInputBox::Limit() const
{
    return uint8_t(std::min<size_t>(MaxLength, kKeyboardTextMax));
}

// ---- Open and close

void CTavi_StringInputBox::Open(uint16_t boxId, uint16_t x, uint16_t y, uint8_t inputType, uint8_t maxLength)
{
    if (!loaded_ || !driver_)
        return;
    // A keyboard that is already shown is closed first, restoring its screen.
    Close();
    Place(x, y);
    // Set before the edit line is drawn, so that a password shows as stars from the start.
    InputType = inputType;
    MaxLength = maxLength;
    // Only types 1-8 open; otherwise the keyboard stays closed, with InputType and MaxLength
    // already set.
    if (inputType == 0 || inputType > 8 || !SetCursorKindFor(inputType))
        return;
    Shown = 1;
    BoundBodyID = boxId;
    // Saved before the base picture is drawn, so that Close can put the screen back.
    SavePixels();
    DrawPicture(Base, Left, Top);
    uint8_t start = StartPage(inputType);
    // When its start page is missing, the keyboard shows only the base and CurrentPage stays as it
    // was.
    if (PageExists(start)) {
        DrawPage(start);
        CurrentPage = start;
    }
    Pinyin.clear();
    Candidates = {};
    FirstCandidate = 0;
    CandidateChosen = 0;
    Slots = {};
    HeldKey = HeldPaging = HeldCandidate = {};
    // An empty text shows a hint instead, which DrawHint draws only for the address types.
    if (GetLength() != 0)
        RedrawEditLine();
    else
        DrawHint();
}

void CTavi_StringInputBox::Place(uint16_t x, uint16_t y)
{
    uint16_t w = driver_->Width(), h = driver_->Height();
    // A keyboard that would reach the screen's right or bottom edge is moved back: a screen 320
    // wide with Width 200 and x 150 gives x 120, and a keyboard wider than the screen goes to 0.
    if (uint32_t(x) + Width >= w)
        x = w > Width ? uint16_t(w - Width) : 0;
    if (uint32_t(y) + Height >= h)
        y = h > Height ? uint16_t(h - Height) : 0;
    Left = x;
    Top = y;
}

// False when the type's pages are missing: the keyboard stays closed.
bool CTavi_StringInputBox::SetCursorKindFor(uint8_t type)
{
    if (type == 3) {
        driver_->SetTextCursorKind(kCursorKindGb2312);
    } else {
        // Every type but 3 needs at least one of the ASCII pages 3-5; type 6 keeps the cursor kind
        // that was set before.
        if (!PageExists(3) && !PageExists(4) && !PageExists(5))
            return false;
        if (type != 6)
            driver_->SetTextCursorKind(kCursorKindAscii);
    }
    if (EditVectorSize != 0)
        driver_->SetTextCursorKind(kCursorKindVector);
    return true;
}

// kKeyboardPages when the type's start page is missing.
uint8_t CTavi_StringInputBox::StartPage(uint8_t type) const
{
    if (type == 3)
        return PageExists(0) ? 0 : uint8_t(kKeyboardPages);
    std::array<uint8_t, 3> order = {3, 4, 5};
    // Types 1, 5, 6 and 7 start on page 5 when it exists; the other types try pages 3, 4 and then
    // 5.
    if (type == 1 || type == 5 || type == 6 || type == 7)
        order = {5, 3, 4};
    for (uint8_t page : order)
        if (PageExists(page))
            return page;
    return uint8_t(kKeyboardPages);
}

void CTavi_StringInputBox::SavePixels()
{
    ClippedRect r = ClipToScreen(Left, Top, int64_t(Left) + Width - 1, int64_t(Top) + Height - 1, driver_->Width(),
                                 driver_->Height());
    SavedPixels.clear();
    // A keyboard wholly off screen saves nothing, so Close writes nothing back.
    if (r.empty())
        return;
    SavedPixels.resize(r.PixelBytes());
    // Close writes back to these clipped coordinates, not to the keyboard's own.
    savedX1_ = r.x1, savedY1_ = r.y1, savedX2_ = r.x2, savedY2_ = r.y2;
    // A failed read leaves the buffer empty, so Close restores nothing.
    if (!driver_->ReadPixels(r.x1, r.y1, r.x2, r.y2, SavedPixels))
        SavedPixels.clear();
}

void CTavi_StringInputBox::Close()
{
    // Does nothing when hidden, so calling it again after closing has no effect.
    if (!Shown)
        return;
    Shown = 0;
    if (!driver_)
        return;
    driver_->EnableTextCursor(0);
    if (!SavedPixels.empty())
        driver_->WritePixels(savedX1_, savedY1_, savedX2_, savedY2_, SavedPixels);
}

void CTavi_StringInputBox::DrawHint()
{
    std::span<const uint8_t> hint;
    if (InputType == 7)
        hint = kIpv4Hint;
    else if (InputType == 8)
        hint = kIpv6Hint;
    else
        return;
    driver_->PushTextState();
    // The hint uses the edit font in kHintColor and is not stored in EditText; the next edit-line
    // redraw fills over it.
    SelectLineFonts(EditFont, EditFont2, kHintColor, EditVectorSize);
    driver_->DrawTextInBox(uint16_t(Left + EditLine.left), uint16_t(Top + EditLine.top), EditLine.width,
                           EditLine.height, uint16_t(hint.size()), hint, kLeftCentred);
    driver_->PopTextState();
}

// ---- Pictures and fonts

void CTavi_StringInputBox::DrawPicture(const KeyboardPicture& picture, uint16_t x, uint16_t y)
{
    if (picture.exists && picture.size != 0)
        driver_->DrawRawPicture(x, y, picture.width, picture.height, picture.offset, picture.size, picture.format);
}

void CTavi_StringInputBox::DrawPage(uint8_t page)
{
    DrawPicture(PagePictures[page], uint16_t(Left + PageOriginX), uint16_t(Top + PageOriginY));
}

void CTavi_StringInputBox::SelectEditFonts()
{
    SelectLineFonts(EditFont, EditFont2, EditColor, EditVectorSize);
}

void CTavi_StringInputBox::SelectCandidateFonts()
{
    SelectLineFonts(CandidateFont, CandidateFont2, CandidateColor, CandidateVectorSize);
}

// The vector font at its size, or the first font and then the second (GB2312) one.
void CTavi_StringInputBox::SelectLineFonts(uint16_t font, uint16_t font2, uint16_t color, uint16_t size)
{
    if (size != 0) {
        driver_->SetFont(font, color, size, size);
    } else {
        driver_->SetFont(font, color, 0, 0);
        driver_->SetFont(font2, color, 0, 0);
    }
    driver_->SetCharMode(kCharModeTransparent, 0);
}

} // namespace tavi
