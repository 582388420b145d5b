#pragma once
// CTavi_BodyComboxSel: the drop-down list (type 0x25). It holds up to 50
// short texts and shows the chosen one; its value is the chosen index (255
// none). A tap opens the list of items beside it (its own pop-up: the view
// opens it through OpenOwnPopup and closes it through OnPopupClosed), paged
// by "<< Up  " and ">> Down" rows when the items do not fit; module keys
// step through the items in the control itself (drop_down_keys.cpp). The
// list's layout, drawing and touch are drop_down_open_list.cpp.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/saved_pixels.h"
#include "controls/text_box.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyDropDownList = 0x25;

inline constexpr uint8_t kComboMaxItems = 50;
inline constexpr size_t kComboMaxItemBytes = 24;
inline constexpr uint8_t kComboNoSelection = 255;

// EditState.
inline constexpr uint8_t kComboIdle = 0;
inline constexpr uint8_t kComboFocused = 1; // key focus, or pressed by touch
inline constexpr uint8_t kComboChoosing = 2; // the list open (touch), or choosing by keys

// OnTouch: consumed, and the view is to open the list.
inline constexpr uint8_t kTouchOpenList = 3;

// OnKey: low byte 0 not for the list, 0xFF taken, 0x5A a choice confirmed;
// bit 8 drawn.
inline constexpr uint16_t kComboKeyTaken = 0x00FF;
inline constexpr uint8_t kComboKeyConfirmed = 0x5A;
inline constexpr uint16_t kComboKeyDrew = 0x0100;

// SetFocus: bit 0 drawn, bit 7 run the update pass.
inline constexpr uint16_t kComboFocusDrew = 0x01;
inline constexpr uint16_t kComboFocusUpdatePass = 0x80;

class CTavi_BodyComboxSel : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);
    void Init() override;
    void Draw() override;
    uint8_t OnTouch(TouchEvent& touch) override;
    BodyEvent TouchResult(uint8_t result, const TouchEvent& touch) override;
    uint16_t SetFocus(bool on, uint8_t numberKeyMode) override;
    BodyEvent FocusResult(uint16_t result) override;
    uint16_t OnKey(const KeyInput& key) override;
    BodyEvent KeyResult(uint16_t result) override;
    uint8_t Update() override;
    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;
    bool ShowsFocus() const override { return EditState == kComboFocused; }
    uint8_t FrameWidth() const override { return FrameKindWidth(FrameKind); }
    std::optional<ClippedRect> OpenOwnPopup() override;
    bool OwnsListPopup() const override { return true; }
    void OnPopupClosed() override { CloseList(); }

    // ---- The list's own operations

    // The factory's: the first 24 bytes of text (up to a NUL) as the next item.
    void AddItem(std::span<const uint8_t> text);
    // The value write: 255 none, an index past the items the last one.
    void SetSel(uint8_t index);
    uint8_t GetSel() const { return Selection; }
    void UseBodyHeight();
    // True when an open list had to be closed for it.
    bool ApplyVectorFont();
    // Draws the list and saves what it covers (the view, after OnTouch gave 3).
    void OpenList();
    // Puts back what the open list covered; false while disabled, not open or nothing saved.
    bool CloseList();
    // The list's rectangle on the screen.
    ClippedRect ListScreenRect() const;
    // The number of item rows the list shows (between the paging rows when paged).
    uint8_t WindowRows() const { return windowRows_; }

    // For the tests: forgets a pending redraw.
    void ClearChangedForTest() { Changed = 0; }

    // ---- State, read-only

    uint8_t GetAlign() const { return Align; }
    uint8_t GetChanged() const { return Changed; }
    uint8_t GetEditState() const { return EditState; }
    uint8_t GetFirstShown() const { return FirstShown; }
    uint16_t GetFontId() const { return FontId; }
    uint8_t GetHighlight() const { return Highlight; }
    uint16_t GetItemBackColor() const { return ItemBackColor; }
    uint8_t GetItemCount() const { return ItemCount; }
    uint16_t GetItemHeight() const { return ItemHeight; }
    const std::array<std::string, kComboMaxItems>& GetItems() const { return Items; }
    uint8_t GetLastShown() const { return LastShown; }
    uint16_t GetListBackColor() const { return ListBackColor; }
    uint8_t GetListDown() const { return ListDown; }
    uint8_t GetListPaged() const { return ListPaged; }
    uint8_t GetListPressed() const { return ListPressed; }
    int32_t GetListX0() const { return ListX0; }
    int32_t GetListX1() const { return ListX1; }
    int32_t GetListY0() const { return ListY0; }
    int32_t GetListY1() const { return ListY1; }
    uint16_t GetSecondFontId() const { return SecondFontId; }
    const std::string& GetShownText() const { return ShownText; }
    uint8_t GetTouchLook() const { return TouchLook; }
    uint16_t GetVectorPixelSize() const { return VectorPixelSize; }

