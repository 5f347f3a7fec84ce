#include "changer/ChangerSettings.h"

#include <cstdio>
#include <ctime>

#include "changer/core/ChangerTiming.h"

using namespace changer_settings;

unsigned StepPeriod(const CSettingIO& settings) {
    return StepPeriod(settings.ReadInt(settings::kWallChanger, kStepTimeFlag, 1),
                      settings.ReadString(settings::kWallChanger, kStepTime, "010000"));
}

std::vector<std::string> ReadEntryTimes(const CSettingIO& settings) {
    std::vector<std::string> times;
    for (std::size_t i = 0; i < kMaxEntryTimes; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "%s_%02u", kEntryTimePrefix, static_cast<unsigned>(i));
        std::string time = settings.ReadString(settings::kWallChanger, key);
        if (time.empty()) break;
        times.push_back(std::move(time));
    }
    return times;
}

std::int64_t SecondsNow(const LocalClock& clock) {
    return clock ? MomentOf(clock()) : static_cast<std::int64_t>(std::time(nullptr));
}

std::int64_t NextEntryTime(const CSettingIO& settings, std::int64_t now) {
    const int flag = settings.ReadInt(settings::kWallChanger, kEntryTimeFlag, 0);
    if (flag == 0) return 0;
    return NextEntryTime(flag, ReadEntryTimes(settings), now);
}
