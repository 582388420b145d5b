/*
 * Loads a number keypad from a resource item, fits it onto the screen and shows it either as a
 * pop-up or as a page's placed keypad. Load must succeed first, as the open, show, hide and close
 * calls check IsLoaded. OpenAt saves the pixels under a pop-up before drawing it, and Close parses
 * the typed text into Result, then puts those pixels back. A placed keypad is drawn by ShowPlaced,
 * saves nothing and only binds or unbinds a box.
 */
#include "controls/number_keypad/number_keypad.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "display/back_bmp_driver.h"
#include "platform/byte_reader.h"
#include "resource/resource_format.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

// The definition item, little-endian.
constexpr size_t kDefWidth = 0;
constexpr size_t kDefHeight = 2;
constexpr size_t kDefBoxLeft = 4;
constexpr size_t kDefBoxTop = 6;
constexpr size_t kDefBoxRight = 8;
constexpr size_t kDefBoxBottom = 10;
constexpr size_t kDefBoxColor = 12;
constexpr size_t kDefKeyCount = 14;
constexpr size_t kDefKeys = 16;
// Each key record is four 16-bit edges (left, top, right, bottom) and then its code byte at +8.
// Example: 12 keys make an 18 + 120 = 138 byte definition, with the format byte at 136.
constexpr size_t kDefKeySize = 10;
constexpr size_t kDefFixedPart = 18; // up to the picture, without the keys

constexpr uint16_t kNoBox = 0xFFFF;

} // namespace

// ---- Load

uint8_t CTavi_NumberInputBox::Load(uint16_t identifier, uint16_t item, uint8_t mode)
{
    (void)identifier;
    // Set before the definition is read, so even a failed load unbinds the box; a failed read
    // writes no other field, and any earlier definition stays loaded.
    BoundBodyID = kNoBox;
    if (!ReadDefinition(item))
        return 0;
    ItemIndex = item;
    TextColor = uint16_t(~BoxColor);
    // The key and box coordinates just read are relative to the keypad's corner, and Position
    // shifts them by the change from Left and Top, so both must start at 0.
    Left = Top = 0;
    TextFont = kKeypadDefaultFont;
    InputMode = mode;
    Shown = 0;
    Align = kKeypadDefaultAlign;
    Input = KeypadText();
    Result = 0;
    Loaded = kKeypadLoaded;
    Placed = 0;
    KeyPressed = 0;
    saved_.Free();
    return 1;
}

// The definition must hold every key it counts and the picture format after
// them; only the first 15 keys are kept, the picture lies behind all of them.
bool CTavi_NumberInputBox::ReadDefinition(uint16_t item)
{
    const CTavi_SimulateDoc* doc = driver_.Document();
    if (!doc || item >= doc->ItemCount())
        return false;
    const ResourceItemEntry& entry = doc->Item(item);
    if (entry.type != kKeypadItemType || entry.length < kDefKeys || entry.offset < kResourceDataStart)
        return false;
    std::array<uint8_t, kDefKeys> head{};
    if (!doc->ReadResourceData(entry.offset, head))
        return false;
    const uint16_t keyCount = ByteReader(head).U16LeAt(kDefKeyCount);
    // Computed in 64 bits so a large key count cannot overflow; the picture offset must still fit
    // in 32 bits.
    const uint64_t defLength = kDefFixedPart + uint64_t(kDefKeySize) * keyCount;
    const uint64_t picture = uint64_t(entry.offset) + defLength - kResourceDataStart;
    if (entry.length < defLength || picture > std::numeric_limits<uint32_t>::max())
        return false;
    std::vector<uint8_t> bytes(defLength);
    if (!doc->ReadResourceData(entry.offset, bytes))
        return false;
    ByteReader def(bytes);
    Width = def.U16LeAt(kDefWidth);
    Height = def.U16LeAt(kDefHeight);
    BoxLeft = def.U16LeAt(kDefBoxLeft);
    BoxTop = def.U16LeAt(kDefBoxTop);
    BoxWidth = uint16_t(def.U16LeAt(kDefBoxRight) - BoxLeft);
    BoxHeight = uint16_t(def.U16LeAt(kDefBoxBottom) - BoxTop);
    BoxColor = def.U16LeAt(kDefBoxColor);
    KeyCount = uint8_t(std::min<size_t>(keyCount, kKeypadMaxKeys));
    for (size_t k = 0; k < KeyCount; ++k) {
        size_t at = kDefKeys + k * kDefKeySize;
        Keys[k] = {def.U8At(at + 8), def.U16LeAt(at), def.U16LeAt(at + 2), def.U16LeAt(at + 4), def.U16LeAt(at + 6)};
    }
    PictureFormat = def.U8At(kDefKeys + size_t(keyCount) * kDefKeySize);
    PictureOffset = uint32_t(picture);
    PictureBytes = uint32_t(entry.length - defLength);
    return true;
}

