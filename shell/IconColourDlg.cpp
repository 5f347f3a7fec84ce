/*
 * Lets the user pick text and background colours for desktop icon captions, try them out and store
 * them. Opening the dialog records the colours in use, has the shell restore its own to learn
 * those too, then loads the stored choice. Each click passes through UpdateControls, which takes
 * the radios into the modes and adjusts buttons and swatches. A test changes the desktop without
 * storing, OK stores without changing the desktop, and OnDestroy undoes a test either way.
 */
#include "shell/IconColourDlg.h"

#include "framework/Application.h"
#include "framework/CommonDialogs.h"
#include "framework/MessageBoxes.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "shell/IconColours.h"

using iconcolours::CaptionColours;
using iconcolours::Colour;

namespace {

constexpr int kButtonIconSize = 16;

// The radio buttons of each group, in the order of their mode values.
constexpr int kTextRadios[] = {IDC_ICON_TEXT_SHELL, IDC_ICON_TEXT_CHOSEN};
constexpr int kBackRadios[] = {IDC_ICON_BACK_SHELL, IDC_ICON_BACK_CLEAR, IDC_ICON_BACK_CHOSEN};

// The mode of the checked radio button of a group; -1 when none is checked.
template <int Count>
int CheckedMode(HWND dialog, const int (&radios)[Count]) {
    for (int mode = 0; mode < Count; ++mode)
        if (IsDlgButtonChecked(dialog, radios[mode]) == BST_CHECKED) return mode;
    // A real mode is 0 or more, so -1 can't be mistaken for one.
    return -1;
}

}  // namespace

// handBack is both the dialog's parent and the window that OnDestroy may make the application's
// main window again.
CIconColourDlg::CIconColourDlg(CWnd* handBack) : CDialog(IDD_ICON_COLOURS, handBack), handBack_(handBack) {}

BOOL CIconColourDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcons(IDI_PINWALL);
    // The two buttons share this one icon by handle, so the member has to keep it while they
    // exist.
    buttonIcon_.Reset(static_cast<HICON>(
        LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_COLOUR_BUTTON), IMAGE_ICON, kButtonIconSize, kButtonIconSize, 0)));
    for (int id : {IDC_ICON_TEXT_BUTTON, IDC_ICON_BACK_BUTTON})
        ::SendMessageA(GetDlgItem(id), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(buttonIcon_.Get()));
    textSwatch_.SubclassDlgItem(IDC_ICON_TEXT_SWATCH, *this);
    backSwatch_.SubclassDlgItem(IDC_ICON_BACK_SWATCH, *this);

    // The order is fixed: ReadChoice needs the learned colours, ShowChoice needs the modes, and
    // UpdateControls reads the radios that ShowChoice has checked.
    LearnColours();
    ReadChoice();
    ShowChoice();
    UpdateControls();
    return TRUE;
}

// The colours before the dialog, then the shell's own ones after asking the
// shell to give them back.
void CIconColourDlg::LearnColours() {
    HWND listView = FindIconListView();
    // Must be read before the reset below, which would otherwise destroy the only record of the
    // colours to restore.
    beforeDialog_ = ReadCaptionColours(listView);
    desktop_ = DesktopColour();
    ResetShellColours(desktop_);
    // The second reading comes after the reset, so it sees what the shell itself uses rather than
    // colours set earlier.
    shell_ = iconcolours::LearnedShellColours(ReadCaptionColours(listView), desktop_);
}

void CIconColourDlg::ReadChoice() {
    textMode = iconcolours::TextModeOf(
        settings_.Read(settings::kIconTextMode));
    backMode = iconcolours::BackModeOf(
        settings_.Read(settings::kIconBackMode));
    // With nothing stored, the text starts from the colour in use when the dialog opened.
    textColour = static_cast<Colour>(
        settings_.Read(settings::kIconTextColour, static_cast<int>(beforeDialog_.text)));
    const Colour storedBack = static_cast<Colour>(
        settings_.Read(settings::kIconBackColour, static_cast<int>(beforeDialog_.back)));
    // Depends on shell_ and desktop_, so LearnColours must have run.
    backColour = iconcolours::PaintableBackground(storedBack, shell_.back, desktop_);
}

