/*
 * Runs real dialogs through CDialog and checks what their fields show, what is stored and how the
 * run ends. DoModal blocks, so tests that need input queue scripts on a DialogDriver first, and
 * these act on the open window from its own loop. Locals captured by reference carry what a script
 * saw to the checks made after DoModal returns. The modeless tests need no script, because Create
 * returns while the window is still there.
 */
#include "framework/Dialog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/RecordedExceptions.h"
#include "tests/win/TestDialogs.h"

namespace {

// Ties three controls to members whose starting values (7, a name, checked) are what the tests
// expect to see on opening and to find unchanged after a cancel.
class FieldsDialog : public CDialog {
public:
    FieldsDialog() : CDialog(IDD_TEST_FIELDS) {}
    int number = 7;
    std::string name = "壁紙";
    int flag = 1;
    int initCalls = 0;
    int otherClicks = 0;

protected:
    BOOL OnInitDialog() override {
        ++initCalls;
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange& dx) override {
        // The one exchange both fills the controls and reads them back. The bounds are inclusive:
        // 30 is stored, 31 is refused.
        dx.Int(IDC_TEST_NUMBER, number, 0, 30);
        // The limit counts bytes, not characters: 8 leaves room for four double-byte characters.
        dx.Text(IDC_TEST_NAME, name, 8);
        dx.Check(IDC_TEST_FLAG, flag);
    }
    bool OnCommand(UINT id, UINT code, HWND control) override {
        if (id == IDC_TEST_OTHER) {
            ++otherClicks;
            // True marks the command as handled; the base class does not see it.
            return true;
        }
        return CDialog::OnCommand(id, code, control);
    }
};

TEST(Dialog, ShowsFieldsAndStoresThemOnOK) {
    DialogDriver driver;
    FieldsDialog dialog;
    std::string shownNumber, shownName;
    bool shownFlag = false;
    driver.Then([&](HWND window) {
        shownNumber = WindowText(GetDlgItem(window, IDC_TEST_NUMBER));
        shownName = WindowText(GetDlgItem(window, IDC_TEST_NAME));
        shownFlag = IsDlgButtonChecked(window, IDC_TEST_FLAG) == BST_CHECKED;
        ClickButton(window, IDC_TEST_OTHER);
        SetDlgItemTextA(window, IDC_TEST_NUMBER, "30");
        SetDlgItemTextA(window, IDC_TEST_NAME, "表示表示表示");  // 12 bytes, cut to 8 whole characters' bytes
        // The box starts checked from flag = 1, so one click clears it and OK stores 0.
        ClickButton(window, IDC_TEST_FLAG);
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.initCalls, 1);
    EXPECT_EQ(dialog.otherClicks, 1);
    EXPECT_EQ(shownNumber, "7");
    EXPECT_EQ(shownName, "壁紙");
    EXPECT_TRUE(shownFlag);
    EXPECT_EQ(dialog.number, 30);
    EXPECT_EQ(dialog.name, "表示表示");
    EXPECT_EQ(dialog.flag, 0);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Dialog, RefusesAnOutOfRangeIntegerAndKeepsTheFocusOnIt) {
    // One above the range, one below it, no number, nothing at all, and a value too large for a
    // 32-bit int, which must be refused and not wrapped into the range.
    const char* entries[] = {"31", "-1", "abc", "", "99999999999"};
    for (const char* entry : entries) {
        DialogDriver driver;
        FieldsDialog dialog;
        bool focusOnNumber = false;
        driver.Then([&](HWND window) {
            SetDlgItemTextA(window, IDC_TEST_NUMBER, entry);
            ClickButton(window, IDOK);  // the range message comes up inside this click
            focusOnNumber = GetFocus() == GetDlgItem(window, IDC_TEST_NUMBER);
            // The refused OK leaves the dialog open, so the script has to end it or DoModal would
            // not return.
            ClickButton(window, IDCANCEL);
        });
        // Runs while the first script is still inside its OK click, since the message box has its
        // own loop there.
        driver.ThenClick(IDOK);  // the range message
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << entry;
        EXPECT_EQ(dialog.number, 7) << entry;
        EXPECT_TRUE(focusOnNumber) << entry;
        // Entry 0 is the dialog itself and entry 1 the range message; the assertion stops the test
        // before a missing entry is indexed.
        ASSERT_EQ(driver.seen().size(), 2u) << entry;
        EXPECT_EQ(driver.seen()[1].caption, "Pinboard Wall");
        EXPECT_EQ(driver.seen()[1].text, "0 から 30 までの整数を入力してください。");
        EXPECT_TRUE(driver.seen()[1].topMost);
    }
}

TEST(Dialog, EscapeCancelsWithoutStoring) {
    DialogDriver driver;
    FieldsDialog dialog;
    driver.Then([](HWND window) {
        SetDlgItemTextA(window, IDC_TEST_NUMBER, "3");
        // The dialog manager turns the Escape key into this same command, so it is sent directly.
        SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.number, 7);
}

TEST(Dialog, ModelessDialogLivesUntilDestroyed) {
    FieldsDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_EQ(CWnd::FromHandlePermanent(dialog.m_hWnd), &dialog);
    EXPECT_EQ(WindowText(dialog.GetDlgItem(IDC_TEST_NUMBER)), "7");
    // Kept aside because the member is null once the window is destroyed.
    HWND window = dialog.m_hWnd;
    dialog.EndDialog(IDOK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Dialog, DestroyingAnObjectDestroysItsModelessWindow) {
    HWND window = nullptr;
    {
        FieldsDialog dialog;
        ASSERT_TRUE(dialog.Create());
        // Copied out of the block, since the object is gone when the handle is checked.
        window = dialog.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(window));
}

// A dialog whose handlers throw: at initialisation (when asked) and for the
// "other" button.
class FailingDialog : public FieldsDialog {
public:
    explicit FailingDialog(bool failInit) : failInit_(failInit) {}

protected:
    BOOL OnInitDialog() override {
        // Runs before the throw, so the fields are already filled: the test expects to read 7 even
        // when initialisation fails.
        FieldsDialog::OnInitDialog();
        if (failInit_) throw std::runtime_error("init failed");
        return TRUE;
    }
    bool OnCommand(UINT id, UINT code, HWND control) override {
        if (id == IDC_TEST_OTHER) throw std::logic_error("button failed");
        return FieldsDialog::OnCommand(id, code, control);
    }

private:
    bool failInit_;
};

TEST(Dialog, AnExceptionInAHandlerIsReportedAndTheDialogGoesOn) {
    // 0x0110 is WM_INITDIALOG and 0x0111 WM_COMMAND, the messages being handled when the two
    // exceptions are thrown.
    const std::string init = "Pinboard Wall: exception in the dialog procedure, message 0x0110: init failed";
    const std::string button = "Pinboard Wall: exception in the dialog procedure, message 0x0111: button failed";
    for (bool failInit : {false, true}) {
        RecordedExceptions caught;
        DialogDriver driver;
        FailingDialog dialog(failInit);
        std::string shownNumber;
        driver.Then([&](HWND window) {
            shownNumber = WindowText(GetDlgItem(window, IDC_TEST_NUMBER));
            ClickButton(window, IDC_TEST_OTHER);
            // Typing and OK after the throw show that the dialog still works: 12 must reach the
            // member.
            SetDlgItemTextA(window, IDC_TEST_NUMBER, "12");
            ClickButton(window, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK) << failInit;
        EXPECT_EQ(shownNumber, "7") << failInit;
        EXPECT_EQ(dialog.number, 12) << failInit;
        // Reports are compared in order: the initialisation failure, when asked for, comes before
        // the button's.
        const std::vector<std::string> expected =
            failInit ? std::vector<std::string>{init, button} : std::vector<std::string>{button};
        EXPECT_EQ(caught.reports, expected) << failInit;
    }
}

TEST(Dialog, AMissingTemplateFailsTheModalRun) {
    // No template has this number, so no window is created and the run gives -1 instead of a
    // button's id.
    CDialog dialog(4242);
    EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace
