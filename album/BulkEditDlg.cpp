/*
 * Asks for one change to all pinned photos and hands the answer back in the public memory field;
 * applying it is left to the caller. The constructor brings the given values into range,
 * OnInitDialog shows them, and each click on a check box enables just the fields that box needs.
 * OnOK builds its result in a copy, so memory changes only when each field in use has passed its
 * check. The frame colour is held in shownColour_ in the meantime, because the swatch is not an
 * entry field.
 */
#include "album/BulkEditDlg.h"

#include <commctrl.h>

#include <algorithm>

#include "album/PhotoPanel.h"
#include "album/core/PhotoPanelGeometry.h"
#include "framework/CommonDialogs.h"
#include "resources/resource.h"

namespace {

// The controls each check box enables. The frame width is also the
// arrangement's gap, so the arrangement enables it too.
constexpr int kSizeControls[] = {IDC_BULK_PERCENT, IDC_BULK_PERCENT_SPIN, IDC_BULK_PERCENT_LABEL};
constexpr int kFrameColourControls[] = {IDC_BULK_COLOUR_LABEL, IDC_BULK_FRAME_SWATCH, IDC_BULK_FRAME_COLOUR};
constexpr int kFrameWidthControls[] = {IDC_BULK_WIDTH_LABEL, IDC_BULK_FRAME_WIDTH, IDC_BULK_FRAME_SPIN,
                                       IDC_BULK_PIXEL_LABEL};

// Taking the array by reference lets N be deduced, so the control lists can grow without a count
// to keep in step.
template <size_t N>
void EnableAll(HWND dialog, const int (&ids)[N], bool enable) {
    for (int id : ids) EnableWindow(GetDlgItem(dialog, id), enable);
}

// Works on its own copy and returns it: a frame width of -3 becomes 0, and colour bits above the
// low 24 are dropped.
BulkEditMemory InRange(BulkEditMemory memory) {
    memory.percent = std::clamp(memory.percent, kSmallestPercent, kLargestPercent);
    memory.frameWidth = std::clamp(memory.frameWidth, 0, kLargestFrameWidth);
    memory.frameColour &= 0xFFFFFFu;
    return memory;
}

}  // namespace

BulkEditMemory BulkEditMemory::Read(const CSettingIO& settings) {
    const PhotoPanelDefaults defaults = PhotoPanelDefaults::Read(settings);
    BulkEditMemory memory;
    memory.frameWidth = defaults.frameWidth;
    memory.frameColour = defaults.frameColour;
    return memory;
}

// In memory(InRange(memory)) the outer name is the member and the inner one the parameter, so the
// caller's values are corrected on their way in.
CBulkEditDlg::CBulkEditDlg(HWND owner, const BulkEditMemory& memory)
    : CDialog(IDD_BULK_EDIT, owner), memory(InRange(memory)) {}

BOOL CBulkEditDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    shownColour_ = memory.frameColour;
    CheckDlgButton(m_hWnd, IDC_BULK_CHANGE_SIZE, memory.changeSize ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_BULK_CHANGE_FRAME, memory.changeFrame ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_BULK_ARRANGE, memory.arrange ? BST_CHECKED : BST_UNCHECKED);
    SendDlgItemMessageA(m_hWnd, IDC_BULK_PERCENT_SPIN, UDM_SETRANGE32, kSmallestPercent, kLargestPercent);
    SendDlgItemMessageA(m_hWnd, IDC_BULK_FRAME_SPIN, UDM_SETRANGE32, 0, kLargestFrameWidth);
    SetDlgItemInt(m_hWnd, IDC_BULK_PERCENT, static_cast<UINT>(memory.percent), FALSE);
    SetDlgItemInt(m_hWnd, IDC_BULK_FRAME_WIDTH, static_cast<UINT>(memory.frameWidth), FALSE);
    swatch_.SubclassDlgItem(IDC_BULK_FRAME_SWATCH, *this);
    swatch_.Show(true, shownColour_);
    EnableForChecks();
    return TRUE;
}

bool CBulkEditDlg::Checked(int id) const { return IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

void CBulkEditDlg::EnableForChecks() const {
    const bool frame = Checked(IDC_BULK_CHANGE_FRAME);
    EnableAll(m_hWnd, kSizeControls, Checked(IDC_BULK_CHANGE_SIZE));
    EnableAll(m_hWnd, kFrameColourControls, frame);
    // Either box alone keeps the width fields enabled, so clearing the frame box while the
    // arrangement is checked leaves the gap editable.
    EnableAll(m_hWnd, kFrameWidthControls, frame || Checked(IDC_BULK_ARRANGE));
}

void CBulkEditDlg::ChooseColour() {
    if (::ChooseColour(m_hWnd, shownColour_)) swatch_.Show(true, shownColour_);
}

bool CBulkEditDlg::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case IDC_BULK_CHANGE_SIZE:
    case IDC_BULK_CHANGE_FRAME:
    case IDC_BULK_ARRANGE:
        if (code == BN_CLICKED) EnableForChecks();
        return true;
    case IDC_BULK_FRAME_COLOUR:
        if (code == BN_CLICKED) ChooseColour();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

// Only the fields in use are read and checked; a disabled field keeps the
// value the dialog opened with.
void CBulkEditDlg::OnOK() {
    BulkEditMemory taken = memory;
    taken.changeSize = Checked(IDC_BULK_CHANGE_SIZE);
    taken.changeFrame = Checked(IDC_BULK_CHANGE_FRAME);
    taken.arrange = Checked(IDC_BULK_ARRANGE);
    CDataExchange take(*this, true);
    if (taken.changeSize) take.Int(IDC_BULK_PERCENT, taken.percent, kSmallestPercent, kLargestPercent);
    // The same condition as in EnableForChecks; the two must change together, or a disabled field
    // would be checked or an enabled one ignored.
    if (taken.changeFrame || taken.arrange)
        take.Int(IDC_BULK_FRAME_WIDTH, taken.frameWidth, 0, kLargestFrameWidth);
    if (take.Failed()) return;
    // A colour picked before the frame box was cleared again is dropped, and the earlier one stays
    // in memory.
    if (taken.changeFrame) taken.frameColour = shownColour_;
    memory = taken;
    EndDialog(IDOK);
}
