// The changer's timing settings read from "WALL_CHANGER": the step period and
// the next daily change time that the tray window's changer timers use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/SettingIO.h"

// The step period in milliseconds, 0 when stepping is off.
unsigned StepPeriod(const CSettingIO& settings);
// The next daily change time in seconds since the epoch, 0 when there is none.
std::int64_t NextEntryTime(const CSettingIO& settings);
// The stored daily times in key order, up to the first empty value.
std::vector<std::string> ReadEntryTimes(const CSettingIO& settings);
