/*
 * Tests how the changer turns its stored settings into timing: the step period, the list of daily
 * times, the next daily moment and the clock reading. Each settings test starts from a deleted
 * settings file, so a key it has not written yet shows its default.
 */
#include "changer/ChangerSettings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>

#include "changer/core/ChangerTiming.h"

namespace {

class ChangerSettingsTest : public testing::Test {
protected:
    void SetUp() override { DeleteFileA(settings.Path()); }
    void TearDown() override { DeleteFileA(settings.Path()); }
    void Write(const char* key, const char* text) { ASSERT_TRUE(settings.WriteString("WALL_CHANGER", key, text)); }

    CSettingIO settings;
};

TEST_F(ChangerSettingsTest, StepPeriodFromTheStoredTimeWithItsDefaults) {
    EXPECT_EQ(StepPeriod(settings), 3600000u);  // stepping on, one hour
    // Read as hours, minutes and seconds: 1 minute 30 seconds is 90 seconds, or 90000 ms.
    Write("STEPTIME", "000130");
    EXPECT_EQ(StepPeriod(settings), 90000u);
    Write("STEPTIME_FLAG", "0");
    EXPECT_EQ(StepPeriod(settings), 0u);
}

TEST_F(ChangerSettingsTest, DailyTimesAreReadUpToTheFirstEmptyValue) {
    Write("ENTRYTIME_00", "083000");
    Write("ENTRYTIME_01", "210000");
    // Slot 02 stays unset, so reading stops there and this later time is not returned.
    Write("ENTRYTIME_03", "120000");
    EXPECT_EQ(ReadEntryTimes(settings), (std::vector<std::string>{"083000", "210000"}));
}

TEST_F(ChangerSettingsTest, NextEntryTimeIsTheNextStoredTimeAndOffByDefault) {
    Write("ENTRYTIME_00", "083000");
    const std::int64_t evening = MomentOf({2027, 3, 10, 21, 0, 0});
    EXPECT_EQ(NextEntryTime(settings, evening), 0);  // daily times off by default
    Write("ENTRYTIME_FLAG", "1");
    const std::time_t moment = static_cast<std::time_t>(NextEntryTime(settings, evening));
    const std::tm* local = std::localtime(&moment);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->tm_year + 1900, 2027);
    EXPECT_EQ(local->tm_mon + 1, 3);
    // 21:00 on the 10th is already past 08:30, so the next one falls on the 11th.
    EXPECT_EQ(local->tm_mday, 11);
    EXPECT_EQ(local->tm_hour, 8);
    EXPECT_EQ(local->tm_min, 30);
    EXPECT_EQ(local->tm_sec, 0);
}

TEST(ChangerClock, SecondsComeFromTheHandedClockOrElseTheRealOne) {
    const LocalTime noon{2027, 3, 10, 12, 0, 0};
    EXPECT_EQ(SecondsNow([&] { return noon; }), MomentOf(noon));
    const std::int64_t before = std::time(nullptr);
    // An empty function selects the real clock.
    const std::int64_t real = SecondsNow({});
    EXPECT_LE(before, real);
    EXPECT_LE(real, std::time(nullptr));
}

}  // namespace
