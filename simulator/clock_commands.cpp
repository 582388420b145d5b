// The clock reads: the PC's local time and date, from the view's clock.

#include <array>

#include "simulator/module_commands.h"
#include "simulator/view_context.h"

namespace tavi {

void ModuleCommands::ReadTime(CommandContext& c, ByteReader&)
{
    LocalDateTime now = c.ctx.clock.Now();
    const std::array<uint8_t, 3> answer{now.hour, now.minute, now.second};
    Answer(c, 0xD1, answer);
}

void ModuleCommands::ReadDate(CommandContext& c, ByteReader&)
{
    LocalDateTime now = c.ctx.clock.Now();
    const std::array<uint8_t, 5> answer{uint8_t(now.year >> 8), uint8_t(now.year), now.month, now.day,
                                        now.weekday};
    Answer(c, 0xD3, answer);
}

} // namespace tavi
