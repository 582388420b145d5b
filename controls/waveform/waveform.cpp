#include "controls/waveform/waveform.h"

#include <algorithm>

#include "display/back_bmp_driver.h"

namespace tavi {
namespace {

// ---- Record tail

constexpr size_t kStyle = 11;
constexpr size_t kHold = 12;
constexpr size_t kGridX = 13;
constexpr size_t kGridY = 14;
constexpr size_t kChannels = 15;
constexpr size_t kBackColor = 16;
constexpr size_t kGridColor = 18;
constexpr size_t kChannelColors = 20;
constexpr size_t kStep = 28;
constexpr size_t kSeeThrough = 29;
constexpr size_t kColumnWidth = 30;
constexpr size_t kColumnPitch = 31;

// Up to four big-endian u16 samples, each only when the value holds all of it.
WaveSample ReadSamples(std::span<const uint8_t> value)
{
    WaveSample samples{};
    ByteReader r(value);
    for (size_t i = 0; i < kWaveMaxChannels; ++i)
        samples[i] = value.size() >= 2 * (i + 1) ? r.U16BeAt(2 * i) : 0;
    return samples;
}

} // namespace

// ---- Build

bool CTavi_BodyWaveForm::ReadTail(const BodyRecord& record)
{
    ByteReader r = record.Reader();
    Style = r.U8At(kStyle);
    Hold = r.U8At(kHold);
    GridX = r.U8At(kGridX);
    GridY = r.U8At(kGridY);
    Channels = r.U8At(kChannels);
    Step = record.Has(kStep, 1) ? r.U8At(kStep) : 1;
    BackColor = r.U16BeAt(kBackColor);
    GridColor = r.U16BeAt(kGridColor);
    for (size_t i = 0; i < kWaveMaxChannels; ++i)
        ChannelColors[i] = r.U16BeAt(kChannelColors + 2 * i);
    if (record.Has(kColumnPitch, 2)) {
        SeeThrough = r.U8At(kSeeThrough);
        ColumnWidth = r.U8At(kColumnWidth);
        ColumnPitch = r.U16BeAt(kColumnPitch);
    }
    Init();
    return true;
}

// ---- Init

// More than four channels are four; a chart without room for a sample (no
// step, no pitch, no channel, no width or height) keeps none.
void CTavi_BodyWaveForm::Init()
{
    Channels = std::min(Channels, kWaveMaxChannels);
    if (IsColumns() && Step)
        --Step; // the record gives the gap between a sample's columns plus one
    Height = Y1 - Y0 + 1;
    Capacity = ComputeCapacity();
    Shown.Reset(Capacity, Channels);
    Held.Reset(Capacity, Channels);
    LineThickness = 2;
    HeldPending = 0;
}

uint16_t CTavi_BodyWaveForm::ComputeCapacity() const
{
    int64_t width = int64_t(X1) - X0 + 1;
    if (width <= 0 || Height <= 0 || Channels == 0)
        return 0;
    int64_t capacity = 0;
    if (!IsColumns()) {
        capacity = Step ? width / Step : 0;
    } else if (ColumnPitch) {
        int64_t group = int64_t(ColumnWidth) * Channels + int64_t(Step) * (Channels - 1);
        capacity = width / ColumnPitch + (width % ColumnPitch >= group ? 1 : 0);
    }
    return uint16_t(std::min<int64_t>(capacity, 0xFFFF));
}

// ---- Draw

void CTavi_BodyWaveForm::Draw()
{
    Updated = 0;
    ClippedRect r = ScreenRect();
    if (IsHidden() || r.empty())
        return;
    HeldPending = 0;
    if (!IsSeeThrough())
        Driver->FillRect565(r.x1, r.y1, r.x2, r.y2, BackColor);
    DrawGrid();
    for (uint16_t k = 0; k < Held.Count(); ++k)
        Shown.Append(Held.SampleAt(k));
    Held.Clear();
    DrawCurves(Shown);
}

void CTavi_BodyWaveForm::DrawGrid()
{
    ClippedRect r = ScreenRect();
    for (int64_t x = X0; GridX && x <= r.x2; x += GridX)
        Driver->FillRect565(uint16_t(x), r.y1, uint16_t(x), r.y2, GridColor);
    for (int64_t y = Y1; GridY && y >= r.y1; y -= GridY) {
        if (y <= r.y2)
            Driver->FillRect565(r.x1, uint16_t(y), r.x2, uint16_t(y), GridColor);
    }
}

int32_t CTavi_BodyWaveForm::SampleX(uint16_t k) const
{
    int32_t offset = int32_t(k) * Step;
    return Style == kWaveLinesFromRight ? X1 - offset : X0 + offset;
}

int32_t CTavi_BodyWaveForm::ColumnX(uint16_t k, uint8_t channel) const
{
    return X0 + int32_t(k) * ColumnPitch + int32_t(channel) * (ColumnWidth + Step);
}

// Every column, or every channel's line from its first sample to its last.
void CTavi_BodyWaveForm::DrawCurves(const WaveSamples& samples)
{
    for (uint8_t ch = 0; ch < samples.Channels(); ++ch) {
        for (uint16_t k = 0; k < samples.Count(); ++k) {
            if (IsColumns())
                DrawColumnChange(k, ch, 0, samples.At(ch, k));
            else if (k > 0)
                DrawSegment(SampleX(k - 1), SampleY(samples.At(ch, k - 1)), SampleX(k),
                            SampleY(samples.At(ch, k)), ChannelColors[ch]);
        }
    }
}

// The part of a column between its old and its new top (0: no column).
void CTavi_BodyWaveForm::DrawColumnChange(uint16_t k, uint8_t ch, int32_t oldV, int32_t newV)
{
    int32_t x = ColumnX(k, ch);
    if (newV > oldV)
        FillColumn(x, SampleY(uint16_t(newV)), x + ColumnWidth, SampleY(uint16_t(oldV)), ChannelColors[ch]);
    else if (newV < oldV)
        EraseColumn(x, SampleY(uint16_t(oldV)), x + ColumnWidth, SampleY(uint16_t(newV)));
}

// The last sample of a chart that is not yet full.
void CTavi_BodyWaveForm::DrawNewest()
{
    uint16_t k = uint16_t(Shown.Count() - 1);
    for (uint8_t ch = 0; ch < Shown.Channels(); ++ch) {
        if (IsColumns())
            DrawColumnChange(k, ch, 0, Shown.At(ch, k));
        else if (k > 0)
            DrawSegment(SampleX(k - 1), SampleY(Shown.At(ch, k - 1)), SampleX(k), SampleY(Shown.At(ch, k)),
                        ChannelColors[ch]);
    }
}

// From the chart on screen to the new one: columns change by what differs;
// lines are erased whole before the new ones are drawn, so that no erase
// wipes a pixel of a new line.
void CTavi_BodyWaveForm::RedrawDifference(const WaveSamples& before, const WaveSamples& after)
{
    if (IsColumns()) {
        uint16_t positions = std::max(before.Count(), after.Count());
        for (uint8_t ch = 0; ch < after.Channels(); ++ch)
            for (uint16_t k = 0; k < positions; ++k)
                DrawColumnChange(k, ch, k < before.Count() ? before.At(ch, k) : 0,
                                 k < after.Count() ? after.At(ch, k) : 0);
        return;
    }
    for (uint8_t ch = 0; ch < before.Channels(); ++ch)
        for (uint16_t k = 1; k < before.Count(); ++k)
            EraseSegment(SampleX(k - 1), SampleY(before.At(ch, k - 1)), SampleX(k), SampleY(before.At(ch, k)));
    DrawCurves(after);
}

// ---- Samples

uint8_t CTavi_BodyWaveForm::AddSamples(const WaveSample& samples, bool covered)
{
    if (Capacity == 0)
        return 0;
    WaveSample s{};
    for (uint8_t ch = 0; ch < Channels; ++ch)
        s[ch] = uint16_t(std::min<int32_t>(samples[ch], Height - 1));
    if (!ShowsSamples() || Hold || covered) {
        if (Hold) {
            Held.Append(s);
            return 0;
        }
        if (covered) {
            Held.Append(s);
            HeldPending = 1;
            return 0;
        }
        for (uint16_t k = 0; k < Held.Count(); ++k) // held ones are older: they go first
            Shown.Append(Held.SampleAt(k));
        Held.Clear();
        Shown.Append(s);
        return 0;
    }
    if (Held.Count()) {
        Held.Append(s);
        return DrawHeld();
    }
    if (!Shown.Full()) {
        Shown.Append(s);
        DrawNewest();
        return 1;
    }
    WaveSamples scrolled = Shown;
    scrolled.Append(s);
    RedrawDifference(Shown, scrolled);
    Shown = std::move(scrolled);
    return 1;
}

// The newest shown samples followed by the held ones, capacity at most.
uint8_t CTavi_BodyWaveForm::DrawHeld()
{
    if (!ShowsSamples() || Held.Count() == 0)
        return 0;
    WaveSamples next = Shown;
    for (uint16_t k = 0; k < Held.Count(); ++k)
        next.Append(Held.SampleAt(k));
    RedrawDifference(Shown, next);
    Shown = std::move(next);
    Held.Clear();
    HeldPending = 0;
    return 1;
}

// ---- Update

uint8_t CTavi_BodyWaveForm::Update()
{
    Updated = 0;
    if (!HeldPending)
        return 0;
    return DrawHeld() ? kUpdateDrawn : 0;
}

// Only a chart on the screen draws what it held; one of a page not shown
// keeps it for its next page show.
bool CTavi_BodyWaveForm::DrawPending()
{
    return DrawHeld() != 0;
}

// ---- Line write

BodyEvent CTavi_BodyWaveForm::WriteValue(const BodyWrite& write)
{
    BodyEvent event;
    event.drew = AddSamples(ReadSamples(write.value), write.covered) != 0;
    event.refresh = true;
    return event;
}

// ---- Panel write

PanelWriteResult CTavi_BodyWaveForm::WritePanelValue(const PanelWrite& write)
{
    PanelWriteResult result;
    for (uint16_t v : write.fields.data) {
        result.packet.push_back(uint8_t(v >> 8));
        result.packet.push_back(uint8_t(v));
    }
    result.event = WriteValue(BodyWrite{result.packet, false, write.covered});
    return result;
}

BodyPanelFacts CTavi_BodyWaveForm::PanelFacts() const
{
    return {.subMode = Channels};
}

// ---- The control-data page

namespace {

constexpr EditionText kPanelKind = {"波形控件,可设置%d条波形线数据", "WaveForm Ctrl,%d wave line data can be set"};

// The page's data fields carry one sample per channel.
PanelKindRow PanelRow(uint8_t)
{
    return {.kind = &kPanelKind, .field = PanelField::Wave, .settable = true};
}

} // namespace

// ---- Descriptor

BodyClass WaveFormClass()
{
    return {
        .type = kBodyWaveForm,
        .build = BuildWithTail<CTavi_BodyWaveForm>,
        .timerAtShow = false,
        .stopTimerOnRelease = false,
        .takesText = false,
        .actionTrigger = ActionTrigger::None,
        .ownsPopup = false,
        .mirroredReport = MirroredReport::None,
        .logName = {" 波形控件", " WaveForm Ctrl"},
        .panel = {.row = PanelRow, .shown = PanelShowNothing, .value = PanelSendFields},
    };
}

} // namespace tavi
