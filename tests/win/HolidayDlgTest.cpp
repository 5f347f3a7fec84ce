/*
 * Exercises the holiday settings dialog through its real controls against a real file on disk. The
 * fixture puts a known holiday file at the path the dialog uses and afterwards restores what was
 * there. A test queues a script, the modal dialog runs it, and the script ends by clicking OK or
 * Cancel so that control comes back to the test. Within a script the free helpers fill the editor,
 * click rows and read the list, and the message box answers must be queued before the click that
 * raises the box. Saved text and the boxes seen are compared after the dialog has closed.
 */
#include "calendar/HolidayDlg.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "calendar/HolidayFile.h"
#include "calendar/core/HolidayText.h"
#include "framework/Handles.h"
#include "framework/ListView.h"
#include "resources/Texts.h"
#include "resources/resource.h"
#include "tests/win/DialogDriver.h"
#include "tests/win/ListRows.h"
#include "tests/win/TestFiles.h"
#include "tests/win/WindowShot.h"

namespace {

using Row = std::vector<std::string>;  // the texts of columns 1 to 3

// A holiday file in slot order; the list shows it sorted by date.
constexpr char kFile[] =
    "5,5,1,0,0,0,こどもの日\r\n"
    "1,1,0,0,0,0,元日\r\n"
    "1,1,0,1,1,1,成人の日\r\n"
    "12,23,0,0,0,0,20\r\n"
    "2,11,1,0,0,0,9\r\n";

// The rows kFile gives once sorted, so the fifth line, 2/11, becomes row 2. The third file field
// gives ● or ×, but a weekday rule shows － instead. Its last two numbers count from zero: 1,1
// reads as 第２ and 月曜日. Tests address rows by these positions, so a change here or in kFile shifts
// their expected indexes.
const std::vector<Row> kFileRows = {
    {" 1月  1日", "×", "元日"},
    {" 1月 第２月曜日", "－", "成人の日"},
    {" 2月 11日", "●", "9"},
    {" 5月  5日", "●", "こどもの日"},
    {"12月 23日", "×", "20"},
};

// Gives an empty string when the path cannot be made; SetUp stops the test on that before touching
// a file.
std::string HolidayPath() {
    char path[MAX_PATH];
    return HolidayFilePath(path, sizeof path) ? path : "";
}

HWND ListOf(HWND dialog) { return GetDlgItem(dialog, IDC_HOLIDAY_LIST); }

// Column 0 holds the drawn mark and is left out, so index 0 of a Row is list column 1, the date,
// and index 2 is the name.
std::vector<Row> Rows(HWND dialog) { return ListRowTexts(ListOf(dialog), 1, 3); }

// The position in the order now shown, not the slot in the file; -1 when no row is selected.
int SelectedRow(HWND dialog) { return ListView_GetNextItem(ListOf(dialog), -1, LVNI_SELECTED); }

// Client coordinates of the list at its present scroll position, so a rectangle read before
// scrolling is out of date. It stays all zero when the row does not exist.
RECT RowRect(HWND dialog, int row) {
    RECT rect{};
    ListView_GetItemRect(ListOf(dialog), row, &rect, LVIR_BOUNDS);
    return rect;
}

// A click on a row, scrolled into view first, as the mouse gives it; with
// doubleClick, a double click.
void ClickRow(HWND dialog, int row, bool doubleClick = false) {
    // Must come before RowRect: scrolling moves the row, and the click has to land where the row
    // is afterwards. FALSE asks for the whole row to be visible, not just a part of it.
    ListView_EnsureVisible(ListOf(dialog), row, FALSE);
    const RECT rect = RowRect(dialog, row);
    // 40 pixels in lies beyond the 14-pixel mark column, and the vertical middle keeps the point
    // away from neighbouring rows.
    const LPARAM at = MAKELPARAM(rect.left + 40, (rect.top + rect.bottom) / 2);
    HWND list = ListOf(dialog);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    if (!doubleClick) return;
    // Windows sends the second press of a double click as WM_LBUTTONDBLCLK in place of another
    // button-down, so the sequence is down, up, double click, up.
    SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
}

// The first match in the order shown, or -1. Callers that index Rows with the result rely on the
// name being present.
int RowNamed(HWND dialog, const std::string& name) {
    const std::vector<Row> rows = Rows(dialog);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i][2] == name) return static_cast<int>(i);
    return -1;
}

SYSTEMTIME PickerDate(HWND dialog) {
    SYSTEMTIME date{};
    SendMessageA(GetDlgItem(dialog, IDC_HOLIDAY_DATE), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    return date;
}

// Starts from the picker's present date so that the year is kept. The control refuses a date that
// does not exist in that year, such as 29 February outside a leap year, and the assertion reports
// it. A failed assertion leaves this helper, not the calling script.
void SetPickerDate(HWND dialog, int month, int day) {
    SYSTEMTIME date = PickerDate(dialog);
    date.wMonth = static_cast<WORD>(month);
    date.wDay = static_cast<WORD>(day);
    ASSERT_TRUE(SendMessageA(GetDlgItem(dialog, IDC_HOLIDAY_DATE), DTM_SETSYSTEMTIME, GDT_VALID,
                             reinterpret_cast<LPARAM>(&date)));
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
// Zero-based index of the chosen item, or -1 (CB_ERR) when nothing is chosen.
int Choice(HWND dialog, int id) { return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)); }
// An empty string stands for no choice, as there is no item -1 to ask the text of.
std::string ChoiceText(HWND dialog, int id) {
    char text[64] = "";
    const int choice = Choice(dialog, id);
    if (choice >= 0) SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, choice, reinterpret_cast<LPARAM>(text));
    return text;
}
// CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so this sets the choice without running a
// handler for it. A choice of -1 clears the box.
void Choose(HWND dialog, int id, int choice) { SendDlgItemMessageA(dialog, id, CB_SETCURSEL, choice, 0); }

