#include "calendar/core/CalendarModel.h"

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsMonth(int month) { return month >= 1 && month <= 12; }

// Days from 1 January 1970 to the given day of the proleptic Gregorian
// calendar (negative before it): the year is counted from March, so that the
// leap day ends it, and split into 400-year eras of 146097 days.
long long DaysSinceEpoch(long long year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;                           // 0 to 399
    const int monthFromMarch = month > 2 ? month - 3 : month + 9;           // 0 to 11
    const long long dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;  // 0 to 365
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Whether the entry covers day d (weekday w) of the month.
bool Applies(const HolidayEntry& entry, int month, int d, int w) {
    if (entry.month != month) return false;
    if (entry.weekdayRule == 0) return entry.day == d;
    // The (ordinal + 1)-th weekday w of the month: days 7 * ordinal + 1 to 7 * ordinal + 7.
    if (entry.weekdayRule == 1) return entry.weekday == w && entry.ordinal == (d - 1) / 7;
    return false;
}

const HolidayEntry* FirstApplying(const HolidayTable& table, int month, int d, int w) {
    for (const HolidayEntry& entry : table)
        if (Applies(entry, month, d, w)) return &entry;
    return nullptr;
}

DayClass ClassOf(bool marked, int weekday) {
    if (marked) return DayClass::Holiday;
    if (weekday == kSunday) return DayClass::Sunday;
    if (weekday == kSaturday) return DayClass::Saturday;
    return DayClass::Weekday;
}

}  // namespace

int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!IsMonth(month)) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int FirstWeekday(int year, int month) {
    if (!IsMonth(month)) return 0;
    // 1 January 1970 was a Thursday.
    const long long days = DaysSinceEpoch(year, month, 1);
    const long long weekday = (days + 4) % 7;
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

MonthModel BuildMonth(int year, int month, const HolidayTable& table, SubstituteRule rule) {
    MonthModel model;
    model.year = year;
    model.month = month;
    model.firstWeekday = FirstWeekday(year, month);
    model.days = DaysInMonth(year, month);
    model.weekRows = (model.firstWeekday + model.days + 6) / 7;

    int owed = 0;  // substitute days owed within this month only
    for (int d = 1; d <= model.days; ++d) {
        const int w = (model.firstWeekday + d - 1) % 7;
        if (rule == SubstituteRule::Monday && w >= 2) owed = 0;  // Tuesday to Saturday
        bool marked = false;
        if (const HolidayEntry* entry = FirstApplying(table, month, d, w)) {
            if (entry->weekdayRule == 0 && w == kSunday && entry->substitute == 1)
                ++owed;
            else
                marked = true;
        } else if (w != kSunday && owed > 0) {
            marked = true;
            --owed;
        }
        model.weekday[d] = w;
        model.dayClass[d] = ClassOf(marked, w);
    }
    return model;
}
