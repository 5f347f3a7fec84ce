/*
 * Runs a modal colour dialog whose preview follows three track bars by polling them. OnInitDialog
 * sets up the bars, moves the picture copy into the preview and starts a timer; a tick compares
 * the bars with last_ and, on a change, recomputes the preview and invalidates the box. The first
 * paint fits the preview to the box and sets fitted_; until then ticks only record positions. OK
 * and Cancel stop the timer before they end the dialog.
 */
#include "image/HslDialog.h"

#include <commctrl.h>

#include <cstdio>
#include <utility>

#include "framework/Handles.h"
#include "image/core/PreviewFit.h"
#include "resources/resource.h"

namespace {

constexpr UINT kPreviewPeriod = 200;
constexpr int kTrackIds[3] = {IDC_HSL_HUE, IDC_HSL_SATURATION, IDC_HSL_LIGHTNESS};
constexpr int kLabelIds[3] = {IDC_HSL_HUE_VALUE, IDC_HSL_SATURATION_VALUE, IDC_HSL_LIGHTNESS_VALUE};

}  // namespace

CHslDialog::CHslDialog(const PackedDib& picture, CWnd* parent)
    : CDialog(IDD_HSL, parent), source_(picture.Copy()) {}

BOOL CHslDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetUpTrackBar(IDC_HSL_HUE, -180, 180, {-120, -60, 0, 60, 120}, 60);
    SetUpTrackBar(IDC_HSL_SATURATION, -100, 100, {-50, 0, 50}, 10);
    SetUpTrackBar(IDC_HSL_LIGHTNESS, -100, 100, {-50, 0, 50}, 10);

    const fw::WindowDc dc(m_hWnd);
    const bool loaded = dc && preview_.Attach(std::move(source_), dc.Get());
    if (!loaded || !box_.SubclassDlgItem(IDC_HSL_PREVIEW, *this)) {
        // Without a preview the dialog ends as cancelled before the timer starts, and the three
        // results keep their initial 0.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    SetTimer(IDT_HSL_PREVIEW, kPreviewPeriod);
    return TRUE;
}

void CHslDialog::SetUpTrackBar(int id, int low, int high, std::initializer_list<int> ticks, int pageSize) const {
    HWND bar = GetDlgItem(id);
    ::SendMessageA(bar, TBM_SETRANGEMIN, FALSE, low);
    ::SendMessageA(bar, TBM_SETRANGEMAX, FALSE, high);
    ::SendMessageA(bar, TBM_CLEARTICS, FALSE, 0);
    for (int tick : ticks) ::SendMessageA(bar, TBM_SETTIC, 0, tick);
    ::SendMessageA(bar, TBM_SETPAGESIZE, 0, pageSize);
    // Moving the thumb away and back makes the bar place it for the new range.
    ::SendMessageA(bar, TBM_SETPOS, FALSE, high);
    ::SendMessageA(bar, TBM_SETPOS, TRUE, 0);
}

int CHslDialog::TrackPosition(int id) const { return static_cast<int>(::SendMessageA(GetDlgItem(id), TBM_GETPOS, 0, 0)); }

void CHslDialog::ShowValue(int labelId, int value) const {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", value);
    SetDlgItemText(labelId, text);
}

void CHslDialog::OnTimer(UINT_PTR id) {
    if (id != IDT_HSL_PREVIEW) return;
    // Stopped during the work and restarted at the end, so a full period separates one adjustment
    // from the next tick.
    KillTimer(IDT_HSL_PREVIEW);
    int now[3];
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        now[i] = TrackPosition(kTrackIds[i]);
        if (now[i] == last_[i]) continue;
        ShowValue(kLabelIds[i], now[i]);
        last_[i] = now[i];
        changed = true;
    }
    if (changed && fitted_) {
        // Starts again from the unadjusted spare so that changes do not add up: hue 30 followed by
        // 40 gives 40, not 70.
        preview_.RestoreSpare();
        preview_.AdjustHsl(now[0], now[1], now[2]);
        // The shown copy is matched by size alone and would otherwise still show the old colours.
        shownPreview_.Forget();
        InvalidateRect(box_.m_hWnd, nullptr, TRUE);
    }
    SetTimer(IDT_HSL_PREVIEW, kPreviewPeriod);
}

void CHslDialog::PaintPreview(HDC dc) {
    RECT inside = box_.GetClientRect();
    InflateRect(&inside, -1, -1);
    FillRect(dc, &inside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const SIZE size = preview_.GetSize();
    if (size.cx <= 0 || size.cy <= 0) return;
    const PreviewPlacement place = FitPreview(inside.right, inside.bottom, size.cx, size.cy);
    if (!fitted_) {
        fitted_ = true;
        preview_.Resize(place.width, place.height);
        preview_.SaveSpare();
        // Applies positions recorded by ticks that ran before this first paint.
        preview_.AdjustHsl(last_[0], last_[1], last_[2]);
    }
    shownPreview_.Draw(dc, preview_, place.left, place.top, place.width, place.height, ShownScaling::Interpolated);
}

void CHslDialog::StopPreview() { KillTimer(IDT_HSL_PREVIEW); }

void CHslDialog::OnOK() {
    StopPreview();
    // Read from the bars, since last_ can lag behind by one timer period.
    hue = TrackPosition(IDC_HSL_HUE);
    saturation = TrackPosition(IDC_HSL_SATURATION);
    lightness = TrackPosition(IDC_HSL_LIGHTNESS);
    EndDialog(IDOK);
}

void CHslDialog::OnCancel() {
    StopPreview();
    hue = saturation = lightness = 0;
    EndDialog(IDCANCEL);
}
