#pragma once
// The PC's local date and time, as the simulated module answers clock reads.
// The view takes a Clock so that tests can fix the date.

#include <cstdint>

namespace tavi {

struct LocalDateTime {
    uint16_t year = 2000;
    uint8_t month = 1;   // 1-12
    uint8_t day = 1;     // 1-31
    uint8_t weekday = 6; // 0 Sunday to 6 Saturday
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The system clock in the local time zone.
class LocalClock final : public Clock {
public:
    LocalDateTime Now() const override;
};

} // namespace tavi
