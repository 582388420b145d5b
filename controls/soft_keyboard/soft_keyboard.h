#pragma once
// CTavi_StringInputBox: the soft keyboard, the module's pop-up for typing
// into a string box on a touch module. A page's keyboard element loads it
// from a resource item (type 0xE2): a base picture, up to six key pages of a
// picture and key rectangles each, an edit line, a candidate line and two
// paging keys. Opened for a box, it edits its own copy of the box's text:
// pinyin with candidates (page 0), full-width symbols (pages 1 and 2), ASCII
// letters and digits (pages 3-5) with the number, IPv4 and IPv6 checks. Its
// commit or close puts back every pixel it covered.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/soft_keyboard/pinyin_table.h"

namespace tavi {

class CTavi_BackBMPDriver;
class CTavi_SimulateDoc;

inline constexpr size_t kKeyboardPages = 6;
inline constexpr size_t kKeysPerPage = 50;
inline constexpr size_t kCandidateSlots = 9;
inline constexpr size_t kKeyboardTextMax = 128;
inline constexpr size_t kKeyboardHeaderSize = 161;
inline constexpr size_t kKeyEntrySize = 9;

// OnTouch results besides 0 (not on the keyboard).
inline constexpr uint8_t kKeyboardConsumed = 255;
inline constexpr uint8_t kKeyboardCommitted = 13;
inline constexpr uint8_t kKeyboardClosed = 27;

// The identifier the page engine gives the load.
inline constexpr uint16_t kKeyboardOwnId = 0xF000;

// A key: its code (0 ends a page's list) and rectangle, edges included.
struct KeyEntry {
    uint8_t code = 0;
    uint16_t left = 0, top = 0, right = 0, bottom = 0;
};

struct KeyboardPicture {
    bool exists = false;
    uint32_t offset = 0; // in the resource data area
    uint16_t width = 0, height = 0;
    uint8_t format = 0;
    uint32_t size = 0;
};

struct KeyboardLine {
    uint16_t left = 0, top = 0, width = 0, height = 0; // relative to the keyboard, inside it
    uint16_t background = 0;

    bool Empty() const { return width == 0 || height == 0; }
};

class CTavi_StringInputBox {
public:
    CTavi_StringInputBox() = default;
    virtual ~CTavi_StringInputBox() = default;
    CTavi_StringInputBox(const CTavi_StringInputBox&) = delete;
    CTavi_StringInputBox& operator=(const CTavi_StringInputBox&) = delete;

    // Given by the view before the first load; both stay alive while used.
    void SetDocument(const CTavi_SimulateDoc* doc) { doc_ = doc; }
    void SetDriver(CTavi_BackBMPDriver* driver) { driver_ = driver; }

    // Loads the definition of an item of type 0xE2; false (the old
    // definition kept) for another type, or a header or key lists that do
    // not fit the item.
    bool Load(uint16_t identifier, uint16_t item);
    void SetEditFont(uint16_t secondFont, uint16_t font, uint16_t color, uint16_t vectorSize);
    void SetCandidateFont(uint16_t secondFont, uint16_t font, uint16_t color, uint16_t vectorSize);

    // At most 128 bytes, up to a NUL; the caret goes behind the text.
    void SetText(std::span<const uint8_t> text);
    // The text (at most 128 bytes); the caret goes behind it.
    std::vector<uint8_t> GetText();
    uint16_t GetLength() const;

    // Opens at (x, y), moved to lie on the screen, for the box; Shown tells whether it opened.
    void Open(uint16_t boxId, uint16_t x, uint16_t y, uint8_t inputType, uint8_t maxLength);
    // kind 2 press, 3 drag, 1 release: 0, kKeyboardConsumed, kKeyboardCommitted or kKeyboardClosed.
    uint8_t OnTouch(uint8_t kind, uint16_t x, uint16_t y);
    // Puts back what the open keyboard covered; nothing when closed.
    void Close();

    bool IsShown() const { return Shown != 0; }
    bool IsLoaded() const { return loaded_; }

    // ---- Definition
    uint16_t OwnId = 0;
    uint16_t BoundBodyID = 0xFFFF;
    uint8_t Shown = 0;
    uint16_t Left = 0, Top = 0, Width = 0, Height = 0;
    KeyboardPicture Base;
    uint16_t PageOriginX = 0, PageOriginY = 0;
    std::array<KeyboardPicture, kKeyboardPages> PagePictures{};
    std::array<std::array<KeyEntry, kKeysPerPage>, kKeyboardPages> PageKeys{};
    std::array<KeyEntry, 2> PagingKeys{};
    KeyboardLine EditLine, CandidateLine;

