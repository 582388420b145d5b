#pragma once
// A clock the test sets by hand.

#include "platform/clock.h"

namespace tavi::test {

class FakeClock : public Clock {
public:
    LocalDateTime Now() const override { return now; }
    LocalDateTime now;
};

} // namespace tavi::test
