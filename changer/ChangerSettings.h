// The changer's timing settings read from "WALL_CHANGER": the step period and
// the next daily change time that the tray window's changer timers use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/LocalClock.h"
#include "services/SettingIO.h"

namespace changer_settings {
constexpr char kRunning[] = "USEDPROC_FLAG";             // 1 while the changer is switched on (default 0)
constexpr char kChangeAtStart[] = "STARTCHANGE_FLAG";    // 1: change at once when switched on (default 1)
constexpr char kRunAfterSettings[] = "EXECCHANGER_FLAG"; // 1: switch on after the settings are confirmed (default 1)
constexpr char kStepTimeFlag[] = "STEPTIME_FLAG";    // 1: change at the step interval (default 1)
constexpr char kStepTime[] = "STEPTIME";             // "hhmmss" (default "010000")
constexpr char kEntryTimeFlag[] = "ENTRYTIME_FLAG";  // 1: change at the daily times (default 0)
constexpr char kEntryTimePrefix[] = "ENTRYTIME";     // ENTRYTIME_00 to ENTRYTIME_98, "hhmmss" each
}  // namespace changer_settings

// The changer's file list, beside the program.
constexpr char kChangerListName[] = "CangerList.ini";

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
