/*
 * Runs two modal dialogs over public fields: OnInitDialog copies the fields into the controls,
 * OnCommand reacts while the user edits, and OnOK copies checked entries back before ending the
 * dialog. In the size dialog the checked radio button is the single source of the mode, read
 * afresh by EnableForMode and OnOK. Entries go through locals first, so a refused number leaves
 * the dialog open and the size, percent and width fields as they were.
 */
#include "album/PhotoSizeDlg.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>

#include "framework/CommonDialogs.h"
#include "resources/resource.h"

namespace {

// The 32-bit message takes the low end in wParam and the high end in lParam, unlike UDM_SETRANGE,
// which packs two 16-bit ends into lParam.
void SetSpinRange(HWND dialog, int spinId, int low, int high) {
    SendDlgItemMessageA(dialog, spinId, UDM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

}  // namespace

CPhotoSizeDlg::CPhotoSizeDlg(HWND owner) : CDialog(IDD_PHOTO_SIZE, owner) {}

BOOL CPhotoSizeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    opened_ = size;
    // Derived from percent here, so whatever the caller put in byPercent is overwritten.
    byPercent = percent != kNoPercent;
    // Setting an edit's text sends EN_CHANGE at once, which reaches Follow through OnCommand.
    // Without the flag, filling the width would already recompute the height.
    filling_ = true;
    SetSpinRange(m_hWnd, IDC_PHOTO_PERCENT_SPIN, kSmallestPercent, kLargestPercent);
    SetDlgItemInt(m_hWnd, IDC_PHOTO_PERCENT, static_cast<UINT>(byPercent ? percent : kLargestPercent), FALSE);
    SetDlgItemInt(m_hWnd, IDC_PHOTO_WIDTH, static_cast<UINT>(size.width), FALSE);
    SetDlgItemInt(m_hWnd, IDC_PHOTO_HEIGHT, static_cast<UINT>(size.height), FALSE);
    CheckDlgButton(m_hWnd, IDC_PHOTO_KEEP_RATIO, keepRatio ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(m_hWnd, IDC_PHOTO_BY_PERCENT, IDC_PHOTO_BY_SIZE,
                     byPercent ? IDC_PHOTO_BY_PERCENT : IDC_PHOTO_BY_SIZE);
    filling_ = false;
    // Must come after CheckRadioButton, because the mode is read back from the buttons.
    EnableForMode();
    return TRUE;
}

void CPhotoSizeDlg::EnableForMode() const {
    const bool percentMode = IsDlgButtonChecked(m_hWnd, IDC_PHOTO_BY_PERCENT) == BST_CHECKED;
    EnableWindow(GetDlgItem(IDC_PHOTO_PERCENT), percentMode);
    EnableWindow(GetDlgItem(IDC_PHOTO_PERCENT_SPIN), percentMode);
    for (int id : {IDC_PHOTO_WIDTH, IDC_PHOTO_HEIGHT, IDC_PHOTO_KEEP_RATIO})
        EnableWindow(GetDlgItem(id), !percentMode);
}

// atoi gives 0 for empty or non-numeric text, which Follow takes as nothing to follow yet.
int CPhotoSizeDlg::ReadNumber(int id) const { return std::atoi(GetDlgItemText(id).c_str()); }

// The other side follows an edited one while keep ratio is checked.
void CPhotoSizeDlg::Follow(UINT editedId) {
    if (filling_ || IsDlgButtonChecked(m_hWnd, IDC_PHOTO_KEEP_RATIO) != BST_CHECKED) return;
    const int value = ReadNumber(static_cast<int>(editedId));
    // A field that is empty for a moment during typing leaves the other side alone.
    if (value <= 0 || opened_.width <= 0 || opened_.height <= 0) return;
    const bool widthEdited = editedId == IDC_PHOTO_WIDTH;
    // The ratio comes from opened_, not from the two fields, so rounding does not build up from
    // one keystroke to the next.
    const PhotoSize followed = widthEdited ? HeightFollowsWidth(opened_, value) : WidthFollowsHeight(opened_, value);
    filling_ = true;
    SetDlgItemInt(m_hWnd, IDC_PHOTO_WIDTH, static_cast<UINT>(followed.width), FALSE);
    SetDlgItemInt(m_hWnd, IDC_PHOTO_HEIGHT, static_cast<UINT>(followed.height), FALSE);
    filling_ = false;
}

bool CPhotoSizeDlg::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case IDC_PHOTO_BY_PERCENT:
    case IDC_PHOTO_BY_SIZE:
        if (code == BN_CLICKED) EnableForMode();
        return true;
    case IDC_PHOTO_WIDTH:
    case IDC_PHOTO_HEIGHT:
        if (code == EN_CHANGE) Follow(id);
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

void CPhotoSizeDlg::OnOK() {
    const bool percentMode = IsDlgButtonChecked(m_hWnd, IDC_PHOTO_BY_PERCENT) == BST_CHECKED;
    // Starts from the number OnInitDialog showed, since kNoPercent is a marker and not an entry.
    int enteredPercent = percent == kNoPercent ? kLargestPercent : percent;
    PhotoSize entered = size;
    int keep = keepRatio ? 1 : 0;
    CDataExchange take(*this, true);
    if (percentMode) {
        take.Int(IDC_PHOTO_PERCENT, enteredPercent, kSmallestPercent, kLargestPercent);
    } else {
        take.Int(IDC_PHOTO_WIDTH, entered.width, 1, kLargestDialogSide);
        take.Int(IDC_PHOTO_HEIGHT, entered.height, 1, kLargestDialogSide);
        take.Check(IDC_PHOTO_KEEP_RATIO, keep);
    }
    // Nothing has been stored yet, so returning here keeps the dialog open with its members
    // untouched.
    if (take.Failed()) return;
    byPercent = percentMode;
    // Only the chosen mode's fields are stored. After a percent entry, size and keepRatio still
    // hold what the caller set, even if those controls were changed before switching mode.
    if (percentMode) {
        percent = enteredPercent;
    } else {
        size = entered;
        keepRatio = keep != 0;
    }
    EndDialog(IDOK);
}

CPhotoFrameDlg::CPhotoFrameDlg(HWND owner) : CDialog(IDD_PHOTO_FRAME, owner) {}

BOOL CPhotoFrameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetSpinRange(m_hWnd, IDC_PHOTO_FRAME_SPIN, 0, kLargestFrameWidth);
    SetDlgItemInt(m_hWnd, IDC_PHOTO_FRAME_WIDTH, static_cast<UINT>(width), FALSE);
    swatch_.SubclassDlgItem(IDC_PHOTO_FRAME_SWATCH, *this);
    swatch_.Show(true, colour);
    return TRUE;
}

bool CPhotoFrameDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (id != IDC_PHOTO_FRAME_COLOUR) return CDialog::OnCommand(id, code, control);
    if (code != BN_CLICKED) return true;
    // colour is passed directly, not through a local as OnOK does for width, so the pick does not
    // wait for OK. It counts for the caller only after IDOK.
    if (ChooseColour(m_hWnd, colour)) swatch_.Show(true, colour);
    return true;
}

void CPhotoFrameDlg::OnOK() {
    int entered = width;
    CDataExchange take(*this, true);
    take.Int(IDC_PHOTO_FRAME_WIDTH, entered, 0, kLargestFrameWidth);
    if (take.Failed()) return;
    width = entered;
    EndDialog(IDOK);
}
