// CYearMonthBatchDialog: dialog 187, the months of three years (the one
// before, the current one and the next) to add calendars of at once. Months
// already on the desktop are checked and disabled; OK is refused while the
// choice would pass the twenty calendars.
#pragma once

#include <windows.h>

#include "framework/Dialog.h"

class CYearMonthBatchDialog : public CDialog {
public:
    static constexpr int kYears = 3;
    static constexpr int kMonths = 12;

    // firstYear: the left column's year; openCount: the calendars on the desktop.
    CYearMonthBatchDialog(HWND owner, int firstYear, int openCount);

    const int firstYear;
    // In: the months already open (shown checked and disabled).
    bool open[kYears][kMonths] = {};
    // Out after OK: every checked box, the open ones included.
    bool checked[kYears][kMonths] = {};

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    void OnOK() override;

private:
    // Checks or clears every enabled box of a column.
    void SetColumn(int year, bool check) const;

    int openCount_;
};
