/*
 * Works out when the next automatic change is due, either as a period in milliseconds or as a
 * moment of the day. For daily times, NextEntryTime turns the current moment into local parts,
 * NextEntryLocalTime picks the next stored time from them, and MomentOf turns the result back into
 * seconds. The choice is made on calendar parts, so only the two conversions depend on the time
 * zone. Nothing is kept between calls.
 */
#include "changer/core/ChangerTiming.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

struct TimeOfDay {
    int hour;
    int minute;
    int second;

    int Seconds() const { return hour * 3600 + minute * 60 + second; }
};

// A stored daily time: its first six characters as "hhmmss" digits of a time of day.
std::optional<TimeOfDay> ParseEntryTime(const std::string& text) {
    // Longer texts are accepted and cut: "0730159" counts as 07:30:15.
    if (text.size() < 6) return std::nullopt;
    for (std::size_t i = 0; i < 6; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    const auto pair = [&text](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const TimeOfDay time{pair(0), pair(2), pair(4)};
    if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
    return time;
}

// The stored daily times, up to the first empty value.
std::vector<TimeOfDay> EntryTimes(const std::vector<std::string>& texts) {
    std::vector<TimeOfDay> times;
    // A malformed value is passed over but still takes one of the 99 places; an empty one ends the
    // search.
    for (std::size_t i = 0; i < texts.size() && i < kMaxEntryTimes && !texts[i].empty(); ++i)
        if (const auto time = ParseEntryTime(texts[i])) times.push_back(*time);
    return times;
}

// The earliest of times later than afterSeconds into the day (-1: any).
std::optional<TimeOfDay> EarliestAfter(const std::vector<TimeOfDay>& times, int afterSeconds) {
    std::optional<TimeOfDay> earliest;
    // Strictly later, so a call made in the very second of a stored time moves on to the following
    // one instead of returning the same time again.
    for (const TimeOfDay& time : times)
        if (time.Seconds() > afterSeconds && (!earliest || time.Seconds() < earliest->Seconds())) earliest = time;
    return earliest;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The calendar date after date's, by the calendar rather than 24 hours on:
// a day that daylight saving time shortens or lengthens is not skipped.
LocalTime NextDate(const LocalTime& date) {
    LocalTime next = date;
    // 31 December 2023 becomes day 32, then month 13, and ends as 1 January 2024.
    if (++next.day > DaysInMonth(next.year, next.month)) {
        next.day = 1;
        if (++next.month > 12) {
            next.month = 1;
            ++next.year;
        }
    }
    return next;
}

LocalTime AtTime(const LocalTime& date, const TimeOfDay& time) {
    return {date.year, date.month, date.day, time.hour, time.minute, time.second};
}

bool ToLocalTime(std::time_t moment, LocalTime& local) {
    // localtime returns storage that later calls overwrite, so the parts are copied out at once.
    const std::tm* parts = std::localtime(&moment);
    if (!parts) return false;
    local = {parts->tm_year + 1900, parts->tm_mon + 1, parts->tm_mday, parts->tm_hour, parts->tm_min, parts->tm_sec};
    return true;
}

}  // namespace

unsigned StepPeriod(int stepTimeFlag, const std::string& stepTime) {
    if (stepTimeFlag == 0) return 0;
    int hour = 0, minute = 0, second = 0;
    // Unlike the daily times, the parts are not held to a clock's ranges: "009000" is 90 minutes,
    // 5400000 ms. The largest, "999999", gives 362439000 ms, which still fits an unsigned.
    std::sscanf(stepTime.c_str(), "%02d%02d%02d", &hour, &minute, &second);
    const long long milliseconds = (hour * 3600LL + minute * 60LL + second) * 1000LL;
    return milliseconds > 0 ? static_cast<unsigned>(milliseconds) : 0;
}

bool NextEntryLocalTime(int entryTimeFlag, const std::vector<std::string>& entryTimes, const LocalTime& now,
                        LocalTime& next) {
    if (entryTimeFlag == 0) return false;
    const std::vector<TimeOfDay> times = EntryTimes(entryTimes);
    if (times.empty()) return false;
    const TimeOfDay nowOfDay{now.hour, now.minute, now.second};
    if (const auto today = EarliestAfter(times, nowOfDay.Seconds())) {
        next = AtTime(now, *today);
    } else {
        // With -1 even midnight, second 0, counts as later. As times is not empty, a result always
        // exists to dereference. With 07:30 and 21:00 stored, 21:00:00 now leads to 07:30
        // tomorrow.
        next = AtTime(NextDate(now), *EarliestAfter(times, -1));
    }
    return true;
}

std::int64_t NextEntryTime(int entryTimeFlag, const std::vector<std::string>& entryTimes, std::int64_t now) {
    LocalTime local{}, next{};
    if (!ToLocalTime(static_cast<std::time_t>(now), local)) return 0;
    if (!NextEntryLocalTime(entryTimeFlag, entryTimes, local, next)) return 0;
    return MomentOf(next);
}

std::int64_t MomentOf(const LocalTime& local) {
    std::tm parts{};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    // Lets mktime find out whether daylight saving time applies on that date; a fixed 0 would put
    // summer times an hour off where it does.
    parts.tm_isdst = -1;
    const std::time_t moment = std::mktime(&parts);
    return moment == static_cast<std::time_t>(-1) ? 0 : static_cast<std::int64_t>(moment);
}

