// The changer's timing settings read from "WALL_CHANGER": the step period and
// the next daily change time that the tray window's changer timers use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/LocalClock.h"
#include "services/SettingIO.h"

// The step period in milliseconds, 0 when stepping is off.
unsigned StepPeriod(const CSettingIO& settings);
// Seconds since the epoch by clock, what the daily change times are compared
// with: the C library's own count when clock is the real one.
std::int64_t SecondsNow(const LocalClock& clock);
// The next daily change time after now (both in seconds since the epoch), 0
// when there is none.
std::int64_t NextEntryTime(const CSettingIO& settings, std::int64_t now);
// The stored daily times in key order, up to the first empty value.
std::vector<std::string> ReadEntryTimes(const CSettingIO& settings);
