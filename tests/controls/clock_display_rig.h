#pragma once
// A small screen, a clock set by hand and one clock display built from its
// record, for the time and date display tests. The page background is blue
// in the main and backup buffers.

#include <memory>
#include <span>
#include <vector>

#include "controls/body_class.h"
#include "controls/body_record.h"
#include "tests/display/driver_test_screen.h"
#include "tests/support/fake_clock.h"

namespace tavi::test {

inline constexpr uint16_t kPageBlue = 0x001F;
inline constexpr Rgb kBlue{248, 0, 0};
inline constexpr Rgb kWhite{248, 252, 248};

class ClockDisplayRig {
public:
    explicit ClockDisplayRig(BodyClass bodyClass) : bodyClass_(bodyClass)
    {
        screen.Fill(kBlue);
        screen.Fill(kBlue, kBufferBackup);
    }

    // The control of the frame, or none when its class refuses it.
    template <class T>
    T* Build(const std::vector<uint8_t>& frame, uint8_t resMode = 0)
    {
        std::optional<BodyRecord> record = ReadBodyRecord(frame);
        if (!record)
            return nullptr;
        BodyContext context{&screen.driver, 0, resMode, 1, &clock};
        body = BuildBody(std::span(&bodyClass_, 1), *record, context);
        return static_cast<T*>(body.get());
    }

    // True when any pixel of columns x1..x2 (all rows) has the colour.
    bool ColumnsHold(int x1, int x2, Rgb colour)
    {
        for (int y = 0; y < screen.height; ++y)
            for (int x = x1; x <= x2; ++x)
                if (screen.Px(x, y) == colour)
                    return true;
        return false;
    }

    TestScreen screen{120, 40};
    FakeClock clock;
    std::unique_ptr<CTavi_BodyGlo> body;

private:
    BodyClass bodyClass_;
};

} // namespace tavi::test
