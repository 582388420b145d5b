#include "controls/dial/dial.h"

#include <algorithm>

#include "display/back_bmp_driver.h"
#include "display/frame_canvas.h"
#include "display/sine_table.h"
#include "resource/resource_format.h"
#include "resource/simulate_doc.h"

namespace tavi {
namespace {

// ---- Record tail (payload offsets)

constexpr size_t kNeedleKind = 11;
constexpr size_t kBackPicture = 12;
constexpr size_t kCentreX = 14;
constexpr size_t kCentreY = 16;
constexpr size_t kStartAngle = 18;
constexpr size_t kEndAngle = 20;
constexpr size_t kMaximum = 22;
constexpr size_t kNeedleWidth = 24;
constexpr size_t kNeedleLength = 25;
constexpr size_t kNeedleColor = 27;
constexpr size_t kNeedlePicture = 29;
constexpr size_t kPivotX = 31;
constexpr size_t kPivotY = 33;
constexpr size_t kLink = 35;
constexpr size_t kReportToMcu = 37;  // LEN 39 or more
constexpr size_t kTransparent = 38;  // LEN 40 or more
constexpr size_t kShortestPayload = 37; // LEN 38

constexpr uint32_t kFullTurn = 3600;
constexpr double kSineOne = 1024.0;

} // namespace

// ---- Build

bool CTavi_BodyDashboard::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    if (record.payload.size() < kShortestPayload)
        return false;
    NeedleKind = r.U8At(kNeedleKind);
    BackPicture = r.U16BeAt(kBackPicture);
    CentreX = r.U16BeAt(kCentreX);
    CentreY = r.U16BeAt(kCentreY);
    StartAngle = r.U16BeAt(kStartAngle);
    EndAngle = r.U16BeAt(kEndAngle);
    Maximum = r.U16BeAt(kMaximum);
    NeedleWidth = r.U8At(kNeedleWidth);
    NeedleLength = r.U16BeAt(kNeedleLength);
    NeedleColor = r.U16BeAt(kNeedleColor);
    NeedlePicture = r.U16BeAt(kNeedlePicture);
    PivotX = r.U16BeAt(kPivotX);
    PivotY = r.U16BeAt(kPivotY);
    Init();
    if (record.payload.size() > kReportToMcu)
        ReportToMcu = r.U8At(kReportToMcu);
    if (record.payload.size() > kTransparent)
        Transparent = r.U8At(kTransparent);
    LinkBodyID = r.U16BeAt(kLink);
    return true;
}

// ---- Init

// Equal angles sweep a full turn. Angles of 3600 and more (outside the
// format) still give a sweep of at most one turn past the start, never a
// negative one.
void CTavi_BodyDashboard::Init()
{
    Value = 0;
    int64_t sweep = int64_t(EndAngle) - StartAngle;
    if (StartAngle >= EndAngle)
        sweep += kFullTurn;
    if (sweep < 0)
        sweep = (sweep % kFullTurn + kFullTurn) % kFullTurn;
    Sweep = uint32_t(sweep);
}

// ---- Draw

uint16_t CTavi_BodyDashboard::NeedleAngle() const
{
    uint64_t turned = Maximum ? uint64_t(Sweep) * Value / Maximum : 0;
    return uint16_t((StartAngle + turned) % kFullTurn);
}

void CTavi_BodyDashboard::LineNeedleTip(uint16_t angle, double& x, double& y) const
{
    double c = CosineOf(angle), s = SineOf(angle);
    for (int32_t length = NeedleLength; length >= 0; --length) {
        x = CentreX - length * c / kSineOne;
        y = CentreY - length * s / kSineOne;
        if (x >= 0 && y >= 0)
            return;
    }
}

// Only an item the file has is asked for its type.
bool CTavi_BodyDashboard::IsArgbItem(uint16_t item) const
{
    const CTavi_SimulateDoc* doc = Driver ? Driver->Document() : nullptr;
    if (!doc || item >= doc->ItemCount())
        return false;
    uint8_t type = doc->Item(item).type;
    return type == uint8_t(ResourceItemType::Png) || type == uint8_t(ResourceItemType::Bgra32);
}

void CTavi_BodyDashboard::DrawBackground()
{
    uint16_t x = ToCoord(X0), y = ToCoord(Y0);
    if (IsArgbItem(BackPicture))
        Driver->DrawPng(x, y, BackPicture, {}, nullptr, nullptr);
    else
        Driver->DrawPicture(x, y, BackPicture, Transparent);
}

void CTavi_BodyDashboard::DrawLineNeedle(uint16_t angle)
{
    double x = CentreX, y = CentreY;
    LineNeedleTip(angle, x, y);
    Driver->SetDrawMode(NeedleWidth, NeedleColor);
    Driver->DrawLine(ToCoord(int64_t(X0) + CentreX), ToCoord(int64_t(Y0) + CentreY), ToCoord(int64_t(X0 + x)),
                     ToCoord(int64_t(Y0 + y)));
}

