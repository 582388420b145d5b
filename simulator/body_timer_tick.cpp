// A tick of a control's timer, whose id is the control's BodyID from 100 on.

#include <algorithm>

#include "simulator/page_engine.h"

namespace tavi {
namespace {

uint16_t Coord(int32_t v)
{
    return uint16_t(std::clamp<int32_t>(v, 0, 0xFFFF));
}

} // namespace

// The control on the shown page first: another page may use the same id. Its
// step may draw under a merged control, which is then redrawn.
void PageEngine::BodyTimerTick(uint16_t id)
{
    CTavi_BodyGlo* body = FindBodyOnPage(id);
    if (!body)
        body = FindBody(id);
    if (!body)
        return;
    bool covered = IsCoveredByPopup(Coord(body->X0), Coord(body->Y0), Coord(body->X1), Coord(body->Y1));
    BodyEvent event = body->TimerStep(covered);
    RedrawChangedMerge(*body);
    reports_.AfterBodyEvent(*body, event);
}

} // namespace tavi
