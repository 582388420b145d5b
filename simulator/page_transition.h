#pragma once
// A page's transition word and the run of its effect: the effect operations
// of the driver draw from the old-page (1) and new-page (2) buffers into the
// main buffer, with a present after every step and a wait between steps.

#include <cstdint>
#include <functional>

namespace tavi {

class CTavi_BackBMPDriver;
class Sleeper;

inline constexpr uint16_t kTransitionMark = 0xA55A;

enum class TransitionEffect : uint8_t { Copy = 0, Fade = 1, ColumnBlinds = 2, RowBlinds = 3, Dissolve = 4, None = 5 };

struct PageTransition {
    bool present = false;   // bits 16-31 hold the mark
    uint8_t effect = 5;     // bits 8-15
    uint8_t parameter = 0;  // bits 0-7

    // Effects 0-4 run; 5, and every code above it, shows the page without one.
    bool Runs() const { return present && effect < uint8_t(TransitionEffect::None); }
};

PageTransition DecodeTransition(uint32_t word);

inline constexpr uint32_t kFadeStepMs = 80;

// Plays a running effect to its end; buffer 0 is the drawing target afterwards.
void RunTransition(CTavi_BackBMPDriver& driver, const PageTransition& transition, Sleeper& sleeper,
                   const std::function<void()>& present);

} // namespace tavi
