/*
 * Plays the user of a modal background dialog and then checks three places: the controls while it
 * is open, the dialog object's own values after DoModal returns, and the settings file. DoModal
 * blocks, so a test hands its steps to the driver first and then opens the dialog; those steps
 * must close it with OK or Cancel or the test never goes on. Windows opened from inside the
 * dialog, such as the colour chooser and message boxes, block as well, so their answers are queued
 * before the click that opens them.
 */
#include "album/BackgroundDlg.h"

#include <colordlg.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/Handles.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/SettingIO.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/DialogLayout.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

namespace {

// Red 20 and blue 160 lie far apart, so swapping the two on the way into the colour chooser would
// show in its preset values.
constexpr COLORREF kStartColour = RGB(20, 90, 160);
// Differs from the start colour in red, green and blue, so a colour that was never taken over
// cannot pass for the picked one.
constexpr COLORREF kPicked = RGB(200, 150, 30);

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// A pixel of the swatch's client area; a negative coordinate counts from the far edge.
COLORREF SwatchAt(HWND dialog, int x, int y) {
    HWND swatch = GetDlgItem(dialog, IDC_BACK_SWATCH);
    // The pixel is read from the screen, and a changed colour shows there only once painting is
    // done; without this call WM_PAINT would still be waiting.
    UpdateWindow(dialog);
    RECT r;
    GetClientRect(swatch, &r);
    const fw::WindowDc dc(swatch);
    // A client rectangle starts at 0,0, so right and bottom are its width and height: in an area
    // 40 pixels wide, -1 reads column 39 and -2 column 38.
    return GetPixel(dc.Get(), x < 0 ? r.right + x : x, y < 0 ? r.bottom + y : y);
}

COLORREF SwatchCentre(HWND dialog) {
    RECT r;
    GetClientRect(GetDlgItem(dialog, IDC_BACK_SWATCH), &r);
    return SwatchAt(dialog, r.right / 2, r.bottom / 2);
}

// Up or down arrow keys in the grid step field, as the spin button takes them.
void PressArrow(HWND dialog, UINT key, int times) {
    HWND field = GetDlgItem(dialog, IDC_BACK_GRID_STEP);
    for (int i = 0; i < times; ++i) {
        // Sent rather than posted, so the number has changed by the time the loop ends, and the
        // field does not need the keyboard focus.
        SendMessageA(field, WM_KEYDOWN, key, 0);
        SendMessageA(field, WM_KEYUP, key, 0);
    }
}

// An empty field or text that is no number gives 0, which lies outside the range 1 to 50 and so
// matches none of the expected steps.
UINT GridStepShown(HWND dialog) { return GetDlgItemInt(dialog, IDC_BACK_GRID_STEP, nullptr, FALSE); }

// Every test runs with the test program's own settings file, removed before and after.
class BackgroundDlgTest : public testing::Test {
protected:
    void SetUp() override { DeleteFileA(store.Path()); }
    void TearDown() override {
        // For the test that puts a folder at this path. RemoveDirectoryA leaves a plain file alone
        // and DeleteFileA leaves a folder alone, so both can be called whichever is there.
        RemoveDirectoryA(store.Path());
        DeleteFileA(store.Path());
    }
    int Stored(const char* key) const { return store.ReadInt(settings::kDefaultData, key, -99); }

    CSettingIO store;
    DialogDriver driver;
};

}  // namespace

TEST_F(BackgroundDlgTest, StartValuesComeFromTheSettingsWithTheirDefaultsAndLimits) {
    // SetUp has removed the file, so this read must come before the loop below writes one: it
    // shows the defaults.
    AlbumBackground read = ReadAlbumBackground(store);
    EXPECT_EQ(read.mode, AlbumBackground::kOverWallpaper);
    EXPECT_EQ(read.colour, RGB(0, 0, 0));
    EXPECT_EQ(ReadGridStep(store), 1);
    // An unknown mode such as 3 or -1 turns into the default, while a step out of range moves to
    // the nearer limit, 51 to 50 and 0 to 1. Of a colour only the low 24 bits count: 0x7F123456 is
    // read as 0x123456.
    struct Case {
        int mode, colour, step;
        int expectedMode;
        COLORREF expectedColour;
        int expectedStep;
    } cases[] = {
        {0, 0x123456, 25, 0, 0x123456, 25},
        {1, 0x7F123456, 50, 1, 0x123456, 50},
        {2, 0xFFFFFF, 1, 2, 0xFFFFFF, 1},
        {3, 0, 51, AlbumBackground::kOverWallpaper, 0, 50},
        {-1, 0, 0, AlbumBackground::kOverWallpaper, 0, 1},
    };
    // Each row overwrites the same three keys, so no row depends on the one before it.
    for (const Case& c : cases) {
        ASSERT_TRUE(store.WriteInt(settings::kDefaultData, settings::kBackMode.name, c.mode));
        ASSERT_TRUE(store.WriteInt(settings::kDefaultData, settings::kBackColour.name, c.colour));
        ASSERT_TRUE(store.WriteInt(settings::kDefaultData, settings::kGridStep.name, c.step));
        read = ReadAlbumBackground(store);
        EXPECT_EQ(read.mode, c.expectedMode) << c.mode;
        EXPECT_EQ(read.colour, c.expectedColour) << c.colour;
        EXPECT_EQ(ReadGridStep(store), c.expectedStep) << c.step;
    }
}

