/*
 * Drives the icon colour dialog through its real windows and checks both what it shows and what it
 * leaves behind. DoModal does not return until the dialog closes, so each test queues a script in
 * DialogDriver first; the script clicks, reads the controls and ends with the click that closes
 * the dialog. Choices go into the settings file before the dialog is constructed. The fixture's
 * fake shell supplies the icon list view on which the tests look for tested and restored colours.
 */
#include "shell/IconColourDlg.h"

#include <colordlg.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/Application.h"
#include "framework/Handles.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "shell/IconColours.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/FakeIconShell.h"
#include "tests/win/TestApp.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

using iconcolours::CaptionColours;
using iconcolours::Colour;
using iconcolours::kNone;

namespace {

// The three parts differ, so a mix-up of red and blue would show in the chooser's preset values:
// 12 for red, 56 for blue.
constexpr COLORREF kPicked = RGB(12, 34, 56);

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// Reads the colour actually painted, not a value the dialog holds. UpdateWindow sends a pending
// WM_PAINT at once, as a click may only have marked the area for painting. A client rectangle
// starts at 0,0, so half of right and bottom is the centre, away from any border.
COLORREF SwatchCentre(HWND dialog, int id) {
    HWND swatch = GetDlgItem(dialog, id);
    UpdateWindow(dialog);
    RECT r;
    GetClientRect(swatch, &r);
    const fw::WindowDc dc(swatch);
    return GetPixel(dc.Get(), r.right / 2, r.bottom / 2);
}

class IconColourDlg : public testing::Test {
protected:
    // The members already exist when this runs, the fake shell included, so the desktop colour
    // changes under a shell that is already there.
    void SetUp() override {
        DeleteFileA(store.Path());
        DesktopColourGuard::Set(kDesktop);
    }
    void TearDown() override {
        // One test puts a folder where the settings file belongs. Each of these two calls fails on
        // the other's kind, so together they clear the path whichever is there.
        RemoveDirectoryA(store.Path());
        DeleteFileA(store.Path());
    }

    // Text mode 0 is the shell's colour and 1 the stored one; background mode 0 is the shell's, 1
    // transparent and 2 the stored one. A failed ASSERT leaves only this helper: the test is
    // marked as failed but runs on.
    void StoreChoice(int textMode, int backMode, Colour text, Colour back) const {
        const char* s = settings::kDefaultData;
        ASSERT_TRUE(store.WriteInt(s, settings::kIconTextMode.name, textMode));
        ASSERT_TRUE(store.WriteInt(s, settings::kIconBackMode.name, backMode));
        ASSERT_TRUE(store.WriteInt(s, settings::kIconTextColour.name, static_cast<int>(text)));
        ASSERT_TRUE(store.WriteInt(s, settings::kIconBackColour.name, static_cast<int>(back)));
    }
    // -99 comes back when the key is absent, and it is none of the modes or colours stored here.
    int Stored(const char* key) const { return store.ReadInt(settings::kDefaultData, key, -99); }

    DesktopColourGuard desktopGuard;
    CSettingIO store;
    FakeIconShell shell{kShellText, false};
};

}  // namespace

