#include "calendar/core/CalendarModel.h"

#include <algorithm>
#include <climits>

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

// The approximation of the equinox for a span of years: the day is
// base + 0.242194 (y - 1980) - (y - leapFrom) / 4, both divisions cut toward
// zero, in millionths of a day so that every build gives the same day.
struct EquinoxSpan {
    int firstYear, lastYear;
    long long marchBase, septemberBase;  // millionths of a day
    int leapFrom;
};
constexpr EquinoxSpan kEquinoxSpans[] = {
    {1900, 1979, 20835700, 23258800, 1983},
    {1980, 2099, 20843100, 23248800, 1980},
};
constexpr long long kYearFraction = 242194;  // millionths of a day the equinox moves each year
constexpr long long kMillion = 1000000;

// Whether the entry covers day d (weekday w) of the month of the year.
bool Applies(const HolidayEntry& entry, int year, int month, int d, int w) {
    if (entry.month != month) return false;
    switch (entry.rule) {
    case kFixedDateRule: return entry.day == d;
    // The (ordinal + 1)-th weekday w of the month: days 7 * ordinal + 1 to 7 * ordinal + 7.
    case kWeekdayRule: return entry.weekday == w && entry.ordinal == (d - 1) / 7;
    case kEquinoxRule: return EquinoxDay(year, month) == d;
    default: return false;
    }
}

const HolidayEntry* FirstApplying(const HolidayTable& table, int year, int month, int d, int w) {
    for (const HolidayEntry& entry : table)
        if (Applies(entry, year, month, d, w)) return &entry;
    return nullptr;
}

// A Sunday on the entry's date owes a day off instead of being marked; a
// weekday rule names its weekday, so it owes none.
bool OwesOnSunday(const HolidayEntry& entry) {
    return (entry.rule == kFixedDateRule || entry.rule == kEquinoxRule) && entry.substitute == 1;
}

// The year before or after, held at the ends of int, where no rule depends on the year.
int YearBeside(int year, int step) {
    return static_cast<int>(std::clamp(static_cast<long long>(year) + step, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
}

// Whether an entry covers day d (weekday w) of the month; day 0 is the last
// day of the month before, day days + 1 the first of the month after.
bool Covered(const HolidayTable& table, int year, int month, int days, int d, int w) {
    if (d < 1) {
        if (month == 1) return FirstApplying(table, YearBeside(year, -1), 12, 31, w) != nullptr;
        return FirstApplying(table, year, month - 1, DaysInMonth(year, month - 1), w) != nullptr;
    }
    if (d > days) {
        if (month == 12) return FirstApplying(table, YearBeside(year, 1), 1, 1, w) != nullptr;
        return FirstApplying(table, year, month + 1, 1, w) != nullptr;
    }
    return FirstApplying(table, year, month, d, w) != nullptr;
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

bool HasEquinox(int month) { return month == kVernalEquinoxMonth || month == kAutumnalEquinoxMonth; }

int EquinoxDay(int year, int month) {
    if (!HasEquinox(month)) return 0;
    for (const EquinoxSpan& span : kEquinoxSpans) {
        if (year < span.firstYear || year > span.lastYear) continue;
        const long long base = month == kVernalEquinoxMonth ? span.marchBase : span.septemberBase;
        return static_cast<int>((base + kYearFraction * (year - 1980) - kMillion * ((year - span.leapFrom) / 4)) /
                                kMillion);
    }
    return 0;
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

    // Which days an entry covers, day 0 and the day after the last included
    // (a month out of range has no days and no neighbours).
    std::array<bool, 33> covered{};
    for (int d = 0; model.days > 0 && d <= model.days + 1; ++d)
        covered[d] = Covered(table, year, month, model.days, d, (model.firstWeekday + d + 6) % 7);

    int owed = 0;  // substitute days owed within this month only
    for (int d = 1; d <= model.days; ++d) {
        const int w = (model.firstWeekday + d - 1) % 7;
        if (rule == SubstituteRule::Monday && w >= 2) owed = 0;  // Tuesday to Saturday
        bool marked = false;
        if (covered[d]) {
            if (w == kSunday && OwesOnSunday(*FirstApplying(table, year, month, d, w)))
                ++owed;
            else
                marked = true;
        } else if (w != kSunday && owed > 0) {
            marked = true;
            --owed;
        } else if (w != kSunday && covered[d - 1] && covered[d + 1]) {
            marked = true;  // a day between two holidays
        }
        model.weekday[d] = w;
        model.dayClass[d] = ClassOf(marked, w);
    }
    return model;
}
