// The default holiday table against a published table of Japan's national
// holidays (tests/fixtures/holidays), every day of 2022 to 2050: the years that
// today's law holds without one-off days. A Sunday keeps its class, holiday or not.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "calendar/core/CalendarModel.h"
#include "calendar/core/HolidayText.h"

namespace {

constexpr int kFirstYear = 2022;
constexpr int kLastYear = 2050;

using Date = std::tuple<int, int, int>;  // year, month, day

// The published holidays, each with whether it is a substitute day off.
std::map<Date, bool> ReadPublished() {
    std::map<Date, bool> days;
    std::ifstream file(PINWALL_FIXTURES "/holidays/holidays-2022-2050.yml");
    for (std::string line; std::getline(file, line);) {
        int year = 0, month = 0, day = 0;
        if (std::sscanf(line.c_str(), "%d-%d-%d:", &year, &month, &day) != 3) continue;
        days[{year, month, day}] = line.find(u8"振替休日") != std::string::npos;
    }
    return days;
}

HolidayTable DefaultTable() {
    HolidayTable table{};
    ParseHolidayText(DefaultHolidayText(), table);
    return table;
}

// The days of the years whose class differs from the expected one: a Sunday
// stays a Sunday, another day is a holiday exactly when expectHoliday says so.
template <typename ExpectHoliday>
std::vector<std::string> Mismatches(SubstituteRule rule, ExpectHoliday expectHoliday) {
    static const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const HolidayTable table = DefaultTable();
    std::vector<std::string> wrong;
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const MonthModel model = BuildMonth(year, month, table, rule);
            for (int d = 1; d <= model.days; ++d) {
                const int weekday = model.weekday[d];
                const bool holiday = weekday != kSunday && expectHoliday(Date{year, month, d}, weekday);
                const DayClass expected = holiday               ? DayClass::Holiday
                                          : weekday == kSunday   ? DayClass::Sunday
                                          : weekday == kSaturday ? DayClass::Saturday
                                                                 : DayClass::Weekday;
                if (model.dayClass[d] == expected) continue;
                char text[64];
                std::snprintf(text, sizeof text, "%04d-%02d-%02d %s %s", year, month, d, kWeekdays[weekday],
                              holiday ? "not marked" : "marked");
                wrong.push_back(text);
            }
        }
    }
    return wrong;
}

TEST(DefaultHolidays, ThePublishedTableCoversItsYears) {
    const std::map<Date, bool> published = ReadPublished();
    ASSERT_EQ(published.size(), 517u) << "tests/fixtures/holidays/holidays-2022-2050.yml";
    EXPECT_EQ(std::get<0>(published.begin()->first), kFirstYear);
    EXPECT_EQ(std::get<0>(published.rbegin()->first), kLastYear);
}

// Today's law: a day owed by a Sunday holiday falls on the next day that is no holiday.
TEST(DefaultHolidays, TodaysLawMarksEveryPublishedHolidayAndNoOtherDay) {
    const std::map<Date, bool> published = ReadPublished();
    ASSERT_FALSE(published.empty());
    const std::vector<std::string> wrong = Mismatches(
        SubstituteRule::NextFreeDay, [&](const Date& date, int) { return published.count(date) != 0; });
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " days: " << testing::PrintToString(wrong);
}

// The law before 2007 paid a day off on the Monday after the Sunday only: the
// published days but for the substitute days that fall on another day.
TEST(DefaultHolidays, TheMondayRuleMarksThePublishedHolidaysButLaterSubstitutes) {
    const std::map<Date, bool> published = ReadPublished();
    ASSERT_FALSE(published.empty());
    int laterSubstitutes = 0;
    const std::vector<std::string> wrong = Mismatches(SubstituteRule::Monday, [&](const Date& date, int weekday) {
        const auto found = published.find(date);
        if (found == published.end()) return false;
        const bool later = found->second && weekday != 1;
        laterSubstitutes += later ? 1 : 0;
        return !later;
    });
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " days: " << testing::PrintToString(wrong);
    EXPECT_EQ(laterSubstitutes, 8) << "6 May on a Tuesday or a Wednesday";
}

}  // namespace
