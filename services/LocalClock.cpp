/*
 * Takes the local time from the system or from a given clock; CurrentTimePart goes by the system's
 * alone.
 */
#include "services/LocalClock.h"

#include <windows.h>

LocalTime CurrentLocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

LocalTime CurrentLocalTime(const LocalClock& clock) { return clock ? clock() : CurrentLocalTime(); }

int CurrentTimePart(int kind) { return SelectTimePart(CurrentLocalTime(), kind); }