    // ---- Editing
    uint8_t CurrentPage = 0;
    uint8_t InputType = 0;
    uint8_t MaxLength = 0;
    std::array<uint8_t, kKeyboardTextMax + 1> EditText{};
    std::array<uint16_t, kKeyboardTextMax + 1> EditAdvances{};
    uint8_t Caret = 0;

    // ---- Pinyin
    std::string Pinyin; // at most 8 letters
    std::span<const uint8_t> Candidates;
    uint8_t FirstCandidate = 0;
    uint8_t CandidateChosen = 0;
    std::array<KeyEntry, kCandidateSlots> Slots{};

    // ---- Fonts and layout
    uint16_t EditFont = 0x8001, EditFont2 = 0, EditColor = 0, EditVectorSize = 0;
    uint16_t CandidateFont = 0x8001, CandidateFont2 = 0, CandidateColor = 0x001F, CandidateVectorSize = 0;
    uint16_t CandidateHighlight = 0xFFE0;
    uint16_t PinyinWidth = 0;
    uint16_t SlotWidth = 0;
    uint8_t SlotsPerLine = 1;

    // The keys held down: page key, paging key, candidate slot (code 0 none).
    KeyEntry HeldKey, HeldPaging, HeldCandidate;

private:
    // Load steps.
    bool ReadDefinition(std::span<const uint8_t> header, uint32_t itemOffset, uint32_t itemLength);
    bool ReadKeyLists(uint32_t itemOffset, uint32_t itemLength, std::span<const uint8_t> header);
    void SizePictures(uint32_t itemLength, std::span<const uint8_t> header);
    void ResetEditing();
    void LayOutCandidates();

    // Open steps.
    void Place(uint16_t x, uint16_t y);
    bool SetCursorKindFor(uint8_t type);
    uint8_t StartPage(uint8_t type) const;
    void SavePixels();
    void DrawHint();

    // Touch.
    uint8_t FindAndHold(uint8_t kind, uint16_t x, uint16_t y, bool& acted);
    int FindPageKey(uint16_t x, uint16_t y) const;
    int FindPagingKey(uint16_t x, uint16_t y) const;
    int FindCandidate(uint16_t x, uint16_t y) const;
    void Invert(const KeyEntry& key, uint16_t color);
    KeyEntry AbsolutePageKey(int index) const;
    KeyEntry AbsolutePagingKey(int index) const;

    // Keys.
    uint8_t ActOnKey(uint8_t code);
    void Backspace();
    void ClearKey();
    uint8_t CommitKey();
    uint8_t Dismiss(uint8_t result);
    void SwitchPage(uint8_t code);
    void PreviousKey();
    void NextKey();
    void ChooseCandidate(uint8_t index);
    void PinyinPageKey(uint8_t code);
    void SymbolPageKey(uint8_t code);
    void AsciiPageKey(uint8_t code);
    void TypeLetter(uint8_t letter);
    bool InsertAtCaret(std::span<const uint8_t> bytes);
    void SetEdit(const std::string& text, size_t caret);
    std::string EditString() const;

    // Drawing.
    bool PageExists(uint8_t page) const { return page < kKeyboardPages && PagePictures[page].exists; }
    void DrawPicture(const KeyboardPicture& picture, uint16_t x, uint16_t y);
    void DrawPage(uint8_t page);
    void SelectEditFonts();
    void SelectCandidateFonts();
    void SelectLineFonts(uint16_t font, uint16_t font2, uint16_t color, uint16_t size);
    void RedrawEditLine();
    void MoveCursor();
    void RedrawCandidateLine();
    size_t CandidateCount() const { return Candidates.size() / 2; }
    uint8_t Limit() const;

    const CTavi_SimulateDoc* doc_ = nullptr;
    CTavi_BackBMPDriver* driver_ = nullptr;
    bool loaded_ = false;
    std::vector<uint8_t> SavedPixels;
    uint16_t savedX1_ = 0, savedY1_ = 0, savedX2_ = 0, savedY2_ = 0;
    uint16_t editLength_ = 0;
};

} // namespace tavi
