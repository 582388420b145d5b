#include "controls/qr_display/qr_display.h"

#include <algorithm>

#include "controls/qr/qr_encoder.h"
#include "display/back_bmp_driver.h"

namespace tavi {
namespace {

// ---- Record tail (payload offsets)

constexpr size_t kLeaveMargins = 11;
constexpr size_t kLightColor = 12;
constexpr size_t kDarkColor = 14;
constexpr size_t kSharedText = 16;
constexpr size_t kSourceId = 17;   // a shared display
constexpr size_t kMaxLength = 19;  // the others
constexpr size_t kTextLength = 21;
constexpr size_t kText = 23;

} // namespace

// ---- Build

// The record's text is as long as its count says, at most 4095 bytes, and
// never more than the record holds.
bool CTavi_BodyQRDisCtrl::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    LeaveMargins = r.U8At(kLeaveMargins);
    LightColor = r.U16BeAt(kLightColor);
    DarkColor = r.U16BeAt(kDarkColor);
    Init();
    SharedText = r.U8At(kSharedText);
    if (SharedText) {
        SourceID = r.U16BeAt(kSourceId);
        return true;
    }
    MaxLength = r.U16BeAt(kMaxLength);
    size_t held = record.payload.size() > kText ? record.payload.size() - kText : 0;
    size_t n = std::min<size_t>({r.U16BeAt(kTextLength), kQrMaxText, held});
    StoreText(r.BytesAt(kText, n));
    return true;
}

// ---- Init

// The text is encoded when the control is first drawn or written.
void CTavi_BodyQRDisCtrl::Init()
{
    SymbolSize = 0;
    Encoded = 0;
    Version = 0;
    EcLevel = 0;
    Redraw = 0;
}

// ---- Text and symbol

void CTavi_BodyQRDisCtrl::StoreText(std::span<const uint8_t> text)
{
    std::copy(text.begin(), text.end(), Text.begin());
    Text[text.size()] = 0;
    TextLength = uint16_t(text.size());
}

bool CTavi_BodyQRDisCtrl::SetText(std::span<const uint8_t> text)
{
    if (SharedText || text.size() > MaxLength || text.size() > kQrMaxText)
        return false;
    StoreText(text);
    Encode();
    return true;
}

std::span<const uint8_t> CTavi_BodyQRDisCtrl::GetText() const
{
    if (SharedText)
        return {};
    return std::span(Text).first(TextLength);
}

// A text the encoder cannot take leaves the symbol of the last one it took.
void CTavi_BodyQRDisCtrl::Encode()
{
    if (SharedText)
        return;
    if (TextLength > 0) {
        int version = 0;
        CQREncoder encoder;
        if (encoder.Encode(version, SymbolSize, GetText(), Modules, EcLevel) != 0)
            return;
        Version = uint8_t(version);
    } else {
        if (SymbolSize == 0)
            return;
        SymbolSize = 0;
        Version = 0;
    }
    Encoded = 1;
    Redraw = 1;
    MarkSharedDisplays();
}

// Shared displays of other pages draw the new symbol when their page shows.
void CTavi_BodyQRDisCtrl::MarkSharedDisplays()
{
    if (!View)
        return;
    for (const auto& body : View->ShownPageBodies()) {
        auto* qr = body->Type == kBodyQrDisplay ? dynamic_cast<CTavi_BodyQRDisCtrl*>(body.get()) : nullptr;
        if (qr && qr->SharedText && qr->SourceID == BodyID)
            qr->Redraw = 1;
    }
}

// The display whose symbol a shared one shows: a QR display with a text of its own.
CTavi_BodyQRDisCtrl* CTavi_BodyQRDisCtrl::Source() const
{
    CTavi_BodyGlo* body = View ? View->FindBody(SourceID) : nullptr;
    auto* qr = body && body->Type == kBodyQrDisplay ? dynamic_cast<CTavi_BodyQRDisCtrl*>(body) : nullptr;
    if (!qr || qr->SharedText || qr->TextLength == 0)
        return nullptr;
    return qr;
}

// ---- Draw

// The page background is already under the control; Update puts it back first.
void CTavi_BodyQRDisCtrl::Draw()
{
    Updated = 0;
    if (IsHidden() || ScreenRect().empty())
        return;
    CTavi_BodyQRDisCtrl* shown = SharedText ? Source() : (TextLength > 0 ? this : nullptr);
    if (!shown)
        return;
    if (!shown->Encoded)
        shown->Encode();
    DrawModules(shown->Modules, shown->SymbolSize);
    Redraw = 0;
}

// Only what lies on the screen: the driver would move a rectangle past an
// edge onto the last column or row.
void CTavi_BodyQRDisCtrl::FillClipped(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t color)
{
    ClippedRect r = ClipToScreen(x1, y1, x2, y2, Driver->Width(), Driver->Height());
    if (!r.empty())
        Driver->FillRect565(r.x1, r.y1, r.x2, r.y2, color);
}

// One row of modules as runs of one colour.
void CTavi_BodyQRDisCtrl::DrawModuleRow(std::span<const uint8_t> row, int64_t x, int64_t y, uint32_t scale)
{
    size_t c = 0;
    while (c < row.size()) {
        bool dark = row[c] != 0;
        size_t end = c + 1;
        while (end < row.size() && (row[end] != 0) == dark)
            ++end;
        FillClipped(x + int64_t(c * scale), y, x + int64_t(end * scale) - 1, y + scale - 1,
                    dark ? DarkColor : LightColor);
        c = end;
    }
}

void CTavi_BodyQRDisCtrl::FillMargins(int64_t ox, int64_t oy, int64_t t)
{
    if (oy > Y0)
        FillClipped(X0, Y0, X1, oy - 1, LightColor);
    if (oy + t <= Y1)
        FillClipped(X0, oy + t, X1, Y1, LightColor);
    if (ox > X0)
        FillClipped(X0, Y0, ox - 1, Y1, LightColor);
    if (ox + t <= X1)
        FillClipped(ox + t, Y0, X1, Y1, LightColor);
}

void CTavi_BodyQRDisCtrl::DrawModules(std::span<const uint8_t> modules, uint16_t size)
{
    int64_t w = int64_t(X1) - X0 + 1, h = int64_t(Y1) - Y0 + 1;
    if (size == 0 || size > kQrMaxSide || modules.size() < size_t(size) * size || w <= 0 || h <= 0 || !Driver)
        return;
    uint32_t scale = uint32_t(std::min(w, h) / size);
    if (scale == 0)
        return;
    int64_t t = int64_t(size) * scale;
    int64_t ox = X0 + (w - t) / 2, oy = Y0 + (h - t) / 2;
    for (uint16_t r = 0; r < size; ++r)
        DrawModuleRow(modules.subspan(size_t(r) * size, size), ox, oy + int64_t(r) * scale, scale);
    if (LeaveMargins == 0)
        FillMargins(ox, oy, t);
}

// ---- Update

// Redraw ends here even when there was nothing to draw (an emptied text).
uint8_t CTavi_BodyQRDisCtrl::Update()
{
    Updated = 0;
    if (!Redraw)
        return 0;
    Redraw = 0;
    ClippedRect r = ScreenRect();
    if (!IsHidden() && !r.empty())
        Driver->RestoreRectFromBackup(r.x1, r.y1, r.x2, r.y2);
    Draw();
    return kUpdateDrawn;
}

// ---- Line read and write

// The length byte and at most 120 text bytes; a shared display answers length 0.
std::optional<std::vector<uint8_t>> CTavi_BodyQRDisCtrl::ReadValue() const
{
    std::span<const uint8_t> text = GetText();
    text = text.first(std::min<size_t>(text.size(), kQrReadMax));
    std::vector<uint8_t> fields{uint8_t(text.size())};
    fields.insert(fields.end(), text.begin(), text.end());
    return fields;
}

// A real module's answer carries the text's length byte before it.
BodyEvent CTavi_BodyQRDisCtrl::WriteValue(const BodyWrite& write)
{
    std::span<const uint8_t> text = write.value;
    if (write.mirrored && !text.empty())
        text = text.subspan(1);
    if (!SetText(text))
        return BodyEvent::Refused();
    BodyEvent event;
    event.refresh = true;
    return event;
}

// ---- Panel write

// The real module judges the text for itself: it is sent even when this
// control ignores it.
PanelWriteResult CTavi_BodyQRDisCtrl::WritePanelValue(const PanelWrite& write)
{
    std::span<const uint8_t> text(write.fields.text);
    text = text.first(std::min<size_t>(text.size(), kQrPanelMax));
    PanelWriteResult result;
    result.event = BodyEvent{};
    result.event.refresh = SetText(text);
    result.packet.assign(text.begin(), text.end());
    return result;
}

BodyPanelFacts CTavi_BodyQRDisCtrl::PanelFacts() const
{
    std::span<const uint8_t> text = GetText();
    return {.subMode = SharedText, .text = {text.begin(), text.end()}};
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelShared = {"二维码显示控件，数据共享，不可设置", "QRDisCtrl,Data sharing options.Not settable"};
constexpr EditionText kPanelOwn = {"二维码显示控件,可设置字符串", "QRDisCtrl,Settable string"};

// The kind byte is SharedText: a shared text is not the page's to set.
PanelKindRow PanelRow(uint8_t shared)
{
    return shared ? PanelKindRow{.kind = &kPanelShared} : PanelValueRow(kPanelOwn, PanelField::Text);
}

PanelShownValues PanelShown(const BodyPanelFacts& facts)
{
    return {.text = facts.subMode ? std::vector<uint8_t>{} : facts.text};
}

} // namespace

// ---- Descriptor

BodyClass QrDisplayClass()
{
    return {
        .type = kBodyQrDisplay,
        .build = BuildWithTail<CTavi_BodyQRDisCtrl>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = false,
        .actionTrigger = ActionTrigger::None,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::None,
        .logName = {" 二维码显示控件", " QRDis Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShown, .value = PanelSendFields},
    };
}

} // namespace tavi
