#pragma once
// CTavi_NumberInputBox: the module's number keypad. Its picture, its keys and
// the rectangle of the typed text come from a resource item of type 0xE1; a
// page's keypad element (0x50) loads it. It opens beside a tapped number box
// as a pop-up that saves and puts back the pixels it covers and collects a
// number, or a page places it for good, and then its keys act as module keys
// on the focused box. The view owns exactly one.
//
// Files: number_keypad.cpp (load, placing, open, close), number_keypad_touch.cpp
// (the keys and the typed text), keypad_text.cpp (the text rules and the parse).

#include <array>
#include <cstdint>

#include "controls/number_keypad/keypad_text.h"
#include "controls/saved_pixels.h"
#include "display/text_state.h"

namespace tavi {

class CTavi_BackBMPDriver;

inline constexpr uint8_t kKeypadItemType = 0xE1;
inline constexpr uint16_t kKeypadLoaded = 0xAA55;
inline constexpr size_t kKeypadMaxKeys = 15;
inline constexpr uint16_t kKeypadDefaultFont = 0x8001; // built-in 8 x 16 ASCII
inline constexpr uint8_t kKeypadDefaultAlign = 0x12;   // right, vertically centred

// OpenAt results.
inline constexpr uint8_t kKeypadNotLoaded = 0;
inline constexpr uint8_t kKeypadOpened = 1;
inline constexpr uint8_t kKeypadBound = 2;   // a placed keypad, no box bound before
inline constexpr uint8_t kKeypadRebound = 3; // a placed keypad that was bound to another box

// OnTouch: consumed; a placed keypad's key comes back as code | kKeypadPlacedKey.
inline constexpr uint8_t kKeypadConsumed = 0xFF;
inline constexpr uint8_t kKeypadPlacedKey = 0x80;

// One key, edges included; absolute screen pixels once the keypad has a position.
struct KeypadKey {
    uint8_t code = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool Holds(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

class CTavi_NumberInputBox {
public:
    // The driver draws the keypad and gives the document its item is read from.
    explicit CTavi_NumberInputBox(CTavi_BackBMPDriver& driver) : driver_(driver) {}
    virtual ~CTavi_NumberInputBox() = default;
    CTavi_NumberInputBox(const CTavi_NumberInputBox&) = delete;
    CTavi_NumberInputBox& operator=(const CTavi_NumberInputBox&) = delete;

    // 1 loaded; 0 when the item is not a keypad definition or is too short
    // for its keys. The identifier is not used.
    uint8_t Load(uint16_t identifier, uint16_t item, uint8_t mode);
    void SetFont(uint16_t font, uint16_t color, uint16_t vectorSize);
    void SetMode(uint8_t mode);
    // The page's placement (its keypad element with LEN 15 or more).
    void SetPlacement(uint8_t placed, uint16_t x, uint16_t y);
    // kKeypadNotLoaded, kKeypadOpened, kKeypadBound or kKeypadRebound.
    uint8_t OpenAt(uint16_t boxId, uint16_t x, uint16_t y);
    // kind 2 press, 3 drag, 1 release. 0 not on the keypad; kKeypadConsumed;
    // 13 commit (the result is ready); 27 close; another code: a key the
    // keypad does not act on. A placed keypad: kKeypadConsumed while no box
    // is bound, else code | kKeypadPlacedKey.
    uint8_t OnTouch(uint8_t kind, uint16_t x, uint16_t y);
    const uint32_t* GetValuePtr() const { return &Result; }
    // A pop-up parses its text and puts back what it covered; a placed keypad forgets its box.
    void Close();
    void ShowPlaced();
    void Hide();
    void ParseInput();

    bool IsLoaded() const { return Loaded == kKeypadLoaded; }
    // The keypad's rectangle on the screen, corners included.
    int32_t Right() const { return int32_t(Left) + Width - 1; }
    int32_t Bottom() const { return int32_t(Top) + Height - 1; }

    uint16_t BoundBodyID = 0xFFFF;
    uint16_t Left = 0, Top = 0;
    uint16_t Width = 0, Height = 0;
    int32_t BoxLeft = 0, BoxTop = 0;
    uint16_t BoxWidth = 0, BoxHeight = 0;
    uint16_t ItemIndex = 0;
    uint32_t PictureOffset = 0; // in the resource data area
    uint32_t PictureBytes = 0;  // what the item holds after the definition
    uint16_t BoxColor = 0;
    uint16_t TextColor = 0;
    uint8_t PictureFormat = 0;
    uint16_t TextFont = kKeypadDefaultFont;
    uint8_t Align = kKeypadDefaultAlign;
    uint8_t InputMode = 0;
    KeypadText Input;           // InputText and InputLength
    uint32_t Result = 0;
    uint8_t HasPoint = 0;
    uint8_t Shown = 0;
    uint8_t KeyCount = 0;
    uint16_t Loaded = 0;
    uint16_t TextSize = 0;      // vector-font pixel size; 0 for bitmap fonts
    uint8_t Placed = 0;
    uint16_t PlaceX = 0, PlaceY = 0;
    TextExtent TextExtentLast;  // the typed text drawn last
    uint8_t KeyPressed = 0;
    std::array<KeypadKey, kKeypadMaxKeys> Keys{};
    KeypadKey PressedKey;

private:
    bool ReadDefinition(uint16_t item);
    void Position(uint16_t x, uint16_t y);
    void DrawPicture();
    bool StrictlyInside(int32_t x, int32_t y) const;
    uint8_t PressOrDrag(int32_t x, int32_t y);
    uint8_t Release();
    void InvertKey(const KeypadKey& key);
    void ActOnKey(uint8_t code);
    void RedrawText(const KeypadText& before);
    void EraseText(const KeypadText& before);

    CTavi_BackBMPDriver& driver_;
    SavedPixels saved_;
};

} // namespace tavi