// What the editor shows.
struct EditorView {
    std::string name;
    int month, day;
    bool substitute, weekdayRule;
    // Zero-based combo box indexes, -1 for no choice: 1 and 1 mean 第２ and 月曜日.
    int ordinal, weekday;
    // The default lets expectations that do not concern the equinox box leave out the last value;
    // they then require it to be unchecked.
    bool equinox = false;
};

// The values are matched to EditorView by position, so both lists must stay in the same order.
EditorView Editor(HWND dialog) {
    const SYSTEMTIME date = PickerDate(dialog);
    return {WindowText(GetDlgItem(dialog, IDC_HOLIDAY_NAME)),
            date.wMonth,
            date.wDay,
            Checked(dialog, IDC_HOLIDAY_SUBSTITUTE),
            Checked(dialog, IDC_HOLIDAY_WEEKDAY_RULE),
            Choice(dialog, IDC_HOLIDAY_ORDINAL),
            Choice(dialog, IDC_HOLIDAY_WEEKDAY),
            Checked(dialog, IDC_HOLIDAY_EQUINOX)};
}

// Compares field by field rather than as a whole, so a failure names the field, and the remaining
// ones are still checked.
void ExpectEditor(HWND dialog, const EditorView& want, const char* what) {
    const EditorView got = Editor(dialog);
    EXPECT_EQ(got.name, want.name) << what;
    EXPECT_EQ(got.month, want.month) << what;
    EXPECT_EQ(got.day, want.day) << what;
    EXPECT_EQ(got.substitute, want.substitute) << what;
    EXPECT_EQ(got.weekdayRule, want.weekdayRule) << what;
    EXPECT_EQ(got.ordinal, want.ordinal) << what;
    EXPECT_EQ(got.weekday, want.weekday) << what;
    EXPECT_EQ(got.equinox, want.equinox) << what;
}

// Fills the editor as a user would: name, date, check boxes, rule choices.
void Fill(HWND dialog, const char* name, int month, int day, bool substitute, bool weekdayRule = false,
          int ordinal = -1, int weekday = -1) {
    SetDlgItemTextA(dialog, IDC_HOLIDAY_NAME, name);
    SetPickerDate(dialog, month, day);
    // A click toggles the box, so it is made just when the state differs. It goes through the
    // button so that the dialog's own handler enables and disables the dependent controls. The
    // equinox box is not touched by this helper.
    if (Checked(dialog, IDC_HOLIDAY_WEEKDAY_RULE) != weekdayRule) ClickButton(dialog, IDC_HOLIDAY_WEEKDAY_RULE);
    // The substitute box is disabled under a weekday rule, so with weekdayRule set the substitute
    // argument has no effect.
    if (!weekdayRule && Checked(dialog, IDC_HOLIDAY_SUBSTITUTE) != substitute)
        ClickButton(dialog, IDC_HOLIDAY_SUBSTITUTE);
    // Has to follow the click above: checking the rule box selects the second item of both lists.
    // With 2 and 3 asked for, the boxes go from none to 1 and 1, then to 2 and 3; in the reverse
    // order the click would overwrite the choice.
    if (weekdayRule) {
        Choose(dialog, IDC_HOLIDAY_ORDINAL, ordinal);
        Choose(dialog, IDC_HOLIDAY_WEEKDAY, weekday);
    }
}

COLORREF PixelAt(HWND window, int x, int y) {
    // InvalidateRect merely marks the area for painting. This makes the window paint at once, so
    // the pixel read next shows the present state and not the previous one.
    UpdateWindow(window);
    const fw::WindowDc dc(window);
    return GetPixel(dc.Get(), x, y);
}

class HolidayDlg : public testing::Test {
protected:
    // Remembers an existing holiday file before overwriting it, as the dialog works on the
    // program's own path and takes no other from the test.
    void SetUp() override {
        path = HolidayPath();
        ASSERT_FALSE(path.empty());
        hadFile = FileExists(path);
        if (hadFile) before = ReadTextFile(path);
        WriteTextFile(path, kFile);
    }
    // Googletest calls this after a failed assertion too, so the earlier file comes back, or the
    // test's file goes if there was none.
    void TearDown() override {
        if (hadFile) WriteTextFile(path, before);
        else DeleteFileA(path.c_str());
    }

    // Runs the dialog with the script; its result.
    INT_PTR Run(const DialogDriver::Script& script) {
        // The script is queued first because DoModal does not return until the dialog ends. The
        // script must therefore close the dialog itself.
        CHolidayDialog dialog;
        driver.Then(script);
        const INT_PTR result = dialog.DoModal();
        // A leftover script means that an expected message box did not appear; without this check
        // a missing box would pass unnoticed in tests that do not count them.
        EXPECT_EQ(driver.pendingScripts(), 0u);
        return result;
    }
    // The next message box is answered with button.
    void Answer(int button) { driver.ThenClick(button); }
    // The message boxes seen: what the driver saw after the dialog itself.
    std::vector<DialogDriver::Seen> Boxes() const {
        // Drops the first entry, taken to be the dialog. That holds when no box comes before it; a
        // test with a warning during opening has to read driver.seen() directly. The empty case is
        // handled apart because begin() + 1 is not valid on an empty vector.
        const std::vector<DialogDriver::Seen>& seen = driver.seen();
        return seen.empty() ? seen : std::vector<DialogDriver::Seen>(seen.begin() + 1, seen.end());
    }

