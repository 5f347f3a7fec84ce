/*
 * Lets the user pick one year and month, giving the spin controls and the data exchange the same
 * limits, so a change to one pair of limits must be made in the other too.
 */
#include "calendar/YearMonthDlg.h"

#include <commctrl.h>

#include "resources/resource.h"

CYearMonthDialog::CYearMonthDialog(HWND owner, int year, int month)
    : CDialog(IDD_YEAR_MONTH, owner), year(year), month(month) {}

BOOL CYearMonthDialog::OnInitDialog() {
    SendDlgItemMessageA(m_hWnd, IDC_YEAR_MONTH_YEAR_SPIN, UDM_SETRANGE32, kFirstYear, kLastYear);
    SendDlgItemMessageA(m_hWnd, IDC_YEAR_MONTH_MONTH_SPIN, UDM_SETRANGE32, 1, 12);
    return CDialog::OnInitDialog();
}

void CYearMonthDialog::DoDataExchange(CDataExchange& exchange) {
    exchange.Int(IDC_YEAR_MONTH_YEAR, year, kFirstYear, kLastYear);
    exchange.Int(IDC_YEAR_MONTH_MONTH, month, 1, 12);
}
