// When the wallpaper changer changes on its own: the step period since the
// last change and the next of the daily change times. The stored settings are
// passed in as they were read, so the rules run without a settings file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/TimeParts.h"

// The daily change times are stored under "ENTRYTIME_00" to "ENTRYTIME_98".
constexpr std::size_t kMaxEntryTimes = 99;

// The step period in milliseconds: 0 when stepTimeFlag is 0; otherwise the time
// "hhmmss" of stepTime (two digits each, read like "%02d%02d%02d", missing
// parts 0). A negative total also gives 0, so no timer is started.
unsigned StepPeriod(int stepTimeFlag, const std::string& stepTime);

// The next daily change as a local date and time. entryTimes are the stored
// values in key order; the first empty one ends them, and each counts by its
// first six characters, "hhmmss" (a value that is no time of day is skipped).
// The next change is the earliest stored time later than now's time of day,
// today; without one, the earliest stored time on the next calendar date.
// False when entryTimeFlag is 0 or no time is stored.
bool NextEntryLocalTime(int entryTimeFlag, const std::vector<std::string>& entryTimes, const LocalTime& now,
                        LocalTime& next);

// The same in seconds since the epoch, for the moment now (seconds since the
// epoch) through the C library's local time; 0 when there is none.
std::int64_t NextEntryTime(int entryTimeFlag, const std::vector<std::string>& entryTimes, std::int64_t now);

// The moment of a local date and time in seconds since the epoch, through the
// C library's local time; 0 when it has none.
std::int64_t MomentOf(const LocalTime& local);
