#pragma once
// CTavi_BodyGif (type 0x12): a picture animation. Its frames are a run of
// resource pictures (first..last) or numbered picture files beside the
// resource file ("<stem>1", "<stem>2", ... for frames 0, 1, ...). It steps on
// its own timer while its page is shown, or shows the frame the MCU selects:
//   mode 0 automatic: runs (state 0) or stands on the first frame;
//   mode 1 static/dynamic: dynamic cycles frames 1..last, static shows frame 0;
//   mode 2 user control: shows the frame written, no timer;
//   mode 3 external: 255 animates, any other value shows that frame.
// After every `Loops` cycles (0 and 255: never) it reports to the MCU; a cycle
// that ends while a pop-up covers it is reported on the first uncovered tick.
// In merge mode it keeps the page under itself and writes itself into the
// page background buffer (255), as the picture button does.
//
// SetState and GetState are the animation's value, as the module names them;
// the view sets the common State through the base class.

#include <cstdint>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_glo.h"

namespace tavi {

// The type code: byte 0 of the record and the type byte of the reports.
inline constexpr uint8_t kBodyAnimation = 0x12;

inline constexpr uint8_t kGifAutomatic = 0;
inline constexpr uint8_t kGifStaticDynamic = 1;
inline constexpr uint8_t kGifUserControl = 2;
inline constexpr uint8_t kGifExternal = 3;
inline constexpr uint8_t kGifAnimating = 255; // mode 3's value while it animates

class CTavi_BodyGif : public CTavi_BodyGlo {
public:
    bool ReadTail(const BodyRecord& record);
    void Init() override;
    void Draw() override;
    uint8_t Update() override;
    uint32_t TimerPeriodMs() const override { return GetInterval(); }
    BodyEvent TimerStep(bool covered) override;
    uint8_t RestoreBackground() override;

    BodyEvent ApplyOp(uint8_t op, const BodyValue& value) override;
    std::optional<std::vector<uint8_t>> ReadValue() const override;
    BodyEvent WriteValue(const BodyWrite& write) override;
    PanelWriteResult WritePanelValue(const PanelWrite& write) override;
    BodyPanelFacts PanelFacts() const override;

    bool InMergeMode() const override { return MergeMode == 1; }
    bool BackgroundChanged() const override { return BackgroundMark != 0; }
    void ClearBackgroundChanged() override { BackgroundMark = 0; }
    void FreeBackground() override;

    // The value as the mode table has it; a new frame or a stop marks a redraw.
    void SetState(uint8_t value);
    uint8_t GetState() const;
    // The timer period; 0 in mode 2, which runs no timer.
    uint16_t GetInterval() const;
    // Whether the timer steps the frames (mode 0 running, 1 dynamic, 3 at 255).
    bool IsAnimating() const;
    // The highest frame: last - first, 0 when last lies before first.
    uint16_t LastFrame() const { return LastPicture > FirstPicture ? uint16_t(LastPicture - FirstPicture) : 0; }

    // ---- State, read-only

    uint8_t GetFileFrames() const { return FileFrames; }
    const std::vector<uint8_t>& GetFileStem() const { return FileStem; }
    uint16_t GetFirstPicture() const { return FirstPicture; }
    uint16_t GetFrame() const { return Frame; }
    uint16_t GetRecordInterval() const { return Interval; }
    uint16_t GetLastPicture() const { return LastPicture; }
    const std::vector<uint8_t>& GetSavedPixels() const { return SavedPixels; }
    uint8_t GetTransparent() const { return Transparent; }

private:
    uint16_t WrapFrame() const;
    bool StandsStill() const;
    void CountCycle();
    bool DrawFrame(uint16_t frame, bool putBack);
    void DrawPictureFrame(uint16_t item, bool putBack);
    bool DrawFileFrame(uint16_t frame, bool putBack);
    bool DrawFileOrWrap(bool countCycle);
    void FitToFile(uint16_t width, uint16_t height);
    void SaveBackground();
    void PutBackground();
    void MergeCopy();
    BodyEvent ValueChanged(bool passOn) const;

    uint8_t Mode = 0;
    uint8_t RecordState = 0;
    uint8_t CurrentState = 0; // mode 0: 0 running; mode 1: 1 dynamic; modes 2, 3: the frame or 255
    uint16_t Frame = 0;       // the shown frame, 0 the first picture
    uint16_t FirstPicture = 0;
    uint16_t LastPicture = 0;
    uint16_t Interval = 0;    // ms
    uint8_t Dirty = 0;
    uint8_t Loops = 0;        // cycles per report; 0 and 255 never report
    uint8_t LoopCounter = 0;
    uint8_t ReportPending = 0; // a counted cycle waits for an uncovered tick to report
    uint8_t Transparent = 0;
    uint8_t MergeMode = 0;
    uint8_t BackgroundMark = 0;
    uint8_t FileFrames = 0;
    std::vector<uint8_t> FileStem; // GBK, without a NUL
    uint8_t SizeFitted = 0;
    std::vector<uint8_t> SavedPixels; // merge mode: the page under the animation, B, G, R
};

BodyClass AnimationClass();

} // namespace tavi
