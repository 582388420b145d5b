/*
 * Decodes a page's 32-bit transition word and plays its effect through the back-buffer driver.
 * DecodeTransition splits the word into mark, effect and parameter. RunTransition picks the
 * effect, and PlaySteps drives its step loop with a present after each step and a Sleeper wait
 * between steps.
 */
#include "simulator/page_transition.h"

#include "display/back_bmp_driver.h"
#include "platform/sleeper.h"

namespace tavi {
namespace {

// Begin, present; then each step that goes on: wait, present; a last present.
template <class Step>
void PlaySteps(Step step, uint32_t waitMs, Sleeper& sleeper, const std::function<void()>& present)
{
    // Shows the state the effect's Begin call set up, before any step runs.
    present();
    while (step()) {
        sleeper.SleepMs(waitMs);
        present();
    }
    // The step that returned false still drew, so its result is presented too.
    present();
}

} // namespace

PageTransition DecodeTransition(uint32_t word)
{
    PageTransition t;
    // Example: 0xA55A0310 gives present true, effect 3 (RowBlinds) and parameter 16.
    t.present = (word >> 16) == kTransitionMark;
    t.effect = uint8_t(word >> 8);
    t.parameter = uint8_t(word);
    return t;
}

void RunTransition(CTavi_BackBMPDriver& driver, const PageTransition& t, Sleeper& sleeper,
                   const std::function<void()>& present)
{
    switch (TransitionEffect(t.effect)) {
    case TransitionEffect::Copy:
        // Copy has no steps: the new-page buffer goes into main at once, with one present.
        driver.SelectBuffer(kBufferMain);
        driver.CopyBuffer(kBufferMain, kBufferNewPage);
        present();
        break;
    case TransitionEffect::Fade:
        driver.FadeBegin();
        PlaySteps([&] { return driver.FadeStep(); }, kFadeStepMs, sleeper, present);
        break;
    case TransitionEffect::ColumnBlinds:
        driver.VBlindsBegin(t.parameter);
        // The wait comes from the parameter: 100 gives 25 ms per step, and any value below 4 gives
        // no wait.
        PlaySteps([&] { return driver.VBlindsStep(); }, t.parameter / 4u, sleeper, present);
        break;
    case TransitionEffect::RowBlinds:
        driver.HBlindsBegin(t.parameter);
        PlaySteps([&] { return driver.HBlindsStep(); }, t.parameter / 4u, sleeper, present);
        break;
    case TransitionEffect::Dissolve:
        driver.DissolveBegin(t.parameter);
        // A coarser divisor than the blinds: 64 gives 2 ms per step.
        PlaySteps([&] { return driver.DissolveStep(); }, t.parameter / 32u, sleeper, present);
        break;
    default:
        break;
    }
    // Reached by every effect, the unknown codes included, so main is the drawing target
    // afterwards.
    driver.SelectBuffer(kBufferMain);
}

} // namespace tavi
