// Twenty calendars baked into a 1920 x 1080 wallpaper under Wine, split into
// its steps: capturing the desktop, rendering the calendars, composing the
// wallpaper, writing its file. Then the twenty panels painted on the desktop,
// which compose their pictures again but never render a calendar again.
//   calendar_bench.exe [RUNS]   (default 7; medians in milliseconds)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/WinBenchTools.h"
#include "calendar/CalendarPanelSet.h"
#include "calendar/CalendarRenderer.h"
#include "calendar/CalendarWindowBake.h"
#include "calendar/core/HolidayText.h"
#include "framework/Application.h"
#include "image/core/BmpCodec.h"
#include "image/VirtualCanvas.h"
#include "services/DesktopCapture.h"
#include "services/WallpaperValues.h"

namespace {

constexpr SIZE kScreen = {1920, 1080};
constexpr int kCalendars = 20;

// Overload beside the two-stamp Milliseconds of WinBenchTools.h, chosen when a lambda is passed.
// It runs work once on the calling thread, so whatever the lambda builds and destroys inside
// itself is part of the figure.
double Milliseconds(const std::function<void()>& work) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Twenty months in four rows of five, 8 pixels apart.
std::vector<PlacedCalendar> Layout(HWND owner, const HolidayTable& holidays) {
    std::vector<PlacedCalendar> calendars;
    for (int i = 0; i < kCalendars; ++i) {
        CalendarStyle style;
        // i runs from 0 to 19, so the months go from January 2026 to August 2027: i = 13 gives
        // 2026 + 1 and 13 % 12 + 1, February 2027.
        style.year = 2026 + i / 12;
        style.month = i % 12 + 1;
        RenderCalendar(owner, style, holidays);
        // style.width and style.height are read only after the RenderCalendar call, which takes
        // the style by name and whose picture is dropped here. For i = 13 the column is 3 and the
        // row 2, so the corner lies at 8 + 3 * (width + 8), 8 + 2 * (height + 8).
        calendars.push_back({style, {8 + (i % 5) * (style.width + 8), 8 + (i / 5) * (style.height + 8)}});
    }
    return calendars;
}

// A 640 x 360 picture of colour ramps, installed tiled: what the capture
// finds on the desktop whatever the prefix had installed.
bool InstallBenchWallpaper(const std::string& path) {
    PackedDib picture = PackedDib::Make24(640, 360);
    if (!picture) return false;
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 640; ++x) {
            uint8_t* p = picture.Pixel24(x, y);
            // Dividing by 639 and 359, the last indexes, lets both ramps end at exactly 255. The
            // third byte stays between 128 and 191, so no cast wraps.
            p[0] = static_cast<uint8_t>(x * 255 / 639);
            p[1] = static_cast<uint8_t>(y * 255 / 359);
            p[2] = static_cast<uint8_t>(128 + (x + y) % 64);
        }
    }
    WallpaperInfo info{};
    // A path as long as info.path is refused too, because the terminating zero needs the last
    // byte; a cut path would name another file.
    if (!WriteBmp(path.c_str(), picture, picture.Length()) || path.size() >= sizeof info.path) return false;
    std::snprintf(info.path, sizeof info.path, "%s", path.c_str());
    info.tile = 1;
    return InstallWallpaper(info);
}

