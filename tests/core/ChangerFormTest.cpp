/*
 * Checks the logic behind the changer's settings form: the rows of daily times, the numbered
 * values written out, the shuffle of rows and the rules that enable controls. Stored times of the
 * form HHMMSS are parsed, turned into display rows and kept in sorted order, and a row can be
 * parsed back to its stored form. Random draws and the writing of values are passed in as
 * functions, so the tests can count and record them.
 */
#include "changer/core/ChangerForm.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ChangerFormTest, DailyRowsPadEachNumberWithASpace) {
    // The space padding gives hours below ten the same width as the others, and a space sorts
    // before a digit. Comparing rows as text therefore puts " 9時" before "21時".
    EXPECT_EQ(DailyTimeRow({9, 5, 0}), " 9時  5分  0秒にチェンジする");
    EXPECT_EQ(DailyTimeRow({21, 30, 15}), "21時 30分 15秒にチェンジする");
    TimeOfDay time{};
    ASSERT_TRUE(ParseDailyTimeRow(" 9時  5分  0秒にチェンジする", time));
    EXPECT_EQ(StoredTime(time), "090500");
    EXPECT_FALSE(ParseDailyTimeRow("nine", time));
}

TEST(ChangerFormTest, StoredTimesReadWithTwoDigitsEach) {
    struct Case {
        const char* stored;
        int hour, minute, second;
    } cases[] = {{"000130", 0, 1, 30}, {"235959", 23, 59, 59}, {"0830", 8, 30, 0}, {"", 0, 0, 0}};
    // Digits missing at the end count as zero: "0830" reads as 8:30:00, and an empty value as
    // midnight.
    for (const Case& c : cases) {
        const TimeOfDay time = ParseStoredTime(c.stored);
        EXPECT_EQ(time.hour, c.hour) << c.stored;
        EXPECT_EQ(time.minute, c.minute) << c.stored;
        EXPECT_EQ(time.second, c.second) << c.stored;
    }
}

TEST(ChangerFormTest, RowsSortInTimeOrder) {
    std::vector<std::string> rows = {DailyTimeRow({8, 30, 0}), DailyTimeRow({21, 0, 0})};
    EXPECT_EQ(SortedPosition(rows, DailyTimeRow({9, 5, 0})), 1u);
    EXPECT_EQ(SortedPosition(rows, DailyTimeRow({0, 0, 1})), 0u);
    EXPECT_EQ(SortedPosition(rows, DailyTimeRow({23, 0, 0})), 2u);
}

// Keys edited by hand come in any order and may repeat a time.
TEST(ChangerFormTest, StoredTimesBecomeSortedRowsEachOnce) {
    // Duplicates are judged by the time and not by the stored text: "0830" and "083000" make the
    // same row, which appears once.
    const struct {
        std::vector<std::string> stored;
        std::vector<TimeOfDay> shown;
    } cases[] = {
        {{"210000", "083000", "120000"}, {{8, 30, 0}, {12, 0, 0}, {21, 0, 0}}},
        {{"083000", "235959", "083000", "0830"}, {{8, 30, 0}, {23, 59, 59}}},
        {{"100000", "090000", "000001"}, {{0, 0, 1}, {9, 0, 0}, {10, 0, 0}}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (const TimeOfDay& time : c.shown) expected.push_back(DailyTimeRow(time));
        const std::vector<std::string> rows = DailyTimeRows(c.stored);
        EXPECT_EQ(rows, expected) << testing::PrintToString(c.stored);
        for (const std::string& row : expected)
            EXPECT_EQ(rows.at(SortedPosition(rows, row)), row) << "the sorted search finds " << row;
    }
}

TEST(ChangerFormTest, NumberedValuesEndWithEmptyValues) {
    // Up to two empty values follow the last one, but no index passes 99. With 98 values they land
    // on 98 and 99; with 99 values there is room for just one.
    struct Case {
        size_t count;
        std::vector<int> emptyAt;
    } cases[] = {{0, {0, 1}}, {2, {2, 3}}, {98, {98, 99}}, {99, {99}}};
    for (const Case& c : cases) {
        std::map<int, std::string> written;
        WriteNumbered(std::vector<std::string>(c.count, "v"),
                      [&](int index, const std::string& value) { written[index] = value; });
        std::vector<int> empty;
        for (const auto& [index, value] : written)
            if (value.empty()) empty.push_back(index);
            else EXPECT_LT(index, static_cast<int>(c.count));
        EXPECT_EQ(empty, c.emptyAt) << c.count;
        EXPECT_EQ(written.size(), c.count + c.emptyAt.size());
    }
}

TEST(ChangerFormTest, ShuffleExchangesTwoHundredDrawnPairs) {
    std::vector<std::string> rows = {"a", "b", "c"};
    // The counter is shared, so copies of the generator go on counting together. Draws are
    // numbered from 0 and number 1 gives 2, which makes the first pair (0, 2).
    auto at = std::make_shared<int>(0);
    // Only the first round exchanges (0, 2); the other 199 draw equal pairs.
    ShuffleRows(rows, [at] { return (*at)++ == 1 ? 2 : 0; });
    EXPECT_EQ(*at, 400);
    EXPECT_EQ(rows, (std::vector<std::string>{"c", "b", "a"}));
}

TEST(ChangerFormTest, EnablingFollowsTheControls) {
    ChangerFormState state{1, 3, 0, 1, true, false, 0, false, false, true};
    ChangerEnabling e = EnablingOf(state);
    EXPECT_TRUE(e.folders);
    EXPECT_FALSE(e.folderUp);  // the first row
    EXPECT_TRUE(e.folderDown);
    EXPECT_TRUE(e.shuffle);
    EXPECT_TRUE(e.folderAdd);
    EXPECT_TRUE(e.colour);
    EXPECT_TRUE(e.stepTime);
    EXPECT_FALSE(e.dailyTimes);
    EXPECT_FALSE(e.timeAdd);
    EXPECT_FALSE(e.loadLimit);
    EXPECT_TRUE(e.sound);
    state.selectedFolder = 2;
    e = EnablingOf(state);
    EXPECT_TRUE(e.folderUp);
    EXPECT_FALSE(e.folderDown);  // the last row
    state.folderCount = 99;
    EXPECT_FALSE(EnablingOf(state).folderAdd);  // exactly 99 folders
    // With folderEntry 0 the folder controls go off whatever the selection and count are.
    state.folderEntry = 0;
    e = EnablingOf(state);
    EXPECT_FALSE(e.folders || e.folderUp || e.folderDown || e.shuffle || e.folderAdd || e.folderDelete);
    state.dailyFlag = true;
    // The limit of 99 stops adding only; a selected time can still be deleted.
    state.timeCount = 99;
    state.timeSelected = true;
    e = EnablingOf(state);
    EXPECT_TRUE(e.dailyTimes);
    EXPECT_FALSE(e.timeAdd);
    EXPECT_TRUE(e.timeDelete);
}

TEST(ChangerFormTest, OneTimingModeStaysChecked) {
    bool step = false, daily = false;
    // When both modes are off, the last argument picks the one that comes back on: true for step,
    // false for daily. Switching off the only active mode is thus undone.
    KeepOneTiming(step, daily, true);
    EXPECT_TRUE(step);
    EXPECT_FALSE(daily);
    step = false;
    KeepOneTiming(step, daily, false);
    EXPECT_FALSE(step);
    EXPECT_TRUE(daily);
    step = false;
    daily = true;
    KeepOneTiming(step, daily, true);  // the other is still on: nothing changes
    EXPECT_FALSE(step);
    EXPECT_TRUE(daily);
}

}  // namespace
