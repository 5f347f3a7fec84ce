// Parts of the current local date and time.
#pragma once

#include "base/TimeParts.h"

// The local date and time now.
LocalTime CurrentLocalTime();
// 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second of the local time; else 0.
int CurrentTimePart(int kind);