    std::string path;
    // Tells a missing file from an empty one, which before alone could not.
    bool hadFile = false;
    std::string before;
    // Lives for the whole test, so the windows seen can still be examined after Run has returned.
    DialogDriver driver;
};

}  // namespace

// Checks the state before any input: rows, styles, headings, widths, font and editor. Widths are
// compared with strings measured in the list itself, so they follow the font in use.
TEST_F(HolidayDlg, OpensWithTheFilesRowsInDateOrderAndSizedColumns) {
    Run([&](HWND dialog) {
        EXPECT_EQ(WindowText(dialog), "祝日設定");
        EXPECT_NE(SendMessageA(dialog, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_EQ(Rows(dialog), kFileRows);

        HWND list = ListOf(dialog);
        constexpr LONG listStyles = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED;
        // Masking first and comparing with the full set requires all four styles; a plain non-zero
        // test would be satisfied by one.
        EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & listStyles, listStyles);
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, IDC_HOLIDAY_DATE), GWL_STYLE) & DTS_UPDOWN);
        HWND header = ListView_GetHeader(list);
        const char* headings[] = {"", "祝日", "振替休日", "祝日名称"};
        ASSERT_EQ(Header_GetItemCount(header), 4);
        for (int column = 0; column < 4; ++column) {
            char text[32] = "";
            HDITEMA item{};
            item.mask = HDI_TEXT | HDI_FORMAT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item));
            EXPECT_STREQ(text, headings[column]);
            EXPECT_EQ(item.fmt & HDF_JUSTIFYMASK, column == 2 ? HDF_CENTER : HDF_LEFT) << column;
        }
        const int widestDate = ListView_GetStringWidth(list, " 1月 第２月曜日");
        EXPECT_EQ(ListView_GetColumnWidth(list, 0), 14);
        // The column fits its widest text, here the weekday rule's, with 12 pixels to spare. The
        // heading 振替休日 sets the width of the next column in the same way.
        EXPECT_EQ(ListView_GetColumnWidth(list, 1), widestDate + 12);
        EXPECT_EQ(ListView_GetColumnWidth(list, 2), ListView_GetStringWidth(list, "振替休日") + 12);
        RECT client{};
        GetClientRect(list, &client);
        int total = 0;
        for (int column = 0; column < 4; ++column) total += ListView_GetColumnWidth(list, column);
        EXPECT_EQ(total, client.right);  // the name column takes the rest

        // The list's own font; rows tall enough for the 16-pixel mark.
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, "ＭＳ ゴシック");
        EXPECT_EQ(font.lfHeight, 12);
        EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
        const RECT row = RowRect(dialog, 0);
        EXPECT_GE(row.bottom - row.top, 16);

        // The editor starts empty with the weekday rule off.
        EXPECT_FALSE(Checked(dialog, IDC_HOLIDAY_WEEKDAY_RULE));
        EXPECT_TRUE(Enabled(dialog, IDC_HOLIDAY_SUBSTITUTE));
        EXPECT_FALSE(Enabled(dialog, IDC_HOLIDAY_ORDINAL) || Enabled(dialog, IDC_HOLIDAY_WEEKDAY));
        EXPECT_EQ(Choice(dialog, IDC_HOLIDAY_ORDINAL), -1);
        EXPECT_EQ(Choice(dialog, IDC_HOLIDAY_WEEKDAY), -1);
        // Five ordinals and seven weekdays, so the valid indexes run to 4 and 6.
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_HOLIDAY_ORDINAL, CB_GETCOUNT, 0, 0), 5);
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_HOLIDAY_WEEKDAY, CB_GETCOUNT, 0, 0), 7);
        ClickButton(dialog, IDCANCEL);
    });
}

TEST_F(HolidayDlg, RowsAreDrawnInTheColoursOfTheirState) {
    Run([&](HWND dialog) {
        HWND list = ListOf(dialog);
        // Selects row 1, which leaves rows 0 and 2 to show the unselected colours.
        ClickRow(dialog, 1);
        ASSERT_EQ(SelectedRow(dialog), 1);
        // A point of the date column right of its text, and one of the name column.
        const int dateX = ListView_GetColumnWidth(list, 0) + ListView_GetColumnWidth(list, 1) - 2;
        // Adding 2 returns to the right edge of the date column; the next two widths lead to the
        // right edge of the name column, and 8 pixels back from there is clear of a short name.
        const int nameX = dateX + 2 + ListView_GetColumnWidth(list, 2) + ListView_GetColumnWidth(list, 3) - 8;
        auto rowY = [&](int row) {
            const RECT r = RowRect(dialog, row);
            return (r.top + r.bottom) / 2;
        };
        struct Case {
            const char* what;
            bool enabled;
            int row;
            int x;
            COLORREF colour;
        } const cases[] = {
            {"normal date cell", true, 0, dateX, RGB(255, 255, 120)},
            {"normal name cell", true, 0, nameX, GetSysColor(COLOR_WINDOW)},
            {"selected date cell", true, 1, dateX, GetSysColor(COLOR_HIGHLIGHT)},
            {"selected name cell", true, 1, nameX, GetSysColor(COLOR_HIGHLIGHT)},
            {"disabled date cell", false, 0, dateX, GetSysColor(COLOR_MENU)},
            {"disabled name cell", false, 2, nameX, GetSysColor(COLOR_MENU)},
        };
        for (const Case& c : cases) {
            // Each case sets the enabled state it needs and asks for a full repaint, so it does
            // not depend on the case before. The selection on row 1 stays throughout.
            EnableWindow(list, c.enabled);
            InvalidateRect(list, nullptr, TRUE);
            EXPECT_EQ(PixelAt(list, c.x, rowY(c.row)), c.colour) << c.what;
        }
        EnableWindow(list, TRUE);

        // The mark of the first column: red, from the row image.
        InvalidateRect(list, nullptr, TRUE);
        // x = 7 is the middle of the 14-pixel mark column. The limits below accept a range of
        // reds, while the yellow of the date cells (255, 255, 120) fails on its green part.
        const COLORREF mark = PixelAt(list, 2 + 5, rowY(0));
        EXPECT_GT(GetRValue(mark), 150);
        EXPECT_LT(GetGValue(mark), 80);
        ClickButton(dialog, IDCANCEL);
    });
}

