// CCalendarStyleDialog: dialog 160, the look of the calendar mode's calendars:
// the eight colours, shadow and frame, the font, margin and spacing, and the
// pattern. It edits a copy of the calendar window's current style and writes
// the copy back on preview ("確認") and on OK.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

#include "calendar/core/CalendarStyle.h"
#include "framework/ColourSwatch.h"
#include "framework/Dialog.h"
#include "framework/Handles.h"

class CCalendarStyleDialog : public CDialog {
public:
    // The colours with a button and a swatch each.
    static constexpr int kColourCount = 8;

    // current: the calendar window's current style; calendarCount: the
    // calendars on the desktop (no preview without one); calendarWindow: the
    // owner, told to render every calendar again after a preview.
    CCalendarStyleDialog(CalendarStyle& current, int calendarCount, HWND calendarWindow);

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;

private:
    void FillLists() const;
    // The installed faces the calendars can use (see IsOfferedFontFace).
    void FillFaceList() const;
    void ShowStyle();
    void ShowDescription() const;
    void ShowColours();
    // Takes a check box's state into its field and enables its colour button.
    void TakeSwitch(int checkBox);
    void ChooseColour(std::uint32_t& colour);
    // Reads the controls into the edited style; false (after the range message)
    // when margin or spacing is outside 0 to 100.
    bool ReadControls();
    // Reads the controls and writes the edited style into the current one.
    bool Apply();
    void Preview();
    // The colours of the pattern's explanation and of the pattern list; null for the other controls.
    HBRUSH ControlColours(HWND control, HDC dc) const;

    CalendarStyle& current_;
    CalendarStyle edited_;
    int calendarCount_;
    std::array<CColourSwatch, kColourCount> swatches_;
    fw::Brush descriptionBrush_;
    fw::Brush patternBrush_;
};

// The calendar mode's style command: runs the dialog on the current style;
// unless it ends with OK, the style before it (undoing any preview) is put
// back; then calendarWindow renders every calendar again. The dialog's result.
INT_PTR EditCalendarStyle(HWND calendarWindow, CalendarStyle& current, int calendarCount);
