#pragma once
// CTavi_BodyWaveForm (type 0x11): a strip chart of up to four channels. Each
// value write adds one sample per channel, drawn as thick lines growing from
// the left (style 0) or the right (style 1), or as columns (style 2), over a
// background with an optional grid. A full chart scrolls by one sample per
// write. Samples that come while a pop-up covers the chart, or while the
// record holds them back, wait in a second buffer and are drawn in one pass
// (the next update, or the state command's op 3). Redrawing is incremental:
// an erased pixel gets its background or grid colour back.

#include <cstdint>

#include "controls/body_class.h"
#include "controls/body_glo.h"
#include "controls/waveform/wave_samples.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyWaveForm = 0x11;

inline constexpr uint8_t kWaveLinesFromLeft = 0;
inline constexpr uint8_t kWaveLinesFromRight = 1;
inline constexpr uint8_t kWaveColumns = 2;

class CTavi_BodyWaveForm : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);
    void Init() override;
    void Draw() override;
    uint8_t Update() override;

    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;
    bool DrawPending() override;

    // One sample per channel (samples beyond the channel count are ignored);
    // 1 when it drew.
    uint8_t AddSamples(const WaveSample& samples, bool covered);

    // The chart's pixel operations (waveform_strokes.cpp). A segment is a
    // Bresenham line whose every step draws LineThickness pixels across it;
    // a column spans x1..x2-1 and yTop..yEnd-1. All are clipped to the chart.
    void DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t color);
    void EraseSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void FillColumn(int32_t x1, int32_t yTop, int32_t x2, int32_t yEnd, uint16_t color);
    void EraseColumn(int32_t x1, int32_t yTop, int32_t x2, int32_t yEnd);

    bool IsColumns() const { return Style == kWaveColumns; }
    bool IsSeeThrough() const { return IsColumns() && SeeThrough == 1; }

    // ---- State, read-only

    uint16_t GetCapacity() const { return Capacity; }
    uint8_t GetChannels() const { return Channels; }
    int32_t GetHeight() const { return Height; }
    const WaveSamples& GetHeld() const { return Held; }
    uint8_t GetHeldPending() const { return HeldPending; }
    const WaveSamples& GetShown() const { return Shown; }
    uint8_t GetStep() const { return Step; }

private:
    uint16_t ComputeCapacity() const;
    int32_t SampleX(uint16_t k) const;
    int32_t ColumnX(uint16_t k, uint8_t channel) const;
    int32_t SampleY(uint16_t v) const { return Y1 - v; }
    bool ShowsSamples() const { return State == kBodyShown && OnScreen; }
    void DrawGrid();
    void DrawCurves(const WaveSamples& samples);
    void DrawNewest();
    void DrawColumnChange(uint16_t k, uint8_t ch, int32_t oldV, int32_t newV);
    void RedrawDifference(const WaveSamples& before, const WaveSamples& after);
    uint8_t DrawHeld();
    void PutBackgroundPixel(int32_t x, int32_t y);
    bool OnGrid(int32_t x, int32_t y) const;
    template <class Plot>
    void WalkSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Plot plot);

    uint8_t Style = 0;
    uint8_t Hold = 0;
    uint8_t HeldPending = 0;
    uint8_t GridX = 0;
    uint8_t GridY = 0;
    uint8_t Step = 1;
    uint8_t Channels = 1;
    uint8_t LineThickness = 2;
    uint16_t ChannelColors[kWaveMaxChannels] = {};
    uint16_t BackColor = 0;
    uint16_t GridColor = 0;
    uint16_t Capacity = 0;
    int32_t Height = 0;
    uint8_t SeeThrough = 0;
    uint8_t ColumnWidth = 0;
    uint16_t ColumnPitch = 0;
    WaveSamples Shown;
    WaveSamples Held;
};

BodyClass WaveFormClass();

} // namespace tavi
