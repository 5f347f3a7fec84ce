/*
 * Reads the album background and grid step from the settings and lets the user change both in a
 * modal dialog. The two readers bring stored values into range, and the constructor does the same
 * for its arguments, so the dialog opens on a valid mode and step. While it is open, the colour
 * lives in shownColour_ and the mode and step in the controls. The public fields change only in
 * OnOK, after the step has been checked and all three settings written.
 */
#include "album/BackgroundDlg.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

#include "framework/CommonDialogs.h"
#include "framework/MessageBoxes.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/SettingIO.h"

namespace {

// The radio button of each background mode, in mode order.
constexpr int kModeButtons[] = {IDC_BACK_OWN_COLOUR, IDC_BACK_DESKTOP_COLOUR, IDC_BACK_OVER_WALLPAPER};

bool IsBackgroundMode(int mode) {
    return mode >= AlbumBackground::kOwnColour && mode <= AlbumBackground::kOverWallpaper;
}

int ClampGridStep(int step) { return std::clamp(step, kSmallestGridStep, kLargestGridStep); }

}  // namespace

AlbumBackground ReadAlbumBackground(const CSettingIO& settings) {
    const AlbumBackground fallback;
    AlbumBackground read;
    const int mode = settings.Read(settings::kBackMode);
    read.mode = IsBackgroundMode(mode) ? mode : fallback.mode;
    // Keeps the 24 bits of a COLORREF's red, green and blue; a stored -1, for instance, becomes
    // 0xFFFFFF, white.
    read.colour = static_cast<COLORREF>(settings.Read(settings::kBackColour)) &
                  0xFFFFFFu;
    return read;
}

int ReadGridStep(const CSettingIO& settings) {
    return ClampGridStep(settings.Read(settings::kGridStep));
}

CBackgroundDlg::CBackgroundDlg(HWND owner, const AlbumBackground& background, int gridStep)
    : CDialog(IDD_BACKGROUND, owner), background(background), gridStep(ClampGridStep(gridStep)) {
    // The parameter hides the member of the same name, so this-> is needed to correct the dialog's
    // own copy.
    if (!IsBackgroundMode(this->background.mode)) this->background.mode = AlbumBackground::kOverWallpaper;
}

BOOL CBackgroundDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    shownColour_ = background.colour;
    for (int mode = 0; mode < static_cast<int>(std::size(kModeButtons)); ++mode)
        CheckDlgButton(m_hWnd, kModeButtons[mode], mode == background.mode ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessageA(m_hWnd, IDC_BACK_GRID_SPIN, UDM_SETRANGE32, kSmallestGridStep, kLargestGridStep);
    SetDlgItemInt(m_hWnd, IDC_BACK_GRID_STEP, static_cast<UINT>(gridStep), FALSE);
    swatch_.SubclassDlgItem(IDC_BACK_SWATCH, *this);
    swatch_.Show(true, shownColour_);
    EnableForMode();
    return TRUE;
}

int CBackgroundDlg::CheckedMode() const {
    // The array index is the mode itself, so kModeButtons must keep the order of the mode values.
    for (int mode = 0; mode < static_cast<int>(std::size(kModeButtons)); ++mode)
        if (IsDlgButtonChecked(m_hWnd, kModeButtons[mode]) == BST_CHECKED) return mode;
    return background.mode;
}

// The colour can be chosen only while the background is a colour of its own.
void CBackgroundDlg::EnableForMode() const {
    EnableWindow(GetDlgItem(IDC_BACK_CHOOSE_COLOUR), CheckedMode() == AlbumBackground::kOwnColour);
}

void CBackgroundDlg::ChooseColour() {
    // The :: reaches the free function of the same name; without it the method would name itself.
    // The swatch is redrawn only when a colour was chosen.
    if (::ChooseColour(m_hWnd, shownColour_)) swatch_.Show(true, shownColour_);
}

bool CBackgroundDlg::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case IDC_BACK_OWN_COLOUR:
    case IDC_BACK_DESKTOP_COLOUR:
    case IDC_BACK_OVER_WALLPAPER:
        if (code == BN_CLICKED) EnableForMode();
        return true;
    case IDC_BACK_CHOOSE_COLOUR:
        if (code == BN_CLICKED) ChooseColour();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

void CBackgroundDlg::OnOK() {
    int enteredStep = gridStep;
    CDataExchange take(*this, true);
    take.Int(IDC_BACK_GRID_STEP, enteredStep, kSmallestGridStep, kLargestGridStep);
    // An entry that fails the range check leaves the dialog open, with nothing written and the
    // public fields unchanged.
    if (take.Failed()) return;
    const AlbumBackground chosen{CheckedMode(), shownColour_};
    const CSettingIO settings;
    const bool stored = settings.Write(settings::kBackMode, chosen.mode) &&
                        settings.Write(settings::kBackColour, static_cast<int>(chosen.colour)) &&
                        settings.Write(settings::kGridStep, enteredStep);
    if (!stored) {
        ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
        return;
    }
    // Reached only when all three writes succeeded, so after IDOK the caller's values agree with
    // the stored ones.
    background = chosen;
    gridStep = enteredStep;
    EndDialog(IDOK);
}
