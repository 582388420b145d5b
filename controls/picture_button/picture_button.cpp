#include "controls/picture_button/picture_button.h"

#include "controls/merge_background.h"
#include "display/back_bmp_driver.h"
#include "display/picture_item.h"

namespace tavi {
namespace {

// ---- Record tail

constexpr size_t kKind = 11;
constexpr size_t kLook = 12;
constexpr size_t kUpPicture = 13;
constexpr size_t kDownPicture = 15;
constexpr size_t kToggleState = 17;
constexpr size_t kLink = 19; // toggle kinds only
constexpr size_t kReportToMcu = 21;
constexpr size_t kDisabledPicture = 22;
constexpr size_t kTransparent = 24;
constexpr size_t kMergeMode = 25;

constexpr uint8_t kLookSwap = 0;
constexpr uint8_t kLookFrameMax = 8;
constexpr uint8_t kLookScreenCut = 9;
constexpr uint16_t kNoPicture = 0xFFFF;
constexpr uint16_t kInvert = 0xFFFF;
constexpr uint8_t kKindReportRelease = 0x01;
constexpr uint8_t kKindReportPress = 0x02;
constexpr uint8_t kTouchPicturesChanged = 0x80;

constexpr uint8_t kItemJpeg = 0x20;
constexpr uint8_t kItemPng = 0x21;
constexpr uint8_t kItemBgra = 0x22;

// The picture types a disabled picture may have (palette 4 and 8 bits,
// RGB565, run-length, JPEG, PNG, raw BGRA); a 1-bit picture is not one.
bool IsDisabledPictureType(uint8_t type)
{
    switch (type) {
    case 4: case 8: case 0x10: case 0x11: case kItemJpeg: case kItemPng: case kItemBgra: return true;
    default: return false;
    }
}

} // namespace

// ---- Build

bool CTavi_BodyBitmapButton::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    Kind = r.U8At(kKind);
    Look = r.U8At(kLook);
    UpPicture = r.U16BeAt(kUpPicture);
    DownPicture = r.U16BeAt(kDownPicture);
    ToggleValue = r.U8At(kToggleState);
    Init();
    if (record.Has(kReportToMcu, 1))
        ReportToMcu = r.U8At(kReportToMcu);
    DisabledPicture = record.Has(kDisabledPicture, 2) ? r.U16BeAt(kDisabledPicture) : kNoPicture;
    Transparent = r.U8At(kTransparent);
    MergeMode = r.U8At(kMergeMode);
    if (!IsPushButton() && record.Has(kLink, 2))
        LinkBodyID = r.U16BeAt(kLink);
    return true;
}

// ---- Init

void CTavi_BodyBitmapButton::Init()
{
    PressState = kPressIdle;
    BackgroundMark = 0;
}

// ---- Draw

void CTavi_BodyBitmapButton::Draw()
{
    Updated = 0;
    if (ScreenRect().empty())
        return;
    if (InMergeMode())
        SaveBackground();
    if (IsHidden())
        return;
    if (TouchEnabled)
        PressState = kPressIdle;
    else if (PressState == kPressEnterHeld || PressState == kPressClicked)
        PressState = kPressHeld;
    if (State == kBodyDisabled && DisabledPictureUsable())
        DrawPictureItem(DisabledPicture, false, 0);
    else
        DrawPictureItem(CurrentPicture(), false, Transparent);
    Dirty = 0;
    if (PressState == kPressHeld)
        DrawFocusFrame(*this);
}

// The page under the button, from the page background buffer.
void CTavi_BodyBitmapButton::SaveBackground()
{
    SavePageUnder(*Driver, ScreenRect(), SavedPixels);
}

void CTavi_BodyBitmapButton::PutBackground()
{
    PutPageBack(*Driver, ScreenRect(), SavedPixels); // kept in merge mode only
}

uint16_t CTavi_BodyBitmapButton::CurrentPicture() const
{
    return IsPushButton() || !IsOn() ? UpPicture : DownPicture;
}

bool CTavi_BodyBitmapButton::DisabledPictureUsable() const
{
    const ResourceItemEntry* entry = DisabledPicture == kNoPicture ? nullptr
                                                                   : FindItem(Driver->Document(), DisabledPicture);
    return entry && IsDisabledPictureType(entry->type);
}