// The picture turns counterclockwise for a positive angle, the needle's
// angle grows clockwise.
void CTavi_BodyDashboard::DrawPictureNeedle(uint16_t angle)
{
    if (NeedlePicture == kNoPicture)
        return;
    uint16_t turn = uint16_t((kFullTurn - angle) % kFullTurn);
    uint16_t x = ToCoord(int64_t(X0) + CentreX), y = ToCoord(int64_t(Y0) + CentreY);
    if (IsArgbItem(NeedlePicture))
        Driver->DrawPngRotated(x, y, PivotX, PivotY, NeedlePicture, turn);
    else
        Driver->DrawPictureRotated(x, y, PivotX, PivotY, NeedlePicture, turn);
}

void CTavi_BodyDashboard::DrawNeedle()
{
    uint16_t angle = NeedleAngle();
    if (NeedleKind == 0)
        DrawLineNeedle(angle);
    else
        DrawPictureNeedle(angle);
}

void CTavi_BodyDashboard::Draw()
{
    Updated = 0;
    if (IsHidden() || ScreenRect().empty())
        return;
    if (BackPicture == kNoPicture) {
        Dirty = 0;
        return;
    }
    DrawBackground();
    DrawNeedle();
    Dirty = 0;
}

// ---- Update

// A picture with transparent parts (PNG, raw BGRA, or a keyed one) shows the
// old needle through it: the page background goes back first.
uint8_t CTavi_BodyDashboard::Update()
{
    Updated = 0;
    if (!Dirty)
        return 0;
    Dirty = 0;
    if (BackPicture == kNoPicture || IsHidden() || ScreenRect().empty())
        return kUpdateDrawn;
    if (IsArgbItem(BackPicture) || Transparent)
        Driver->RestoreRectFromBackup(ToCoord(X0), ToCoord(Y0), ToCoord(X1), ToCoord(Y1));
    DrawBackground();
    DrawNeedle();
    return kUpdateDrawn;
}

// ---- Value operations

bool CTavi_BodyDashboard::SetValue(uint16_t value)
{
    value = std::min(value, Maximum);
    if (value == Value)
        return false;
    Value = value;
    Dirty = 1;
    return true;
}

// The data page shows the value and the links take it, changed or not.
BodyEvent CTavi_BodyDashboard::ValueEvent() const
{
    BodyEvent event;
    event.refresh = true;
    event.passOn = BodyValue::Integer(Value);
    return event;
}

BodyEvent CTavi_BodyDashboard::ApplyOp(uint8_t op, const BodyValue& value)
{
    switch (op) {
    case kOpReset: SetValue(0); break;
    case kOpAdd: SetValue(uint16_t(SaturatingAdd(Value, value.n, 0xFFFF))); break;
    case kOpSubtract: SetValue(uint16_t(FlooredSubtract(Value, value.n))); break;
    case kOpSet: SetValue(uint16_t(SetInteger(value))); break;
    default: return {};
    }
    return ValueEvent();
}

// ---- Line read and write

std::optional<std::vector<uint8_t>> CTavi_BodyDashboard::ReadValue() const
{
    return std::vector<uint8_t>{uint8_t(Value >> 8), uint8_t(Value)};
}

// The value is taken as the module's 16-bit set takes it: its low 16 bits.
// A write without value bytes changes nothing.
BodyEvent CTavi_BodyDashboard::WriteValue(const BodyWrite& write)
{
    if (write.value.empty())
        return BodyEvent::Refused();
    SetValue(uint16_t(ReadWriteValue(write.value)));
    return ValueEvent();
}

// ---- Panel write

PanelWriteResult CTavi_BodyDashboard::WritePanelValue(const PanelWrite& write)
{
    uint16_t value = uint16_t(write.value);
    PanelWriteResult result;
    SetValue(value);
    result.event = ValueEvent();
    result.packet = {uint8_t(value >> 8), uint8_t(value)};
    return result;
}

BodyPanelFacts CTavi_BodyDashboard::PanelFacts() const
{
    return {.integer = GetValue(), .maximum = Maximum};
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelKind = {"表盘控件,可设置短整型数", "Dashboard Ctrl,Short integer number can be set"};

PanelKindRow PanelRow(uint8_t)
{
    return PanelValueRow(kPanelKind, PanelField::Integer, true);
}

// The integer cut to the maximum's low 16 bits; a negative entry is sent as it stands.
std::optional<uint32_t> PanelValue(const BodyPanelFacts& facts, PanelEntry& entry)
{
    if (int64_t(entry.integer) > int64_t(uint16_t(facts.maximum)))
        entry.integer = int32_t(uint16_t(facts.maximum));
    return uint32_t(entry.integer);
}

} // namespace

// ---- Descriptor

BodyClass DialClass()
{
    return {
        .type = kBodyDial,
        .build = BuildWithTail<CTavi_BodyDashboard>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = false,
        .actionTrigger = ActionTrigger::None,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::None,
        .logName = {" 表盘控件", " Dashboard Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShowInteger, .value = PanelValue},
    };
}

} // namespace tavi
