/*
 * Runs real modal property sheets and checks which pages are created, stored or cancelled when the
 * user presses OK or Cancel, changes tabs or enters a bad value. DoModal blocks, so a test first
 * queues scripts on a DialogDriver; they act on the windows as these open and leave what they saw
 * in locals, which are checked after DoModal returns. The page and sheet classes count the
 * framework's calls, or throw from them. The script for the sheet has to end by closing it, or
 * DoModal would not return.
 */
#include "framework/PropertySheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/win/DialogDriver.h"
#include "tests/win/RecordedExceptions.h"
#include "tests/win/TestDialogs.h"

namespace {

constexpr int kApplyButtonId = 0x3021;
constexpr char kRangeMessage[] = "0 から 30 までの整数を入力してください。";

// A page with one integer field from 0 to 30 that counts the sheet's calls.
class ValuePage : public CPropertyPage {
public:
    ValuePage(UINT templateId, int initial, const char* title = nullptr)
        : CPropertyPage(templateId, title), value(initial) {}
    // Shown in the field when the page opens and read back from it later; a number out of range
    // leaves it unchanged.
    int value;
    int inits = 0;
    int stores = 0;
    int cancels = 0;
    // -1 lies outside 0 to 30, so it cannot be mistaken for a stored value.
    int storedValue = -1;  // the field as OnOK saw it

protected:
    // Stays at 0 for a page the user never reaches, since a page's window is created only when it
    // is first shown.
    BOOL OnInitDialog() override {
        ++inits;
        return CPropertyPage::OnInitDialog();
    }
    // One line serves both directions, filling the field and reading it. Both limits are allowed,
    // so 30 passes and 31 brings up the range message.
    void DoDataExchange(CDataExchange& dx) override { dx.Int(IDC_TEST_PAGE_VALUE, value, 0, 30); }
    // The field has been read by the time this runs: with 12 typed over 5, storedValue becomes 12.
    void OnOK() override {
        ++stores;
        storedValue = value;
    }
    void OnCancel() override { ++cancels; }
};

// Counts the sheet's start and end. The count goes up before the optional throw, so a failed start
// still shows as 1.
class RecordingSheet : public CPropertySheet {
public:
    RecordingSheet() : CPropertySheet("テストの設定") {}
    int inits = 0;
    int destroys = 0;
    bool failInit = false;

protected:
    void OnInitDialog() override {
        ++inits;
        if (failInit) throw std::runtime_error("sheet init failed");
    }
    void OnDestroy() override { ++destroys; }
};

// Asked anew at each use, because a click on a tab changes the answer.
HWND CurrentPage(HWND sheet) { return PropSheet_GetCurrentPageHwnd(sheet); }

// Changes only the control; the page's value stays as it was until the field is read.
void TypeValue(HWND sheet, const char* text) {
    SetDlgItemTextA(CurrentPage(sheet), IDC_TEST_PAGE_VALUE, text);
}

std::string ShownValue(HWND sheet) { return WindowText(GetDlgItem(CurrentPage(sheet), IDC_TEST_PAGE_VALUE)); }

// The buffer starts zeroed, so an index without a tab gives an empty string.
std::string TabText(HWND sheet, int index) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(PropSheet_GetTabControl(sheet), TCM_GETITEMA, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

// A mouse click on a tab, as the user changes pages.
void ClickTab(HWND sheet, int index) {
    // Mouse messages make the tab control notify the sheet, so the page being left can refuse;
    // setting the selection with TCM_SETCURSEL would skip that. The point is the middle of the tab
    // in client coordinates: a tab from 2 to 42 across is clicked at 22. Being sent, both messages
    // are handled before this returns.
    HWND tabs = PropSheet_GetTabControl(sheet);
    RECT r{};
    TabCtrl_GetItemRect(tabs, index, &r);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(tabs, WM_LBUTTONUP, 0, at);
}

// A button that was never created and one that is hidden look the same to the user, so both count.
bool AbsentOrHidden(HWND sheet, int id) {
    HWND button = GetDlgItem(sheet, id);
    return !button || !IsWindowVisible(button);
}

// A sheet of two pages: "一" from its template and a titled second page.
struct TwoPages {
    // The order of the calls sets the tab indexes: one is 0, two is 1. The sheet is declared last
    // and so is destroyed first, while its pages still exist.
    TwoPages() {
        sheet.AddPage(one);
        sheet.AddPage(two);
    }
    ValuePage one{IDD_TEST_PAGE_ONE, 5};
    ValuePage two{IDD_TEST_PAGE_TWO, 9, "基本設定"};
    RecordingSheet sheet;
};

TEST(PropertySheetTest, HasOnlyOKAndCancelAndTabsFromTemplatesOrTitles) {
    DialogDriver driver;
    TwoPages pages;
    bool okAndCancel = false, noApply = false, noHelp = false;
    std::string firstTab, secondTab;
    driver.Then([&](HWND window) {
        okAndCancel = IsWindowVisible(GetDlgItem(window, IDOK)) && IsWindowVisible(GetDlgItem(window, IDCANCEL));
        noApply = AbsentOrHidden(window, kApplyButtonId);
        noHelp = AbsentOrHidden(window, IDHELP);
        firstTab = TabText(window, 0);
        secondTab = TabText(window, 1);
        ClickButton(window, IDCANCEL);
    });
    EXPECT_EQ(pages.sheet.DoModal(), IDCANCEL);
    // One window seen means that no message box came up beside the sheet.
    ASSERT_EQ(driver.seen().size(), 1u);
    EXPECT_EQ(driver.seen()[0].caption, "テストの設定");
    EXPECT_TRUE(okAndCancel);
    EXPECT_TRUE(noApply);
    EXPECT_TRUE(noHelp);
    EXPECT_EQ(firstTab, "一");
    EXPECT_EQ(secondTab, "基本設定");
}

TEST(PropertySheetTest, ASheetWithoutPagesCannotBeShownAndSaysSoRatherThanCancel) {
    CPropertySheet empty("テストの設定");
    // -1 is neither IDOK nor IDCANCEL, so the caller can tell this from a user's choice. No driver
    // is needed, as no window opens.
    EXPECT_EQ(empty.DoModal(), -1);
}

TEST(PropertySheetTest, AttachesTheSheetWhileItRuns) {
    DialogDriver driver;
    TwoPages pages;
    CWnd* attached = nullptr;
    HWND window = nullptr;
    driver.Then([&](HWND sheetWindow) {
        window = sheetWindow;
        // Looked up inside the script because the window is gone once DoModal returns.
        attached = CWnd::FromHandlePermanent(sheetWindow);
        ClickButton(sheetWindow, IDOK);
    });
    EXPECT_EQ(pages.sheet.DoModal(), IDOK);
    EXPECT_EQ(attached, &pages.sheet);
    EXPECT_EQ(pages.sheet.inits, 1);
    EXPECT_EQ(pages.sheet.destroys, 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(pages.sheet.m_hWnd, nullptr);
    EXPECT_EQ(pages.one.m_hWnd, nullptr);
}

// OK stores the page that was shown, the start page, and leaves the one never shown alone.
TEST(PropertySheetTest, OKStoresOnlyThePagesThatWereShown) {
    // Both start pages are tried, so that storing cannot depend on a page being the first. Each
    // round builds a new sheet and new pages.
    for (UINT start : {0u, 1u}) {
        DialogDriver driver;
        TwoPages pages;
        pages.sheet.SetStartPage(start);
        ValuePage& shown = start == 0 ? pages.one : pages.two;
        ValuePage& hidden = start == 0 ? pages.two : pages.one;
        bool shownFirst = false;
        std::string value;
        driver.Then([&](HWND window) {
            // The null handle shows that the other page has not been created, not merely hidden.
            shownFirst = CurrentPage(window) == shown.m_hWnd && hidden.m_hWnd == nullptr;
            value = ShownValue(window);
            TypeValue(window, "12");
            ClickButton(window, IDOK);
        });
        EXPECT_EQ(pages.sheet.DoModal(), IDOK) << start;
        EXPECT_TRUE(shownFirst) << start;
        EXPECT_EQ(value, start == 0 ? "5" : "9") << start;
        EXPECT_EQ(shown.inits, 1) << start;
        EXPECT_EQ(shown.stores, 1) << start;
        EXPECT_EQ(shown.storedValue, 12) << start;
        EXPECT_EQ(hidden.inits, 0) << start;
        EXPECT_EQ(hidden.stores, 0) << start;
        EXPECT_EQ(hidden.value, start == 0 ? 9 : 5) << start;
    }
}

// Types 1 on the first page and 2 on the second, then presses the button.
DialogDriver::Script EditBothPagesThenPress(int button) {
    // The button is captured by value, because the script runs after this function has returned.
    return [button](HWND window) {
        TypeValue(window, "1");
        // Leaving the first page checks its field; 1 is in range, so the change goes through.
        ClickTab(window, 1);
        TypeValue(window, "2");
        ClickButton(window, button);
    };
}

TEST(PropertySheetTest, OKStoresEveryPageThatWasShown) {
    DialogDriver driver;
    TwoPages pages;
    driver.Then(EditBothPagesThenPress(IDOK));
    EXPECT_EQ(pages.sheet.DoModal(), IDOK);
    EXPECT_EQ(pages.one.stores, 1);
    EXPECT_EQ(pages.one.storedValue, 1);
    EXPECT_EQ(pages.two.stores, 1);
    EXPECT_EQ(pages.two.storedValue, 2);
}

TEST(PropertySheetTest, CancelStoresNothing) {
    DialogDriver driver;
    TwoPages pages;
    driver.Then(EditBothPagesThenPress(IDCANCEL));
    EXPECT_EQ(pages.sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(pages.one.inits, 1);
    EXPECT_EQ(pages.two.inits, 1);
    // The first page was left by its tab with a valid number, so this also shows that changing
    // pages does not store.
    EXPECT_EQ(pages.one.stores + pages.two.stores, 0);
    EXPECT_EQ(pages.one.cancels, 1);
    EXPECT_EQ(pages.two.cancels, 1);
    // The second page was neither left nor stored, so the 2 typed there never reached its value.
    EXPECT_EQ(pages.two.value, 9);
}

// Leaving a page with a value out of range, by its tab or by OK, shows the
// range message and keeps the user on that page.
TEST(PropertySheetTest, ARangeFailureKeepsTheSheetOnThePage) {
    struct Leave {
        const char* name;
        void (*act)(HWND sheet);
    };
    const Leave ways[] = {
        {"tab", [](HWND window) { ClickTab(window, 1); }},
        {"OK", [](HWND window) { ClickButton(window, IDOK); }},
    };
    for (const Leave& way : ways) {
        DialogDriver driver;
        TwoPages pages;
        bool stayed = false, stillOpen = false, focusOnField = false;
        driver.Then([&](HWND window) {
            // One past the upper limit.
            TypeValue(window, "31");
            way.act(window);  // the range message comes up inside
            // The page and the selected tab are checked separately, since the tab control could
            // move its highlight while the page stayed.
            stayed = CurrentPage(window) == pages.one.m_hWnd &&
                     TabCtrl_GetCurSel(PropSheet_GetTabControl(window)) == 0;
            stillOpen = IsWindowVisible(window) != FALSE;
            // GetFocus answers only for the calling thread's windows, so it is asked here, in the
            // script, while the sheet is open.
            focusOnField = GetFocus() == GetDlgItem(pages.one.m_hWnd, IDC_TEST_PAGE_VALUE);
            // Cancel closes the sheet even with 31 still in the field.
            ClickButton(window, IDCANCEL);
        });
        driver.ThenClick(IDOK);  // the range message
        driver.ThenClick(IDOK);  // a second message, should one wrongly come
        EXPECT_EQ(pages.sheet.DoModal(), IDCANCEL) << way.name;
        EXPECT_TRUE(stayed) << way.name;
        EXPECT_TRUE(stillOpen) << way.name;
        EXPECT_TRUE(focusOnField) << way.name;
        // The sheet and one message make two windows, which leaves one of the two queued clicks
        // unused. A second message would give three windows and no pending script, and the test
        // would fail instead of hanging.
        ASSERT_EQ(driver.seen().size(), 2u) << way.name;
        EXPECT_EQ(driver.pendingScripts(), 1u) << way.name;
        EXPECT_EQ(driver.seen()[1].text, kRangeMessage) << way.name;
        EXPECT_EQ(pages.two.inits, 0) << way.name;
        EXPECT_EQ(pages.one.stores, 0) << way.name;
        EXPECT_EQ(pages.one.value, 5) << way.name;
    }
}

// A page not in front whose field went bad (set behind the user's back) is
// brought to the front by OK, with the range message, and the sheet stays.
TEST(PropertySheetTest, OKShowsAPageThatCannotStore) {
    DialogDriver driver;
    TwoPages pages;
    bool backOnFirst = false;
    driver.Then([&](HWND window) {
        ClickTab(window, 1);
        // The first page was left with a valid 5, so only the check made by OK can find this 99.
        // Its window outlives the change of tab, so the handle still works.
        SetDlgItemTextA(pages.one.m_hWnd, IDC_TEST_PAGE_VALUE, "99");
        ClickButton(window, IDOK);
        // Read after the message has been answered, when the sheet has settled on a page.
        backOnFirst = CurrentPage(window) == pages.one.m_hWnd && IsWindowVisible(window);
        ClickButton(window, IDCANCEL);
    });
    driver.ThenClick(IDOK);  // the range message
    EXPECT_EQ(pages.sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(backOnFirst);
    ASSERT_EQ(driver.seen().size(), 2u);
    EXPECT_EQ(driver.seen()[1].text, kRangeMessage);
    EXPECT_EQ(pages.one.stores, 0);
}

constexpr UINT kFailingCommand = 9050;

// A value page whose initialisation and one command throw.
class FailingPage : public ValuePage {
public:
    using ValuePage::ValuePage;

protected:
    BOOL OnInitDialog() override {
        // The base class fills the field before the throw, which is why the test can still read 5
        // from the page.
        ValuePage::OnInitDialog();
        throw std::runtime_error("page init failed");
    }
    bool OnCommand(UINT id, UINT code, HWND control) override {
        // Other commands go on to the base class, so the page otherwise works as usual.
        if (id == kFailingCommand) throw std::logic_error("page command failed");
        return ValuePage::OnCommand(id, code, control);
    }
};

TEST(PropertySheetTest, AnExceptionInAPageOrTheSheetIsReportedAndTheSheetGoesOn) {
    RecordedExceptions caught;
    DialogDriver driver;
    FailingPage one{IDD_TEST_PAGE_ONE, 5};
    ValuePage two{IDD_TEST_PAGE_TWO, 9};
    RecordingSheet sheet;
    sheet.failInit = true;
    sheet.AddPage(one);
    sheet.AddPage(two);
    std::string shown;
    driver.Then([&](HWND window) {
        shown = ShownValue(window);
        // The exception has to end inside the page procedure. If it came out of this call, the
        // script would stop here and never press OK.
        SendMessageA(CurrentPage(window), WM_COMMAND, kFailingCommand, 0);
        TypeValue(window, "12");
        ClickButton(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(shown, "5");
    EXPECT_EQ(one.storedValue, 12);
    EXPECT_EQ(sheet.inits, 1);
    // The sheet's callback and the first page's creation come in an order of the system's.
    std::vector<std::string> reports = caught.reports;
    // Sorting makes the comparison independent of that order: the page reports come before the
    // sheet's, and WM_INITDIALOG, 0x0110, before WM_COMMAND, 0x0111.
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Pinboard Wall: exception in the page procedure, message 0x0110: page init failed",
                           "Pinboard Wall: exception in the page procedure, message 0x0111: page command failed",
                           "Pinboard Wall: exception in the sheet callback, message 0x0001: sheet init failed",
                       }));
}

}  // namespace