// A picture at the button's corner: look 9 cuts it from a screen-sized
// picture at the button's position; PNG, raw BGRA and transparent pictures
// get the background put back under them first when putBack says so. An item
// the document does not have draws nothing.
void CTavi_BodyBitmapButton::DrawPictureItem(uint16_t item, bool putBack, uint8_t transparent)
{
    ClippedRect r = ScreenRect();
    if (LookNibble() == kLookScreenCut) {
        Driver->DrawPictureCrop(r.x1, r.y1, uint16_t(r.width), uint16_t(r.height), r.x1, r.y1, item, 0);
    } else {
        const ResourceItemEntry* entry = FindItem(Driver->Document(), item);
        if (!entry)
            return;
        bool png = entry->type == kItemPng || entry->type == kItemBgra;
        if (putBack && (png || (transparent && entry->type != kItemJpeg)))
            PutBackground();
        if (entry->type == kItemJpeg)
            Driver->DrawJpeg(r.x1, r.y1, item, {}, nullptr, nullptr);
        else if (png)
            Driver->DrawPng(r.x1, r.y1, item, {}, nullptr, nullptr);
        else
            Driver->DrawPicture(r.x1, r.y1, item, transparent);
    }
    picturesChanged_ = true;
    MergeCopy();
}

void CTavi_BodyBitmapButton::MergeCopy()
{
    if (!InMergeMode())
        return;
    CopyIntoPage(*Driver, ScreenRect());
    BackgroundMark = 1;
}

bool CTavi_BodyBitmapButton::IsInvertedLook() const
{
    uint8_t look = LookNibble();
    return look != kLookSwap && look != kLookScreenCut;
}

// The inverted frame or inside of the pressed look; drawing it again removes it.
void CTavi_BodyBitmapButton::InvertLook()
{
    uint8_t look = LookNibble();
    int64_t inset = Look >> 4;
    int64_t x1 = X0 + inset, y1 = Y0 + inset, x2 = X1 - inset - 1, y2 = Y1 - inset - 1;
    if (!IsInvertedLook() || x2 < x1 || y2 < y1)
        return;
    if (look <= kLookFrameMax) {
        Driver->DrawSelectFrame(ToCoord(x1), ToCoord(y1), ToCoord(x2), ToCoord(y2), look);
        return;
    }
    Driver->XorRect(ToCoord(x1), ToCoord(y1), ToCoord(x2), ToCoord(y2), kInvert);
    picturesChanged_ = true;
    if (InMergeMode()) {
        Driver->XorBackupRect(ToCoord(x1), ToCoord(y1), ToCoord(x2), ToCoord(y2), kInvert);
        BackgroundMark = 1;
    }
}

void CTavi_BodyBitmapButton::DrawState(bool pressed)
{
    if (IsHidden() || ScreenRect().empty())
        return;
    if (IsInvertedLook()) {
        InvertLook();
        if (!pressed && !IsPushButton())
            DrawPictureItem(CurrentPicture(), true, Transparent);
    } else if (IsPushButton()) {
        DrawPictureItem(pressed ? DownPicture : UpPicture, true, Transparent);
    } else if (pressed) {
        DrawPictureItem(IsOn() ? UpPicture : DownPicture, true, Transparent); // the state it switches to
    }
}

// ---- Touch

uint8_t CTavi_BodyBitmapButton::OnTouch(TouchEvent& touch)
{
    if (IsRadioOn())
        return kTouchNotMine; // until a value write or a link switches it off
    bool inside = touch.x >= X0 && touch.x <= X1 && touch.y >= Y0 && touch.y <= Y1;
    bool release = touch.kind == kTouchRelease;
    picturesChanged_ = false;
    if (PressState == kPressHeld && (!inside || release))
        return CompleteClick(touch);
    if (!inside || release || (PressState != kPressIdle && PressState != kPressHeld))
        return kTouchNotMine;
    if (PressState == kPressHeld)
        return kTouchHeld;
    DrawState(true);
    PressState = kPressHeld;
    touch.reportCode = PressCode();
    touch.bodyId = BodyID;
    touch.state = ToggleValue;
    return kTouchConsumed | (picturesChanged_ ? kTouchPicturesChanged : 0);
}

// The release of a touch, inside or dragged out: a toggle switches.
uint8_t CTavi_BodyBitmapButton::CompleteClick(TouchEvent& touch)
{
    if (!IsPushButton())
        Switch();
    DrawState(false);
    PressState = kPressIdle;
    touch.reportCode = ReleaseCode();
    touch.bodyId = BodyID;
    touch.state = ToggleValue;
    return kTouchConsumed | (picturesChanged_ ? kTouchPicturesChanged : 0);
}

uint8_t CTavi_BodyBitmapButton::PressCode() const
{
    return IsPushButton() && (Kind & kKindReportPress) ? kReportPressed : 0;
}