void CTavi_NumberInputBox::SetFont(uint16_t font, uint16_t color, uint16_t vectorSize)
{
    TextFont = font;
    TextColor = color;
    TextSize = vectorSize;
}

void CTavi_NumberInputBox::SetMode(uint8_t mode)
{
    if (IsLoaded())
        InputMode = mode;
}

void CTavi_NumberInputBox::SetPlacement(uint8_t placed, uint16_t x, uint16_t y)
{
    Placed = placed;
    PlaceX = x;
    PlaceY = y;
}

// ---- Placing and drawing

// Flush inside the screen's right and bottom edges; a keypad larger than
// the screen starts at its left or top edge.
void CTavi_NumberInputBox::Position(uint16_t x, uint16_t y)
{
    int32_t nx = x, ny = y;
    // Example: on a 320-wide screen, a keypad 100 wide asked at x 250 starts at 220, and one 400
    // wide starts at 0.
    if (nx + Width >= driver_.Width())
        nx = std::max(0, int32_t(driver_.Width()) - Width);
    if (ny + Height >= driver_.Height())
        ny = std::max(0, int32_t(driver_.Height()) - Height);
    // Box and keys move by the change from the previous position, so repeated calls keep them in
    // step with Left and Top.
    const int32_t dx = nx - Left, dy = ny - Top;
    BoxLeft += dx;
    BoxTop += dy;
    for (KeypadKey& key : Keys) {
        key.left += dx, key.right += dx;
        key.top += dy, key.bottom += dy;
    }
    Left = uint16_t(nx);
    Top = uint16_t(ny);
}

// Only the rows the item holds: a short picture never draws the bytes of the
// items after it.
void CTavi_NumberInputBox::DrawPicture()
{
    // Two bytes a pixel: a 100 x 60 keypad asks for 12000 bytes, cut to PictureBytes if the item
    // holds fewer.
    const uint64_t size = uint64_t(Width) * Height * 2;
    driver_.DrawRawPicture(Left, Top, Width, Height, PictureOffset,
                           uint32_t(std::min<uint64_t>(size, PictureBytes)), PictureFormat);
}

// ---- Open, show, hide, close

uint8_t CTavi_NumberInputBox::OpenAt(uint16_t boxId, uint16_t x, uint16_t y)
{
    if (!IsLoaded())
        return kKeypadNotLoaded;
    // A placed keypad already on the screen is only bound to the new box; nothing is drawn or
    // saved.
    if (Placed && Shown) {
        uint8_t result = BoundBodyID == kNoBox ? kKeypadBound : kKeypadRebound;
        BoundBodyID = boxId;
        return result;
    }
    BoundBodyID = boxId;
    Position(x, y);
    HasPoint = 0;
    KeyPressed = 0;
    // Position comes first so the saved rectangle is the final one, and the save comes before
    // DrawPicture so it holds the page, not the keypad.
    saved_.Take(driver_, ClipToScreen(Left, Top, Right(), Bottom(), driver_.Width(), driver_.Height()));
    DrawPicture();
    // An empty extent tells EraseText there is no earlier vector text to cover.
    TextExtentLast.left = TextExtentLast.right = 0;
    Shown = 1;
    Input.length = 0; // the characters behind it are never shown or parsed
    return kKeypadOpened;
}

void CTavi_NumberInputBox::ShowPlaced()
{
    if (!IsLoaded())
        return;
    // Any bound box is forgotten; only Placed 1 draws, and no pixels are saved.
    BoundBodyID = kNoBox;
    if (Placed != 1)
        return;
    Position(PlaceX, PlaceY);
    KeyPressed = 0;
    DrawPicture();
    Shown = 1;
}

// The page is being replaced: nothing is drawn or put back.
void CTavi_NumberInputBox::Hide()
{
    if (!IsLoaded() || !Placed)
        return;
    BoundBodyID = kNoBox;
    Shown = 0;
    Placed = 0;
}

void CTavi_NumberInputBox::Close()
{
    if (!IsLoaded())
        return;
    if (Placed && Shown) {
        BoundBodyID = kNoBox;
        return;
    }
    if (Shown) {
        // The text is parsed before the pixels go back, so Result holds the number once Close
        // returns.
        ParseInput();
        saved_.PutBack(driver_);
        saved_.Free();
    }
    KeyPressed = 0;
    Shown = 0;
}

void CTavi_NumberInputBox::ParseInput()
{
    KeypadParse parse = ParseKeypadText(Input.Typed(), InputMode);
    Result = parse.bits;
    // HasPoint is only set here; OpenAt clears it for each new pop-up.
    if (parse.hasPoint)
        HasPoint = 1;
}

} // namespace tavi
