/*
 * Remembers what went into a baked calendar wallpaper and bakes it again once the month has
 * changed. Keep stores the two pictures first and the plan last, and IsKept and RefreshIfDue go by
 * the plan to tell whether a refresh exists. RefreshIfDue checks the plan against the installed
 * wallpaper and leaves the drawing to Rebake, which writes a new plan for the month after.
 * FilesNow works out the paths afresh for each operation, and an empty plan path means that they
 * could not be built.
 */
#include "calendar/CalendarRefresh.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "calendar/HolidayFile.h"
#include "image/core/BmpCodec.h"
#include "image/core/StdFile.h"
#include "services/FileProbes.h"
#include "services/LocalClock.h"
#include "services/SafeFileWrite.h"
#include "services/WallpaperValues.h"

namespace {

constexpr char kPlanName[] = "CalendarRefresh.txt";
constexpr char kCapturedName[] = "CalendarCaptured.bmp";
constexpr char kFilteredName[] = "CalendarFiltered.bmp";
// A plan is a few hundred bytes; anything far larger is not one.
constexpr long kMaxPlanBytes = 64 * 1024;

// snprintf returns the full length wanted, so a result equal to the buffer size already means a
// cut path and counts as failure. An empty folder fails before out is touched.
bool JoinPath(char (&out)[kPathBytes], const char* folder, const char* name) {
    return folder[0] && std::snprintf(out, sizeof out, "%s%s", folder, name) < static_cast<int>(sizeof out);
}

bool ReadText(const char* path, std::string& out) {
    UniqueFile file = OpenFile(path, "rb");
    if (!file) return false;
    char buffer[4096];
    out.clear();
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        out.append(buffer, got);
        if (out.size() > kMaxPlanBytes) return false;
    }
    return true;
}

bool WriteText(const char* path, const std::string& text) {
    SafeFileWrite file(path);
    return file.File() && std::fwrite(text.data(), 1, text.size(), file.File()) == text.size() && file.Commit();
}

bool ReadPicture(const char* path, PackedDib& out) { return ReadBmp(path, 0, nullptr, 0, out) > 0 && out; }

// The installed wallpaper is the file, unchanged since the plan was written.
bool StillInstalled(const char* wallpaperPath, const RefreshPlan& plan) {
    WallpaperInfo info{};
    if (ReadWallpaper(info) == kNoWallpaperKey || lstrcmpiA(info.path, wallpaperPath) != 0) return false;
    std::uint64_t size = 0;
    std::uint64_t time = 0;
    return ReadFileStamp(wallpaperPath, size, time) && size == plan.wallpaperSize && time == plan.wallpaperTime;
}

}  // namespace

CCalendarRefresh::CCalendarRefresh(StoreLocation store, LocalClock clock) : store_(store), clock_(std::move(clock)) {}

CCalendarRefresh::Files CCalendarRefresh::FilesNow() const {
    const StorePaths paths = store_.BuildStorePaths();
    Files files{};
    if (!JoinPath(files.plan, paths.albumFolder, kPlanName) ||
        !JoinPath(files.captured, paths.albumFolder, kCapturedName) ||
        !JoinPath(files.filtered, paths.albumFolder, kFilteredName))
        return Files{};
    std::strcpy(files.wallpaper, paths.wallpaperFile);
    return files;
}

bool CCalendarRefresh::Keep(CVirtualDib& background, const std::vector<PlacedCalendar>& calendars,
                            const CalendarStyle& style, const LocalTime& now) const {
    const Files files = FilesNow();
    if (!files.plan[0] || calendars.empty() || calendars.size() > kCalendarSlots) return false;
    RefreshPlan plan;
    plan.baked = {now.year, now.month};
    plan.style = style;
    for (const PlacedCalendar& calendar : calendars)
        plan.calendars[plan.count++] = {calendar.at.x, calendar.at.y,
                                        MonthsBetween(plan.baked, {calendar.style.year, calendar.style.month})};
    // The stamp is taken from the wallpaper file the bake has just written, so Keep has to run
    // after the installation. The || chain stops at the first failure, and Forget then removes
    // what was already written.
    if (!ReadFileStamp(files.wallpaper, plan.wallpaperSize, plan.wallpaperTime) ||
        !WriteCalendarWallpaper(files.captured, background.Spare()) ||
        !WriteCalendarWallpaper(files.filtered, background.Current()) || !WriteText(files.plan, FormatRefreshPlan(plan))) {
        Forget();
        return false;
    }
    return true;
}

void CCalendarRefresh::Forget() const {
    const Files files = FilesNow();
    for (const char* path : {files.plan, files.captured, files.filtered})
        if (path[0]) DeleteFileA(path);
}

bool CCalendarRefresh::IsKept() const {
    const Files files = FilesNow();
    return files.plan[0] && GetFileAttributesA(files.plan) != INVALID_FILE_ATTRIBUTES;
}

bool CCalendarRefresh::RefreshIfDue(HWND owner) {
    const LocalTime clock = CurrentLocalTime(clock_);
    const YearMonth now{clock.year, clock.month};
    // checked_ starts at year 0, so the first call passes. It is set before the work, so a failed
    // attempt is not repeated until the clock shows another month.
    if (now.year == checked_.year && now.month == checked_.month) return false;
    checked_ = now;
    const Files files = FilesNow();
    std::string text;
    RefreshPlan plan;
    if (!files.plan[0] || !ReadText(files.plan, text)) return false;
    // A plan that is missing or cannot be read deletes nothing; one that does not parse or no
    // longer matches the wallpaper is dropped with its pictures.
    if (!ParseRefreshPlan(text, plan) || !StillInstalled(files.wallpaper, plan)) {
        Forget();
        return false;
    }
    return RefreshDue(plan, now) && Rebake(owner, files, plan, now);
}

bool CCalendarRefresh::Rebake(HWND owner, const Files& files, RefreshPlan& plan, YearMonth now) const {
    PackedDib captured;
    PackedDib filtered;
    CVirtualDib background;
    if (!ReadPicture(files.captured, captured) || !ReadPicture(files.filtered, filtered) ||
        !background.Attach(std::move(captured)))
        return false;
    // The size comes from the kept capture, not from the screen as it is now.
    const SIZE screen = background.GetSize();
    background.Current() = std::move(filtered);
    HolidayTable holidays{};
    ReadHolidayFile(owner, holidays);
    std::vector<PlacedCalendar> calendars;
    for (int i = 0; i < plan.count; ++i) {
        CalendarStyle style = plan.style;
        const YearMonth month = RefreshedMonth(plan, i, now);
        style.year = month.year;
        style.month = month.month;
        calendars.push_back({style, {plan.calendars[i].x, plan.calendars[i].y}});
    }
    const PackedDib picture =
        ComposeCalendarWallpaper(owner, background, screen, calendars, holidays, plan.style.useFrame == 1);
    if (!picture || !WriteCalendarWallpaper(files.wallpaper, picture) || !InstallCalendarWallpaper(files.wallpaper))
        return false;
    // The calendars' offsets stay as they are and the base month moves: a calendar one month
    // ahead, baked in March as April, becomes May in April. The stamp is read again because the
    // picture was just rewritten.
    plan.baked = now;
    if (ReadFileStamp(files.wallpaper, plan.wallpaperSize, plan.wallpaperTime) &&
        WriteText(files.plan, FormatRefreshPlan(plan)))
        return true;
    // The new wallpaper is already installed, so the result stays true; without a matching plan
    // the refresh ends here.
    Forget();
    return true;
}
