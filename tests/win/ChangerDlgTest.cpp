/*
 * Drives the changer settings dialog through window messages and checks what it shows and what OK
 * or Cancel leaves in the settings file. A test first writes keys with Set, then queues scripts on
 * the driver and runs DoModal, which works through them: the first script handles the dialog, the
 * next one the message box that a refused input opens. The stored keys are compared after the
 * dialog has closed. The settings file and the list file on disk are shared by the tests, so both
 * are deleted before and after each one.
 */
#include "changer/ChangerDlg.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "changer/ChangerList.h"
#include "framework/Handles.h"
#include "resources/Texts.h"
#include "resources/resource.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/ListRows.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

namespace {

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
int ComboChoice(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)); }

// A choice in a combo as the user makes it.
void Choose(HWND dialog, int id, int index) {
    // CB_SETCURSEL changes the choice without notifying the parent, so CBN_SELCHANGE is sent by
    // hand afterwards. Without it the dialog would not learn of the new choice and the controls
    // depending on it would keep their old state.
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::vector<std::string> Rows(HWND dialog, int id) {
    std::vector<std::string> rows;
    for (const auto& row : ListRowTexts(GetDlgItem(dialog, id), 0, 0)) rows.push_back(row[0]);
    return rows;
}

void SelectRow(HWND dialog, int id, int row) {
    // The list view reports the change to its parent with LVN_ITEMCHANGED before this returns, so
    // buttons that depend on the selection can be checked on the next line.
    ListView_SetItemState(GetDlgItem(dialog, id), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void SetPickerTime(HWND dialog, int id, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{};
    // The picker needs a valid date along with the time, and a zeroed SYSTEMTIME has month 0 and
    // day 0. Today's date fills those fields before the time of day is replaced.
    GetLocalTime(&time);
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    SendDlgItemMessageA(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

COLORREF CentreOf(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // Painting is forced before the pixel is read, because a colour change may so far have only
    // invalidated the control. The sample is taken halfway across but in pixel row 1, near the top
    // edge, which keeps it clear of a label's text.
    UpdateWindow(dialog);
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r;
    GetClientRect(control, &r);
    const fw::WindowDc dc(control);
    return GetPixel(dc.Get(), r.right / 2, 1);
}

// The settings dialog with the folder chooser answered by the test.
class TestChangerDlg : public CChangerDlg {
public:
    TestChangerDlg() : CChangerDlg(ChangerOperation::Settings, nullptr) {}
    std::deque<std::string> folderAnswers;
    std::vector<std::string> folderStarts;

protected:
    bool ChooseFolder(const std::string& initial, std::string& folder) override {
        // The start folder is recorded even when no answer is left. An empty queue acts like a
        // cancelled chooser: false is returned and the output string stays untouched.
        folderStarts.push_back(initial);
        if (folderAnswers.empty()) return false;
        folder = folderAnswers.front();
        folderAnswers.pop_front();
        return true;
    }
};

class ChangerDlgTest : public testing::Test {
protected:
    void SetUp() override {
        // Deleting up front as well covers files left by a run that broke off. The results are
        // ignored, since a missing file is the state wanted here.
        DeleteFileA(settings.Path());
        DeleteFileA(ChangerListPath().c_str());
    }
    void TearDown() override {
        DeleteFileA(settings.Path());
        DeleteFileA(ChangerListPath().c_str());
    }
    void Set(const char* key, const std::string& text) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test body
        // goes on with the key missing and the failure recorded.
        ASSERT_TRUE(settings.WriteString("WALL_CHANGER", key, text));
    }
    // The fallback text tells a key that is absent from one that was stored empty; several tests
    // depend on that difference.
    std::string Stored(const char* key) const { return settings.ReadString("WALL_CHANGER", key, "<none>"); }
    // Runs the dialog with the script; its result.
    INT_PTR Run(DialogDriver::Script script) {
        // The script has to be queued first because DoModal blocks until the dialog closes. For
        // the same reason the script must end by clicking OK or Cancel. Tests that expect a
        // message box queue their scripts directly instead, as they need more than one.
        driver.Then(std::move(script));
        return dialog.DoModal();
    }

    CSettingIO settings;
    DialogDriver driver;
    TestChangerDlg dialog;
};

// SetUp has removed the settings file, so each value shown here is a fallback of the dialog. OK
// must then write these fallbacks out as real keys.
TEST_F(ChangerDlgTest, MissingKeysShowTheWindowsDefaultsAndOkStoresThem) {
    const INT_PTR result = Run([](HWND d) {
        EXPECT_EQ(WindowText(d), "壁紙チェンジャー機能設定");
        EXPECT_EQ(ComboChoice(d, IDC_CHANGER_ORDER), 0) << "昇順 for a missing ORDER";
        EXPECT_EQ(ComboChoice(d, IDC_CHANGER_VIEW_MODE), 3);
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_CHANGER_VIEW_MODE, CB_GETCOUNT, 0, 0), 6);
        EXPECT_EQ(ComboChoice(d, IDC_CHANGER_FOLDER_ENTRY), 0);
        EXPECT_TRUE(Checked(d, IDC_CHANGER_STEP_FLAG));
        EXPECT_FALSE(Checked(d, IDC_CHANGER_DAILY_FLAG));
        EXPECT_TRUE(Checked(d, IDC_CHANGER_RESTART));
        EXPECT_EQ(GetDlgItemInt(d, IDC_CHANGER_LOAD_LIMIT, nullptr, FALSE), 80u);
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_FOLDERS)) << "albums only";
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_FOLDER_ADD));
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_COLOUR));
        EXPECT_TRUE(Enabled(d, IDC_CHANGER_STEP_TIME));
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_DAILY_TIMES));
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_LOAD_LIMIT));
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_SOUND_BROWSE));
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Stored("ORDER"), "0");
    EXPECT_EQ(Stored("VIEW_SETMODE"), "3");
    // Times are stored as six digits, two each for hours, minutes and seconds, so this is one
    // hour.
    EXPECT_EQ(Stored("STEPTIME"), "010000");
    EXPECT_EQ(Stored("STEPTIME_FLAG"), "1");
    EXPECT_EQ(Stored("ENTRYTIME_FLAG"), "0");
    EXPECT_EQ(Stored("CPUCHECK_MAX"), "80");
    EXPECT_EQ(Stored("SOUND_FILE"), "");
    // With no folders and no daily times the keys are still written, as empty text. Had they been
    // skipped, Stored would give its fallback.
    EXPECT_EQ(Stored("ADD_FOLDER_00"), "");
    EXPECT_EQ(Stored("ADD_FOLDER_01"), "");
    EXPECT_EQ(Stored("ENTRYTIME_00"), "");
    EXPECT_EQ(Stored("NowPos"), "-1") << "the list was rebuilt";
    EXPECT_NE(Stored("DataCount"), "<none>");
}