// Returns false so that it can stand in a condition, as in (picture || Fail("composing")) && ok:
// the message is printed and the result turns false in one expression.
bool Fail(const char* step) {
    std::fprintf(stderr, "calendar bench: %s failed\n", step);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    CWinApp app("Pinboard Wall");
    app.InitInstance();
    HolidayTable holidays{};
    ParseHolidayText(DefaultHolidayText(), holidays);
    const HWND owner = GetDesktopWindow();
    const std::vector<PlacedCalendar> calendars = Layout(owner, holidays);
    char path[MAX_PATH];
    // GetTempPathA ends the folder with a backslash, so the file names are appended directly.
    GetTempPathA(sizeof path, path);
    const std::string file = std::string(path) + "calendar-bench.bmp";
    const std::string desktop = std::string(path) + "calendar-bench-desktop.bmp";
    WallpaperInfo before{};
    // Read before the bench picture is installed, since main puts these values back at the end.
    const bool hadWallpaper = ReadWallpaper(before) != kNoWallpaperKey;
    if (!InstallBenchWallpaper(desktop)) {
        Fail("installing the desktop picture");
        return 1;
    }
    // Gathers failures over all runs. A failed step doesn't leave the loop, so the clean-up after
    // it is still reached.
    bool ok = true;

    std::vector<double> capture, rendering, composing, writing, painting;
    int renders = 0;
    for (int run = 0; run < runs; ++run) {
        CVirtualDib background;
        // The canvas lives inside the lambda, so opening and releasing it count as capture time.
        // The background is declared outside because the later steps of the run draw from it.
        capture.push_back(Milliseconds([&] {
            CVirtualCanvas canvas(canvas_text::kWallpaper);
            if (canvas.OpenOn(nullptr, nullptr, kScreen.cx, kScreen.cy) &&
                CaptureDesktop(canvas.Dc(), kScreen.cx, kScreen.cy))
                ok = background.Attach(canvas.Snapshot()) && ok;
            else
                ok = Fail("capture");
        }));
        // Done between two timed steps, so it enters no figure, yet before the renderings that
        // read the background.
        background.ScaleBrightness(179);  // a darkened patch behind each calendar
        rendering.push_back(Milliseconds([&] {
            for (const PlacedCalendar& calendar : calendars) {
                // RenderCalendar needs a style it may change, while calendars is const, so each
                // rendering works on a copy.
                CalendarStyle style = calendar.style;
                const RECT place{calendar.at.x, calendar.at.y, calendar.at.x + style.width, calendar.at.y + style.height};
                // Counts successful renderings over all runs: with 7 runs of 20 calendars, 140 if
                // none fails.
                renders += RenderCalendar(owner, style, holidays, &background, &place) ? 1 : 0;
            }
        }));
        PackedDib picture;
        composing.push_back(Milliseconds([&] {
            picture = ComposeCalendarWallpaper(owner, background, kScreen, calendars, holidays, false);
        }));
        // The check comes before && ok, so a failure is reported even when an earlier one has
        // already made ok false.
        ok = (picture || Fail("composing")) && ok;
        writing.push_back(Milliseconds([&] {
            ok = (WriteCalendarWallpaper(file.c_str(), picture) || Fail("writing")) && ok;
        }));

        // Rendering and placing happen here, ahead of the timed part, which leaves only the Paint
        // calls in the painting figure.
        CCalendarPanelSet panels(nullptr, nullptr);
        for (int i = 0; i < kCalendars; ++i) {
            CalendarStyle style = calendars[i].style;
            panels.Place(i, background, RenderCalendar(owner, style, holidays), style, true, RECT{});
        }
        painting.push_back(Milliseconds([&] {
            for (int i = 0; i < kCalendars; ++i) panels.InSlot(i)->Paint();
        }));
    }
    DeleteFileA(file.c_str());
    // The earlier wallpaper goes back before the desktop picture is deleted, and both come before
    // ok is tested, so a failed run is tidied up as well.
    if (hadWallpaper) InstallWallpaper(before);
    DeleteFileA(desktop.c_str());
    if (!ok) return 1;
    const double render = Median(rendering);
    const double compose = Median(composing);
    std::printf("calendar bake, %d calendars on %ld x %ld, median of %d runs (ms):\n", kCalendars, kScreen.cx,
                kScreen.cy, runs);
    std::printf("  capture            %8.1f\n", Median(capture));
    std::printf("  rendering          %8.1f  (%.2f per calendar, %d rendered in all)\n", render, render / kCalendars,
                renders);
    // The last figure is the difference of two medians, not a median of differences: medians of
    // 50.0 and 30.0 print 20.0, and noise may even make it negative.
    std::printf("  composing          %8.1f  (the same renderings again, background and drawing: %.1f)\n", compose,
                compose - render);
    std::printf("  writing            %8.1f\n", Median(writing));
    std::printf("  painting 20 panels %8.1f  (no calendar rendered)\n", Median(painting));
    return 0;
}