TEST_F(HolidayDlg, EditLoadsTheSelectedSlotIntoTheEditor) {
    Run([&](HWND dialog) {
        // Kept to show at the end that loading entries changes the month and day but leaves the
        // picker's year.
        const WORD year = PickerDate(dialog).wYear;
        ClickButton(dialog, IDC_HOLIDAY_EDIT);  // nothing selected: nothing happens
        ExpectEditor(dialog, {"", PickerDate(dialog).wMonth, PickerDate(dialog).wDay, false, false, -1, -1}, "none");

        ClickRow(dialog, RowNamed(dialog, "成人の日"));
        ClickButton(dialog, IDC_HOLIDAY_EDIT);
        ExpectEditor(dialog, {"成人の日", 1, 1, false, true, 1, 1}, "weekday rule");
        EXPECT_EQ(ChoiceText(dialog, IDC_HOLIDAY_ORDINAL), "第２");
        EXPECT_EQ(ChoiceText(dialog, IDC_HOLIDAY_WEEKDAY), "月曜日");
        EXPECT_FALSE(Enabled(dialog, IDC_HOLIDAY_SUBSTITUTE));
        EXPECT_TRUE(Enabled(dialog, IDC_HOLIDAY_ORDINAL) && Enabled(dialog, IDC_HOLIDAY_WEEKDAY));

        ClickRow(dialog, RowNamed(dialog, "こどもの日"), true);  // a double click edits too
        // Going from a weekday rule to a fixed date also clears both choices to -1; values left
        // over from 成人の日 would show here.
        ExpectEditor(dialog, {"こどもの日", 5, 5, true, false, -1, -1}, "fixed date");
        EXPECT_TRUE(Enabled(dialog, IDC_HOLIDAY_SUBSTITUTE));
        EXPECT_FALSE(Enabled(dialog, IDC_HOLIDAY_ORDINAL));

        ClickRow(dialog, RowNamed(dialog, "20"));
        ClickButton(dialog, IDC_HOLIDAY_EDIT);
        ExpectEditor(dialog, {"20", 12, 23, false, false, -1, -1}, "fixed date without substitute");
        EXPECT_EQ(PickerDate(dialog).wYear, year);
        ClickButton(dialog, IDCANCEL);
    });
}

TEST_F(HolidayDlg, TheWeekdayRuleBoxSwitchesTheEditorsControls) {
    Run([&](HWND dialog) {
        ClickButton(dialog, IDC_HOLIDAY_WEEKDAY_RULE);
        EXPECT_TRUE(Checked(dialog, IDC_HOLIDAY_WEEKDAY_RULE));
        EXPECT_TRUE(Enabled(dialog, IDC_HOLIDAY_ORDINAL) && Enabled(dialog, IDC_HOLIDAY_WEEKDAY));
        EXPECT_FALSE(Enabled(dialog, IDC_HOLIDAY_SUBSTITUTE));
        EXPECT_EQ(ChoiceText(dialog, IDC_HOLIDAY_ORDINAL), "第２");
        EXPECT_EQ(ChoiceText(dialog, IDC_HOLIDAY_WEEKDAY), "月曜日");

        // Moves the ordinal away from its preset, so the last check can tell a fresh preset of 1
        // from a remembered 4.
        Choose(dialog, IDC_HOLIDAY_ORDINAL, 4);
        ClickButton(dialog, IDC_HOLIDAY_WEEKDAY_RULE);
        EXPECT_FALSE(Checked(dialog, IDC_HOLIDAY_WEEKDAY_RULE));
        EXPECT_FALSE(Enabled(dialog, IDC_HOLIDAY_ORDINAL) || Enabled(dialog, IDC_HOLIDAY_WEEKDAY));
        EXPECT_TRUE(Enabled(dialog, IDC_HOLIDAY_SUBSTITUTE));
        EXPECT_EQ(Choice(dialog, IDC_HOLIDAY_ORDINAL), -1);
        EXPECT_EQ(Choice(dialog, IDC_HOLIDAY_WEEKDAY), -1);

        ClickButton(dialog, IDC_HOLIDAY_WEEKDAY_RULE);  // checked again: the second items again
        EXPECT_EQ(Choice(dialog, IDC_HOLIDAY_ORDINAL), 1);
        EXPECT_EQ(Choice(dialog, IDC_HOLIDAY_WEEKDAY), 1);
        ClickButton(dialog, IDCANCEL);
    });
}