TEST_F(ChangerDlgTest, StoredValuesAreShownAndCancelKeepsThem) {
    Set("ORDER", "2");
    Set("VIEW_SETMODE", "5");
    Set("BACK_MODE", "1");
    // The colour is stored as the decimal COLORREF. Blue sits in the high byte, so RGB(0, 0, 255)
    // becomes 16711680.
    Set("BACK_COLOR", std::to_string(RGB(0, 0, 255)));
    Set("STEPTIME", "000130");
    Set("ENTRYTIME_FLAG", "1");
    Set("ENTRYTIME_00", "083000");
    Set("ENTRYTIME_01", "210000");
    // Taken after the last Set, so that a single write by the dialog before or during Cancel would
    // make the later comparison fail.
    const std::string before = ReadTextFile(settings.Path());
    const INT_PTR result = Run([](HWND d) {
        EXPECT_EQ(ComboChoice(d, IDC_CHANGER_ORDER), 2);
        EXPECT_EQ(ComboChoice(d, IDC_CHANGER_VIEW_MODE), 5);
        SYSTEMTIME step{};
        SendDlgItemMessageA(d, IDC_CHANGER_STEP_TIME, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&step));
        // "000130" is 0 hours, 1 minute and 30 seconds, which makes 90 seconds.
        EXPECT_EQ(step.wHour * 3600 + step.wMinute * 60 + step.wSecond, 90);
        EXPECT_EQ(Rows(d, IDC_CHANGER_DAILY_TIMES),
                  (std::vector<std::string>{" 8時 30分  0秒にチェンジする", "21時  0分  0秒にチェンジする"}));
        EXPECT_TRUE(Enabled(d, IDC_CHANGER_COLOUR));
        EXPECT_EQ(CentreOf(d, IDC_CHANGER_SWATCH), RGB(0, 0, 255));
        EXPECT_EQ(CentreOf(d, IDC_CHANGER_FOLDER_LABEL), RGB(255, 255, 128));
        EXPECT_TRUE(WriteWindowShotWhenAsked(d, "changer-settings"));
        // Moving from back mode 1 to 2 turns the colour button off, and the swatch falls back to
        // the button face colour though a blue is still stored.
        Choose(d, IDC_CHANGER_BACK_MODE, 2);
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_COLOUR));
        EXPECT_EQ(CentreOf(d, IDC_CHANGER_SWATCH), GetSysColor(COLOR_BTNFACE));
        ClickButton(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(ReadTextFile(settings.Path()), before);
    // Cancel must not build the wallpaper list either; SetUp removed the file, so its presence
    // would mean the dialog made it.
    EXPECT_FALSE(FileExists(ChangerListPath()));
}

