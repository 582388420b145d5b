#pragma once
// CTavi_BodyQRDisCtrl (type 0x17): a text shown as a QR Code symbol at level
// L, as large as a whole number of pixels per module allows, centred in the
// rectangle, in the record's dark and light colours; the rest of the
// rectangle may be filled with the light colour. The text is the control's
// own (from its record, replaced by value writes), or it shows the symbol of
// another QR display named by its BodyID.

#include <array>
#include <cstdint>
#include <span>

#include "controls/body_class.h"
#include "controls/body_directory.h"
#include "controls/body_glo.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyQrDisplay = 0x17;

inline constexpr uint16_t kQrMaxText = 4095;
inline constexpr uint16_t kQrMaxSide = 177;
// What a read (0xE0) answers of the text, and what the data page sends.
inline constexpr uint16_t kQrReadMax = 120;
inline constexpr uint16_t kQrPanelMax = 121;

class CTavi_BodyQRDisCtrl : public CTavi_BodyGlo {
public:
    // The directory of the view the display finds its source in.
    void TakeContext(const BodyContext& context) { View = context.bodies; }
    bool ReadTail(const BodyRecord& record);
    void Init() override;
    void Draw() override;
    uint8_t Update() override;

    // A value write: ignored (false) for a shared display and a text longer
    // than MaxLength or 4095 bytes.
    bool SetText(std::span<const uint8_t> text);
    // The control's own text; empty for a shared display.
    std::span<const uint8_t> GetText() const;
    void Encode();
    void DrawModules(std::span<const uint8_t> modules, uint16_t size);

    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;

    // ---- State, read-only

    uint16_t GetDarkColor() const { return DarkColor; }
    uint8_t GetEncoded() const { return Encoded; }
    uint8_t GetLeaveMargins() const { return LeaveMargins; }
    uint16_t GetLightColor() const { return LightColor; }
    uint16_t GetMaxLength() const { return MaxLength; }
    const std::array<uint8_t, kQrMaxSide * kQrMaxSide>& GetModules() const { return Modules; }
    uint8_t GetRedraw() const { return Redraw; }
    uint8_t GetSharedText() const { return SharedText; }
    uint16_t GetSourceID() const { return SourceID; }
    uint16_t GetSymbolSize() const { return SymbolSize; }
    const std::array<uint8_t, kQrMaxText + 1>& GetTextBuffer() const { return Text; }
    uint16_t GetTextLength() const { return TextLength; }
    uint8_t GetVersion() const { return Version; }

private:
    void StoreText(std::span<const uint8_t> text);
    CTavi_BodyQRDisCtrl* Source() const;
    void MarkSharedDisplays();
    void FillClipped(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t color);
    void DrawModuleRow(std::span<const uint8_t> row, int64_t x, int64_t y, uint32_t scale);
    void FillMargins(int64_t ox, int64_t oy, int64_t t);

    BodyDirectory* View = nullptr; // not owned; none outside a view
    uint8_t LeaveMargins = 0;
    uint8_t SharedText = 0;
    uint16_t LightColor = 0xFFFF;
    uint16_t DarkColor = 0;
    uint16_t MaxLength = 0;
    uint16_t TextLength = 0;
    uint16_t SourceID = kNoBody;
    std::array<uint8_t, kQrMaxText + 1> Text{};
    std::array<uint8_t, kQrMaxSide * kQrMaxSide> Modules{};
    uint16_t SymbolSize = 0;
    uint8_t Redraw = 0;
    uint8_t Version = 0;
    uint8_t EcLevel = 0;
    uint8_t Encoded = 0;
};

BodyClass QrDisplayClass();

} // namespace tavi
