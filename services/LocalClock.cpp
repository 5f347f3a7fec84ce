#include "services/LocalClock.h"

#include <windows.h>

LocalTime CurrentLocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

int CurrentTimePart(int kind) { return SelectTimePart(CurrentLocalTime(), kind); }
