/*
 * Edits how catalogues look and open: thumbnail depth and size, view, archive handling and window
 * use. ReadSettings fills the fields, DoDataExchange moves them to and from the controls, and OnOK
 * stores them. Between those steps the Follow methods read the check marks directly, not the
 * fields, to decide which controls are enabled. They therefore run once after the controls are
 * filled and again after each click that concerns them.
 */
#include "shell/CataloguePage.h"

#include <commctrl.h>

#include <iterator>

#include "catalogue/CatalogueSet.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "shell/core/SettingsRules.h"

namespace {


// The colour depth radios by value.
constexpr int kColourRadios[] = {IDC_CATPAGE_COLOUR_4, IDC_CATPAGE_COLOUR_8, IDC_CATPAGE_COLOUR_16,
                                 IDC_CATPAGE_COLOUR_24};
// The controls that only thumbnails use.
constexpr int kThumbnailControls[] = {
    IDC_CATPAGE_COLOUR_LABEL, IDC_CATPAGE_SIZE_LABEL, IDC_CATPAGE_TICK_32,   IDC_CATPAGE_TICK_48,
    IDC_CATPAGE_TICK_64,      IDC_CATPAGE_TICK_80,    IDC_CATPAGE_TICK_96,   IDC_CATPAGE_COLOUR_4,
    IDC_CATPAGE_COLOUR_8,     IDC_CATPAGE_COLOUR_16,  IDC_CATPAGE_COLOUR_24, IDC_CATPAGE_SIZE};

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

// A pair of radios for a value 0 (first) or 1 (second).
void ExchangeTwoRadios(CDataExchange& dx, HWND page, int first, int second, int& value) {
    // With neither radio checked, value keeps what it had. Two separate tests also mean that the
    // second radio wins if both are checked.
    if (dx.m_bSaveAndValidate) {
        if (Checked(page, first)) value = 0;
        if (Checked(page, second)) value = 1;
        return;
    }
    // A value other than 0 or 1 leaves both radios clear.
    CheckDlgButton(page, first, value == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, second, value == 1 ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

CCataloguePage::CCataloguePage() : CPropertyPage(IDD_SETTINGS_CATALOGUE) {}

BOOL CCataloguePage::OnInitDialog() {
    // The range has to be set before the position: a slider limits TBM_SETPOS to its current
    // range.
    HWND slider = GetDlgItem(IDC_CATPAGE_SIZE);
    ::SendMessageA(slider, TBM_SETRANGE, FALSE, MAKELPARAM(0, settings_rules::kThumbnailPositions - 1));
    ::SendMessageA(slider, TBM_SETTICFREQ, 1, 0);
    ::SendMessageA(slider, TBM_SETPAGESIZE, 0, 1);
    // The order matters: the fields are read, the base class fills the controls from them, and
    // only then can the Follow methods see the right check marks.
    ReadSettings();
    const BOOL result = CPropertyPage::OnInitDialog();
    FollowViewChoice();
    FollowNewWindow();
    // Passing false keeps the stored new-window choice; opening the page may grey that box but
    // must not clear it.
    FollowSeparateWindows(false);
    return result;
}

void CCataloguePage::ReadSettings() {
    colourDepth = settings_.Read(settings::kDirListSamColor);
    // The setting holds a side in pixels while the slider holds a position, so a stored 64 becomes
    // position 2. OnOK converts back with ThumbnailSide.
    sizePosition =
        settings_rules::ThumbnailPosition(settings_.Read(settings::kDirListSamSize));
    reportView = settings_.Read(settings::kDirListReportMode);
    archiveFromMemory = settings_.Read(settings::kArchiveOpenMode);
    newWindowPerFolder = settings_.Read(settings::kDirListNewWindow);
    separateWindows = settings_.Read(settings::kDirListSeparateMode);
}

void CCataloguePage::DoDataExchange(CDataExchange& dx) {
    const int count = static_cast<int>(std::size(kColourRadios));
    for (int i = 0; i < count; ++i) {
        if (dx.m_bSaveAndValidate) {
            // The index in kColourRadios is the stored value, so 24-bit is 3. With no radio
            // checked colourDepth is unchanged.
            if (Checked(m_hWnd, kColourRadios[i])) colourDepth = i;
        } else {
            CheckDlgButton(m_hWnd, kColourRadios[i], i == colourDepth ? BST_CHECKED : BST_UNCHECKED);
        }
    }
    HWND slider = GetDlgItem(IDC_CATPAGE_SIZE);
    // The slider is exchanged by hand: its position is read when saving, and set with a redraw
    // when showing.
    if (dx.m_bSaveAndValidate)
        sizePosition = static_cast<int>(::SendMessageA(slider, TBM_GETPOS, 0, 0));
    else
        ::SendMessageA(slider, TBM_SETPOS, TRUE, sizePosition);
    ExchangeTwoRadios(dx, m_hWnd, IDC_CATPAGE_THUMBNAILS, IDC_CATPAGE_REPORT, reportView);
    ExchangeTwoRadios(dx, m_hWnd, IDC_CATPAGE_FROM_FILE, IDC_CATPAGE_FROM_MEMORY, archiveFromMemory);
    dx.Check(IDC_CATPAGE_NEW_WINDOW, newWindowPerFolder);
    dx.Check(IDC_CATPAGE_SEPARATE, separateWindows);
}

void CCataloguePage::FollowViewChoice() {
    // Tests the report radio alone, so the thumbnail options are also enabled when neither view is
    // checked.
    const bool thumbnails = !Checked(m_hWnd, IDC_CATPAGE_REPORT);
    for (int id : kThumbnailControls) EnableWindow(GetDlgItem(id), thumbnails);
}

void CCataloguePage::FollowNewWindow() {
    // Works from the present check mark, so unchecking the new-window box makes the other one
    // available again.
    EnableWindow(GetDlgItem(IDC_CATPAGE_SEPARATE), !Checked(m_hWnd, IDC_CATPAGE_NEW_WINDOW));
}

void CCataloguePage::FollowSeparateWindows(bool uncheckNewWindow) {
    const bool separate = Checked(m_hWnd, IDC_CATPAGE_SEPARATE);
    EnableWindow(GetDlgItem(IDC_CATPAGE_NEW_WINDOW), !separate);
    // CheckDlgButton sends no BN_CLICKED, so clearing the box here does not lead back into
    // FollowNewWindow.
    if (uncheckNewWindow) CheckDlgButton(m_hWnd, IDC_CATPAGE_NEW_WINDOW, BST_UNCHECKED);
}

bool CCataloguePage::OnCommand(UINT id, UINT code, HWND control) {
    // Focus changes and other notifications go to the base class; the cases below handle clicks
    // only.
    if (code != BN_CLICKED) return CPropertyPage::OnCommand(id, code, control);
    switch (id) {
    case IDC_CATPAGE_THUMBNAILS:
    case IDC_CATPAGE_REPORT: FollowViewChoice(); return true;
    case IDC_CATPAGE_NEW_WINDOW: FollowNewWindow(); return true;
    // A real click, unlike opening the page, also clears the new-window box.
    case IDC_CATPAGE_SEPARATE: FollowSeparateWindows(true); return true;
    default: return CPropertyPage::OnCommand(id, code, control);
    }
}

void CCataloguePage::OnOK() {
    const CWaitCursor wait;
    // The first refused write ends the chain, leaving the values before it stored and those after
    // it untouched. Disabled controls are stored as well, so thumbnail choices survive a switch to
    // report view.
    const bool stored = settings_.Write(settings::kDirListSeparateMode, separateWindows) &&
                        settings_.Write(settings::kDirListReportMode, reportView) &&
                        settings_.Write(settings::kArchiveOpenMode, archiveFromMemory) &&
                        settings_.Write(settings::kDirListNewWindow, newWindowPerFolder) &&
                        settings_.Write(settings::kDirListSamColor, colourDepth) &&
                        settings_.Write(settings::kDirListSamSize, settings_rules::ThumbnailSide(sizePosition));
    if (!stored) ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
}