void CIconColourDlg::ShowChoice() {
    // The modes are array indexes here: textMode must be 0 or 1 and backMode 0 to 2.
    // CheckRadioButton clears every id from the first to the last given, so each group's ids must
    // be consecutive.
    CheckRadioButton(m_hWnd, IDC_ICON_TEXT_SHELL, IDC_ICON_TEXT_CHOSEN, kTextRadios[textMode]);
    CheckRadioButton(m_hWnd, IDC_ICON_BACK_SHELL, IDC_ICON_BACK_CHOSEN, kBackRadios[backMode]);
}

void CIconColourDlg::TakeRadioValues() {
    const int text = CheckedMode(m_hWnd, kTextRadios);
    const int back = CheckedMode(m_hWnd, kBackRadios);
    // A group without a checked radio keeps its previous mode, so -1 never reaches the index in
    // ShowChoice.
    if (text >= 0) textMode = text;
    if (back >= 0) backMode = back;
}

void CIconColourDlg::UpdateControls() {
    TakeRadioValues();
    const bool textUsed = textMode == iconcolours::kTextChosen;
    const bool backUsed = backMode == iconcolours::kBackChosen;
    EnableWindow(GetDlgItem(IDC_ICON_TEXT_SWATCH), textUsed);
    EnableWindow(GetDlgItem(IDC_ICON_TEXT_BUTTON), textUsed);
    EnableWindow(GetDlgItem(IDC_ICON_BACK_SWATCH), backUsed);
    EnableWindow(GetDlgItem(IDC_ICON_BACK_BUTTON), backUsed);
    // The colour fields are kept while their mode is off, so returning to the chosen mode brings
    // back the same colour.
    textSwatch_.Show(textUsed, textColour);
    backSwatch_.Show(backUsed, backColour);
}

bool CIconColourDlg::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case IDC_ICON_TEXT_SHELL:
    case IDC_ICON_TEXT_CHOSEN:
    case IDC_ICON_BACK_SHELL:
    case IDC_ICON_BACK_CLEAR:
    case IDC_ICON_BACK_CHOSEN:
        if (code == BN_CLICKED) UpdateControls();
        return true;
    case IDC_ICON_TEXT_BUTTON:
        ChooseColour(textColour);
        return true;
    case IDC_ICON_BACK_BUTTON:
        ChooseColour(backColour);
        return true;
    case IDC_ICON_TEST:
        TestOnDesktop();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

void CIconColourDlg::ChooseColour(Colour& colour) {
    // The leading :: picks the shared dialog function; without it the name would find this method.
    // The controls are refreshed only after a colour was picked.
    if (::ChooseColour(m_hWnd, colour)) UpdateControls();
}

iconcolours::IconColourChoice CIconColourDlg::Choice() const { return {textMode, backMode, textColour, backColour}; }

void CIconColourDlg::TestOnDesktop() {
    TakeRadioValues();
    // Tells OnDestroy that there is something to undo; without a test it sends no colours.
    tested_ = true;
    SendCaptionColours(FindIconListView(), iconcolours::WantedColours(Choice(), shell_, desktop_));
}

void CIconColourDlg::OnOK() {
    TakeRadioValues();
    // Writing stops at the first refusal, and the values before it stay stored.
    const bool stored = settings_.Write(settings::kIconTextMode, textMode) &&
                        settings_.Write(settings::kIconBackMode, backMode) &&
                        settings_.Write(settings::kIconTextColour, static_cast<int>(textColour)) &&
                        settings_.Write(settings::kIconBackColour, static_cast<int>(backColour));
    if (!stored) {
        ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
        // The dialog stays open with the choice intact, so the user can press OK again or cancel.
        return;
    }
    EndDialog(IDOK);
}

void CIconColourDlg::OnDestroy() {
    // Runs after OK as well as Cancel, so tested colours do not outlast the dialog by themselves.
    if (tested_) SendCaptionColours(FindIconListView(), beforeDialog_);
    CWinApp* app = AfxGetApp();
    // Otherwise the application would keep pointing at a dialog whose window is gone. A main
    // window other than this dialog is left alone.
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = handBack_;
    CDialog::OnDestroy();
}
