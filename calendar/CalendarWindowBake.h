// Baking calendars into the wallpaper: the unfiltered background over the
// whole screen, each calendar rendered on its patch of filtered background at
// its place, frames when asked; written as the wallpaper file through a
// temporary file and installed. The calendar window and the monthly refresh
// both bake this way.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "base/PackedDib.h"
#include "calendar/core/CalendarModel.h"
#include "calendar/core/CalendarStyle.h"
#include "image/VirtualDib.h"

// One calendar to bake: its style (with its year and month) and its top-left
// corner on the screen.
struct PlacedCalendar {
    CalendarStyle style;
    POINT at;
};

// Told before each step; text, when not null, is the step's new progress text.
using BakeStepReport = std::function<void(const char* text)>;

// The wallpaper of screen's size: background's spare stretched over it, then
// every calendar (the first drawn first) rendered with background's current
// picture under it and drawn 1:1, with its one-pixel frame in its frame
// colour when frames. A calendar whose rendering fails is left out. Empty
// after a failure of the canvas, whose message owner has shown.
PackedDib ComposeCalendarWallpaper(HWND owner, CVirtualDib& background, SIZE screen,
                                   const std::vector<PlacedCalendar>& calendars, const HolidayTable& table,
                                   bool frames, const BakeStepReport& step = {});

// Writes picture as a BMP file at path; an existing file is replaced only
// once the new one is complete. False, the old file untouched, on failure.
bool WriteCalendarWallpaper(const char* path, const PackedDib& picture);

// Installs path as the wallpaper, centred and not tiled (after erasing the
// wallpaper first while Active Desktop runs).
bool InstallCalendarWallpaper(const char* path);