// 09:05:00 sorts between the stored 08:30:00 and 21:00:00 and so lands in row 1. The second click
// offers the same time again: the warning appears, the count stays at three and the existing row
// is selected.
TEST_F(ChangerDlgTest, ADailyTimeIsAddedOnceInItsPlace) {
    Set("ENTRYTIME_FLAG", "1");
    Set("ENTRYTIME_00", "083000");
    Set("ENTRYTIME_01", "210000");
    driver.Then([](HWND d) {
        SetPickerTime(d, IDC_CHANGER_DAILY_TIME, 9, 5, 0);
        ClickButton(d, IDC_CHANGER_TIME_ADD);
        EXPECT_EQ(Rows(d, IDC_CHANGER_DAILY_TIMES).at(1), " 9時  5分  0秒にチェンジする");
        ClickButton(d, IDC_CHANGER_TIME_ADD);  // answered by the next script
        EXPECT_EQ(Rows(d, IDC_CHANGER_DAILY_TIMES).size(), 3u);
        EXPECT_EQ(ListView_GetNextItem(GetDlgItem(d, IDC_CHANGER_DAILY_TIMES), -1, LVNI_SELECTED), 1);
        ClickButton(d, IDOK);
    });
    // Answers the warning box, which opens while the first script is still inside its second click
    // on the add button. It must be queued before DoModal, or nothing would close that box.
    driver.ThenClick(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Entry 0 is the settings dialog and entry 1 the warning. The ASSERT stops the test before
    // entry 1 is read from a list that is too short.
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[1].text, text::kAlreadyListed);
    EXPECT_EQ(driver.seen()[1].caption, "Pinboard Wall");
    EXPECT_EQ(driver.seen()[1].icon, DialogDriver::Icon::Warning);
    EXPECT_EQ(Stored("ENTRYTIME_00"), "083000");
    EXPECT_EQ(Stored("ENTRYTIME_01"), "090500");
    EXPECT_EQ(Stored("ENTRYTIME_02"), "210000");
    EXPECT_EQ(Stored("ENTRYTIME_03"), "");
    EXPECT_EQ(Stored("ENTRYTIME_04"), "");
}

