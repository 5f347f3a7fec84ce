/*
 * Shows a grid of month boxes with a column for each year. The caller fills open before the dialog
 * runs; OnInitDialog turns it into checked, disabled boxes, the column buttons change the others,
 * and OnOK copies the boxes into checked and tests the total before closing.
 */
#include "calendar/YearMonthBatchDlg.h"

#include <cstdio>

#include "calendar/core/CalendarLayout.h"
#include "framework/MessageBoxes.h"
#include "resources/Texts.h"
#include "resources/resource.h"

namespace {

// Here year is the column, 0 to 2, not a calendar year: column 1 with month index 2 is the first
// id + 14. The ids must therefore be consecutive, column by column.
int BoxId(int year, int month) { return IDC_BATCH_MONTH_1 + year * CYearMonthBatchDialog::kMonths + month; }

}  // namespace

CYearMonthBatchDialog::CYearMonthBatchDialog(HWND owner, int firstYear, int openCount)
    : CDialog(IDD_YEAR_MONTH_BATCH, owner), firstYear(firstYear), openCount_(openCount) {}

BOOL CYearMonthBatchDialog::OnInitDialog() {
    for (int year = 0; year < kYears; ++year) {
        char title[16];
        std::snprintf(title, sizeof title, text::kBatchYearFormat, firstYear + year);
        SetDlgItemText(IDC_BATCH_YEAR_1 + year, title);
        for (int month = 0; month < kMonths; ++month) {
            if (!open[year][month]) continue;
            CheckDlgButton(m_hWnd, BoxId(year, month), BST_CHECKED);
            EnableWindow(GetDlgItem(BoxId(year, month)), FALSE);
        }
    }
    return CDialog::OnInitDialog();
}

bool CYearMonthBatchDialog::OnCommand(UINT id, UINT code, HWND control) {
    for (int year = 0; year < kYears; ++year) {
        // Two ids belong to a column, check and then clear: column 2 has the first id + 4 and + 5.
        const UINT all = IDC_BATCH_ALL_1 + 2 * year;
        if (id == all || id == all + 1) {
            SetColumn(year, id == all);
            return true;
        }
    }
    return CDialog::OnCommand(id, code, control);
}

void CYearMonthBatchDialog::SetColumn(int year, bool check) const {
    for (int month = 0; month < kMonths; ++month) {
        const HWND box = GetDlgItem(BoxId(year, month));
        if (IsWindowEnabled(box)) CheckDlgButton(m_hWnd, BoxId(year, month), check ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CYearMonthBatchDialog::OnOK() {
    int checkedCount = 0;
    int openChecked = 0;
    for (int year = 0; year < kYears; ++year) {
        for (int month = 0; month < kMonths; ++month) {
            checked[year][month] = IsDlgButtonChecked(m_hWnd, BoxId(year, month)) == BST_CHECKED;
            checkedCount += checked[year][month] ? 1 : 0;
            openChecked += checked[year][month] && open[year][month] ? 1 : 0;
        }
    }
    // Open months are in both counts, so they are taken off once: 18 open and 5 checked, 2 of them
    // open, give 18 + 5 - 2 = 21, more than twenty, and the dialog stays open.
    if (BatchExceedsSlots(openCount_, checkedCount, openChecked)) {
        char message[256];
        std::snprintf(message, sizeof message, text::kBatchTooMany, kCalendarSlots, openCount_,
                      kCalendarSlots - openCount_);
        ShowMessage(m_hWnd, message, MessageKind::Warning);
        return;
    }
    EndDialog(IDOK);
}
