/*
 * Opens the two-bar window from its own constructor, handing the base both bar ids so that each
 * opening resets them to empty.
 */
#include "services/DualProgressDlg.h"

#include "resources/resource.h"

CDualProgressDlg::CDualProgressDlg(HWND centreOver)
    : CProgressWindow(IDD_DUAL_PROGRESS, centreOver, {IDC_DUAL_UPPER_BAR, IDC_DUAL_LOWER_BAR}) {
    Open();
}

HWND CDualProgressDlg::Text() const { return GetDlgItem(IDC_DUAL_TEXT); }
HWND CDualProgressDlg::UpperBar() const { return GetDlgItem(IDC_DUAL_UPPER_BAR); }
HWND CDualProgressDlg::LowerBar() const { return GetDlgItem(IDC_DUAL_LOWER_BAR); }
