/*
 * Checks the arithmetic behind timed changes: the period of the step timer, and the next change at
 * a stored time of day. The cases of NextEntryLocalTime work on plain calendar fields and so need
 * no time zone. NextEntryTime is compared with moments that Moment() gets from the C library, a
 * route separate from MomentOf, so the tested code is not measured against itself. ScopedTimeZone
 * swaps the process's TZ variable for one test, because a day of 23 or 25 hours exists only in a
 * zone with daylight saving time.
 */
#include "changer/core/ChangerTiming.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>

namespace {

// The text is read as pairs of hours, minutes and seconds: "000130" is 0 x 3600 + 1 x 60 + 30 = 90
// seconds, given as 90000.
TEST(StepPeriod, StoredTimeInMillisecondsAndZeroWhenSteppingIsOff) {
    struct Case {
        int flag;
        const char* text;
        unsigned milliseconds;
    };
    // The largest text, "999999", makes 362439 seconds or 362439000 milliseconds, which still fits
    // 32 unsigned bits. In "-10000" the first pair is "-1", so the sum is -3600 seconds. Turned
    // into unsigned milliseconds that would be over four thousand million, hence the expected 0.
    const Case cases[] = {
        {1, "000130", 90000},
        {0, "000130", 0},
        {1, "010000", 3600000},  // the default hour
        {1, "235959", (23 * 3600 + 59 * 60 + 59) * 1000u},
        {1, "999999", (99 * 3600 + 99 * 60 + 99) * 1000u},  // each pair counts as it stands
        {1, "000000", 0},  // a zero period starts no timer
        {1, "", 0},
        {1, "0130", 5400000},  // missing seconds count as 0
        {1, "0100001", 3600000},  // only six digits are read
        {1, "-10000", 0},  // a negative hour gives no period instead of a huge unsigned one
        {2, "000005", 5000},  // any flag but 0 means on
    };
    for (const Case& c : cases) EXPECT_EQ(StepPeriod(c.flag, c.text), c.milliseconds) << c.flag << " " << c.text;
}

// One row of the table: flag, stored and now go in, found and next are expected back. Where found
// is false, next is left as {} and is not compared.
struct EntryCase {
    const char* what;
    int flag;
    std::vector<std::string> stored;
    LocalTime now;
    bool found;
    LocalTime next;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.what; }

class NextEntryLocalTimeTest : public testing::TestWithParam<EntryCase> {};

TEST_P(NextEntryLocalTimeTest, PicksTheNextStoredTime) {
    const EntryCase& c = GetParam();
    SCOPED_TRACE(c.what);
    LocalTime next{};
    // A wrong answer ends the test here, since the fields of next mean nothing unless the call and
    // the table agree that a time was found.
    ASSERT_EQ(NextEntryLocalTime(c.flag, c.stored, c.now, next), c.found);
    if (!c.found) return;
    // Field by field, so that a failure names the part of the date or time that is off.
    EXPECT_EQ(next.year, c.next.year);
    EXPECT_EQ(next.month, c.next.month);
    EXPECT_EQ(next.day, c.next.day);
    EXPECT_EQ(next.hour, c.next.hour);
    EXPECT_EQ(next.minute, c.next.minute);
    EXPECT_EQ(next.second, c.next.second);
}

std::vector<std::string> Repeated(const char* text, std::size_t count) { return std::vector<std::string>(count, text); }

// A stored time has to be later than now, not equal to it: at 21:00:00 exactly, "210000" is over
// and tomorrow's 08:30 comes next, while one second earlier it is still today's 21:00. The last
// argument names the cases by number, because googletest takes no spaces or punctuation in a test
// name, and the descriptions have both.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextEntryLocalTimeTest,
    testing::Values(
        EntryCase{"at the last time exactly: tomorrow's first", 1, {"083000", "210000"}, {2027, 3, 10, 21, 0, 0}, true,
                  {2027, 3, 11, 8, 30, 0}},
        EntryCase{"before the first: today's first", 1, {"083000", "210000"}, {2027, 3, 10, 7, 0, 0}, true,
                  {2027, 3, 10, 8, 30, 0}},
        EntryCase{"between: today's second", 1, {"083000", "210000"}, {2027, 3, 10, 8, 30, 0}, true,
                  {2027, 3, 10, 21, 0, 0}},
        EntryCase{"one second before", 1, {"083000", "210000"}, {2027, 3, 10, 20, 59, 59}, true,
                  {2027, 3, 10, 21, 0, 0}},
        EntryCase{"daily times off", 0, {"083000"}, {2027, 3, 10, 7, 0, 0}, false, {}},
        EntryCase{"no time stored", 1, {}, {2027, 3, 10, 7, 0, 0}, false, {}},
        EntryCase{"the first value empty", 1, {"", "083000"}, {2027, 3, 10, 7, 0, 0}, false, {}},
        EntryCase{"an empty value ends the list", 1, {"083000", "", "120000"}, {2027, 3, 10, 9, 0, 0}, true,
                  {2027, 3, 11, 8, 30, 0}},
        EntryCase{"six characters count", 1, {"0830001"}, {2027, 3, 10, 7, 0, 0}, true, {2027, 3, 10, 8, 30, 0}},
        EntryCase{"a list edited out of order still gives the earliest later time", 1, {"210000", "083000"},
                  {2027, 3, 10, 7, 0, 0}, true, {2027, 3, 10, 8, 30, 0}},
        EntryCase{"out of order, past both: tomorrow's earliest", 1, {"210000", "083000"}, {2027, 3, 10, 22, 0, 0},
                  true, {2027, 3, 11, 8, 30, 0}},
        EntryCase{"values that are no time of day are skipped", 1, {"9:05", "250000", "086000", "12ab00", "120000"},
                  {2027, 3, 10, 7, 0, 0}, true, {2027, 3, 10, 12, 0, 0}},
        EntryCase{"only unusable values", 1, {"9:05", "246000"}, {2027, 3, 10, 7, 0, 0}, false, {}},
        EntryCase{"end of February", 1, {"083000"}, {2027, 2, 28, 9, 0, 0}, true, {2027, 3, 1, 8, 30, 0}},
        EntryCase{"end of February in a leap year", 1, {"083000"}, {2028, 2, 28, 9, 0, 0}, true,
                  {2028, 2, 29, 8, 30, 0}},
        EntryCase{"leap day", 1, {"083000"}, {2028, 2, 29, 9, 0, 0}, true, {2028, 3, 1, 8, 30, 0}},
        EntryCase{"no leap day in 2100", 1, {"083000"}, {2100, 2, 28, 9, 0, 0}, true, {2100, 3, 1, 8, 30, 0}},
        EntryCase{"end of April", 1, {"083000"}, {2027, 4, 30, 9, 0, 0}, true, {2027, 5, 1, 8, 30, 0}},
        EntryCase{"end of the year", 1, {"083000"}, {2027, 12, 31, 23, 59, 59}, true, {2028, 1, 1, 8, 30, 0}},
        EntryCase{"midnight is tomorrow's", 1, {"000000"}, {2027, 3, 10, 0, 0, 0}, true, {2027, 3, 11, 0, 0, 0}},
        EntryCase{"the hundredth value is no key", 1, [] {
                      // The list is filled to kMaxEntryTimes with 05:00 and one more value
                      // follows. At 07:00 that extra "120000" would give today's 12:00 if it were
                      // read, so tomorrow's 05:00 proves that it is not.
                      std::vector<std::string> stored = Repeated("050000", kMaxEntryTimes);
                      stored.push_back("120000");
                      return stored;
                  }(),
                  {2027, 3, 10, 7, 0, 0}, true, {2027, 3, 11, 5, 0, 0}}),
    [](const testing::TestParamInfo<EntryCase>& info) { return "Case" + std::to_string(info.index); });

