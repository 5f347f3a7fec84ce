/*
 * Keeps its own copy of the text, empty for null, because OnInitDialog reads it while Open creates
 * the window; text_ must be set before that.
 */
#include "services/ProgressDlg.h"

#include "resources/resource.h"


CProgressDlg::CProgressDlg(const char* text, HWND centreOver)
    : CProgressWindow(IDD_PROGRESS, centreOver, {IDC_PROGRESS_BAR}), text_(text ? text : "") {
    Open();
}

BOOL CProgressDlg::OnInitDialog() {
    SetDlgItemText(IDC_PROGRESS_TEXT, text_.c_str());
    return CProgressWindow::OnInitDialog();
}

HWND CProgressDlg::Text() const { return GetDlgItem(IDC_PROGRESS_TEXT); }
HWND CProgressDlg::Bar() const { return GetDlgItem(IDC_PROGRESS_BAR); }
