// CYearMonthDialog: dialog 161, one year (1970 to 2038) and month (1 to 12)
// to add a calendar of.
#pragma once

#include <windows.h>

#include "framework/Dialog.h"

class CYearMonthDialog : public CDialog {
public:
    static constexpr int kFirstYear = 1970;
    static constexpr int kLastYear = 2038;

    // Starts at year and month (the caller's current local ones).
    CYearMonthDialog(HWND owner, int year, int month);

    // The choice after OK.
    int year;
    int month;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
};