// The four stored times are out of order and hold 08:30:00 twice. Three sorted rows result, with
// 21:00:00 in row 2, which is the row selected when that time is offered again.
TEST_F(ChangerDlgTest, HandEditedDailyTimesAreShownInOrderAndADuplicateIsStillRefused) {
    Set("ENTRYTIME_FLAG", "1");
    Set("ENTRYTIME_00", "210000");
    Set("ENTRYTIME_01", "083000");
    Set("ENTRYTIME_02", "120000");
    Set("ENTRYTIME_03", "083000");
    std::vector<std::string> shown;
    driver.Then([&](HWND d) {
        shown = Rows(d, IDC_CHANGER_DAILY_TIMES);
        SetPickerTime(d, IDC_CHANGER_DAILY_TIME, 21, 0, 0);
        ClickButton(d, IDC_CHANGER_TIME_ADD);  // answered by the next script
        EXPECT_EQ(Rows(d, IDC_CHANGER_DAILY_TIMES).size(), 3u);
        EXPECT_EQ(ListView_GetNextItem(GetDlgItem(d, IDC_CHANGER_DAILY_TIMES), -1, LVNI_SELECTED), 2);
        ClickButton(d, IDOK);
    });
    driver.ThenClick(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, (std::vector<std::string>{" 8時 30分  0秒にチェンジする", "12時  0分  0秒にチェンジする",
                                               "21時  0分  0秒にチェンジする"}));
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[1].text, text::kAlreadyListed);
    EXPECT_EQ(Stored("ENTRYTIME_00"), "083000");
    EXPECT_EQ(Stored("ENTRYTIME_01"), "120000");
    EXPECT_EQ(Stored("ENTRYTIME_02"), "210000");
    // This key held the second "083000" before; OK has to overwrite it with empty text, or the old
    // time would come back at the next load.
    EXPECT_EQ(Stored("ENTRYTIME_03"), "");
}

// Starts from the defaults, interval on and daily times off. Clearing the sole checked box has no
// effect, so switching over means checking the other box first and then clearing the old one.
TEST_F(ChangerDlgTest, OneTimingBoxStaysChecked) {
    Run([](HWND d) {
        ClickButton(d, IDC_CHANGER_STEP_FLAG);
        EXPECT_TRUE(Checked(d, IDC_CHANGER_STEP_FLAG)) << "the only one: checked again";
        ClickButton(d, IDC_CHANGER_DAILY_FLAG);
        EXPECT_TRUE(Enabled(d, IDC_CHANGER_TIME_ADD));
        ClickButton(d, IDC_CHANGER_STEP_FLAG);
        EXPECT_FALSE(Checked(d, IDC_CHANGER_STEP_FLAG));
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_STEP_TIME));
        ClickButton(d, IDC_CHANGER_DAILY_FLAG);
        EXPECT_TRUE(Checked(d, IDC_CHANGER_DAILY_FLAG)) << "the only one: checked again";
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(Stored("STEPTIME_FLAG"), "0");
    EXPECT_EQ(Stored("ENTRYTIME_FLAG"), "1");
}

