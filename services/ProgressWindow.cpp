/*
 * Drives the bars by window messages, and sends both first opening and showing again through
 * ResetAndPlace so that the two look alike.
 */
#include "services/ProgressWindow.h"

#include <commctrl.h>

#include "services/WindowRect.h"

// Both ends travel as 16-bit words in one parameter, so high has to fit in 16 bits.
void SetBarRange(HWND bar, int high) { SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, high)); }

void SetBarPosition(HWND bar, int position, int remainder) { SendMessageA(bar, PBM_SETPOS, position, remainder); }

CProgressWindow::CProgressWindow(UINT templateId, HWND centreOver, std::initializer_list<int> barIds)
    : CDialog(templateId, centreOver), centreOver_(centreOver) {
    for (int id : barIds)
        if (barCount_ < 2) barIds_[barCount_++] = id;
}

BOOL CProgressWindow::OnInitDialog() {
    CDialog::OnInitDialog();
    ResetAndPlace();
    return TRUE;
}

void CProgressWindow::Hide() {
    if (m_hWnd) ShowWindow(SW_HIDE);
}

void CProgressWindow::ShowAgain() {
    if (!m_hWnd) return;
    ResetAndPlace();
    ShowWindow(SW_SHOW);
}

void CProgressWindow::ResetAndPlace() {
    for (int i = 0; i < barCount_; ++i) {
        // The operation may have left another range behind, so it is restored before the position.
        SetBarRange(GetDlgItem(barIds_[i]), 100);
        SetBarPosition(GetDlgItem(barIds_[i]), 0);
    }
    // System-modal means top-most, also when an owner that is not top-most is given.
    UINT keep = SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOMOVE;
    Point at{0, 0};
    if (centreOver_) {
        // Both rectangles are measured at each showing, so the window follows one that has moved
        // meanwhile.
        at = CentreOver(ScreenRectOf(centreOver_), ScreenRectOf(m_hWnd));
        keep &= ~SWP_NOMOVE;
    }
    SetWindowPos(m_hWnd, HWND_TOPMOST, at.x, at.y, 0, 0, keep);
}
