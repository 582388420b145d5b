// A tick of a control's timer, whose id is the control's BodyID from 100 on.

#include "simulator/page_engine.h"

namespace tavi {

// The control on the shown page first: another page may use the same id. Its
// step may draw under a merged control, which is then redrawn.
void PageEngine::BodyTimerTick(uint16_t id)
{
    CTavi_BodyGlo* body = FindBodyOnPage(id);
    if (!body)
        body = FindBody(id);
    if (!body)
        return;
    bool covered = popups_.IsCovered(*body);
    BodyEvent event = body->TimerStep(covered);
    RedrawChangedMerge(*body);
    reports_.AfterBodyEvent(*body, event);
}

} // namespace tavi
