// The clock reads: the PC's local time and date, from the view's clock.

#include <array>

#include "simulator/module_commands.h"
#include "simulator/simulate_view.h"

namespace tavi {

void ModuleCommands::ReadTime(CTavi_SimulateView& view, ByteReader&)
{
    LocalDateTime now = view.ctx_.clock.Now();
    const std::array<uint8_t, 3> answer{now.hour, now.minute, now.second};
    Answer(view, 0xD1, answer);
}

void ModuleCommands::ReadDate(CTavi_SimulateView& view, ByteReader&)
{
    LocalDateTime now = view.ctx_.clock.Now();
    const std::array<uint8_t, 5> answer{uint8_t(now.year >> 8), uint8_t(now.year), now.month, now.day,
                                        now.weekday};
    Answer(view, 0xD3, answer);
}

} // namespace tavi