// A local time as seconds since the epoch, through the C library.
std::int64_t Moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    // The C library counts years from 1900 and months from 0: March 2027 is 127 and 2.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // -1 leaves it to mktime to find out whether daylight saving time holds at that date. A fixed
    // 0 or 1 would shift the moments of the other half of the year by an hour.
    parts.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&parts));
}

TEST(NextEntryTime, GivesTheMomentOfTheNextTimeInLocalTime) {
    const std::vector<std::string> stored{"083000", "210000"};
    EXPECT_EQ(NextEntryTime(1, stored, Moment(2027, 3, 10, 21, 0, 0)), Moment(2027, 3, 11, 8, 30, 0));
    EXPECT_EQ(NextEntryTime(1, stored, Moment(2027, 3, 10, 12, 0, 0)), Moment(2027, 3, 10, 21, 0, 0));
    // Tomorrow's date comes from the moment a day later: across a month and a year.
    EXPECT_EQ(NextEntryTime(1, stored, Moment(2027, 2, 28, 22, 0, 0)), Moment(2027, 3, 1, 8, 30, 0));
    // One second before midnight on New Year's Eve: day, month and year all change at once.
    EXPECT_EQ(NextEntryTime(1, stored, Moment(2027, 12, 31, 23, 59, 59)), Moment(2028, 1, 1, 8, 30, 0));
}