// Toggles always report their release, push buttons when their kind asks.
uint8_t CTavi_BodyBitmapButton::ReleaseCode() const
{
    return !IsPushButton() || (Kind & kKindReportRelease) ? kReportReleased : 0;
}

// A report (code, toggle state); a toggle's new state goes to its links.
BodyEvent CTavi_BodyBitmapButton::ReportEvent(uint8_t code) const
{
    BodyEvent event;
    if (code) {
        event.report = ReportOf(BodyID, Type, code, ToggleValue);
        if (!IsPushButton())
            event.passOn = BodyValue::Integer(ToggleValue);
    }
    event.followUp = true;
    return event;
}

BodyEvent CTavi_BodyBitmapButton::TouchResult(uint8_t result, const TouchEvent& touch)
{
    BodyEvent event = ReportEvent(touch.reportCode);
    if (event.report)
        event.report->d[1] = uint8_t(touch.state);
    event.drew = (result & kTouchConsumed) != 0;
    return event;
}

// ---- Focus and keys

uint16_t CTavi_BodyBitmapButton::SetFocus(bool on, uint8_t numberKeyMode)
{
    (void)numberKeyMode;
    MoveKeyFocus(*this, PressState, on);
    return 1;
}

uint16_t CTavi_BodyBitmapButton::OnKey(const KeyInput& key)
{
    if (key.key != kModuleKeyEnter || IsRadioOn())
        return 0;
    switch (key.event) {
    case kKeyEventClick:
    case kKeyEventPress:
        return PressByEnter(*this, PressState, key.event, PressCode());
    case kKeyEventRelease:
        if (PressState != kPressEnterHeld)
            return 0;
        if (!IsPushButton())
            Switch();
        PressState = kPressHeld;
        DrawState(false);
        return kKeyHandled | ReleaseCode();
    default:
        return 0;
    }
}

BodyEvent CTavi_BodyBitmapButton::KeyResult(uint16_t result)
{
    if (result == 0)
        return BodyEvent::Refused();
    BodyEvent event = ReportEvent(uint8_t(result & kKeyReportCode));
    if (result & kKeyStartTimer) {
        event.timer = BodyTimer::Start;
        event.timerPeriodMs = kKeyClickMs;
    }
    event.drew = true;
    return event;
}

// ---- Update and the key timer

// A pending redraw (a new toggle state) waits while the button is held; a
// click waiting for its key timer is left to the timer.
uint8_t CTavi_BodyBitmapButton::Update()
{
    Updated = 0;
    if (!Dirty || IsHidden() || ScreenRect().empty() || PressState == kPressClicked)
        return 0;
    if (TouchEnabled ? PressState != kPressIdle : PressState == kPressEnterHeld)
        return 0;
    if (PressState == kPressHeld)
        DrawFocusFrame(*this);
    DrawPictureItem(CurrentPicture(), true, Transparent);
    Dirty = 0;
    if (PressState == kPressHeld)
        DrawFocusFrame(*this);
    return kUpdateDrawn;
}

// The end of an Enter click: a toggle switches, the released look is drawn.
// A tick that finds no click pending stops the timer.
BodyEvent CTavi_BodyBitmapButton::TimerStep(bool covered)
{
    (void)covered;
    if (PressState != kPressClicked) {
        BodyEvent idle;
        idle.timer = BodyTimer::Stop;
        return idle;
    }
    if (!IsPushButton())
        Switch();
    DrawState(false);
    PressState = kPressHeld;
    BodyEvent event = ReportEvent(ReleaseCode());
    event.drew = true;
    event.timer = BodyTimer::Stop;
    return event;
}

// ---- Page engine: hide, release, enable

uint8_t CTavi_BodyBitmapButton::RestoreBackground()
{
    return RestoreMergedPage(InMergeMode(), Driver, ScreenRect(), SavedPixels, BackgroundMark);
}

void CTavi_BodyBitmapButton::FreeBackground()
{
    FreeMergedPage(SavedPixels, BackgroundMark);
}

// Only a button on the screen draws: one of a page not shown keeps its new
// State for its next page show.
uint8_t CTavi_BodyBitmapButton::DrawEnableState()
{
    if (!OnScreen || IsHidden() || ScreenRect().empty() || !DisabledPictureUsable())
        return 0;
    if (State == kBodyDisabled) {
        if (PressState != kPressIdle && (TouchEnabled || PressState != kPressHeld))
            InvertLook();
        if (PressState != kPressIdle && !TouchEnabled)
            DrawFocusFrame(*this);
        PressState = kPressIdle;
        DrawPictureItem(DisabledPicture, true, 0);
    } else {
        DrawPictureItem(CurrentPicture(), true, Transparent);
    }
    MergeCopy();
    return 1;
}

