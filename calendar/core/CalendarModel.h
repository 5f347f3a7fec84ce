// The arithmetic behind a month calendar: month lengths, the weekday of the
// first day, and which days the user's holiday table marks, substitute days
// off included.
#pragma once

#include <array>
#include <cstdint>

// Weekdays: 0 Sunday, 1 Monday ... 6 Saturday.
constexpr int kSunday = 0;
constexpr int kSaturday = 6;

// The kinds of rule a holiday entry holds.
constexpr int kFixedDateRule = 0;  // the month and day
constexpr int kWeekdayRule = 1;    // the n-th given weekday of the month
constexpr int kEquinoxRule = 2;    // the equinox day of March or September, computed
constexpr int kLastRuleKind = kEquinoxRule;

// One rule of the holiday table. An empty slot is all zero (month 0).
struct HolidayEntry {
    std::int32_t month;       // 1 to 12; 0 marks an empty slot
    std::int32_t day;         // fixed-date rules; the other kinds hold 1
    std::int32_t substitute;  // 1: a Sunday owes a day off (dated kinds: fixed dates and equinoxes)
    std::int32_t rule;        // one of the kinds above
    std::int32_t ordinal;     // weekday rules: 0 first ... 4 fifth
    std::int32_t weekday;     // weekday rules: 0 to 6
    char name[44];            // Shift_JIS, at most 43 bytes and its terminator
};

constexpr int kHolidaySlots = 372;
// Slot order matters: the first rule that covers a day decides.
using HolidayTable = std::array<HolidayEntry, kHolidaySlots>;

enum class DayClass { Weekday, Sunday, Saturday, Holiday };

// Where a day off owed by a Sunday holiday falls.
enum class SubstituteRule {
    Monday,       // only on the Monday right after it (the law before 2007)
    NextFreeDay,  // the next day of the month neither a Sunday nor a holiday (today's law)
};

struct MonthModel {
    int year = 0;
    int month = 0;
    int firstWeekday = 0;  // weekday of day 1
    int days = 0;          // 28 to 31
    int weekRows = 0;      // weeks the month touches: 4, 5 or 6
    std::array<int, 32> weekday{};          // by day, 1 to days
    std::array<DayClass, 32> dayClass{};    // by day, 1 to days
};

int DaysInMonth(int year, int month);
int FirstWeekday(int year, int month);
// The months with an equinox day, and whether a month is one of them.
constexpr int kVernalEquinoxMonth = 3;    // 春分日
constexpr int kAutumnalEquinoxMonth = 9;  // 秋分日
bool HasEquinox(int month);
// The day of the month of the equinox in March or September, by the
// published approximation for 1900 to 2099; 0 for other years and months.
int EquinoxDay(int year, int month);
// Marks the holidays of a month: the first entry that covers a day decides;
// a day owed by a Sunday holiday falls by the substitute rule; a day that no
// entry covers between two covered days is a holiday too (国民の休日), a
// Sunday keeping its class.
MonthModel BuildMonth(int year, int month, const HolidayTable& table, SubstituteRule rule);
