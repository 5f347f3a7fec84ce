// What a calendar wallpaper baked with the monthly refresh on needs to be
// baked again for a later month: the month it was baked in, the size and
// write time the wallpaper file had right after, the style, and each
// calendar's place and month relative to the month of the bake. Kept as
// lines of "key=value" text.
#pragma once

#include <cstdint>
#include <string>

#include "calendar/core/CalendarLayout.h"
#include "calendar/core/CalendarStyle.h"

struct RefreshCalendar {
    int x;       // top-left corner on the screen
    int y;
    int offset;  // months after the month of the bake (negative: before)
};

struct RefreshPlan {
    YearMonth baked{0, 0};          // the month shown as "now" at the bake
    std::uint64_t wallpaperSize = 0;  // the wallpaper file as the bake left it
    std::uint64_t wallpaperTime = 0;
    CalendarStyle style;
    int count = 0;
    RefreshCalendar calendars[kCalendarSlots] = {};
};

std::string FormatRefreshPlan(const RefreshPlan& plan);
// False for text that is not a complete plan (a line missing or out of
// range, more than twenty calendars); plan is then unspecified.
bool ParseRefreshPlan(const std::string& text, RefreshPlan& plan);

// The month shown as "now" is no longer the month of the bake.
bool RefreshDue(const RefreshPlan& plan, YearMonth now);
// The month of the plan's calendar when the current month is now.
YearMonth RefreshedMonth(const RefreshPlan& plan, int calendar, YearMonth now);