// ---- Value operations

bool CTavi_BodyBitmapButton::SetState(uint8_t state)
{
    if (IsPushButton() || state == ToggleValue)
        return false;
    ToggleValue = state;
    Dirty = 1;
    return true;
}

BodyEvent CTavi_BodyBitmapButton::ApplyOp(uint8_t op, const BodyValue& value)
{
    if (IsPushButton())
        return {};
    switch (op) {
    case kOpReset: SetState(0); break;
    case kOpAdd: SetState(1); break;
    case kOpSubtract: SetState(0); break;
    case kOpSet: SetState(uint8_t(SetInteger(value))); break;
    default: return {};
    }
    BodyEvent event;
    event.refresh = true;
    event.passOn = BodyValue::Integer(ToggleValue);
    return event;
}

std::optional<uint8_t> CTavi_BodyBitmapButton::ToggleState() const
{
    if (IsPushButton())
        return std::nullopt;
    return ToggleValue;
}

// ---- Line read and write

// A push button has no state to read: FF FF alone, as a control without a value.
std::optional<std::vector<uint8_t>> CTavi_BodyBitmapButton::ReadValue() const
{
    if (IsPushButton())
        return std::nullopt;
    return std::vector<uint8_t>{ToggleValue};
}

// A new state is reported to the page actions only (never sent) and handed on.
// A push button's write ends here, before the steps after a write.
BodyEvent CTavi_BodyBitmapButton::WriteValue(const BodyWrite& write)
{
    if (IsPushButton())
        return BodyEvent::Ignored();
    if (write.value.empty())
        return BodyEvent::Refused();
    BodyEvent event;
    event.refresh = true;
    if (!SetState(write.value[0]))
        return event;
    event.report = ReportOf(BodyID, Type, kReportReleased, ToggleValue);
    event.reportLocal = true;
    event.passOn = BodyValue::Integer(ToggleValue);
    return event;
}

// ---- Panel write

// The page does not switch a radio button off; the module gets the write all the same.
PanelWriteResult CTavi_BodyBitmapButton::WritePanelValue(const PanelWrite& write)
{
    PanelWriteResult result;
    if (IsPushButton())
        return result;
    uint8_t state = uint8_t(write.value);
    result.packet = {state};
    result.event = BodyEvent{};
    if (Kind == kButtonRadio && state == 0)
        return result;
    BodyWrite line;
    line.value = result.packet;
    line.covered = write.covered;
    result.event = WriteValue(line);
    return result;
}

BodyPanelFacts CTavi_BodyBitmapButton::PanelFacts() const
{
    return {.subMode = Kind, .state = GetState()};
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelToggle = {"位图按钮控件,乒乓开关属性,可设置状态", "BMPButton Ctrl,Toggle switch,Settable state"};
constexpr EditionText kPanelRadio = {"位图按钮控件,乒乓开关(单选)属性,可设置状态",
                                     "BMPButton Ctrl,Toggle switch(Radio),Settable state"};
constexpr EditionText kPanelPush = {"位图按钮控件,无可设置数据", "BMPButton Ctrl,No settable data"};

bool HoldsState(uint8_t kind)
{
    return kind == kButtonToggle || kind == kButtonRadio;
}

PanelKindRow PanelRow(uint8_t kind)
{
    if (kind == kButtonToggle)
        return PanelValueRow(kPanelToggle, PanelField::Radios, true);
    if (kind == kButtonRadio)
        return PanelValueRow(kPanelRadio, PanelField::Radios, true);
    return {.kind = &kPanelPush, .selectable = true};
}

PanelShownValues PanelShown(const BodyPanelFacts& facts)
{
    if (!HoldsState(facts.subMode))
        return {};
    return {.stateChoice = facts.state};
}

// A toggle or radio button takes the radio choice; a push button no write.
std::optional<uint32_t> PanelValue(const BodyPanelFacts& facts, PanelEntry& entry)
{
    if (!HoldsState(facts.subMode))
        return std::nullopt;
    return uint32_t(entry.stateChoice);
}

} // namespace

// ---- Descriptor

BodyClass PictureButtonClass()
{
    return {
        .type = kBodyPictureButton,
        .build = BuildWithTail<CTavi_BodyBitmapButton>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = false,
        .actionTrigger = ActionTrigger::ToggleState,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::StateSet,
        .logName = {" 位图按钮控件", " BitmapButton Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShown, .value = PanelValue},
    };
}

} // namespace tavi
