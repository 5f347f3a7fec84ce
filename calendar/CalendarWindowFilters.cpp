// The calendar window's background filters, toggles and dialogs: what
// changes the look of the calendars already on the desktop.
#include <utility>

#include "calendar/CalendarRenderer.h"
#include "calendar/CalendarStyleDlg.h"
#include "calendar/CalendarWindow.h"
#include "calendar/HolidayDlg.h"
#include "calendar/HolidayFile.h"
#include "framework/CommonDialogs.h"
#include "framework/WaitCursor.h"
#include "image/HslDialog.h"
#include "resources/Texts.h"
#include "services/BarProgress.h"
#include "services/ProgressDlg.h"

void CCalendarWindow::ShowFilteredBackground() { panels_->ApplyGuide(guide_); }

void CCalendarWindow::RestoreBackground() {
    const CWaitCursor wait;
    background_.RestoreSpare();
    ShowFilteredBackground();
}

void CCalendarWindow::Darken(int factor) {
    const CWaitCursor wait;
    CProgressDlg progress(text::kDarkening, m_hWnd);
    BarProgress bar(progress.Bar());
    background_.ScaleBrightness(factor, &bar);
    // The progress window goes before the calendars paint; leaving it to the end of the scope
    // would be after the painting.
    progress.DestroyWindow();
    ShowFilteredBackground();
}

void CCalendarWindow::AdjustHsl() {
    CHslDialog dialog(background_.Current(), this);
    if (dialog.DoModal() == IDOK) {
        const CWaitCursor wait;
        CProgressDlg progress(text::kAdjustingHsl, m_hWnd);
        BarProgress bar(progress.Bar());
        background_.AdjustHsl(dialog.hue, dialog.saturation, dialog.lightness, &bar);
    }
    // Runs after Cancel too. After OK the inner block has already ended, and its progress and wait
    // cursor objects with it.
    ShowFilteredBackground();
}

void CCalendarWindow::Sepia() {
    const CWaitCursor wait;
    CProgressDlg progress(text::kSepiaToning, m_hWnd);
    BarProgress bar(progress.Bar());
    background_.Sepia(&bar);
    progress.DestroyWindow();
    ShowFilteredBackground();
}

void CCalendarWindow::Monochrome() {
    const CWaitCursor wait;
    background_.Monochrome();
    ShowFilteredBackground();
}

void CCalendarWindow::FillSolid() {
    CColorDialog dialog(fillColour_, 0, m_hWnd);
    // Cancel leaves the background and the remembered colour alone; a chosen colour becomes the
    // dialog's starting colour next time.
    if (dialog.DoModal() != IDOK) return;
    const CWaitCursor wait;
    fillColour_ = dialog.GetColor();
    background_.FillSolid(fillColour_);
    ShowFilteredBackground();
}

void CCalendarWindow::ToggleGuide() {
    guide_ = !guide_;
    panels_->ApplyGuide(guide_);
}

void CCalendarWindow::EditHolidays() {
    CHolidayDialog dialog(m_hWnd);
    if (dialog.DoModal() != IDOK) return;
    // The dialog edits a table of its own and ends with IDOK only after saving it, so the file is
    // read back to bring holidays_ up to date for rendering and baking.
    ReadHolidayFile(m_hWnd, holidays_);
    RenderAll();
}

void CCalendarWindow::EditStyle() { EditCalendarStyle(m_hWnd, style_, panels_->InUseCount()); }

// From the last rank to the first, each calendar in the current style; the first failure stops.
void CCalendarWindow::RenderAll() {
    const CWaitCursor wait;
    for (int rank = kCalendarSlots; rank >= 1; --rank) {
        CCalendarPanel* panel = panels_->WithRank(rank);
        if (!panel) continue;
        // Only the year and month come from the panel; the rest is the window's style, so a
        // calendar changes its look but not its month.
        CalendarStyle style = style_;
        style.year = panel->Style().year;
        style.month = panel->Style().month;
        PackedDib block = RenderCalendar(m_hWnd, style, holidays_);
        // A failure at rank 3 leaves the higher ranks in the new style and ranks 3 to 1 as they
        // were, because a panel is replaced only after its rendering succeeded.
        if (!block) return;
        panel->Replace(std::move(block), style);
        panel->Paint();
    }
}