// Registers a fixed date, a weekday rule and a leap day, then saves on the second attempt.
// Registering changes the list at once, but the file stays as it was until the save question is
// answered with yes.
TEST_F(HolidayDlg, RegisteringNewEntriesStoresThemAndSaveWritesTheFile) {
    const INT_PTR result = Run([&](HWND dialog) {
        Fill(dialog, "山の日", 8, 11, true);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        EXPECT_EQ(Rows(dialog).size(), kFileRows.size() + 1);
        const int mountain = RowNamed(dialog, "山の日");
        ASSERT_EQ(mountain, 4);  // between 5 May and 23 December
        EXPECT_EQ(Rows(dialog)[mountain], (Row{" 8月 11日", "●", "山の日"}));
        EXPECT_EQ(SelectedRow(dialog), mountain);
        // The editor is cleared and the date picker has the focus.
        const EditorView cleared = Editor(dialog);
        EXPECT_EQ(cleared.name, "");
        EXPECT_FALSE(cleared.substitute || cleared.weekdayRule);
        EXPECT_EQ(cleared.ordinal, -1);
        EXPECT_EQ(cleared.weekday, -1);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_HOLIDAY_DATE));

        Fill(dialog, "スポーツの日", 10, 17, true, true, 1, 1);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        const int sports = RowNamed(dialog, "スポーツの日");
        EXPECT_EQ(Rows(dialog)[sports], (Row{"10月 第２月曜日", "－", "スポーツの日"}));
        EXPECT_EQ(SelectedRow(dialog), sports);
        EXPECT_FALSE(Enabled(dialog, IDC_HOLIDAY_ORDINAL));
        EXPECT_TRUE(Enabled(dialog, IDC_HOLIDAY_SUBSTITUTE));

        Fill(dialog, "閏日", 2, 29, false);  // the picker's year lets 29 February be entered
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        EXPECT_EQ(Rows(dialog)[RowNamed(dialog, "閏日")], (Row{" 2月 29日", "×", "閏日"}));

        // The answer has to be waiting before the click, because the click on OK raises the
        // question.
        Answer(IDNO);
        ClickButton(dialog, IDOK);  // answered no: stays open, file untouched
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(ReadTextFile(path), kFile);
        Answer(IDYES);
        ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // New entries follow the existing ones in the order they were registered. The sorting by date
    // affects the list and not the file.
    EXPECT_EQ(ReadTextFile(path), std::string(kFile) +
                                      "8,11,1,0,0,0,山の日\r\n"
                                      "10,1,0,1,1,1,スポーツの日\r\n"
                                      "2,29,0,0,0,0,閏日\r\n");
    // One question for each click on OK, the first answered no and the second yes.
    ASSERT_EQ(Boxes().size(), 2u);
    for (const DialogDriver::Seen& box : Boxes()) {
        EXPECT_EQ(box.text, text::kHolidaySave);
        EXPECT_EQ(box.caption, "Pinboard Wall");
        EXPECT_TRUE(box.hasYesNo);
        EXPECT_EQ(box.icon, DialogDriver::Icon::Question);
    }
}

