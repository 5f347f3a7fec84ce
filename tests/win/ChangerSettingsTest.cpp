#include "changer/ChangerSettings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>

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
    Write("STEPTIME", "000130");
    EXPECT_EQ(StepPeriod(settings), 90000u);
    Write("STEPTIME_FLAG", "0");
    EXPECT_EQ(StepPeriod(settings), 0u);
}

TEST_F(ChangerSettingsTest, DailyTimesAreReadUpToTheFirstEmptyValue) {
    Write("ENTRYTIME_00", "083000");
    Write("ENTRYTIME_01", "210000");
    Write("ENTRYTIME_03", "120000");
    EXPECT_EQ(ReadEntryTimes(settings), (std::vector<std::string>{"083000", "210000"}));
}

TEST_F(ChangerSettingsTest, NextEntryTimeIsWithinADayAndOffByDefault) {
    Write("ENTRYTIME_00", "083000");
    EXPECT_EQ(NextEntryTime(settings), 0);  // daily times off by default
    Write("ENTRYTIME_FLAG", "1");
    const std::int64_t before = std::time(nullptr);
    const std::int64_t next = NextEntryTime(settings);
    ASSERT_GT(next, before);
    EXPECT_LE(next, before + 86400 + 3600);  // a daylight saving day may have 25 hours
    const std::time_t moment = static_cast<std::time_t>(next);
    const std::tm* local = std::localtime(&moment);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->tm_hour, 8);
    EXPECT_EQ(local->tm_min, 30);
    EXPECT_EQ(local->tm_sec, 0);
}

}  // namespace
