/*
 * Reads the stored timing values and hands them to functions that work on plain values.
 */
#include "changer/ChangerSettings.h"

#include <ctime>

#include "changer/core/ChangerTiming.h"

unsigned StepPeriod(const CSettingIO& settings) {
    // Picks the overload with two arguments, which does the calculation, so this is no recursion.
    return StepPeriod(settings.Read(settings::kChangerStepTimeFlag),
                      settings.ReadText(settings::kChangerStepTime));
}

std::vector<std::string> ReadEntryTimes(const CSettingIO& settings) {
    return settings.ReadTexts(settings::kChangerEntryTimes, static_cast<int>(kMaxEntryTimes));
}

std::int64_t SecondsNow(const LocalClock& clock) {
    // An empty clock function falls back to the C library's time.
    return clock ? MomentOf(clock()) : static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t NextEntryTime(const CSettingIO& settings, std::int64_t now) {
    const int flag = settings.Read(settings::kChangerEntryTimeFlag);
    // A flag of 0 returns before the list of times is read.
    if (flag == 0) return 0;
    return NextEntryTime(flag, ReadEntryTimes(settings), now);
}
