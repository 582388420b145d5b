#include "platform/clock.h"

#include <ctime>

namespace tavi {

LocalDateTime LocalClock::Now() const
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return {};
    LocalDateTime t;
    t.year = uint16_t(local.tm_year + 1900);
    t.month = uint8_t(local.tm_mon + 1);
    t.day = uint8_t(local.tm_mday);
    t.weekday = uint8_t(local.tm_wday);
    t.hour = uint8_t(local.tm_hour);
    t.minute = uint8_t(local.tm_min);
    t.second = uint8_t(local.tm_sec); // 60 on a leap second, as the system gives it
    return t;
}

} // namespace tavi