TEST_F(HolidayDlg, AnExistingNameIsReplacedOnlyWhenTheUserAgrees) {
    std::vector<Row> afterNo, afterYes;
    int selectedWhenAsked = -1;
    const INT_PTR result = Run([&](HWND dialog) {
        Fill(dialog, "元日", 1, 2, true);
        // A script of its own instead of Answer, because the list's selection has to be read while
        // the question is still open.
        driver.Then([&](HWND box) {
            selectedWhenAsked = SelectedRow(dialog);
            ClickButton(box, IDNO);
        });
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        afterNo = Rows(dialog);
        EXPECT_EQ(Editor(dialog).name, "元日");  // the editor keeps what was typed

        Answer(IDYES);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        afterYes = Rows(dialog);
        Answer(IDYES);
        ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Nothing was clicked in the list beforehand, so this selection was made by the dialog to show
    // which entry is meant.
    EXPECT_EQ(selectedWhenAsked, 0);  // the row of the same name
    EXPECT_EQ(afterNo, kFileRows);
    std::vector<Row> replaced = kFileRows;
    replaced[0] = {" 1月  2日", "●", "元日"};
    EXPECT_EQ(afterYes, replaced);
    // The replaced entry keeps its place: 元日 is still the second line, now with 1,2 and substitute
    // 1.
    EXPECT_EQ(ReadTextFile(path),
              "5,5,1,0,0,0,こどもの日\r\n"
              "1,2,1,0,0,0,元日\r\n"
              "1,1,0,1,1,1,成人の日\r\n"
              "12,23,0,0,0,0,20\r\n"
              "2,11,1,0,0,0,9\r\n");
    ASSERT_GE(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, text::kHolidayNameExists);
    EXPECT_EQ(Boxes()[0].icon, DialogDriver::Icon::Question);
}

// After the warning is closed the focus lands on the control to correct, and nothing has been
// stored.
TEST_F(HolidayDlg, RegisteringWithoutANameWarnsAndFocusesTheNameBox) {
    Run([&](HWND dialog) {
        Fill(dialog, "", 3, 3, false);
        Answer(IDOK);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_HOLIDAY_NAME));
        EXPECT_EQ(Rows(dialog), kFileRows);
        ClickButton(dialog, IDCANCEL);
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, text::kHolidayNameMissing);
    EXPECT_EQ(Boxes()[0].icon, DialogDriver::Icon::Warning);
    EXPECT_TRUE(Boxes()[0].topMost);
}

// The default file's equinox rules; with PINWALL_WINDOW_SHOTS set the dialog
// editing 春分の日 is saved as holiday-dialog.png.
TEST_F(HolidayDlg, AnEquinoxRuleIsShownEditedAndSaved) {
    const std::string defaults(DefaultHolidayText());
    // Replaces the fixture's short file; it has to happen before Run, as the dialog reads the file
    // when it opens.
    WriteTextFile(path, defaults);
    const INT_PTR result = Run([&](HWND dialog) {
        const int vernal = RowNamed(dialog, "春分の日");
        ASSERT_EQ(vernal, 4);  // after 23 February, before 29 April
        EXPECT_EQ(Rows(dialog)[vernal], (Row{" 3月 春分日（計算）", "●", "春分の日"}));
        EXPECT_EQ(Rows(dialog)[RowNamed(dialog, "秋分の日")], (Row{" 9月 秋分日（計算）", "●", "秋分の日"}));
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_HOLIDAY_EQUINOX)), "春分日・秋分日（計算）");
        EXPECT_FALSE(Checked(dialog, IDC_HOLIDAY_EQUINOX));

        ClickRow(dialog, vernal, true);
        // An equinox entry carries day 1 as a filler, since the shown date is calculated; month 3
        // or 9 tells which equinox is meant. It keeps the substitute box usable, unlike a weekday
        // rule.
        ExpectEditor(dialog, {"春分の日", 3, 1, true, false, -1, -1, true}, "equinox rule");
        EXPECT_TRUE(Enabled(dialog, IDC_HOLIDAY_SUBSTITUTE));
        EXPECT_FALSE(Enabled(dialog, IDC_HOLIDAY_ORDINAL) || Enabled(dialog, IDC_HOLIDAY_WEEKDAY));
        EXPECT_TRUE(WriteWindowShotWhenAsked(dialog, "holiday-dialog"));

        // September's, edited to owe no day off.
        ClickRow(dialog, RowNamed(dialog, "秋分の日"));
        ClickButton(dialog, IDC_HOLIDAY_EDIT);
        ExpectEditor(dialog, {"秋分の日", 9, 1, true, false, -1, -1, true}, "September's");
        ClickButton(dialog, IDC_HOLIDAY_SUBSTITUTE);
        Answer(IDYES);  // the name exists: replace it
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        EXPECT_EQ(Rows(dialog)[RowNamed(dialog, "秋分の日")], (Row{" 9月 秋分日（計算）", "×", "秋分の日"}));
        EXPECT_FALSE(Checked(dialog, IDC_HOLIDAY_EQUINOX));  // the editor is cleared

        // Checking the box moves another month to March and clears the weekday rule, and back.
        Fill(dialog, "x", 5, 5, false, true, 2, 3);
        ClickButton(dialog, IDC_HOLIDAY_EQUINOX);
        // May becomes March while the day 5 stays, and the choices 2 and 3 are cleared. The two
        // rule boxes exclude each other, so checking one unchecks the other.
        ExpectEditor(dialog, {"x", 3, 5, false, false, -1, -1, true}, "equinox checked");
        EXPECT_TRUE(Enabled(dialog, IDC_HOLIDAY_SUBSTITUTE));
        ClickButton(dialog, IDC_HOLIDAY_WEEKDAY_RULE);
        // The month stays at March when the equinox is given up; May does not come back. The
        // choices take the preset 1 and 1, not the earlier 2 and 3.
        ExpectEditor(dialog, {"x", 3, 5, false, true, 1, 1, false}, "weekday rule checked");
        SetPickerDate(dialog, 9, 5);
        ClickButton(dialog, IDC_HOLIDAY_EQUINOX);
        EXPECT_EQ(Editor(dialog).month, 9);  // September has an equinox: kept

        // The entry x is still in the editor and was not registered, so the saved file must not
        // contain it.
        Answer(IDYES);
        ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    std::string saved = defaults;
    const std::string autumnal = "9,1,1,2,0,0,秋分の日";
    // The expected text is the default file with a single digit changed, the substitute flag of
    // the autumn entry. Should that line be absent from the defaults, find gives npos and replace
    // throws, which fails the test.
    saved.replace(saved.find(autumnal), autumnal.size(), "9,1,0,2,0,0,秋分の日");
    EXPECT_EQ(ReadTextFile(path), saved);
}

// What the editor refuses to store, each with its message and the control it focuses.
TEST_F(HolidayDlg, ACommaInTheNameOrAnEquinoxOutOfItsMonthsIsRefused) {
    struct Case {
        const char* name;
        bool equinox;  // the equinox box checked and April chosen
        const char* message;
        int focused;
    } const cases[] = {
        {"山,の日", false, text::kHolidayNameComma, IDC_HOLIDAY_NAME},
        {",", false, text::kHolidayNameComma, IDC_HOLIDAY_NAME},
        {"春分の日", true, text::kHolidayEquinoxMonth, IDC_HOLIDAY_DATE},
    };
    Run([&](HWND dialog) {
        for (const Case& c : cases) {
            Fill(dialog, c.name, 8, 11, true);
            if (c.equinox) {
                ClickButton(dialog, IDC_HOLIDAY_EQUINOX);
                // Has to follow the click on the equinox box, which itself moves August to March;
                // April set before it would be moved as well and the refusal would not occur.
                SetPickerDate(dialog, 4, 1);
            }
            Answer(IDOK);
            ClickButton(dialog, IDC_HOLIDAY_REGISTER);
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.focused)) << c.name;
            EXPECT_EQ(Rows(dialog), kFileRows) << c.name;
            EXPECT_EQ(Editor(dialog).name, c.name);  // kept, to be corrected
            // Fill does not reset this box, so it is unchecked here for whichever case follows.
            if (c.equinox) ClickButton(dialog, IDC_HOLIDAY_EQUINOX);
        }
        ClickButton(dialog, IDCANCEL);
    });
    // One box for each case, in order, which lets the loop below match them by index.
    ASSERT_EQ(Boxes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Boxes()[i].text, cases[i].message) << i;
        EXPECT_EQ(Boxes()[i].icon, DialogDriver::Icon::Warning) << i;
    }
    EXPECT_EQ(ReadTextFile(path), kFile);
}

