// CCalendarRefresh: a calendar wallpaper that stays current. A bake with the
// monthly refresh on keeps, in the album folder, the captured wallpaper, the
// filtered background and a plan (each calendar's place and month relative
// to the month of the bake, the style, and the wallpaper file as the bake
// left it). When a later month has begun and the installed wallpaper is still
// that file, the same calendars are baked again for the shifted months and
// installed, with no window shown. Anything else that installed a wallpaper
// (replacing or rewriting the file) turns the refresh off.
#pragma once

#include <windows.h>

#include <vector>

#include "base/TimeParts.h"
#include "calendar/CalendarWindowBake.h"
#include "calendar/core/RefreshPlan.h"
#include "services/LocalClock.h"
#include "services/StoreLocation.h"

class CCalendarRefresh {
public:
    // The store whose album folder and wallpaper file are used; clock gives "now".
    explicit CCalendarRefresh(StoreLocation store = StoreLocation(), LocalClock clock = {});

    // After a bake installed the wallpaper file: keeps the background's
    // spare (as captured) and current (filtered) picture, and the plan of
    // calendars (in drawing order) with months relative to now. False, with
    // nothing kept, when a file cannot be written.
    bool Keep(CVirtualDib& background, const std::vector<PlacedCalendar>& calendars, const CalendarStyle& style,
              const LocalTime& now) const;
    // Turns the refresh off: the kept files go.
    void Forget() const;
    // A refresh is kept.
    bool IsKept() const;

    // Checks once per month of the clock (the first call always): when the
    // month of the bake is over and the installed wallpaper is still the baked
    // file, bakes and installs it again for the new month. A wallpaper that
    // is no longer the baked one turns the refresh off. True when it baked.
    bool RefreshIfDue(HWND owner);

private:
    struct Files {
        char plan[kPathBytes];
        char captured[kPathBytes];
        char filtered[kPathBytes];
        char wallpaper[kPathBytes];
    };
    Files FilesNow() const;
    bool Rebake(HWND owner, const Files& files, RefreshPlan& plan, YearMonth now) const;

    StoreLocation store_;
    LocalClock clock_;
    YearMonth checked_{0, 0};
};
