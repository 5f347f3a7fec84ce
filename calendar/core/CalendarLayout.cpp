/*
 * Lays calendars out in lines and does arithmetic on months. AlignCalendars sorts indexes instead
 * of the calendars, so a place goes back to the entry its calendar came from. ShiftMonth and
 * MonthsBetween count months on one running scale of twelve to the year, which carries years
 * without loops.
 */
#include "calendar/core/CalendarLayout.h"

#include <algorithm>

namespace {

int MonthKey(const AlignedCalendar& calendar) { return calendar.year * 100 + calendar.month; }

}  // namespace

void AlignCalendars(const AlignedCalendar* calendars, int count, AlignDirection direction, int perLine, int spacing,
                    int screenWidth, int screenHeight, PanelPoint* places) {
    int order[kCalendarSlots];
    // The order array has room for kCalendarSlots indexes, so calendars past that number are left
    // unplaced.
    count = std::min(count, kCalendarSlots);
    int used = 0;
    for (int i = 0; i < count; ++i)
        if (calendars[i].used) order[used++] = i;
    std::stable_sort(order, order + used,
                     [&](int a, int b) { return MonthKey(calendars[a]) < MonthKey(calendars[b]); });

    const bool rows = direction == AlignDirection::Rows;
    int x = 0;
    int y = 0;
    int onLine = 0;
    int largest = 0;
    for (int n = 0; n < used; ++n) {
        const AlignedCalendar& calendar = calendars[order[n]];
        const int w = calendar.width + spacing;
        const int h = calendar.height + spacing;
        // The spacing after a calendar counts too: at x = 800, a width of 200 with spacing 10
        // reaches 1010 and wraps on a screen 1000 wide.
        if (rows && (x + w > screenWidth || onLine >= perLine)) {
            x = 0;
            onLine = 0;
            y += largest;
        } else if (!rows && (y + h > screenHeight || onLine >= perLine)) {
            y = 0;
            onLine = 0;
            x += largest;
        }
        places[order[n]] = {x, y};
        if (rows) {
            x += w;
            largest = std::max(largest, h);
        } else {
            y += h;
            largest = std::max(largest, w);
        }
        ++onLine;
    }
}

bool BatchExceedsSlots(int open, int checked, int marked) { return open + checked - marked > kCalendarSlots; }

const char* MonthItemDigits(int month) {
    static const char* const kDigits[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "10", "11", "12"};
    return month >= 1 && month <= 12 ? kDigits[month - 1] : "";
}

YearMonth ShiftMonth(YearMonth from, int months) {
    const int index = from.year * 12 + (from.month - 1) + months;
    // Rounds down for a negative index too, so the month stays within 1 to 12: index -1 gives year
    // (-1 - 11) / 12 = -1 and month -1 + 12 + 1 = 12.
    const int year = index >= 0 ? index / 12 : (index - 11) / 12;
    return {year, index - year * 12 + 1};
}

int MonthsBetween(YearMonth from, YearMonth to) {
    return (to.year * 12 + to.month) - (from.year * 12 + from.month);
}
