#include "controls/body_glo.h"

#include <algorithm>

#include "display/back_bmp_driver.h"

namespace tavi {

ClippedRect ClipToScreen(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint16_t screenWidth,
                         uint16_t screenHeight)
{
    ClippedRect r;
    // Reversed corners or a start off the screen give the empty rectangle; only the right and
    // bottom edges are clipped, e.g. x0 10, x1 900 on a 800-wide screen gives x2 799 and width
    // 790.
    if (x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || x0 >= screenWidth || y0 >= screenHeight)
        return r;
    int64_t right = std::min<int64_t>(x1, screenWidth - 1);
    int64_t bottom = std::min<int64_t>(y1, screenHeight - 1);
    r.x1 = uint16_t(x0);
    r.y1 = uint16_t(y0);
    r.x2 = uint16_t(right);
    r.y2 = uint16_t(bottom);
    r.width = uint32_t(right - x0 + 1);
    r.height = uint32_t(bottom - y0 + 1);
    return r;
}

ClippedRect CTavi_BodyGlo::ScreenRect() const
{
    if (!Driver)
        return {};
    return ClipToScreen(X0, Y0, X1, Y1, Driver->Width(), Driver->Height());
}

void CTavi_BodyGlo::SetState(uint8_t state)
{
    // Any value other than shown or hidden becomes disabled, e.g. 7 stores 0.
    State = state == kBodyShown || state == kBodyHidden ? state : kBodyDisabled;
}

BodyEvent CTavi_BodyGlo::TouchResult(uint8_t result, const TouchEvent& touch)
{
    (void)result;
    BodyEvent event;
    if (touch.reportCode)
        event.report = ReportOf(BodyID, Type, touch.reportCode);
    event.followUp = true;
    return event;
}

BodyEvent CTavi_BodyGlo::KeyResult(uint16_t result)
{
    BodyEvent event;
    // A zero result is refused, so no report, timer or follow-up steps run.
    if (result == 0)
        return BodyEvent::Refused();
    // Bits 0-5 carry the report code and bit 7 starts the 300 ms key timer: 0xC5 reports code 5
    // and starts it.
    if (result & kKeyReportCode)
        event.report = ReportOf(BodyID, Type, uint8_t(result & kKeyReportCode));
    if (result & kKeyStartTimer) {
        event.timer = BodyTimer::Start;
        event.timerPeriodMs = kKeyClickMs;
    }
    event.followUp = true;
    return event;
}

BodyEvent CTavi_BodyGlo::FocusResult(uint16_t result)
{
    BodyEvent event;
    event.drew = result != 0;
    return event;
}

} // namespace tavi
