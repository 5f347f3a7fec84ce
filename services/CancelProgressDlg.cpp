/*
 * Finds the dialog's controls by id on each request, keeping no handles, and turns a cancel click
 * into a flag for the running operation to poll; the click itself closes nothing.
 */
#include "services/CancelProgressDlg.h"

#include "resources/resource.h"

CCancelProgressDlg::CCancelProgressDlg(void* callerData, HWND centreOver)
    : CProgressWindow(IDD_CANCEL_PROGRESS, centreOver, {IDC_CANCEL_UPPER_BAR, IDC_CANCEL_LOWER_BAR}),
      callerData(callerData) {
    // Virtual calls made while opening reach this class's overrides here; from the base
    // constructor they would not.
    Open();
}

HWND CCancelProgressDlg::Headline() const { return GetDlgItem(IDC_CANCEL_HEADLINE); }
HWND CCancelProgressDlg::UpperBar() const { return GetDlgItem(IDC_CANCEL_UPPER_BAR); }
HWND CCancelProgressDlg::LowerBar() const { return GetDlgItem(IDC_CANCEL_LOWER_BAR); }
HWND CCancelProgressDlg::Preview() const { return GetDlgItem(IDC_CANCEL_PREVIEW); }
HWND CCancelProgressDlg::Details() const { return GetDlgItem(IDC_CANCEL_DETAILS); }
HWND CCancelProgressDlg::CancelButton() const { return GetDlgItem(IDC_CANCEL_BUTTON); }

bool CCancelProgressDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (id == IDC_CANCEL_BUTTON && code == BN_CLICKED) {
        cancelFlag = 1;
        return true;
    }
    return CProgressWindow::OnCommand(id, code, control);
}