#if !defined(_WIN32)
// A time zone for the length of a test.
class ScopedTimeZone {
public:
    // Keeps the old value before overwriting it. tzset then makes the C library take up the new
    // zone.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        // old_ is still empty when TZ was not set, and then the variable is removed again.
        if (old_.empty()) unsetenv("TZ");
        else setenv("TZ", old_.c_str(), 1);
        tzset();
    }
    // A copy would put the old zone back a second time, perhaps while another test has its own.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::string old_;
};

// 2027-03-14 has 23 hours in New York: 24 hours after 23:30 on the 13th is
// already the 15th, yet the morning change of the 14th is the next one.
TEST(NextEntryTime, TheDayThatDaylightSavingTimeShortensIsNotSkipped) {
    // The rule starts daylight saving time on the second Sunday of March and ends it on the first
    // Sunday of November. The object needs its name: an unnamed one would restore the old zone at
    // the end of this line.
    const ScopedTimeZone newYork("EST5EDT,M3.2.0,M11.1.0");
    const std::vector<std::string> stored{"083000"};
    EXPECT_EQ(NextEntryTime(1, stored, Moment(2027, 3, 13, 23, 30, 0)), Moment(2027, 3, 14, 8, 30, 0));
    // The opposite case, a day of 25 hours: 24 hours after 23:30 on the 6th it is only 22:30 on
    // the 7th.
    EXPECT_EQ(NextEntryTime(1, stored, Moment(2027, 11, 6, 23, 30, 0)), Moment(2027, 11, 7, 8, 30, 0));
}
#endif

// A round trip: the fields go through MomentOf, and localtime has to give the same fields back.
TEST(MomentOf, IsTheMomentWhoseLocalTimeItIs) {
    for (const LocalTime& local : {LocalTime{2027, 3, 10, 8, 30, 0}, LocalTime{2028, 2, 29, 23, 59, 59},
                                   LocalTime{2000, 1, 1, 0, 0, 0}}) {
        const std::time_t moment = static_cast<std::time_t>(MomentOf(local));
        const std::tm* parts = std::localtime(&moment);
        ASSERT_NE(parts, nullptr);
        EXPECT_EQ(parts->tm_year + 1900, local.year);
        EXPECT_EQ(parts->tm_mon + 1, local.month);
        EXPECT_EQ(parts->tm_mday, local.day);
        EXPECT_EQ(parts->tm_hour, local.hour);
        EXPECT_EQ(parts->tm_min, local.minute);
        EXPECT_EQ(parts->tm_sec, local.second);
    }
    // A second later is one more.
    EXPECT_EQ(MomentOf({2027, 3, 10, 8, 30, 1}) - MomentOf({2027, 3, 10, 8, 30, 0}), 1);
}

// 0 stands for "no change to come", both with the daily times off and with an empty list.
TEST(NextEntryTime, ZeroWhenThereIsNone) {
    const std::int64_t now = Moment(2027, 3, 10, 12, 0, 0);
    EXPECT_EQ(NextEntryTime(0, {"083000"}, now), 0);
    EXPECT_EQ(NextEntryTime(1, {}, now), 0);
}

}  // namespace
