/*
 * Turns the calendars lying on the desktop into one picture of the whole screen, writes it to the
 * wallpaper file and installs that file. The window's part collects the open panels into a list
 * and then runs the free functions in that order: compose, write, install. A stage starts only
 * when the one before it succeeded, and the mode closes only after the last. Progress comes back
 * through a callback, which both the composing and the window call.
 */
#include "calendar/CalendarWindowBake.h"

#include <cstring>

#include "calendar/CalendarRefresh.h"
#include "calendar/CalendarRenderer.h"
#include "calendar/CalendarWindow.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "image/core/BmpCodec.h"
#include "image/VirtualCanvas.h"
#include "resources/Texts.h"
#include "services/DualProgressDlg.h"
#include "services/SafeFileWrite.h"
#include "services/ShellProbes.h"
#include "services/StoreLocation.h"
#include "services/WallpaperValues.h"

namespace {

// Calling an empty std::function throws, so this test lets a caller leave out the progress step.
void Report(const BakeStepReport& step, const char* text = nullptr) {
    if (step) step(text);
}

// The calendar's picture drawn 1:1 with its top-left corner at the point.
void DrawCalendar(HDC dc, PackedDib block, POINT at) {
    CVirtualDib picture;
    if (!picture.Attach(std::move(block))) return;
    const SIZE size = picture.GetSize();
    picture.DrawPart(dc, at.x, at.y, 0, 0, size.cx, size.cy);
}

// Right and bottom are exclusive: a 200 by 150 calendar at (100, 50) gives {100, 50, 300, 200}.
RECT PlaceOf(POINT at, const CalendarStyle& style) { return {at.x, at.y, at.x + style.width, at.y + style.height}; }

void DrawFrame(HDC dc, const RECT& rect, COLORREF colour) {
    const fw::Brush brush(CreateSolidBrush(colour));
    if (brush) FrameRect(dc, &rect, brush.Get());
}

}  // namespace

PackedDib ComposeCalendarWallpaper(HWND owner, CVirtualDib& background, SIZE screen,
                                   const std::vector<PlacedCalendar>& calendars, const HolidayTable& table,
                                   bool frames, const BakeStepReport& step) {
    CVirtualCanvas canvas(canvas_text::kWallpaper);
    if (!canvas.Open(owner, screen.cx, screen.cy)) return {};
    Report(step, text::kBakeComposing);
    // The unfiltered picture is current only for this draw. The swap back comes before the result
    // is tested, so the filtered picture is current again for the calendars and also after a
    // failed draw.
    background.SwapSpare();
    const bool drawn = background.Draw(canvas.Dc(), 0, 0, screen.cx, screen.cy);
    background.SwapSpare();
    if (!drawn) return {};
    for (const PlacedCalendar& calendar : calendars) {
        Report(step);
        CalendarStyle style = calendar.style;
        RECT rect = PlaceOf(calendar.at, style);
        PackedDib block = RenderCalendar(owner, style, table, &background, &rect);
        // Another month may measure larger than the size kept: its background
        // must cover the new size too.
        const RECT measured = PlaceOf(calendar.at, style);
        // Example: kept as 200 by 150 but measured as 200 by 180, the bottom lies 30 pixels lower,
        // so the calendar is rendered again on the larger patch. A smaller measurement keeps the
        // first rendering.
        if (block && (measured.right > rect.right || measured.bottom > rect.bottom)) {
            rect = measured;
            block = RenderCalendar(owner, style, table, &background, &rect);
        }
        if (!block) continue;
        DrawCalendar(canvas.Dc(), std::move(block), calendar.at);
        if (frames) DrawFrame(canvas.Dc(), PlaceOf(calendar.at, style), style.frameColour);
    }
    Report(step, text::kBakeReading);
    return canvas.Snapshot();
}

bool WriteCalendarWallpaper(const char* path, const PackedDib& picture) {
    if (!picture || !path || !path[0]) return false;
    SafeFileWrite file(path);
    // The order of the && terms matters: Commit is reached only when the whole BMP was written.
    return file.File() && WriteBmp(nullptr, picture, picture.Length(), file.File()) && file.Commit();
}

bool InstallCalendarWallpaper(const char* path) {
    if (IsActiveDesktop()) EraseWallpaper();
    WallpaperInfo info{};
    // The terminator needs a byte too, so a path exactly as long as the buffer is refused.
    if (std::strlen(path) >= sizeof info.path) return false;
    std::strcpy(info.path, path);
    info.tile = 0;
    info.style = 0;
    return InstallWallpaper(info);
}

// The window's part: bake, install, and keep what the monthly refresh needs.
void CCalendarWindow::Bake() {
    RaiseToFront();
    if (panels_->InUseCount() == 0) {
        ShowMessage(m_hWnd, text::kNoCalendarPinned, MessageKind::Warning);
        return;
    }
    if (!AskYesNo(m_hWnd, text::kCreateQuestion)) return;
    if (BakeSteps()) CloseMode();
}

// Every failure leaves the calendars, the background and the installed wallpaper as they were.
bool CCalendarWindow::BakeSteps() {
    const CWaitCursor wait;
    std::vector<PlacedCalendar> calendars;
    // Ranks run downwards because composing draws the list in order: rank 1 comes last and covers
    // the others where they overlap.
    for (int rank = kCalendarSlots; rank >= 1; --rank) {
        if (const CCalendarPanel* panel = panels_->WithRank(rank)) {
            const RECT place = panel->ScreenRect();
            calendars.push_back({panel->Style(), {place.left, place.top}});
        }
    }
    CDualProgressDlg progress(m_hWnd);
    const HWND bar = progress.UpperBar();
    SetBarRange(bar, static_cast<int>(calendars.size()) + 14);
    int position = 0;
    const BakeStepReport step = [&](const char* stepText) {
        if (stepText) ::SetWindowTextA(progress.Text(), stepText);
        SetBarPosition(bar, ++position);
    };
    ::SetWindowTextA(progress.Text(), text::kBakePreparing);
    SetBarPosition(bar, position);
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // The window's own style decides whether there are frames; their colour comes from each
    // calendar's style.
    const PackedDib picture =
        ComposeCalendarWallpaper(m_hWnd, background_, screen, calendars, holidays_, style_.useFrame == 1, step);
    if (!picture) return false;
    step(text::kBakeWriting);
    const StorePaths paths = StoreLocation().BuildStorePaths();
    if (!WriteCalendarWallpaper(paths.wallpaperFile, picture)) {
        ShowMessage(m_hWnd, text::kWallpaperFileFailed, MessageKind::Warning);
        return false;
    }
    step(text::kBakeInstalling);
    if (!InstallCalendarWallpaper(paths.wallpaperFile)) {
        ShowMessage(m_hWnd, text::kWallpaperFailed, MessageKind::Warning);
        return false;
    }
    const CCalendarRefresh refresh;
    // Keep runs only with the automatic refresh on; when that is off or keeping fails, Forget
    // runs. Neither changes the result, since the wallpaper is already installed.
    if (!autoRefresh_ || !refresh.Keep(background_, calendars, style_, Now()))
        refresh.Forget();
    return true;
}