private:
    // Layout (drop_down_open_list.cpp).
    void LayoutColumns();
    void LayoutDirection();
    void LayoutRows();
    // All three steps, closing an open list first; true when it closed one.
    bool Relayout();
    uint16_t MeasureItemHeight();
    int32_t Pitch() const { return int32_t(ItemHeight) + 4; }

    // Drawing the control.
    std::string SelectedText() const;
    uint8_t TextInset() const;
    void SelectFonts(uint16_t color);
    void DrawText();
    void DrawBackground();
    void RenewBackground();
    void FillInside(int32_t inset, bool fill);
    void DrawFocusFrame();
    void DrawPressedLook();
    void XorChoice();

    // The open list.
    void DrawListRows(bool itemsOnly);
    void DrawItemRow(uint8_t row, int32_t index);
    void DrawPagingRow(uint8_t row, std::span<const uint8_t> text);
    std::optional<ClippedRect> RowRect(uint8_t row) const;
    void XorRow(uint8_t row);
    uint8_t RowAt(uint16_t y) const;
    bool InList(const TouchEvent& touch) const;
    uint8_t TouchOpenList(TouchEvent& touch);
    void TakeRow(uint8_t row, TouchEvent& touch);
    void PageBy(int delta);

    // Keys (drop_down_keys.cpp).
    uint16_t ChoosingKey(uint8_t key);
    uint16_t ShowChoice(uint8_t index);

    // Values.
    BodyEvent ChoiceEvent() const;

    uint8_t windowRows_ = 0;

    uint8_t Changed = 0;
    uint8_t EditState = kComboIdle;
    uint8_t TouchLook = 0;
    uint8_t FrameKind = 0;
    uint16_t FrameColor = 0;
    uint16_t BackColor = 0;
    uint16_t FontId = 0xFFFF;
    uint16_t SecondFontId = 0xFFFF;
    uint16_t TextColor = 0;
    uint8_t Align = 0;
    uint8_t ItemCount = 0;
    uint8_t Selection = kComboNoSelection;
    std::string ShownText;
    std::array<std::string, kComboMaxItems> Items;
    int32_t ListX0 = 0, ListX1 = 0, ListY0 = 0, ListY1 = 0; // on the screen, corners included
    uint16_t ListFrameColor = 0;
    uint16_t ListBackColor = 0;
    uint16_t ItemBackColor = 0;
    uint16_t ItemHeight = 0;
    uint8_t ListDown = 1;
    uint8_t ListPaged = 0;
    uint8_t FirstShown = 0, LastShown = 0;
    uint8_t ListPressed = 0;
    uint8_t Highlight = kComboNoSelection;
    uint16_t VectorPixelSize = 0;
    uint8_t PitchFromHeight = 0;
    SavedPixels SavedBlock; // the module's SavedPixels
};

BodyClass DropDownListClass();

} // namespace tavi
