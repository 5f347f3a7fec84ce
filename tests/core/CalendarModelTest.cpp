/*
 * Checks how a year, a month, a holiday table and a substitute rule become a month model: its
 * length, weekdays, week rows and the class of its days. Small helpers build tables from fixed
 * dates, weekday rules and equinox rules, and HolidaysOf reduces a model to its list of holidays,
 * so that most holiday cases compare plain day numbers. Weekdays and month lengths are held
 * against the C library, holidays against cases worked by hand, and a table of random values
 * probes the limits. The tests share no changing state and can run in any order.
 */
#include "calendar/core/CalendarModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <initializer_list>
#include <random>
#include <vector>

namespace {

// A fixed date has rule 0; ordinal and weekday play no part. A substitute of 1 means that a
// holiday falling on a Sunday owes a day off.
HolidayEntry Fixed(int month, int day, int substitute) { return {month, day, substitute, 0, 0, 0, "fixed"}; }
// The ordinal counts from zero, so NthWeekday(1, 1, 1) is the second Monday of January. The day is
// only a filler here, as the rule works out the date.
HolidayEntry NthWeekday(int month, int ordinal, int weekday) { return {month, 1, 0, 1, ordinal, weekday, "rule"}; }
// The day of 1 is a filler too: the date comes from the year, as with 20 March in 2026.
HolidayEntry Equinox(int month, int substitute) { return {month, 1, substitute, kEquinoxRule, 0, 0, "equinox"}; }

HolidayTable TableOf(std::initializer_list<HolidayEntry> entries) {
    // Value-initialised, so the slots after the given entries are all zero and mark no day. The
    // list must not be longer than the table, as the loop below doesn't check.
    HolidayTable table{};
    int slot = 0;
    for (const HolidayEntry& entry : entries) table[slot++] = entry;
    return table;
}

// The table a new installation got around 2001, with its old dates and names.
HolidayTable Table2001() {
    // The second Mondays carry no substitute flag, as a Monday can't fall on a Sunday. Neither
    // does 1 January; the other fixed dates do.
    return TableOf({Fixed(1, 1, 0), NthWeekday(1, 1, 1), Fixed(2, 11, 1), Fixed(3, 20, 1), Fixed(4, 29, 1),
                    Fixed(5, 3, 1), Fixed(5, 4, 1), Fixed(5, 5, 1), Fixed(7, 20, 1), Fixed(9, 15, 1),
                    Fixed(9, 23, 1), NthWeekday(10, 1, 1), Fixed(11, 3, 1), Fixed(11, 23, 1), Fixed(12, 23, 1)});
}

std::vector<int> HolidaysOf(const MonthModel& model) {
    std::vector<int> days;
    // Days are indexed from 1, as in the model's own arrays. A model with no days gives an empty
    // list.
    for (int d = 1; d <= model.days; ++d)
        if (model.dayClass[d] == DayClass::Holiday) days.push_back(d);
    return days;
}

// Lets the C library fill in the weekday and carry days past a month's end;
// false when the date is beyond its clock (the 32-bit one of the Windows build
// ends in 2038: its 64-bit variant goes further).
bool Normalise(std::tm& date) {
#ifdef _WIN32
    // Both calls rewrite the date in place, and the caller reads the corrected fields afterwards.
    // The result -1 is the library's error value.
    return _mktime64(&date) != -1;
#else
    return std::mktime(&date) != static_cast<std::time_t>(-1);
#endif
}

const char* RuleName(SubstituteRule rule) { return rule == SubstituteRule::Monday ? "Monday" : "next free day"; }

// Years divisible by 100 are leap years only when 400 divides them: 2000 and 2400 have 29
// February, 2100 has not. A month outside 1 to 12 has 0 days, which callers can use as the sign of
// an invalid month.
TEST(CalendarModel, DaysInMonthFollowsTheGregorianRule) {
    struct Case {
        int year, month, days;
    } const cases[] = {
        {2001, 1, 31},  {2001, 4, 30},  {2001, 6, 30},  {2001, 9, 30},  {2001, 11, 30}, {2001, 12, 31},
        {2001, 7, 31},  {2001, 8, 31},  {2000, 2, 29},  {2037, 2, 28},  {2024, 2, 29},  {1970, 2, 28},
        {2038, 2, 28},  {2100, 2, 28},  {2400, 2, 29},  {2015, 2, 28},  {2001, 0, 0},   {2001, 13, 0},
        {2001, -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "/" << c.month;
}

// Weekdays run from 0 for Sunday to 6 for Saturday, the same numbering as tm_wday, which the next
// test relies on.
TEST(CalendarModel, FirstWeekdayOfKnownMonths) {
    struct Case {
        int year, month, weekday;
    } const cases[] = {
        {1970, 1, 4},  // Thursday
        {2001, 1, 1},  // Monday
        {2015, 2, 0},  // Sunday
        {2005, 10, 6}, // Saturday
        {2038, 12, 3}, // Wednesday
        {2000, 3, 3},  // Wednesday, after a leap day
        {1969, 12, 1}, // Monday, before 1970
        {2026, 5, 5},  // Friday
    };
    for (const Case& c : cases) EXPECT_EQ(FirstWeekday(c.year, c.month), c.weekday) << c.year << "/" << c.month;
}

// The C library's own calendar decides every day's weekday from 1970 to 2100.
TEST(CalendarModel, WeekdaysAgreeWithTheCLibrary) {
    const HolidayTable none{};
    for (int year = 1970; year <= 2100; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const MonthModel model = BuildMonth(year, month, none, SubstituteRule::NextFreeDay);
            // Fatal assertions are used throughout these loops, so that one wrong rule stops the
            // test at its first date instead of reporting thousands.
            ASSERT_EQ(model.days, DaysInMonth(year, month));
            for (int d = 1; d <= model.days; ++d) {
                std::tm noon{};
                // The C library counts years from 1900 and months from 0, while the day of the
                // month starts at 1.
                noon.tm_year = year - 1900;
                noon.tm_mon = month - 1;
                noon.tm_mday = d;
                // Noon keeps a clock change of an hour from moving the result to a neighbouring
                // day; -1 below leaves it to the library whether summer time applies.
                noon.tm_hour = 12;
                noon.tm_isdst = -1;
                ASSERT_TRUE(Normalise(noon)) << year << "/" << month << "/" << d;
                // A day that doesn't exist is carried over: 30 February would come back in March.
                // An unchanged month therefore proves that the model isn't too long.
                ASSERT_EQ(noon.tm_mon, month - 1) << year << "/" << month << "/" << d << " is no date";
                ASSERT_EQ(model.weekday[d], noon.tm_wday) << year << "/" << month << "/" << d;
            }
            ASSERT_EQ(model.firstWeekday, model.weekday[1]);
            std::tm dayAfter{};
            dayAfter.tm_year = year - 1900;
            dayAfter.tm_mon = month - 1;
            // The opposite check: one day past the end must come back as the 1st. Had the model
            // given January only 30 days, this would yield 31. In December day 32 carries into the
            // next year.
            dayAfter.tm_mday = model.days + 1;
            dayAfter.tm_hour = 12;
            dayAfter.tm_isdst = -1;
            ASSERT_TRUE(Normalise(dayAfter));
            ASSERT_EQ(dayAfter.tm_mday, 1) << year << "/" << month << " is longer than " << model.days;
        }
    }
}

TEST(CalendarModel, WeekRowsCountTheWeeksTheMonthTouches) {
    const HolidayTable none{};
    // Rows are the empty cells before the 1st plus the days, divided by 7 and rounded up. October
    // 2005 starts on a Saturday: 6 + 31 = 37 cells need 6 rows; February 2015 starts on a Sunday:
    // 28 cells fill exactly 4.
    struct Case {
        int year, month, rows;
    } const cases[] = {{2015, 2, 4}, {2005, 10, 6}, {2001, 1, 5}, {2026, 8, 6}, {2026, 2, 4}, {2026, 3, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(BuildMonth(c.year, c.month, none, SubstituteRule::Monday).weekRows, c.rows)
            << c.year << "/" << c.month;
}

TEST(CalendarModel, MonthsOf2001TableUnderBothRules) {
    struct Case {
        int year, month;
        SubstituteRule rule;
        std::vector<int> holidays;
    } const cases[] = {
        {2001, 1, SubstituteRule::Monday, {1, 8}},
        {2001, 1, SubstituteRule::NextFreeDay, {1, 8}},
        {2001, 2, SubstituteRule::Monday, {12}},  // 11 February is a Sunday
        {2001, 2, SubstituteRule::NextFreeDay, {12}},
        {2009, 5, SubstituteRule::Monday, {4, 5}},  // 3 May a Sunday, its Monday taken by 4 May
        {2009, 5, SubstituteRule::NextFreeDay, {4, 5, 6}},
        {2005, 10, SubstituteRule::Monday, {10}},  // second Monday
        {2001, 12, SubstituteRule::Monday, {24}},  // 23 December a Sunday
    };
    // May 2009 tells the rules apart: the day owed for Sunday the 3rd finds the 4th and 5th taken.
    // The Monday rule drops it, the other one moves on to Wednesday the 6th.
    const HolidayTable table = Table2001();
    for (const Case& c : cases) {
        const MonthModel model = BuildMonth(c.year, c.month, table, c.rule);
        EXPECT_EQ(HolidaysOf(model), c.holidays) << c.year << "/" << c.month << " " << RuleName(c.rule);
    }
    // A Sunday whose holiday owes a day off keeps its Sunday class; only the substitute day is
    // marked as a holiday.
    EXPECT_EQ(BuildMonth(2001, 2, table, SubstituteRule::Monday).dayClass[11], DayClass::Sunday);
    EXPECT_EQ(BuildMonth(2009, 5, table, SubstituteRule::NextFreeDay).dayClass[3], DayClass::Sunday);
    EXPECT_EQ(BuildMonth(2009, 5, table, SubstituteRule::Monday).dayClass[6], DayClass::Weekday);
}

TEST(CalendarModel, ClassesFollowTheirPrecedence) {
    // March 2026: 1 March is a Sunday, 7 March a Saturday.
    const MonthModel model = BuildMonth(2026, 3, TableOf({Fixed(3, 7, 1), Fixed(3, 8, 0)}), SubstituteRule::Monday);
    EXPECT_EQ(model.dayClass[7], DayClass::Holiday);   // a Saturday holiday
    EXPECT_EQ(model.dayClass[8], DayClass::Holiday);   // a Sunday holiday owing no day off
    // The 7th has its substitute flag set, yet this Monday stays free of it as well: only a
    // holiday on a Sunday owes a day, not one on a Saturday.
    EXPECT_EQ(model.dayClass[9], DayClass::Weekday);   // so its Monday stays a working day
    EXPECT_EQ(model.dayClass[1], DayClass::Sunday);
    EXPECT_EQ(model.dayClass[14], DayClass::Saturday);
    EXPECT_EQ(model.dayClass[2], DayClass::Weekday);
}

TEST(CalendarModel, AnAllZeroTableMarksNoDay) {
    const HolidayTable none{};
    for (SubstituteRule rule : {SubstituteRule::Monday, SubstituteRule::NextFreeDay}) {
        const MonthModel model = BuildMonth(2026, 5, none, rule);
        EXPECT_TRUE(HolidaysOf(model).empty());
        for (int d = 1; d <= model.days; ++d) {
            // With no entry applying, the weekday alone must decide the class, under either rule.
            const DayClass expected = model.weekday[d] == kSunday     ? DayClass::Sunday
                                      : model.weekday[d] == kSaturday ? DayClass::Saturday
                                                                      : DayClass::Weekday;
            EXPECT_EQ(model.dayClass[d], expected) << d;
        }
    }
}

TEST(CalendarModel, TheFirstApplyingEntryDecides) {
    // 3 May 2026 is a Sunday: the entry that owes a day off and the one that does not, in both orders.
    const HolidayTable owing = TableOf({Fixed(5, 3, 1), Fixed(5, 3, 0)});
    // Only the order differs from the table above. There the flagged entry comes first, so Monday
    // the 4th is the holiday; here the unflagged one does, so Sunday the 3rd is marked itself and
    // nothing is owed.
    const HolidayTable marking = TableOf({Fixed(5, 3, 0), Fixed(5, 3, 1)});
    EXPECT_EQ(HolidaysOf(BuildMonth(2026, 5, owing, SubstituteRule::Monday)), (std::vector<int>{4}));
    EXPECT_EQ(HolidaysOf(BuildMonth(2026, 5, marking, SubstituteRule::Monday)), (std::vector<int>{3}));
}

TEST(CalendarModel, OwedDaysUnderEachRule) {
    // May 2026: Sundays 3, 10, 17, 24, 31; Saturdays 2, 9, 16, 23, 30.
    const HolidayTable weekCovered =
        TableOf({Fixed(5, 3, 1), Fixed(5, 4, 1), Fixed(5, 5, 1), Fixed(5, 6, 1), Fixed(5, 7, 1), Fixed(5, 8, 1)});
    // Sundays the 3rd and 10th each owe a day, and the days between are all covered. Under the
    // next free day rule both debts are still open after the 10th and are paid on the 11th and
    // 12th; the Monday rule loses the first on the 4th and pays the second on the 11th.
    const HolidayTable twoSundays = TableOf({Fixed(5, 3, 1), Fixed(5, 4, 0), Fixed(5, 5, 0), Fixed(5, 6, 0),
                                             Fixed(5, 7, 0), Fixed(5, 8, 0), Fixed(5, 9, 0), Fixed(5, 10, 1)});
    const HolidayTable lastDay = TableOf({Fixed(5, 31, 1)});
    // A weekday rule owes nothing, even with the substitute flag set.
    const HolidayTable sundayRule = TableOf({{5, 1, 1, 1, 1, kSunday, "second Sunday"}});
    struct Case {
        const char* what;
        // A reference, so the tables above must outlive the cases.
        const HolidayTable& table;
        SubstituteRule rule;
        std::vector<int> holidays;
    } const cases[] = {
        {"paid on a Saturday", weekCovered, SubstituteRule::NextFreeDay, {4, 5, 6, 7, 8, 9}},
        {"dropped on the Tuesday", weekCovered, SubstituteRule::Monday, {4, 5, 6, 7, 8}},
        {"two owed, paid one a day", twoSundays, SubstituteRule::NextFreeDay, {4, 5, 6, 7, 8, 9, 11, 12}},
        {"only the Monday after", twoSundays, SubstituteRule::Monday, {4, 5, 6, 7, 8, 9, 11}},
        {"owed at the month's end", lastDay, SubstituteRule::NextFreeDay, {}},
        {"owed at the month's end", lastDay, SubstituteRule::Monday, {}},
        {"a Sunday by weekday rule", sundayRule, SubstituteRule::NextFreeDay, {10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HolidaysOf(BuildMonth(2026, 5, c.table, c.rule)), c.holidays) << c.what << ", " << RuleName(c.rule);
    // Nothing is carried into June: its first day, a Monday, stays a working day.
    EXPECT_EQ(BuildMonth(2026, 6, lastDay, SubstituteRule::Monday).dayClass[1], DayClass::Weekday);
}

TEST(CalendarModel, WeekdayRulesMarkTheirOwnOccurrence) {
    // March 2026: Mondays 2, 9, 16, 23, 30; Fridays 6, 13, 20, 27.
    struct Case {
        // The ordinals 0, 2 and 4 stand for first, third and fifth. The first Friday is the 6th,
        // so a fifth would be 6 + 4 * 7 = 34, past the month's end: it must vanish, not run into
        // April.
        HolidayTable table;
        std::vector<int> holidays;
    } const cases[] = {
        {TableOf({NthWeekday(3, 0, 1), NthWeekday(3, 2, 5)}), {2, 20}},  // first Monday, third Friday
        {TableOf({NthWeekday(3, 4, 1)}), {30}},                          // fifth Monday
        {TableOf({NthWeekday(3, 4, 5)}), {}},                            // no fifth Friday
        {TableOf({NthWeekday(4, 0, 1)}), {}},                            // another month's rule
    };
    for (const Case& c : cases)
        EXPECT_EQ(HolidaysOf(BuildMonth(2026, 3, c.table, SubstituteRule::NextFreeDay)), c.holidays);
}

TEST(CalendarModel, EntriesOutOfRangeMarkNothing) {
    // Each entry is tried alone, so another can't hide a wrong mark. The extreme ordinals matter
    // because 7 times such a value doesn't fit an int. The last two hold a valid date, 4 May,
    // which would show up if an unknown rule were treated as a fixed date.
    const HolidayEntry entries[] = {
        {13, 1, 0, 0, 0, 0, "month 13"},         {-1, 1, 0, 0, 0, 0, "month -1"},
        {5, 0, 0, 0, 0, 0, "day 0"},             {5, 32, 0, 0, 0, 0, "day 32"},
        {5, INT_MIN, 0, 0, 0, 0, "day min"},     {5, 1, 0, 1, 9, 1, "ordinal 9"},
        {5, 1, 0, 1, -1, 5, "ordinal -1"},       {5, 1, 0, 1, INT_MAX, 1, "ordinal max"},
        {5, 1, 0, 1, INT_MIN, 1, "ordinal min"}, {5, 1, 0, 1, 0, 7, "weekday 7"},
        {5, 1, 0, 1, 0, -1, "weekday -1"},       {5, 4, 0, 2, 0, 0, "rule 2"},
        {5, 4, 0, -1, 0, 0, "rule -1"},
    };
    for (const HolidayEntry& entry : entries)
        for (SubstituteRule rule : {SubstituteRule::Monday, SubstituteRule::NextFreeDay})
            EXPECT_TRUE(HolidaysOf(BuildMonth(2026, 5, TableOf({entry}), rule)).empty()) << entry.name;
}

// The published approximation worked by hand: 1978 cuts (1978 - 1983) / 4 toward
// zero (-1), 2092 is the first year of a 19 March, 1979 of a 24 September after it.
TEST(CalendarModel, EquinoxDaysOf1900To2099) {
    // The years sit where the day changes, such as 1923 to 1924 and 1978 to 1980, and at both ends
    // of the supported range, so an error in the rounding or in the choice of period shows.
    struct Case {
        int year, march, september;
    } const cases[] = {
        {1900, 21, 23}, {1903, 22, 24}, {1923, 22, 24}, {1924, 21, 23}, {1978, 21, 23}, {1979, 21, 24},
        {1980, 20, 23}, {2012, 20, 22}, {2024, 20, 22}, {2027, 21, 23}, {2092, 19, 22}, {2099, 20, 23},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EquinoxDay(c.year, 3), c.march) << c.year;
        EXPECT_EQ(EquinoxDay(c.year, 9), c.september) << c.year;
    }
    // Outside 1900 to 2099 the answer is 0 for no day. Testing the sum covers both equinoxes at
    // once, and the extreme values would overflow an int if the year were used in arithmetic
    // before its range is checked.
    for (int year : {1899, 2100, INT_MIN, INT_MAX})
        EXPECT_EQ(EquinoxDay(year, 3) + EquinoxDay(year, 9), 0) << year;
    // Only March and September have an equinox; the other months tried give 0, also those outside
    // the calendar.
    for (int month : {0, 1, 2, 4, 8, 10, 12, 13}) EXPECT_EQ(EquinoxDay(2026, month), 0) << month;
}

TEST(CalendarModel, EquinoxRulesMarkTheirYearsEquinox) {
    struct Case {
        const char* what;
        HolidayTable table;
        // The year matters here, unlike for a fixed date: the same March entry gives the 20th in
        // 2026 and the 21st in 2027.
        int year, month;
        std::vector<int> holidays;
    } const cases[] = {
        {"20 March 2026, a Friday", TableOf({Equinox(3, 1)}), 2026, 3, {20}},
        {"21 March 2027, a Sunday, owes the Monday", TableOf({Equinox(3, 1)}), 2027, 3, {22}},
        {"21 March 2027 without the substitute flag", TableOf({Equinox(3, 0)}), 2027, 3, {21}},
        {"22 September 2028", TableOf({Equinox(9, 1)}), 2028, 9, {22}},
        {"a September rule in March", TableOf({Equinox(9, 1)}), 2026, 3, {}},
        {"a month without an equinox", TableOf({Equinox(5, 0)}), 2026, 5, {}},
        {"beyond 2099", TableOf({Equinox(3, 0)}), 2100, 3, {}},
    };
    for (const Case& c : cases)
        for (SubstituteRule rule : {SubstituteRule::Monday, SubstituteRule::NextFreeDay})
            EXPECT_EQ(HolidaysOf(BuildMonth(c.year, c.month, c.table, rule)), c.holidays) << c.what << ", "
                                                                                          << RuleName(rule);
    // As with a fixed date, the Sunday itself isn't marked when it owes a day; the 22nd takes its
    // place.
    EXPECT_EQ(BuildMonth(2027, 3, TableOf({Equinox(3, 1)}), SubstituteRule::NextFreeDay).dayClass[21],
              DayClass::Sunday);
}

// A day that no entry covers between two that entries cover is a holiday
// (国民の休日), unless it is a Sunday; a substitute day is no such neighbour.
TEST(CalendarModel, ADayBetweenTwoHolidaysIsOne) {
    // March 2026: Sunday 1, Saturday 7, Sunday 8.
    struct Case {
        const char* what;
        HolidayTable table;
        // The month to build, not the one holding the entries. For January 2027 the day before the
        // 1st is 31 December 2026, so looking at a neighbour has to carry the month and the year
        // as well.
        int year, month;
        // In the substitute case Sunday the 1st owes Monday the 2nd, and the 4th is covered. The
        // 3rd stays a working day, as the 2nd is a holiday without an entry of its own.
        std::vector<int> holidays;
    } const cases[] = {
        {"a Wednesday", TableOf({Fixed(3, 3, 1), Fixed(3, 5, 1)}), 2026, 3, {3, 4, 5}},
        {"a Saturday", TableOf({Fixed(3, 6, 1), Fixed(3, 8, 0)}), 2026, 3, {6, 7, 8}},
        {"a Sunday stays one", TableOf({Fixed(3, 7, 1), Fixed(3, 9, 1)}), 2026, 3, {7, 9}},
        {"two days apart", TableOf({Fixed(3, 3, 1), Fixed(3, 6, 1)}), 2026, 3, {3, 6}},
        {"a substitute day beside", TableOf({Fixed(3, 1, 1), Fixed(3, 4, 1)}), 2026, 3, {2, 4}},
        {"by weekday rule and equinox", TableOf({NthWeekday(9, 2, 1), Equinox(9, 1)}), 2026, 9, {21, 22, 23}},
        {"the month before's last day", TableOf({Fixed(3, 31, 0), Fixed(4, 2, 0)}), 2026, 4, {1, 2}},
        {"across the year's end", TableOf({Fixed(12, 31, 0), Fixed(1, 2, 0)}), 2027, 1, {1, 2}},
        {"into the month after", TableOf({Fixed(3, 30, 0), Fixed(4, 1, 0)}), 2026, 3, {30, 31}},
    };
    // Both rules must agree in these cases: the one day owed falls on a free Monday, where either
    // rule puts it.
    for (const Case& c : cases)
        for (SubstituteRule rule : {SubstituteRule::Monday, SubstituteRule::NextFreeDay})
            EXPECT_EQ(HolidaysOf(BuildMonth(c.year, c.month, c.table, rule)), c.holidays) << c.what << ", "
                                                                                          << RuleName(rule);
}

TEST(CalendarModel, AnyTableAndMonthStayInBounds) {
    // The fixed seed gives the same table on every run, so a failure can be repeated.
    std::mt19937 random(20261218);
    // Needs no initial values, as the loop below writes the numbers and the name of every entry.
    HolidayTable table;
    for (HolidayEntry& entry : table) {
        // About a quarter of the fields get any 32-bit value; the rest lie between -2 and 13,
        // close enough to the valid ranges for entries to get past some checks and reach the date
        // arithmetic.
        for (std::int32_t* field : {&entry.month, &entry.day, &entry.substitute, &entry.rule,
                                    &entry.ordinal, &entry.weekday})
            *field = random() % 4 == 0 ? static_cast<std::int32_t>(random()) : static_cast<std::int32_t>(random() % 16) - 2;
        // The name becomes arbitrary bytes, possibly without a terminating zero, so building a
        // month must not depend on it being proper text.
        for (char& c : entry.name) c = static_cast<char>(random());
    }
    // Runs two months past each end of the year. Those outside 1 to 12 must give a model with 0
    // days, and the valid ones must have some.
    for (int month = -1; month <= 14; ++month) {
        const MonthModel model = BuildMonth(2026, month, table, SubstituteRule::NextFreeDay);
        EXPECT_GE(model.weekRows, 0);
        EXPECT_LE(model.days, 31);
        EXPECT_EQ(model.days == 0, month < 1 || month > 12) << month;
    }
}

}  // namespace
