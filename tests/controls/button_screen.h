#pragma once
// A small module screen for the touch area and picture button tests: a
// driver over its own frame buffer with the page background buffer, and a
// control built from its record through its class descriptor.

#include <memory>
#include <span>
#include <vector>

#include "controls/body_class.h"
#include "display/back_bmp_driver.h"
#include "display/frame_layout.h"

namespace tavi::test {

struct ScreenPixel {
    uint8_t b = 0, g = 0, r = 0;
    bool operator==(const ScreenPixel&) const = default;
};

class ButtonScreen {
public:
    ButtonScreen(uint16_t width = 64, uint16_t height = 48) : memory_(FrameBytes(width, height))
    {
        driver.AttachScreen(width, height, memory_);
        driver.AllocBackupBuffer();
    }
    // Fills the screen and the page background buffer with one colour.
    void Page(uint16_t color)
    {
        driver.FillRect565(0, 0, uint16_t(driver.Width() - 1), uint16_t(driver.Height() - 1), color);
        driver.SaveToBackup();
    }
    ScreenPixel Px(uint32_t x, uint32_t y, FrameBufferId id = kBufferMain) const
    {
        std::span<const uint8_t> bits = driver.BufferPixels(id);
        const uint8_t* p = &bits[PixelOffset(driver.Stride(), driver.Height(), x, y)];
        return {p[0], p[1], p[2]};
    }
    std::vector<uint8_t> Bytes(FrameBufferId id = kBufferMain) const
    {
        std::span<const uint8_t> bits = driver.BufferPixels(id);
        return {bits.begin(), bits.end()};
    }
    template <class T>
    std::unique_ptr<T> Build(const BodyClass& cls, const std::vector<uint8_t>& frame, uint8_t touch = 1)
    {
        std::optional<BodyRecord> record = ReadBodyRecord(frame);
        if (!record)
            return nullptr;
        BodyContext context{&driver, 0, 0, touch};
        std::unique_ptr<CTavi_BodyGlo> body = BuildBody(std::span(&cls, 1), *record, context);
        return std::unique_ptr<T>(static_cast<T*>(body.release()));
    }

    CTavi_BackBMPDriver driver;

private:
    std::vector<uint8_t> memory_;
};

constexpr ScreenPixel Widened565(uint16_t c)
{
    Bgr w = Widen565(c);
    return {w.b, w.g, w.r};
}

} // namespace tavi::test
