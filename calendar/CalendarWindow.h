// CCalendarWindow: the calendar mode "rudovuda". A small top-most frame
// holding a toolbar of three buttons (bake, function menu, close) while up to
// twenty month calendars lie on the desktop as panels over the captured
// wallpaper. Its function menu adds calendars, aligns them, filters the
// background behind them, toggles the guide and the linked move, and opens
// the holiday and style dialogs; baking writes the calendars into the
// wallpaper and ends the mode. It ends with 1 and hands the main-window role
// back as it goes.
#pragma once

#include <memory>

#include "base/TimeParts.h"
#include "calendar/CalendarPanelSet.h"
#include "calendar/core/CalendarLayout.h"
#include "calendar/core/CalendarModel.h"
#include "calendar/core/CalendarStyle.h"
#include "framework/Dialog.h"
#include "framework/ToolBar.h"
#include "image/VirtualDib.h"
#include "services/core/SettingsSchema.h"
#include "services/SettingIO.h"

class CCalendarWindow : public CDialog {
public:
    // handBack: the window that gets the main-window role back as the mode
    // ends (may be null); it owns the calendars.
    explicit CCalendarWindow(CWnd* handBack = nullptr);
    ~CCalendarWindow() override;

    // Adds the calendar of year and month in the first free slot; a month
    // already open fails with its message when reportDuplicates, else
    // succeeds without adding. False when no slot is free or rendering failed.
    bool AddCalendar(int year, int month, bool reportDuplicates);

    // What tests and the style dialog look at.
    CCalendarPanelSet* Panels() { return panels_.get(); }
    CalendarStyle& Style() { return style_; }
    CVirtualDib& Background() { return background_; }
    const CToolBar& ToolBar() const { return toolBar_; }
    bool Guide() const { return guide_; }
    bool AutoRefresh() const { return autoRefresh_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    // Enter does nothing; Escape and the close button ask before closing.
    void OnOK() override {}
    void OnCancel() override;
    void OnDestroy() override;

    // Shows the function menu at the point and gives the chosen command (0: none).
    virtual UINT ChooseFromMenu(HMENU menu, POINT at);
    // The local date and time that "this year" and the month items mean.
    virtual LocalTime Now() const;

private:
    bool CreateToolBar();
    void FitToToolBar();
    void ReadSettings();
    void WriteSettings() const;
    bool CaptureBackground();
    // The closing steps: timers, calendars, background, settings, the end.
    void CloseMode();

    bool OnMenuCommand(UINT id);
    void ShowFunctionMenu();
    void PrepareMenu(HMENU menu) const;
    void RaiseToFront() const;
    void KeepInFrontOfCalendars() const;

    void AddMonthOfThisYear(int month);
    void AddFromDialog();
    void AddYear(int year);
    void AddBatch();
    void Align(AlignDirection direction, int perLine);

    void RestoreBackground();
    void Darken(int factor);
    void AdjustHsl();
    void Sepia();
    void Monochrome();
    void FillSolid();
    // After a filter: every calendar takes the guide flag and paints itself.
    void ShowFilteredBackground();

    void ToggleGuide();
    void EditHolidays();
    void EditStyle();
    void RenderAll();

    void Bake();
    bool BakeSteps();
    void UpdateButtons() const;

    CWnd* handBack_;
    CSettingIO settings_;
    CToolBar toolBar_;
    std::unique_ptr<CCalendarPanelSet> panels_;
    CVirtualDib background_;
    CalendarStyle style_{};
    HolidayTable holidays_{};
    bool guide_ = true;
    bool autoRefresh_ = false;
    COLORREF fillColour_ = 0;
    bool closing_ = false;
};