TEST_F(IconColourDlg, OpensWithTheStoredChoiceAndEnablesOnlyTheColoursInUse) {
    StoreChoice(1, 0, kChosenText, kChosenBack);
    CIconColourDlg dialog;
    DialogDriver driver;
    driver.Then([&](HWND window) {
        EXPECT_EQ(WindowText(window), "デスクトップアイコン配色設定");
        // The expected size is in dialog units; MapDialogRect turns it into pixels with this
        // dialog's own font, so the check holds at any font size.
        RECT units{0, 0, 147, 107}, client{};
        MapDialogRect(window, &units);
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, units.right);
        EXPECT_EQ(client.bottom, units.bottom);
        EXPECT_TRUE(Checked(window, IDC_ICON_TEXT_CHOSEN));
        EXPECT_FALSE(Checked(window, IDC_ICON_TEXT_SHELL));
        EXPECT_TRUE(Checked(window, IDC_ICON_BACK_SHELL));
        EXPECT_TRUE(Enabled(window, IDC_ICON_TEXT_SWATCH) && Enabled(window, IDC_ICON_TEXT_BUTTON));
        EXPECT_FALSE(Enabled(window, IDC_ICON_BACK_SWATCH) || Enabled(window, IDC_ICON_BACK_BUTTON));
        EXPECT_EQ(SwatchCentre(window, IDC_ICON_TEXT_SWATCH), kChosenText);
        // A swatch that is not in use blends into the dialog's face instead of showing its stored
        // colour.
        EXPECT_EQ(SwatchCentre(window, IDC_ICON_BACK_SWATCH), GetSysColor(COLOR_BTNFACE));
        for (int id : {IDC_ICON_TEXT_BUTTON, IDC_ICON_BACK_BUTTON})
            EXPECT_NE(SendMessageA(GetDlgItem(window, id), BM_GETIMAGE, IMAGE_ICON, 0), 0) << id;
        EXPECT_NE(SendMessageA(window, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_TRUE(WriteWindowShotWhenAsked(window, "icon-colours"));

        // Both groups are switched the other way, so each swatch and button must change state, and
        // the stored background colour must appear although it was hidden at opening.
        ClickButton(window, IDC_ICON_TEXT_SHELL);
        ClickButton(window, IDC_ICON_BACK_CHOSEN);
        EXPECT_FALSE(Enabled(window, IDC_ICON_TEXT_SWATCH) || Enabled(window, IDC_ICON_TEXT_BUTTON));
        EXPECT_TRUE(Enabled(window, IDC_ICON_BACK_SWATCH) && Enabled(window, IDC_ICON_BACK_BUTTON));
        EXPECT_EQ(SwatchCentre(window, IDC_ICON_TEXT_SWATCH), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(SwatchCentre(window, IDC_ICON_BACK_SWATCH), kChosenBack);
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(driver.pendingScripts(), 0u);
}

TEST_F(IconColourDlg, WithoutSettingsTheDefaultsAndTheListViewsColoursAreShown) {
    ListView_SetTextColor(shell.ListView(), kChosenText);  // as applied before the dialog
    CIconColourDlg dialog;
    DialogDriver driver;
    driver.Then([&](HWND window) {
        EXPECT_TRUE(Checked(window, IDC_ICON_TEXT_SHELL));
        EXPECT_TRUE(Checked(window, IDC_ICON_BACK_CLEAR));
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // With nothing stored, the text colour is the one the list view has now, kChosenText, and not
    // the shell's kShellText. The background colour is the desktop's even though the transparent
    // mode is selected.
    EXPECT_EQ(dialog.textColour, kChosenText);
    EXPECT_EQ(dialog.backColour, kDesktop);
}

// Mode 2 with a stored kNone has no colour to paint, so the dialog falls back to the desktop
// colour for both its field and its swatch.
TEST_F(IconColourDlg, StoredTransparentBackgroundColourShowsTheShellsOwn) {
    StoreChoice(0, 2, kChosenText, kNone);
    CIconColourDlg dialog;
    DialogDriver driver;
    COLORREF swatch = 0;
    driver.Then([&](HWND window) {
        swatch = SwatchCentre(window, IDC_ICON_BACK_SWATCH);
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.backColour, kDesktop);
    EXPECT_EQ(swatch, kDesktop);
}

TEST_F(IconColourDlg, TestShowsTheChoiceAndCancelPutsBackTheColoursAndSettings) {
    StoreChoice(1, 2, kChosenText, kChosenBack);
    // These differ from the shell's own colours, so the end of the test can tell whether Cancel
    // restores what was there before the dialog or merely resets the shell.
    const CaptionColours before{RGB(1, 2, 3), kNone};
    SendCaptionColours(shell.ListView(), before);
    // The whole file is compared, so a change to any setting would be noticed.
    const std::string storedBefore = ReadTextFile(store.Path());

    struct Step {
        int backRadio;
        CaptionColours tested;
    } const steps[] = {
        {IDC_ICON_BACK_CHOSEN, {kChosenText, kChosenBack}},
        {IDC_ICON_BACK_CLEAR, {kChosenText, kNone}},
        {IDC_ICON_BACK_SHELL, {kChosenText, kDesktop}},
    };
    CIconColourDlg dialog;
    DialogDriver driver;
    driver.Then([&](HWND window) {
        EXPECT_EQ(shell.Colours(), shell.OwnColours());  // the shell was asked for its own colours
        // The steps build on one another: the text stays on the stored colour throughout, and the
        // last step leaves the background on the shell's. That is why the text click after the
        // loop expects kShellText on kDesktop.
        for (const Step& step : steps) {
            ClickButton(window, step.backRadio);
            ClickButton(window, IDC_ICON_TEST);
            EXPECT_EQ(shell.Colours(), step.tested) << step.backRadio;
        }
        ClickButton(window, IDC_ICON_TEXT_SHELL);
        ClickButton(window, IDC_ICON_TEST);
        EXPECT_EQ(shell.Colours(), (CaptionColours{kShellText, kDesktop}));
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shell.Colours(), before);
    EXPECT_EQ(ReadTextFile(store.Path()), storedBefore);
}

// Putting colours back is right only after a test. The change is made while the dialog is open, so
// a restore of the colours found at opening would overwrite it.
TEST_F(IconColourDlg, UntestedCloseLeavesTheListViewAlone) {
    CIconColourDlg dialog;
    DialogDriver driver;
    driver.Then([&](HWND window) {
        ListView_SetTextColor(shell.ListView(), RGB(9, 9, 9));  // the shell changes them meanwhile
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shell.Colours().text, RGB(9, 9, 9));
}

TEST_F(IconColourDlg, OkStoresTheModesAndTheColoursPicked) {
    CIconColourDlg dialog;
    DialogDriver driver;
    int presetRed = -1, presetBlue = -1;
    driver.Then([&](HWND window) {
        ClickButton(window, IDC_ICON_TEXT_CHOSEN);
        ClickButton(window, IDC_ICON_BACK_CHOSEN);
        // The chooser's script is queued before the click because the click opens a modal chooser
        // and returns only once that is closed.
        driver.Then([](HWND chooser) { PickInColourChooser(chooser, kPicked); });
        ClickButton(window, IDC_ICON_TEXT_BUTTON);
        EXPECT_EQ(SwatchCentre(window, IDC_ICON_TEXT_SWATCH), kPicked);
        driver.Then([](HWND chooser) { PickInColourChooser(chooser, kChosenBack); });
        ClickButton(window, IDC_ICON_BACK_BUTTON);
        driver.Then([&](HWND chooser) {  // preset with the colour; a cancelled choice keeps it
            presetRed = static_cast<int>(GetDlgItemInt(chooser, COLOR_RED, nullptr, FALSE));
            presetBlue = static_cast<int>(GetDlgItemInt(chooser, COLOR_BLUE, nullptr, FALSE));
            // The red value is edited and then cancelled, so the swatch must still show 12, 34, 56
            // and not 200, 34, 56.
            SetDlgItemInt(chooser, COLOR_RED, 200, FALSE);
            ClickButton(chooser, IDCANCEL);
        });
        ClickButton(window, IDC_ICON_TEXT_BUTTON);
        EXPECT_EQ(SwatchCentre(window, IDC_ICON_TEXT_SWATCH), kPicked);
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(presetRed, GetRValue(kPicked));
    EXPECT_EQ(presetBlue, GetBValue(kPicked));
    EXPECT_EQ(Stored(settings::kIconTextMode.name), 1);
    EXPECT_EQ(Stored(settings::kIconBackMode.name), 2);
    EXPECT_EQ(Stored(settings::kIconTextColour.name), static_cast<int>(kPicked));
    EXPECT_EQ(Stored(settings::kIconBackColour.name), static_cast<int>(kChosenBack));
    // OK stores the choice but not the on/off flag, whose key must remain absent.
    EXPECT_EQ(Stored(settings::kIconColoursOn.name), -99);
}

TEST_F(IconColourDlg, OkThatCannotStoreWarnsAndStaysOpen) {
    // A folder in the settings file's place (a read-only file is written all the same under Wine as root).
    ASSERT_TRUE(CreateDirectoryA(store.Path(), nullptr));
    CIconColourDlg dialog;
    DialogDriver driver;
    bool openAfterOk = false;
    driver.Then([&](HWND window) {
        ClickButton(window, IDC_ICON_TEXT_CHOSEN);
        // Queued before OK is clicked: the warning opens inside that click and would otherwise
        // wait for an answer.
        driver.ThenClick(IDOK);  // the warning
        ClickButton(window, IDOK);
        openAfterOk = IsWindow(window) && IsWindowVisible(window);
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterOk);
    // The first entry is the dialog itself, the second the warning.
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[1].text, text::kSettingsNotStored);
    EXPECT_EQ(driver.seen()[1].icon, DialogDriver::Icon::Warning);
    RemoveDirectoryA(store.Path());
    EXPECT_EQ(Stored(settings::kIconTextMode.name), -99);
}

TEST_F(IconColourDlg, HandsTheMainWindowRoleBackAsItCloses) {
    CWnd tray;
    ASSERT_TRUE(tray.CreateEx(0, nullptr, "tray", WS_POPUP, RECT{0, 0, 10, 10}, nullptr));
    // The application object outlives this test while the tray window is a local, so the old
    // pointer is put back at the end; otherwise m_pMainWnd would point to a destroyed object.
    CWnd* const mainBefore = TheTestApp().m_pMainWnd;
    CIconColourDlg dialog(&tray);
    DialogDriver driver;
    driver.Then([&](HWND window) {
        TheTestApp().m_pMainWnd = &dialog;  // the mode made it the main window
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(TheTestApp().m_pMainWnd, &tray);
    TheTestApp().m_pMainWnd = mainBefore;
}
