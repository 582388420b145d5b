// The drop-down list's open list: where it lies beside the control, how it
// is drawn over the saved screen pixels and put back, and its touch (rows,
// paging, the choice).

#include <algorithm>
#include <array>

#include "controls/drop_down_list/drop_down_list.h"
#include "display/back_bmp_driver.h"
#include "display/text_state.h"

namespace tavi {
namespace {

// "<< Up  " and ">> Down", the paging rows (the same in both editions).
constexpr std::array<uint8_t, 7> kPageUpText = {0x3C, 0x3C, 0x20, 0x55, 0x70, 0x20, 0x20};
constexpr std::array<uint8_t, 7> kPageDownText = {0x3E, 0x3E, 0x20, 0x44, 0x6F, 0x77, 0x6E};

constexpr int32_t kListMargin = 5;   // from the list's edges to its rows
constexpr int32_t kListPadding = 10; // the list's height beyond its rows; its width beyond the control's
constexpr uint16_t kItemTextColor = 0x0000;
constexpr uint16_t kRowXor = 0xFFFF;
constexpr uint8_t kItemAlign = 0x10;   // left, middle
constexpr uint8_t kPagingAlign = 0x11; // centred
constexpr uint8_t kCharPlain = kAlignCentre << 4;

int64_t Clamp(int64_t v, int64_t size)
{
    return std::clamp<int64_t>(v, 0, std::max<int64_t>(size - 1, 0));
}

} // namespace

// ---- Layout, computed wide and clamped to the screen

// Right of the control when it fits, else left of it, else against the
// screen's right edge; it shares one column with the control.
void CTavi_BodyComboxSel::LayoutColumns()
{
    int64_t w = Driver ? Driver->Width() : 0;
    int64_t d = int64_t(X1) - X0 + kListPadding;
    int64_t x0 = w - 1 - d, x1 = w - 1;
    if (X1 + d < w) {
        x0 = X1;
        x1 = X1 + d;
    } else if (d <= X0) {
        x0 = X0 - d;
        x1 = X0;
    }
    ListX0 = int32_t(Clamp(x0, w));
    ListX1 = int32_t(Clamp(x1, w));
}

// Down when there is more room below the control's top than above its bottom.
void CTavi_BodyComboxSel::LayoutDirection()
{
    int64_t h = Driver ? Driver->Height() : 0;
    ListDown = int64_t(Y1) < h - Y0 - 1 ? 1 : 0;
}

// All items when they fit; else the most item rows that fit between the two
// paging rows, from the selection on.
void CTavi_BodyComboxSel::LayoutRows()
{
    if (ItemCount == 0)
        return;
    int64_t h = Driver ? Driver->Height() : 0;
    int64_t p = Pitch(), n = ItemCount;
    int64_t room = ListDown ? h - Y0 - 1 : int64_t(Y1);
    int64_t height = n * p + kListPadding;
    if (height <= room) {
        ListPaged = 0;
        FirstShown = 0;
        LastShown = uint8_t(n - 1);
        windowRows_ = uint8_t(n);
    } else {
        int64_t k = room >= 2 * p + kListPadding ? std::min((room - kListPadding) / p - 2, n - 1) : 0;
        height = (k + 2) * p + kListPadding;
        ListPaged = 1;
        FirstShown = Selection == kComboNoSelection ? 0 : Selection;
        LastShown = uint8_t(FirstShown + k - 1);
        windowRows_ = uint8_t(k);
    }
    int64_t y0 = ListDown ? Y0 : Y1 - height;
    int64_t y1 = ListDown ? Y0 + height : Y1;
    ListY0 = int32_t(Clamp(y0, h));
    ListY1 = int32_t(Clamp(y1, h));
}

bool CTavi_BodyComboxSel::Relayout()
{
    bool closed = CloseList();
    LayoutColumns();
    LayoutDirection();
    LayoutRows();
    if (State != kBodyDisabled)
        Changed = 1;
    return closed;
}

ClippedRect CTavi_BodyComboxSel::ListScreenRect() const
{
    if (!Driver)
        return {};
    return ClipToScreen(ListX0, ListY0, ListX1, ListY1, Driver->Width(), Driver->Height());
}

// ---- Opening and closing

void CTavi_BodyComboxSel::OpenList()
{
    EditState = kComboChoosing;
    ListPressed = 0;
    Highlight = kComboNoSelection;
    ClippedRect list = ListScreenRect();
    if (!Driver || list.empty())
        return;
    Driver->PushTextState();
    Driver->PushDrawState();
    SavedBlock.Free();
    SavedBlock.Take(*Driver, list);
    Driver->FillRect565(list.x1, list.y1, list.x2, list.y2, ListBackColor);
    Driver->SetDrawMode(1, ListFrameColor);
    Driver->DrawRectangle(list.x1, list.y1, list.x2, list.y2, false);
    DrawListRows(false);
    Driver->PopDrawState();
    Driver->PopTextState();
}

// The block stays for the next opening.
bool CTavi_BodyComboxSel::CloseList()
{
    if (State == kBodyDisabled || EditState != kComboChoosing || SavedBlock.empty() || !Driver)
        return false;
    SavedBlock.PutBack(*Driver);
    EditState = kComboIdle;
    return true;
}

// The item rows of the window, and with paging the two paging rows around them.
void CTavi_BodyComboxSel::DrawListRows(bool itemsOnly)
{
    SelectFonts(kItemTextColor);
    Driver->SetCharMode(kCharPlain, ListBackColor);
    uint8_t first = ListPaged ? 1 : 0;
    if (ListPaged && !itemsOnly) {
        DrawPagingRow(0, kPageUpText);
        DrawPagingRow(uint8_t(windowRows_ + 1), kPageDownText);
    }
    for (uint8_t i = 0; i < windowRows_; ++i)
        DrawItemRow(uint8_t(first + i), int32_t(FirstShown) + i);
}

// A row past the last item shows the list's background.
void CTavi_BodyComboxSel::DrawItemRow(uint8_t row, int32_t index)
{
    std::optional<ClippedRect> r = RowRect(row);
    if (!r)
        return;
    if (index >= ItemCount) {
        Driver->FillRect565(r->x1, r->y1, r->x2, r->y2, ListBackColor);
        return;
    }
    Driver->FillRect565(r->x1, r->y1, r->x2, r->y2, ItemBackColor);
    const std::string& text = Items[size_t(index)];
    Driver->DrawTextInBox(r->x1, r->y1, uint16_t(r->width - 1), uint16_t(ItemHeight + 2), kComboMaxItemBytes,
                          {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, kItemAlign);
}

void CTavi_BodyComboxSel::DrawPagingRow(uint8_t row, std::span<const uint8_t> text)
{
    std::optional<ClippedRect> r = RowRect(row);
    if (r)
        Driver->DrawTextInBox(r->x1, r->y1, uint16_t(r->width - 1), uint16_t(ItemHeight + 2), kComboMaxItemBytes,
                              text, kPagingAlign);
}

// A row's fill: ItemHeight + 3 lines from its top, 5 pixels in from the
// list's sides; none when it does not lie wholly inside the list.
std::optional<ClippedRect> CTavi_BodyComboxSel::RowRect(uint8_t row) const
{
    int64_t top = int64_t(ListY0) + kListMargin + int64_t(row) * Pitch();
    int64_t bottom = top + ItemHeight + 2;
    int64_t left = int64_t(ListX0) + kListMargin, right = int64_t(ListX1) - kListMargin;
    if (!Driver || bottom > ListY1 || right < left)
        return std::nullopt;
    ClippedRect r = ClipToScreen(left, top, right, bottom, Driver->Width(), Driver->Height());
    if (r.empty())
        return std::nullopt;
    return r;
}

void CTavi_BodyComboxSel::XorRow(uint8_t row)
{
    std::optional<ClippedRect> r = RowRect(row);
    if (r)
        Driver->XorRect(r->x1, r->y1, r->x2, r->y2, kRowXor);
}

// ---- Touch while the list is open

uint8_t CTavi_BodyComboxSel::RowAt(uint16_t y) const
{
    int64_t p = Pitch();
    int64_t boundary = int64_t(ListY0) + kListMargin + p;
    uint8_t row = 0;
    while (y >= boundary && boundary + p < ListY1 && row < kComboNoSelection - 1) {
        boundary += p;
        ++row;
    }
    return row;
}

bool CTavi_BodyComboxSel::InList(const TouchEvent& touch) const
{
    return touch.x >= ListX0 && touch.x <= ListX1 && touch.y >= ListY0 && touch.y <= ListY1;
}

// A press holds a row; the release on the same row takes it. The highlight
// does not follow the finger.
uint8_t CTavi_BodyComboxSel::TouchOpenList(TouchEvent& touch)
{
    bool pressing = touch.kind == kTouchPress || touch.kind == kTouchDrag;
    if (!InList(touch)) {
        if (ListPressed && Highlight != kComboNoSelection && Driver)
            XorRow(Highlight);
        ListPressed = 0;
        Highlight = kComboNoSelection;
        return kTouchNotMine;
    }
    if (!ListPressed) {
        if (!pressing)
            return kTouchHeld;
        Highlight = RowAt(touch.y);
        if (Driver)
            XorRow(Highlight);
        ListPressed = 1;
        return kTouchConsumed;
    }
    if (pressing)
        return kTouchHeld;
    ListPressed = 0;
    if (Highlight == kComboNoSelection)
        return kTouchHeld;
    uint8_t held = Highlight;
    Highlight = kComboNoSelection;
    if (Driver)
        XorRow(held);
    if (RowAt(touch.y) == held)
        TakeRow(held, touch);
    return kTouchConsumed;
}

// A paging row moves the window by one item; an item row chooses its item.
// With no item row between the paging rows nothing happens.
void CTavi_BodyComboxSel::TakeRow(uint8_t row, TouchEvent& touch)
{
    int32_t item = int32_t(FirstShown) + row;
    if (ListPaged) {
        if (windowRows_ == 0 || row > windowRows_ + 1)
            return;
        if (row == 0 && FirstShown > 0)
            return PageBy(-1);
        if (row == windowRows_ + 1 && LastShown < ItemCount - 1)
            return PageBy(1);
        item = uint8_t(FirstShown + row - 1);
    }
    if (item >= ItemCount)
        return;
    Selection = uint8_t(item);
    Changed = 1;
    CloseList();
    touch.reportCode = kReportReleased;
    touch.bodyId = BodyID;
}

void CTavi_BodyComboxSel::PageBy(int delta)
{
    FirstShown = uint8_t(FirstShown + delta);
    LastShown = uint8_t(LastShown + delta);
    if (!Driver)
        return;
    Driver->PushTextState();
    Driver->PushDrawState();
    DrawListRows(true);
    Driver->PopDrawState();
    Driver->PopTextState();
}

} // namespace tavi
