// The hotkey page driven through its real list and hotkey field: the rows and
// their texts, assigning, refusing a combination another action has, clearing
// with Delete, and the sixteen keys OK stores by action id.
#include "shell/HotkeyPage.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/SettingIO.h"
#include "shell/SettingsSheet.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/SettingsShow.h"

namespace {

constexpr int kHotkeyTab = 3;
// Row numbers and action ids are separate. They happen to agree here, but the next row shows that
// they can differ.
constexpr int kHelpRow = 14;  // "ヘルプ", id 14
constexpr int kNextWallpaperRow = 7;  // "[壁紙チェンジャー] 次の壁紙にチェンジ", id 6

// Gives the page that is showing now, so the hotkey tab must be selected before any of these
// helpers is used.
HWND Page(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }
HWND List(HWND sheet) { return GetDlgItem(Page(sheet), IDC_HOTKEY_LIST); }

void Select(HWND sheet, int row) {
    // Changing the item state makes the list notify its parent, as a click would. That is how the
    // page learns which action is being edited.
    ListView_SetItemState(List(sheet), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Types a combination into the hotkey field and presses "設定".
void Assign(HWND sheet, BYTE key, BYTE modifiers) {
    // The key goes into the low byte and the HOTKEYF_ flags into the high byte, the same layout as
    // the stored values.
    SendMessageA(GetDlgItem(Page(sheet), IDC_HOTKEY_INPUT), HKM_SETHOTKEY, MAKEWORD(key, modifiers), 0);
    ClickButton(Page(sheet), IDC_HOTKEY_ASSIGN);
}

std::string Combination(HWND sheet, int row) {
    char text[80] = {};
    // Column 1 holds the combination and column 0 the action's name.
    ListView_GetItemText(List(sheet), row, 1, text, sizeof text);
    return text;
}

std::string Action(HWND sheet, int row) {
    char text[80] = {};
    ListView_GetItemText(List(sheet), row, 0, text, sizeof text);
    return text;
}

void PressOnList(HWND sheet, WPARAM key) {
    SetFocus(List(sheet));
    // SendMessageA returns only after the list has handled the key, so the caller can read the row
    // straight away.
    SendMessageA(List(sheet), WM_KEYDOWN, key, 0);
    SendMessageA(List(sheet), WM_KEYUP, key, 0);
}

class HotkeyPage : public ::testing::Test {
protected:
    // Without a settings file every action starts with no hotkey, and Stored() can tell which keys
    // a test has written.
    void SetUp() override { DeleteFileA(store.Path()); }
    void TearDown() override { DeleteFileA(store.Path()); }

    // Opens the settings sheet, runs the script on the hotkey page and returns the sheet's result.
    // DoModal blocks until the sheet closes, so the script must end by clicking OK or Cancel.
    // messagesAnswered is the number of OK clicks kept ready for boxes that come up while the
    // script is running.
    INT_PTR Run(const std::function<void(HWND)>& script, int messagesAnswered = 0) {
        DialogDriver driver;
        driver.Then([&](HWND sheet) {
            PropSheet_SetCurSel(sheet, nullptr, kHotkeyTab);
            ShowSettingsPageWhenAsked();
            script(sheet);
        });
        for (int i = 0; i < messagesAnswered; ++i) driver.ThenClick(IDOK);
        CMyPropertySheet sheet(nullptr, SheetPages::All);
        const INT_PTR result = sheet.DoModal();
        seen = driver.seen();
        return result;
    }

    // The fallback -99 means that the key was never written, while a written 0 means no hotkey.
    // Tests rely on the difference.
    int Stored(int id) const { return store.ReadInt("HOTKEY_SETUP", settings::NumberedKeyName(settings::kHotkeys, id).c_str(), -99); }

    CSettingIO store;
    std::vector<DialogDriver::Seen> seen;
};

TEST_F(HotkeyPage, ListsTheSixteenActionsWithTheirStoredCombinationsAndGreysEditing) {
    // The 4 in the high byte is HOTKEYF_ALT and 0x15 is VK_KANA. Key 06 belongs to id 6, which is
    // shown in row 7.
    ASSERT_TRUE(store.WriteInt("HOTKEY_SETUP", "KEYINFO_06", 0x415));  // Alt + KANA
    int rows = 0;
    std::string first, eighth, eighthAction, help;
    // Starts as the opposite of the expected value, so the test fails if the script never runs.
    bool inputEnabled = true;
    Run([&](HWND sheet) {
        rows = ListView_GetItemCount(List(sheet));
        first = Combination(sheet, 0);
        eighth = Combination(sheet, kNextWallpaperRow);
        eighthAction = Action(sheet, kNextWallpaperRow);
        help = Action(sheet, kHelpRow);
        inputEnabled = IsWindowEnabled(GetDlgItem(Page(sheet), IDC_HOTKEY_INPUT));
        // The windows are gone once DoModal returns, so the script copies everything it needs
        // before closing the sheet.
        ClickButton(sheet, IDCANCEL);
    });
    EXPECT_EQ(rows, 16);
    EXPECT_EQ(first, "[未登録]");
    EXPECT_EQ(eighthAction, "[壁紙チェンジャー] 次の壁紙にチェンジ");
    EXPECT_EQ(eighth, "Alt + KANAHANGEULHANGUL");
    EXPECT_EQ(help, "ヘルプ");
    // No row has been selected yet, so there is nothing to edit.
    EXPECT_FALSE(inputEnabled);
}

TEST_F(HotkeyPage, AssignedCombinationsAreShownAndStoredByActionId) {
    std::string shown, actionShown;
    bool inputEnabled = false;
    EXPECT_EQ(Run([&](HWND sheet) {
                  Select(sheet, kNextWallpaperRow);
                  actionShown = WindowText(GetDlgItem(Page(sheet), IDC_HOTKEY_ACTION));
                  inputEnabled = IsWindowEnabled(GetDlgItem(Page(sheet), IDC_HOTKEY_INPUT));
                  Assign(sheet, VK_F5, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
                  shown = Combination(sheet, kNextWallpaperRow);
                  ClickButton(sheet, IDOK);
              }),
              IDOK);
    EXPECT_EQ(actionShown, "[壁紙チェンジャー] 次の壁紙にチェンジ");
    EXPECT_TRUE(inputEnabled);
    EXPECT_EQ(shown, "Ctrl + Shift + F5");
    // 884 is 0x374: 0x74 is VK_F5, and 3 is Shift (1) plus Ctrl (2).
    EXPECT_EQ(Stored(6), 884);
    EXPECT_EQ(Stored(7), 0) << "the row above holds id 7";
    for (int id = 0; id < 16; ++id)
        if (id != 6) EXPECT_EQ(Stored(id), 0) << "all sixteen keys are written, id " << id;
}

// Enter in the hotkey field, as the sheet's own loop hands it over: it assigns
// the combination and leaves the sheet open.
TEST_F(HotkeyPage, EnterInTheFieldAssignsTheCombination) {
    std::string shown;
    bool sheetOpen = false;
    EXPECT_EQ(Run([&](HWND sheet) {
                  Select(sheet, kNextWallpaperRow);
                  const HWND field = GetDlgItem(Page(sheet), IDC_HOTKEY_INPUT);
                  SetFocus(field);
                  SendMessageA(field, HKM_SETHOTKEY, MAKEWORD(VK_F5, HOTKEYF_CONTROL | HOTKEYF_SHIFT), 0);
                  // The lParam is that of a real Enter key: repeat count 1 and scan code 0x1C.
                  MSG enter{field, WM_KEYDOWN, VK_RETURN, 0x001C0001, GetTickCount(), {}};
                  // A property sheet normally takes Enter as a press of its default button, which
                  // would close it. The message therefore goes through the sheet's own filter
                  // first and is dispatched only if the filter leaves it.
                  if (!PropSheet_IsDialogMessage(sheet, &enter)) {
                      TranslateMessage(&enter);
                      DispatchMessageA(&enter);
                  }
                  // Lets messages posted in answer to the key run before the page is examined.
                  PumpWaitingMessages();
                  sheetOpen = IsWindow(sheet) && IsWindowVisible(sheet);
                  shown = Combination(sheet, kNextWallpaperRow);
                  ClickButton(sheet, IDCANCEL);
              }),
              IDCANCEL);
    EXPECT_TRUE(sheetOpen);
    EXPECT_EQ(shown, "Ctrl + Shift + F5");
    EXPECT_EQ(Stored(6), -99) << "cancelled: nothing stored";
}

TEST_F(HotkeyPage, ACombinationAnotherActionHasIsRefused) {
    ASSERT_TRUE(store.WriteInt("HOTKEY_SETUP", "KEYINFO_14", 0x241));  // Ctrl + A for "ヘルプ"
    std::string firstAfterRefusal, helpAfterSame;
    EXPECT_EQ(Run(
                  [&](HWND sheet) {
                      Select(sheet, 0);
                      Assign(sheet, 'A', HOTKEYF_CONTROL);
                      firstAfterRefusal = Combination(sheet, 0);
                      // Giving an action the combination it already has is no conflict, so no
                      // second box may appear.
                      Select(sheet, kHelpRow);
                      Assign(sheet, 'A', HOTKEYF_CONTROL);
                      helpAfterSame = Combination(sheet, kHelpRow);
                      ClickButton(sheet, IDOK);
                  },
                  2),
              IDOK);
    // seen[0] is the settings sheet and seen[1] the refusal. A second answer was kept ready, so an
    // unwanted second refusal would show up in this count.
    ASSERT_EQ(seen.size(), 2u) << "one refusal only";
    EXPECT_EQ(seen[1].text, text::kHotkeyTaken);
    EXPECT_EQ(firstAfterRefusal, "[未登録]");
    EXPECT_EQ(helpAfterSame, "Ctrl + A");
    // The refused action is still written, as having no hotkey.
    EXPECT_EQ(Stored(0), 0);
    EXPECT_EQ(Stored(14), 0x241);
}

TEST_F(HotkeyPage, DeleteClearsTheSelectedRowAndAnEmptyFieldClearsToo) {
    ASSERT_TRUE(store.WriteInt("HOTKEY_SETUP", "KEYINFO_00", 0x241));
    ASSERT_TRUE(store.WriteInt("HOTKEY_SETUP", "KEYINFO_01", 0x242));
    std::string clearedFirst, emptyRow, action;
    bool inputEnabled = false;
    EXPECT_EQ(Run([&](HWND sheet) {
                  Select(sheet, 0);
                  PressOnList(sheet, VK_DELETE);
                  clearedFirst = Combination(sheet, 0);
                  Select(sheet, 2);  // "rudovuda", no hotkey
                  // Delete on a row without a hotkey changes nothing and keeps the row selected
                  // for editing.
                  PressOnList(sheet, VK_DELETE);
                  emptyRow = Combination(sheet, 2);
                  action = WindowText(GetDlgItem(Page(sheet), IDC_HOTKEY_ACTION));
                  inputEnabled = IsWindowEnabled(GetDlgItem(Page(sheet), IDC_HOTKEY_INPUT));
                  Select(sheet, 1);
                  // Key 0 with no modifiers empties the field, and assigning that removes the
                  // row's combination.
                  Assign(sheet, 0, 0);
                  ClickButton(sheet, IDOK);
              }),
              IDOK);
    EXPECT_EQ(clearedFirst, "[未登録]");
    EXPECT_EQ(emptyRow, "[未登録]");
    EXPECT_EQ(action, "rudovuda");
    EXPECT_TRUE(inputEnabled);
    // A cleared hotkey overwrites the old 0x241 with 0. Its key stays in the settings.
    EXPECT_EQ(Stored(0), 0);
    EXPECT_EQ(Stored(1), 0);
}

}  // namespace