TEST_F(HolidayDlg, ALongNameIsStoredCutToItsField) {
    std::string long50;
    // Two bytes for each character make 100 bytes, well beyond the field.
    for (int i = 0; i < 50; ++i) long50 += "祝";
    Run([&](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessageA(dialog, IDC_HOLIDAY_NAME, EM_GETLIMITTEXT, 0, 0), 40);
        // The edit control's limit of 40 applies to typing and not to text set by a program, so
        // the whole string reaches the dialog and the cut on storing is what gets tested.
        Fill(dialog, long50.c_str(), 6, 6, false);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        Answer(IDYES);
        ClickButton(dialog, IDOK);
    });
    // 43 bytes fit the field: 21 double-byte characters.
    EXPECT_EQ(ReadTextFile(path), std::string(kFile) + "6,6,0,0,0,0," + long50.substr(0, 42) + "\r\n");
}

TEST_F(HolidayDlg, DeleteAsksThenSelectsTheRowAtThePositionOrTheNewLast) {
    std::vector<Row> rows;
    const INT_PTR result = Run([&](HWND dialog) {
        ClickButton(dialog, IDC_HOLIDAY_DELETE);  // nothing selected: no question
        EXPECT_EQ(Boxes().size(), 0u);

        // Row 4 is the last of the five. It remains selected after the answer no, so the next
        // click on delete needs no new selection.
        ClickRow(dialog, 4);
        Answer(IDNO);
        ClickButton(dialog, IDC_HOLIDAY_DELETE);
        EXPECT_EQ(Rows(dialog), kFileRows);

        Answer(IDYES);
        ClickButton(dialog, IDC_HOLIDAY_DELETE);  // the last row
        EXPECT_EQ(Rows(dialog).size(), 4u);
        // Row 4 is gone and the last index is now 3, so the selection moves up to it.
        EXPECT_EQ(SelectedRow(dialog), 3);

        ClickRow(dialog, 1);
        Answer(IDYES);
        ClickButton(dialog, IDC_HOLIDAY_DELETE);  // a middle row
        // The selection keeps its position, not its entry: row 1 was 成人の日 and is now the entry
        // named 9.
        EXPECT_EQ(SelectedRow(dialog), 1);
        rows = Rows(dialog);
        Answer(IDYES);
        ClickButton(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(rows, (std::vector<Row>{kFileRows[0], kFileRows[2], kFileRows[3]}));
    // The deleted entries leave no blank lines, and the others keep their order in the file.
    EXPECT_EQ(ReadTextFile(path),
              "5,5,1,0,0,0,こどもの日\r\n"
              "1,1,0,0,0,0,元日\r\n"
              "2,11,1,0,0,0,9\r\n");
    ASSERT_GE(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, text::kHolidayDelete);
}

// Adds one entry and deletes another, so the row count is back at five although the contents
// differ. Both changes are lost on Cancel.
TEST_F(HolidayDlg, CancelLeavesTheFileUnchanged) {
    const INT_PTR result = Run([&](HWND dialog) {
        Fill(dialog, "新しい祝日", 4, 4, false);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        ClickRow(dialog, 0);
        Answer(IDYES);
        ClickButton(dialog, IDC_HOLIDAY_DELETE);
        EXPECT_EQ(Rows(dialog).size(), kFileRows.size());
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(ReadTextFile(path), kFile);
}

TEST_F(HolidayDlg, HeadingsSortBothWaysWithDigitNamesAsNumbers) {
    Run([&](HWND dialog) {
        auto names = [&] {
            std::vector<std::string> column;
            for (const Row& row : Rows(dialog)) column.push_back(row[2]);
            return column;
        };
        ClickHeading(ListOf(dialog), 3);
        // Names made of digits come before the others and are compared by value: 9 before 20,
        // where a comparison as text would put 20 first.
        EXPECT_EQ(names(), (std::vector<std::string>{"9", "20", "こどもの日", "元日", "成人の日"}));
        ClickHeading(ListOf(dialog), 3);
        EXPECT_EQ(names(), (std::vector<std::string>{"成人の日", "元日", "こどもの日", "20", "9"}));
        // A click on another heading starts ascending again, although the name column was last
        // sorted descending.
        ClickHeading(ListOf(dialog), 1);
        EXPECT_EQ(Rows(dialog), kFileRows);
        ClickHeading(ListOf(dialog), 1);
        EXPECT_EQ(Rows(dialog), std::vector<Row>(kFileRows.rbegin(), kFileRows.rend()));

        // The selection follows its row; the first heading re-sizes the columns.
        ClickRow(dialog, 0);
        ClickHeading(ListOf(dialog), 1);
        // The list was in descending date order, so row 0 was the entry named 20 of 23 December.
        // The click turns the order round, that entry moves to the bottom, and the selection has
        // to go with it.
        EXPECT_EQ(Rows(dialog)[SelectedRow(dialog)][2], "20");
        HWND list = ListOf(dialog);
        // Spoils the width on purpose, so that the click on the first heading has something to
        // restore.
        ListView_SetColumnWidth(list, 1, 30);
        ClickHeading(ListOf(dialog), 0);
        EXPECT_EQ(ListView_GetColumnWidth(list, 1), ListView_GetStringWidth(list, " 1月 第２月曜日") + 12);
        ClickButton(dialog, IDCANCEL);
    });
}

TEST_F(HolidayDlg, RegisteringKeepsTheListsScrollPosition) {
    std::string many = kFile;
    // 25 June entries join the five of kFile, giving 30 rows, enough to scroll. They sort after 5
    // May, from row 4 on.
    for (int day = 1; day <= 25; ++day)
        many += "6," + std::to_string(day) + ",0,0,0,0,六月" + std::to_string(day) + "\r\n";
    WriteTextFile(path, many);
    Run([&](HWND dialog) {
        HWND list = ListOf(dialog);
        const RECT row = RowRect(dialog, 0);
        ListView_Scroll(list, 0, 10 * (row.bottom - row.top));
        const int top = ListView_GetTopIndex(list);
        ASSERT_GT(top, 5);
        // Two rows below the top is already in view, so ClickRow does not scroll the list and
        // disturb the position under test. As top is above 5, this is one of the June rows.
        const int visibleRow = top + 2;
        ClickRow(dialog, visibleRow);
        ClickButton(dialog, IDC_HOLIDAY_EDIT);
        // Sets the date it already has, leaving the entry in the same place in the sort order; a
        // moved row would upset the comparison below.
        SetPickerDate(dialog, 6, Editor(dialog).day);
        ClickButton(dialog, IDC_HOLIDAY_SUBSTITUTE);
        Answer(IDYES);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        EXPECT_EQ(ListView_GetTopIndex(list), top);
        EXPECT_EQ(SelectedRow(dialog), visibleRow);
        // The changed mark shows that the list was really refilled with the new entry, so the kept
        // position is not merely that of an untouched list.
        EXPECT_EQ(Rows(dialog)[visibleRow][1], "●");
        ClickButton(dialog, IDCANCEL);
    });
}

TEST_F(HolidayDlg, AFullTableStoresNoNewNameAndTellsTheUser) {
    std::string full;
    // Fills each slot with the same date and a name of its own, n0, n1 and so on, because an
    // existing name would lead to the replace question instead.
    for (int slot = 0; slot < kHolidaySlots; ++slot) full += "3,3,0,0,0,0,n" + std::to_string(slot) + "\r\n";
    WriteTextFile(path, full);
    const INT_PTR result = Run([&](HWND dialog) {
        EXPECT_EQ(Rows(dialog).size(), static_cast<size_t>(kHolidaySlots));
        Fill(dialog, "もう一つ", 7, 7, false);
        Answer(IDOK);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        EXPECT_EQ(Rows(dialog).size(), static_cast<size_t>(kHolidaySlots));
        EXPECT_EQ(RowNamed(dialog, "もう一つ"), -1);
        EXPECT_EQ(Editor(dialog).name, "もう一つ");  // kept, to be used on another entry

        // Replacing reuses the slot that holds the name, so it works without a free one.
        Fill(dialog, "n7", 7, 7, false);  // an existing name is still replaced
        Answer(IDYES);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        EXPECT_EQ(Rows(dialog)[RowNamed(dialog, "n7")][0], " 7月  7日");
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_GE(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, text::kHolidayTableFull);
    EXPECT_EQ(Boxes()[0].icon, DialogDriver::Icon::Warning);
}

TEST_F(HolidayDlg, AFailedSaveIsToldAndKeepsTheDialogOpen) {
    DeleteFileA(path.c_str());
    // A directory under the file's name makes both reading and writing fail, with no need for
    // special access rights.
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));  // neither readable nor replaceable as a file
    bool openAfterFailure = false;
    // Queued before Run adds the dialog's script, since this warning comes up first. In the other
    // order the script meant for the dialog would be handed the message box.
    driver.ThenClick(IDOK);  // the file could not be read as the dialog opened
    const INT_PTR result = Run([&](HWND dialog) {
        EXPECT_TRUE(Rows(dialog).empty());
        Fill(dialog, "新しい祝日", 4, 4, false);
        ClickButton(dialog, IDC_HOLIDAY_REGISTER);
        // Two answers for a single click: yes to the save question, then OK to the warning that
        // follows. They are used in the order they were queued.
        Answer(IDYES);
        Answer(IDOK);  // the file could not be written
        ClickButton(dialog, IDOK);
        // Has to be read inside the script, while the dialog exists. A non-empty list shows that
        // the entry typed before the failure was not lost.
        openAfterFailure = IsWindow(dialog) && !Rows(dialog).empty();
        ClickButton(dialog, IDCANCEL);
    });
    // Comes ahead of the assertions, one of which could end the test early. TearDown handles a
    // file and could neither delete the directory nor write over it.
    RemoveDirectoryA(path.c_str());
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(openAfterFailure);
    // Read directly and not through Boxes, because here the first window seen is a warning and the
    // dialog is the second.
    const std::vector<DialogDriver::Seen>& seen = driver.seen();
    ASSERT_EQ(seen.size(), 4u);  // warning, the dialog, question, warning
    EXPECT_EQ(seen[0].text, text::kHolidayFileFailed);
    EXPECT_EQ(seen[2].text, text::kHolidaySave);
    EXPECT_EQ(seen[3].text, text::kHolidayFileFailed);
}
