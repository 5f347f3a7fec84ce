/*
 * Lets the user pick a quality on a slider and returns it in quality, which holds the preset until
 * OnOK replaces it. The slider is the only place the current value is kept; FollowSlider copies it
 * to the label at the start and on each scroll message.
 */
#include "album/JpegQualityDlg.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>

#include "resources/resource.h"

namespace {

constexpr int kTickStep = 10;
constexpr int kPageSize = 60;
constexpr char kLabelFormat[] = "Quality  :  %d%%";

}  // namespace

CJpegQualityDlg::CJpegQualityDlg(HWND owner, int preset)
    : CDialog(IDD_JPEG_QUALITY, owner), quality(std::clamp(preset, kLowest, kHighest)) {}

BOOL CJpegQualityDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    HWND slider = GetDlgItem(IDC_JPEG_QUALITY);
    ::SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(kLowest, kHighest));
    ::SendMessageA(slider, TBM_SETTICFREQ, kTickStep, 0);
    ::SendMessageA(slider, TBM_SETPAGESIZE, 0, kPageSize);
    ::SendMessageA(slider, TBM_SETPOS, TRUE, quality);
    // shown_ starts at -1, below any slider position, so this first call is sure to fill the
    // label.
    FollowSlider();
    return TRUE;
}

int CJpegQualityDlg::SliderPosition() const {
    return static_cast<int>(::SendMessageA(GetDlgItem(IDC_JPEG_QUALITY), TBM_GETPOS, 0, 0));
}

void CJpegQualityDlg::FollowSlider() {
    const int position = SliderPosition();
    if (position == shown_) return;
    char label[32];
    std::snprintf(label, sizeof label, kLabelFormat, position);
    SetDlgItemText(IDC_JPEG_QUALITY_TEXT, label);
    shown_ = position;
}

LRESULT CJpegQualityDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A trackbar reports to its parent with WM_HSCROLL and its own handle in lParam, which tells
    // it from other scroll sources.
    if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == GetDlgItem(IDC_JPEG_QUALITY)) {
        FollowSlider();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CJpegQualityDlg::OnOK() {
    quality = SliderPosition();
    EndDialog(IDOK);
}