TEST_F(BackgroundDlgTest, TheColourCanBeChosenOnlyForABackgroundColourOfItsOwn) {
    CBackgroundDlg dialog(nullptr, {AlbumBackground::kDesktopColour, kStartColour}, 7);
    driver.Then([&](HWND window) {
        EXPECT_EQ(WindowText(window), "背景設定");
        EXPECT_TRUE(Checked(window, IDC_BACK_DESKTOP_COLOUR));
        EXPECT_FALSE(Checked(window, IDC_BACK_OWN_COLOUR) || Checked(window, IDC_BACK_OVER_WALLPAPER));
        EXPECT_EQ(GridStepShown(window), 7u);
        EXPECT_EQ(SwatchCentre(window), kStartColour);
        // The own colour is entered once from the desktop colour and once from the wallpaper mode,
        // and left once towards each, so the button has to follow in both directions.
        const struct {
            int click;
            bool chooserEnabled;
        } steps[] = {{IDC_BACK_OWN_COLOUR, true},
                     {IDC_BACK_OVER_WALLPAPER, false},
                     {IDC_BACK_OWN_COLOUR, true},
                     {IDC_BACK_DESKTOP_COLOUR, false}};
        // The state on opening, before a click could have put it right.
        EXPECT_FALSE(Enabled(window, IDC_BACK_CHOOSE_COLOUR));
        for (const auto& step : steps) {
            ClickButton(window, step.click);
            EXPECT_TRUE(Checked(window, step.click)) << step.click;
            EXPECT_EQ(Enabled(window, IDC_BACK_CHOOSE_COLOUR), step.chooserEnabled) << step.click;
            EXPECT_TRUE(Enabled(window, IDC_BACK_GRID_STEP) && Enabled(window, IDC_BACK_GRID_SPIN));
        }
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(BackgroundDlgTest, OkWritesTheModeTheChosenColourAndTheGridStepAndGivesThem) {
    CBackgroundDlg dialog(nullptr, {AlbumBackground::kOverWallpaper, kStartColour}, 3);
    // Stays -1 if the chooser never opens, which no colour value can equal.
    int presetRed = -1, presetBlue = -1;
    driver.Then([&](HWND window) {
        ClickButton(window, IDC_BACK_OWN_COLOUR);
        driver.Then([&](HWND chooser) {
            // Read before the pick, which replaces the numbers the dialog had put into the
            // chooser.
            presetRed = static_cast<int>(GetDlgItemInt(chooser, COLOR_RED, nullptr, FALSE));
            presetBlue = static_cast<int>(GetDlgItemInt(chooser, COLOR_BLUE, nullptr, FALSE));
            PickInColourChooser(chooser, kPicked);
        });
        ClickButton(window, IDC_BACK_CHOOSE_COLOUR);
        EXPECT_EQ(SwatchCentre(window), kPicked);
        // Filled one pixel inside its frame.
        EXPECT_EQ(SwatchAt(window, 1, 1), kPicked);
        EXPECT_EQ(SwatchAt(window, -2, -2), kPicked);
        // The outermost pixel at both corners belongs to the frame, so the fill must stop short of
        // it.
        EXPECT_NE(SwatchAt(window, 0, 0), kPicked);
        EXPECT_NE(SwatchAt(window, -1, -1), kPicked);
        SetDlgItemTextA(window, IDC_BACK_GRID_STEP, "17");
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(presetRed, GetRValue(kStartColour));
    EXPECT_EQ(presetBlue, GetBValue(kStartColour));
    EXPECT_EQ(dialog.background.mode, AlbumBackground::kOwnColour);
    EXPECT_EQ(dialog.background.colour, kPicked);
    EXPECT_EQ(dialog.gridStep, 17);
    EXPECT_EQ(Stored(settings::kBackMode.name), 0);
    // A COLORREF is stored as a plain number with red in the lowest byte: 200 + 150 * 256 + 30 *
    // 65536 = 2004680. The top byte is 0, so the cast to int stays positive.
    EXPECT_EQ(Stored(settings::kBackColour.name), static_cast<int>(kPicked));
    EXPECT_EQ(Stored(settings::kGridStep.name), 17);
    // What it wrote is what the editor reads at its next start.
    EXPECT_EQ(ReadAlbumBackground(store).colour, kPicked);
    EXPECT_EQ(ReadGridStep(store), 17);
}

TEST_F(BackgroundDlgTest, TheGridStepStaysWithinOneToFifty) {
    CBackgroundDlg dialog(nullptr, {}, 2);
    bool openAfterRefusal = false;
    driver.Then([&](HWND window) {
        int low = 0, high = 0;
        // The spin button writes its limits through the two pointers; high stays 0 and fails the
        // check if it does not answer.
        SendDlgItemMessageA(window, IDC_BACK_GRID_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                            reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 50);
        // From 2 the first press gives 1 and the other two must stay there rather than wrap round
        // to 50.
        PressArrow(window, VK_DOWN, 3);
        EXPECT_EQ(GridStepShown(window), 1u);
        SetDlgItemTextA(window, IDC_BACK_GRID_STEP, "48");
        // Starts from the text just set: 48 goes to 49 and 50, and the last two presses change
        // nothing.
        PressArrow(window, VK_UP, 4);
        EXPECT_EQ(GridStepShown(window), 50u);
        // Too low, too high and empty are each refused with a message, and the dialog stays open
        // for the next try.
        for (const char* typed : {"0", "51", ""}) {
            SetDlgItemTextA(window, IDC_BACK_GRID_STEP, typed);
            driver.ThenClick(IDOK);  // the range message
            ClickButton(window, IDOK);
        }
        openAfterRefusal = IsWindow(window) && IsWindowVisible(window);
        // The limit itself is still accepted, so this OK closes the dialog.
        SetDlgItemTextA(window, IDC_BACK_GRID_STEP, "50");
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(openAfterRefusal);
    // The dialog itself is entry 0 and the three range messages follow; stopping here on a wrong
    // count keeps the indexing below within bounds.
    ASSERT_EQ(driver.seen().size(), 4u);
    for (size_t box = 1; box < 4; ++box) EXPECT_EQ(driver.seen()[box].text, "1 から 50 までの整数を入力してください。");
    EXPECT_EQ(dialog.gridStep, 50);
    EXPECT_EQ(Stored(settings::kGridStep.name), 50);
}

TEST_F(BackgroundDlgTest, CancelChangesNeitherTheValuesNorTheSettings) {
    CBackgroundDlg dialog(nullptr, {AlbumBackground::kOwnColour, kStartColour}, 9);
    driver.Then([&](HWND window) {
        driver.Then([](HWND chooser) { PickInColourChooser(chooser, kPicked); });
        // The colour comes before the change of mode, because the button is enabled only while the
        // own colour is selected.
        ClickButton(window, IDC_BACK_CHOOSE_COLOUR);
        ClickButton(window, IDC_BACK_OVER_WALLPAPER);
        SetDlgItemTextA(window, IDC_BACK_GRID_STEP, "30");
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.background.mode, AlbumBackground::kOwnColour);
    EXPECT_EQ(dialog.background.colour, kStartColour);
    EXPECT_EQ(dialog.gridStep, 9);
    // Cancel must not even write the old values back; the check relies on SetUp having removed the
    // file.
    EXPECT_FALSE(FileExists(store.Path()));
}

// With a folder at the path the settings file cannot be written. The dialog's own values may
// change only once storing has worked, so after the failed OK and a Cancel the caller still sees
// the mode it passed in.
TEST_F(BackgroundDlgTest, OkThatCannotStoreWarnsAndStaysOpenWithTheValuesUnchanged) {
    // A folder in the settings file's place.
    ASSERT_TRUE(CreateDirectoryA(store.Path(), nullptr));
    CBackgroundDlg dialog(nullptr, {AlbumBackground::kOverWallpaper, kStartColour}, 4);
    bool openAfterOk = false;
    driver.Then([&](HWND window) {
        ClickButton(window, IDC_BACK_DESKTOP_COLOUR);
        driver.ThenClick(IDOK);  // the warning
        ClickButton(window, IDOK);
        openAfterOk = IsWindow(window) && IsWindowVisible(window);
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(openAfterOk);
    // Entry 0 is the dialog and entry 1 the warning.
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[1].text, text::kSettingsNotStored);
    EXPECT_EQ(dialog.background.mode, AlbumBackground::kOverWallpaper);
}

// With PINWALL_WINDOW_SHOTS set the dialog is saved as background-dialog.png.
TEST_F(BackgroundDlgTest, EveryControlAndCaptionFitsInsideTheDialog) {
    CBackgroundDlg dialog(nullptr, {AlbumBackground::kOwnColour, kStartColour}, 5);
    driver.Then([&](HWND window) {
        EXPECT_EQ(dialog_layout::MisfitControls(window), "");
        // Has to happen while the dialog is still open, and must also give true when no picture is
        // asked for.
        EXPECT_TRUE(WriteWindowShotWhenAsked(window, "background-dialog"));
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}
