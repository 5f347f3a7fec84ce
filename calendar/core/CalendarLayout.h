// The calendar mode's arithmetic: aligning calendars in rows or columns, the
// batch dialog's count rule, the month items' labels and the month shift of
// calendars that stay current.
#pragma once


#include "calendar/core/PanelSet.h"

// One calendar to align: its month and its picture size; used false for a free slot.
struct AlignedCalendar {
    bool used;
    int year;
    int month;
    int width;
    int height;
};

enum class AlignDirection { Rows, Columns };

// The most calendars on a line for the plain align commands: no limit.
constexpr int kNoLineLimit = kCalendarSlots;

// Places the used calendars ordered by year x 100 + month (a stable order):
// rows (or columns) of at most perLine, a new line when the next would pass
// the screen's width (height) or the line is full, lines apart by the
// largest extent seen so far, neighbours apart by spacing. places[i] is the
// top-left corner of calendars[i]; free slots keep their entry.
void AlignCalendars(const AlignedCalendar* calendars, int count, AlignDirection direction, int perLine, int spacing,
                    int screenWidth, int screenHeight, PanelPoint* places);

// The batch dialog: open calendars, checked boxes (disabled ones included)
// and the disabled ones that mark open calendars. True when the additions
// would pass the twenty slots.
bool BatchExceedsSlots(int open, int checked, int marked);

// A month as the function menu writes it: "１" to "９" full-width, then "10" to "12".
const char* MonthItemDigits(int month);

// A month moved by months (negative: back), years carried.
struct YearMonth {
    int year;
    int month;
};
YearMonth ShiftMonth(YearMonth from, int months);
// How many months to lies after from (negative when before).
int MonthsBetween(YearMonth from, YearMonth to);