// The rows go from A, B to B, A by the move, then to B, A, New by the first add. The second add
// offers A again and is refused, selecting row 1. Deleting row 0 leaves A, New, which is what OK
// stores.
TEST_F(ChangerDlgTest, FoldersAreAddedMovedAndDeleted) {
    Set("FOLDER_ENTRY", "1");
    Set("ADD_FOLDER_00", "C:\\A");
    Set("ADD_FOLDER_01", "C:\\B");
    // Taken in order, one for each click on the add button.
    dialog.folderAnswers = {"C:\\New", "C:\\A"};
    driver.Then([](HWND d) {
        EXPECT_TRUE(Enabled(d, IDC_CHANGER_SHUFFLE));
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_FOLDER_DELETE)) << "nothing selected";
        SelectRow(d, IDC_CHANGER_FOLDERS, 0);
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_FOLDER_UP)) << "the first row";
        EXPECT_TRUE(Enabled(d, IDC_CHANGER_FOLDER_DOWN));
        ClickButton(d, IDC_CHANGER_FOLDER_DOWN);
        EXPECT_EQ(Rows(d, IDC_CHANGER_FOLDERS), (std::vector<std::string>{"C:\\B", "C:\\A"}));
        EXPECT_EQ(ListView_GetNextItem(GetDlgItem(d, IDC_CHANGER_FOLDERS), -1, LVNI_SELECTED), 1);
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_FOLDER_DOWN)) << "the moved folder is last now";
        ClickButton(d, IDC_CHANGER_FOLDER_ADD);
        EXPECT_EQ(Rows(d, IDC_CHANGER_FOLDERS), (std::vector<std::string>{"C:\\B", "C:\\A", "C:\\New"}));
        ClickButton(d, IDC_CHANGER_FOLDER_ADD);  // C:\A again: answered by the next script
        EXPECT_EQ(Rows(d, IDC_CHANGER_FOLDERS).size(), 3u);
        EXPECT_EQ(ListView_GetNextItem(GetDlgItem(d, IDC_CHANGER_FOLDERS), -1, LVNI_SELECTED), 1);
        SelectRow(d, IDC_CHANGER_FOLDERS, 0);
        ClickButton(d, IDC_CHANGER_FOLDER_DELETE);
        EXPECT_EQ(Rows(d, IDC_CHANGER_FOLDERS), (std::vector<std::string>{"C:\\A", "C:\\New"}));
        // Choice 0 disables the folder list without emptying it: after the switch to choice 2 both
        // folders are still there to be stored.
        Choose(d, IDC_CHANGER_FOLDER_ENTRY, 0);
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_FOLDERS));
        Choose(d, IDC_CHANGER_FOLDER_ENTRY, 2);
        ClickButton(d, IDOK);
    });
    driver.ThenClick(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[1].text, text::kAlreadyListed);
    // The first chooser starts from an empty path although stored folders are listed and one is
    // selected.
    EXPECT_EQ(dialog.folderStarts, (std::vector<std::string>{"", "C:\\New"})) << "from the folder added last";
    EXPECT_EQ(Stored("FOLDER_ENTRY"), "2");
    EXPECT_EQ(Stored("ADD_FOLDER_00"), "C:\\A");
    EXPECT_EQ(Stored("ADD_FOLDER_01"), "C:\\New");
    EXPECT_EQ(Stored("ADD_FOLDER_02"), "");
    EXPECT_EQ(Stored("ADD_FOLDER_03"), "");
}

// The 99 folders fill keys 00 to 98, and with the list full the add button is disabled. The paths
// all differ, so none can be taken for a duplicate.
TEST_F(ChangerDlgTest, NinetyNineFoldersAreTheMost) {
    Set("FOLDER_ENTRY", "1");
    for (int i = 0; i < 99; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "ADD_FOLDER_%02d", i);
        Set(key, "C:\\F" + std::to_string(i));
    }
    Run([](HWND d) {
        EXPECT_EQ(Rows(d, IDC_CHANGER_FOLDERS).size(), 99u);
        EXPECT_FALSE(Enabled(d, IDC_CHANGER_FOLDER_ADD));
        ClickButton(d, IDOK);
    });
    EXPECT_EQ(Stored("ADD_FOLDER_98"), "C:\\F98");
    EXPECT_EQ(Stored("ADD_FOLDER_99"), "") << "written empty";
    EXPECT_EQ(Stored("ADD_FOLDER_100"), "<none>");
}

// With 150 in the box, OK opens a message box and the dialog stays open, which lets the same
// script enter 60 and click OK again. Two windows seen in total means the second OK raised no
// further message.
TEST_F(ChangerDlgTest, ALoadLimitOutsideItsRangeIsRefused) {
    Set("CPUCHECK_FLAG", "1");
    driver.Then([](HWND d) {
        EXPECT_TRUE(Enabled(d, IDC_CHANGER_LOAD_LIMIT));
        SetDlgItemInt(d, IDC_CHANGER_LOAD_LIMIT, 150, FALSE);
        ClickButton(d, IDOK);  // refused: answered by the next script
        SetDlgItemInt(d, IDC_CHANGER_LOAD_LIMIT, 60, FALSE);
        ClickButton(d, IDOK);
    });
    driver.ThenClick(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(Stored("CPUCHECK_MAX"), "60");
    EXPECT_EQ(Stored("CPUCHECK_FLAG"), "1");
}

}  // namespace
