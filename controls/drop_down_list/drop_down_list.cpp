#include "controls/drop_down_list/drop_down_list.h"

#include <algorithm>

#include "display/back_bmp_driver.h"
#include "display/text_state.h"

namespace tavi {
namespace {

// ---- Record tail (payload offsets; LEN = payload size + 1)

constexpr size_t kTouchLook = 11, kFrameKind = 12, kFrameColor = 13, kBackColor = 15, kSecondFont = 17;
constexpr size_t kFont = 19, kTextColor = 21, kListFrameColor = 23, kListBackColor = 25, kItemBackColor = 27;
constexpr size_t kAlign = 29, kItemCount = 30, kFirstItem = 31;
// After the U bytes of the items: offsets from 31 + U, and the LEN each needs (U + n).
constexpr size_t kLinkAfter = 0, kReportAfter = 2, kVectorFlagAfter = 3, kVectorSizeAfter = 4;
constexpr size_t kInitialAfter = 6, kPitchAfter = 7;
constexpr size_t kShortestLen = 32, kLinkLen = 34, kReportLen = 35, kVectorLen = 38, kInitialLen = 40;

constexpr uint16_t kVectorFontBit = 0x4000;
constexpr uint16_t kVectorFontForNone = 0xC002;
constexpr uint16_t kNoFontId = 0xFFFF;
constexpr uint8_t kLastFilledKind = 15;
constexpr uint8_t kWidestPressedFrame = 8;
constexpr uint8_t kFocusFrameWidth = 2;
constexpr uint16_t kPressedXor = 0xFFFF;
constexpr uint16_t kChoiceXor = 0xFFE0;
// Glyphs of mixed heights centred, no text background.
constexpr uint8_t kCharPlain = kAlignCentre << 4;

bool HasFrame(uint8_t kind) { return FrameKindWidth(kind) != 0; }
bool IsFilled(uint8_t kind) { return !HasFrame(kind) && kind <= kLastFilledKind; }

std::span<const uint8_t> TextBytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

// ---- Build

// Init comes before the items; the vector font, the initial index and the
// pitch after them, then the report flag and the link.
bool CTavi_BodyComboxSel::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    size_t size = record.payload.size();
    size_t len = size + 1;
    if (len < kShortestLen)
        return false;
    TouchLook = r.U8At(kTouchLook);
    FrameKind = r.U8At(kFrameKind);
    FrameColor = r.U16BeAt(kFrameColor);
    BackColor = r.U16BeAt(kBackColor);
    SecondFontId = r.U16BeAt(kSecondFont);
    FontId = r.U16BeAt(kFont);
    TextColor = r.U16BeAt(kTextColor);
    Align = r.U8At(kAlign);
    ListFrameColor = r.U16BeAt(kListFrameColor);
    ListBackColor = r.U16BeAt(kListBackColor);
    ItemBackColor = r.U16BeAt(kItemBackColor);
    VectorPixelSize = 0;
    Init();
    // Each item ends at its NUL, or at the end of the record.
    size_t at = kFirstItem;
    for (uint8_t n = r.U8At(kItemCount); n > 0 && at < size; --n) {
        auto rest = record.payload.subspan(at);
        auto nul = std::find(rest.begin(), rest.end(), uint8_t{0});
        AddItem(std::span(rest.begin(), nul));
        at += size_t(nul - rest.begin()) + (nul == rest.end() ? 0 : 1);
    }
    size_t u = at - kFirstItem;
    size_t tail = at;
    if (len >= u + kVectorLen && r.U8At(tail + kVectorFlagAfter) != 0)
        VectorPixelSize = r.U16BeAt(tail + kVectorSizeAfter);
    if (len >= u + kInitialLen) {
        SetSel(r.U8At(tail + kInitialAfter));
        PitchFromHeight = r.U8At(tail + kPitchAfter);
        UseBodyHeight();
    }
    VectorFontSize = VectorPixelSize;
    ApplyVectorFont();
    ReportToMcu = len >= u + kReportLen ? r.U8At(tail + kReportAfter) : 1;
    LinkBodyID = len >= u + kLinkLen ? r.U16BeAt(tail + kLinkAfter) : kNoBody;
    return true;
}

void CTavi_BodyComboxSel::AddItem(std::span<const uint8_t> text)
{
    if (EditState != kComboIdle || ItemCount >= kComboMaxItems)
        return;
    auto end = std::find(text.begin(), text.end(), uint8_t{0});
    size_t n = std::min<size_t>(size_t(end - text.begin()), kComboMaxItemBytes);
    Items[ItemCount++].assign(text.begin(), text.begin() + ptrdiff_t(n));
    LayoutRows();
}

void CTavi_BodyComboxSel::UseBodyHeight()
{
    int64_t height = std::abs(int64_t(Y1) - Y0);
    if (PitchFromHeight == 0 || height == 0)
        return;
    ItemHeight = uint16_t(std::min<int64_t>(height, 0xFFFF));
    Relayout();
}

bool CTavi_BodyComboxSel::ApplyVectorFont()
{
    if (VectorPixelSize == 0)
        return false;
    if (!PitchFromHeight)
        ItemHeight = VectorPixelSize;
    FontId = FontId == kNoFontId ? kVectorFontForNone : uint16_t(FontId | kVectorFontBit);
    return Relayout();
}

// ---- Init

void CTavi_BodyComboxSel::Init()
{
    EditState = kComboIdle;
    ItemCount = 0;
    Selection = kComboNoSelection;
    ShownText.clear();
    for (std::string& item : Items)
        item.clear();
    ItemHeight = MeasureItemHeight();
    LayoutColumns();
    LayoutDirection();
}

// The taller of the two fonts' glyphs; a font the driver does not take counts 0.
uint16_t CTavi_BodyComboxSel::MeasureItemHeight()
{
    if (!Driver)
        return 0;
    Driver->PushTextState();
    uint16_t ascii = Driver->SetFont(FontId, TextColor) ? Driver->FontCharHeight() : 0;
    uint16_t gb2312 = Driver->SetFont(SecondFontId, TextColor) ? Driver->Gb2312CharHeight() : 0;
    Driver->PopTextState();
    return std::max(ascii, gb2312);
}

// ---- Draw

void CTavi_BodyComboxSel::Draw()
{
    if (IsHidden())
        return;
    Changed = 0;
    Updated = 0;
    if (TouchEnabled)
        EditState = kComboIdle;
    else if (EditState == kComboChoosing)
        EditState = kComboFocused;
    if (!Driver || ScreenRect().empty())
        return;
    Driver->PushTextState();
    Driver->PushDrawState();
    DrawBackground();
    DrawText();
    if (EditState == kComboFocused)
        DrawFocusFrame();
    Driver->PopDrawState();
    Driver->PopTextState();
}

// The full draw's background: filled in resource mode 1, then the frame of
// kinds 0-8; otherwise the frame, the fill or the page by the kind.
void CTavi_BodyComboxSel::DrawBackground()
{
    ClippedRect r = ScreenRect();
    if (ResMode == 1 || IsFilled(FrameKind))
        Driver->FillRect565(r.x1, r.y1, r.x2, r.y2, BackColor);
    else if (!HasFrame(FrameKind))
        Driver->RestoreRectFromBackup(r.x1, r.y1, r.x2, r.y2);
    if (HasFrame(FrameKind)) {
        Driver->SetDrawMode(std::max<uint8_t>(FrameKind, 1), FrameColor);
        Driver->DrawRectangle(r.x1, r.y1, r.x2, r.y2, false);
    }
}

// The text step of every drawing path: the fonts, char mode 0x10, the shown
// text in the inset box.
void CTavi_BodyComboxSel::DrawText()
{
    SelectFonts(TextColor);
    Driver->SetCharMode(kCharPlain, BackColor);
    TextBox b = InsetTextBox(*this, TextInset());
    Driver->DrawTextInBox(b.x, b.y, b.width, b.height, kComboMaxItemBytes, TextBytes(ShownText), Align);
}

void CTavi_BodyComboxSel::SelectFonts(uint16_t color)
{
    if (VectorPixelSize) {
        Driver->SetFont(FontId, color, VectorPixelSize, VectorPixelSize);
        return;
    }
    Driver->SetFont(FontId, color);
    Driver->SetFont(SecondFontId, color);
}

uint8_t CTavi_BodyComboxSel::TextInset() const
{
    return HasFrame(FrameKind) ? FrameKindWidth(FrameKind) : 1;
}

void CTavi_BodyComboxSel::DrawFocusFrame()
{
    ClippedRect r = ScreenRect();
    if (!r.empty())
        Driver->DrawSelectFrame(r.x1, r.y1, r.x2, r.y2, kFocusFrameWidth);
}

// Keys choosing an item: an XOR fill of the rectangle shrunk by the text
// inset (the text box and its last column and row); drawn twice it is gone.
void CTavi_BodyComboxSel::XorChoice()
{
    if (!Driver)
        return;
    TextBox b = InsetTextBox(*this, TextInset());
    ClippedRect r = ClipToScreen(b.x, b.y, int64_t(b.x) + b.width, int64_t(b.y) + b.height, Driver->Width(),
                                 Driver->Height());
    if (!r.empty())
        Driver->XorRect(r.x1, r.y1, r.x2, r.y2, kChoiceXor);
}

std::string CTavi_BodyComboxSel::SelectedText() const
{
    return Selection < ItemCount ? Items[Selection] : std::string();
}

// ---- Touch (the open list's touch: drop_down_open_list.cpp)

// The same XOR draws and undraws it: a frame (look 1-8) or a fill (9-15) of
// the rectangle shrunk by the high nibble.
void CTavi_BodyComboxSel::DrawPressedLook()
{
    if (!Driver)
        return;
    int64_t s = TouchLook >> 4;
    ClippedRect r = ClipToScreen(X0 + s, Y0 + s, X1 - s, Y1 - s, Driver->Width(), Driver->Height());
    if (r.empty())
        return;
    uint8_t look = TouchLook & 0x0F;
    if (look <= kWidestPressedFrame)
        Driver->DrawSelectFrame(r.x1, r.y1, r.x2, r.y2, look);
    else
        Driver->XorRect(r.x1, r.y1, r.x2, r.y2, kPressedXor);
}

uint8_t CTavi_BodyComboxSel::OnTouch(TouchEvent& touch)
{
    if ((TouchLook & 0x0F) == 0)
        return kTouchNotMine;
    if (EditState == kComboChoosing)
        return TouchOpenList(touch);
    bool inside = touch.x >= X0 && touch.x <= X1 && touch.y >= Y0 && touch.y <= Y1;
    bool pressing = touch.kind == kTouchPress || touch.kind == kTouchDrag;
    if (!inside) {
        if (EditState != kComboFocused)
            return kTouchNotMine;
        DrawPressedLook();
        EditState = kComboIdle;
        return kTouchConsumed;
    }
    if (EditState == kComboIdle) {
        if (!pressing)
            return kTouchNotMine;
        DrawPressedLook();
        EditState = kComboFocused;
        return kTouchConsumed;
    }
    if (pressing)
        return kTouchHeld;
    DrawPressedLook();
    if (ItemCount == 0) {
        EditState = kComboIdle;
        return kTouchConsumed;
    }
    return kTouchOpenList;
}

// A release that opens the list asks the view for it; a choice is reported,
// handed on, and the list it closed is forgotten.
BodyEvent CTavi_BodyComboxSel::TouchResult(uint8_t result, const TouchEvent& touch)
{
    BodyEvent event;
    if (touch.reportCode == kReportReleased)
        event = ChoiceEvent();
    event.popupClosed = touch.reportCode == kReportReleased;
    event.drew = result == kTouchConsumed || result == kTouchOpenList;
    event.openPopup = result == kTouchOpenList;
    event.followUp = true;
    return event;
}

std::optional<ClippedRect> CTavi_BodyComboxSel::OpenOwnPopup()
{
    OpenList();
    return ListScreenRect();
}

// ---- Update

uint8_t CTavi_BodyComboxSel::Update()
{
    if (!Changed || (TouchEnabled == 1 ? EditState != kComboIdle : EditState == kComboChoosing))
        return 0;
    if (!Driver || IsHidden() || ScreenRect().empty())
        return 0;
    Updated = 0;
    Driver->PushTextState();
    Driver->PushDrawState();
    RenewBackground();
    ShownText = SelectedText();
    DrawText();
    Driver->PopDrawState();
    Driver->PopTextState();
    Changed = 0;
    return kUpdateDrawn;
}

// An update's background: the old text goes, the frame stays.
void CTavi_BodyComboxSel::RenewBackground()
{
    ClippedRect r = ScreenRect();
    if (ResMode == 1 && HasFrame(FrameKind)) {
        Driver->SetDrawMode(std::max<uint8_t>(FrameKind, 1), FrameColor);
        Driver->DrawRectangle(r.x1, r.y1, r.x2, r.y2, false);
        FillInside(std::max<uint8_t>(FrameKind, 1), true);
    } else if (ResMode == 1) {
        FillInside(1, true);
    } else if (HasFrame(FrameKind)) {
        FillInside(FrameKind / 2 + 1, false);
    } else if (IsFilled(FrameKind)) {
        Driver->FillRect565(r.x1, r.y1, r.x2, r.y2, BackColor);
    } else {
        Driver->RestoreRectFromBackup(r.x1, r.y1, r.x2, r.y2);
    }
}

// The rectangle shrunk by inset: filled with BackColor, or the page restored.
void CTavi_BodyComboxSel::FillInside(int32_t inset, bool fill)
{
    ClippedRect r = ClipToScreen(int64_t(X0) + inset, int64_t(Y0) + inset, int64_t(X1) - inset,
                                 int64_t(Y1) - inset, Driver->Width(), Driver->Height());
    if (r.empty())
        return;
    if (fill)
        Driver->FillRect565(r.x1, r.y1, r.x2, r.y2, BackColor);
    else
        Driver->RestoreRectFromBackup(r.x1, r.y1, r.x2, r.y2);
}

// ---- Value operations

void CTavi_BodyComboxSel::SetSel(uint8_t index)
{
    if (index == Selection || ItemCount == 0)
        return;
    if (index == kComboNoSelection) {
        Selection = kComboNoSelection;
        ShownText.clear();
    } else {
        Selection = std::min<uint8_t>(index, uint8_t(ItemCount - 1));
        ShownText = Items[Selection];
    }
    Changed = 1;
}

// The data page shows the index and the links take it.
BodyEvent CTavi_BodyComboxSel::ChoiceEvent() const
{
    BodyEvent event;
    event.report = ReportOf(BodyID, Type, Selection);
    event.refresh = true;
    event.passOn = BodyValue::Integer(Selection);
    return event;
}

// Add steps on in 8 bits up to the last item; an unchanged index does nothing more.
BodyEvent CTavi_BodyComboxSel::ApplyOp(uint8_t op, const BodyValue& value)
{
    int64_t next = Selection;
    switch (op) {
    case kOpReset: next = 0; break;
    case kOpAdd: next = std::min<int64_t>(uint8_t(Selection + value.n), int64_t(ItemCount) - 1); break;
    case kOpSubtract: next = std::max<int64_t>(int64_t(Selection) - value.n, 0); break;
    case kOpSet: next = uint8_t(SetInteger(value)); break;
    default: return {};
    }
    uint8_t before = Selection;
    if (next >= 0)
        SetSel(uint8_t(next));
    if (Selection == before)
        return {};
    BodyEvent event;
    event.refresh = true;
    event.passOn = BodyValue::Integer(Selection);
    return event;
}

// ---- Line read and write

std::optional<std::vector<uint8_t>> CTavi_BodyComboxSel::ReadValue() const
{
    return std::vector<uint8_t>{Selection};
}

// The index written: the page actions see a local report of the resulting
// selection, and the links take the index as written.
BodyEvent CTavi_BodyComboxSel::WriteValue(const BodyWrite& write)
{
    if (write.value.empty())
        return BodyEvent::Refused();
    uint8_t index = write.value[0];
    SetSel(index);
    BodyEvent event;
    event.refresh = true;
    event.report = ReportOf(BodyID, Type, Selection);
    event.reportLocal = true;
    event.passOn = BodyValue::Integer(index);
    return event;
}

// ---- Panel write

PanelWriteResult CTavi_BodyComboxSel::WritePanelValue(const PanelWrite& write)
{
    PanelWriteResult result;
    result.packet = {uint8_t(write.value)};
    BodyWrite line;
    line.value = result.packet;
    line.covered = write.covered;
    result.event = WriteValue(line);
    return result;
}

BodyPanelFacts CTavi_BodyComboxSel::PanelFacts() const
{
    return {.integer = GetSel(), .maximum = ItemCount};
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelKind = {"下拉选择控件,可设置整型数", "ComBox Ctrl,Integer number can be set"};

PanelKindRow PanelRow(uint8_t)
{
    return PanelValueRow(kPanelKind, PanelField::Integer, true);
}

// The selection cut to the item count: none below 0 or without items, the
// last item past them.
std::optional<uint32_t> PanelValue(const BodyPanelFacts& facts, PanelEntry& entry)
{
    int32_t& v = entry.integer;
    if (v < 0 || facts.maximum == 0)
        v = kComboNoSelection;
    else if (v != kComboNoSelection && int64_t(v) >= int64_t(facts.maximum))
        v = int32_t(facts.maximum) - 1;
    return uint32_t(v);
}

} // namespace

// ---- Descriptor

BodyClass DropDownListClass()
{
    return {
        .type = kBodyDropDownList,
        .build = BuildWithTail<CTavi_BodyComboxSel>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = false,
        .actionTrigger = ActionTrigger::ChosenItem,
        .ownsPopup = true,
        .mirroredReport = MirroredReport::ValueWritten,
        .logName = {" 下拉选择控件", " ComboxSel Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShowInteger, .value = PanelValue},
    };
}

} // namespace tavi
