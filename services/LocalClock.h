// Parts of the current local date and time, and the clock that code reading
// the time is handed so that a test can set it.
#pragma once

#include <functional>

#include "base/TimeParts.h"

// Gives "now" as a local date and time; an empty clock is the real one.
using LocalClock = std::function<LocalTime()>;

// The local date and time now.
LocalTime CurrentLocalTime();
// The local date and time now by clock: the real one when clock is empty.
LocalTime CurrentLocalTime(const LocalClock& clock);
// 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second of the local time; else 0.
int CurrentTimePart(int kind);
