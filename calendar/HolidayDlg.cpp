/*
 * Edits the holiday table in memory and writes it to the holiday file only when the user confirms
 * OK. The controls are handled as one Editor value: ReadEditor takes it from them, the rule
 * handlers adjust it, and ShowEditor puts it back. EditSelected carries a table entry into the
 * controls, and Register checks them and carries them into a table slot, after which the list is
 * rebuilt. A holiday follows a fixed date, a weekday rule or an equinox rule, and the handlers
 * keep the two rule boxes from being checked together.
 */
#include "calendar/HolidayDlg.h"

#include <commctrl.h>

#include "calendar/core/HolidayRows.h"
#include "calendar/HolidayFile.h"
#include "framework/MessageBoxes.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/DialogFont.h"

namespace {

constexpr int kNameCharacters = 40;
constexpr int kListFontHeight = 12;
constexpr char kListFontFace[] = "ＭＳ ゴシック";
constexpr char kDateFormat[] = "M月 d日";
// Leaves out the day, because entries that follow a rule are registered with day 1 whatever the
// picker holds.
constexpr char kMonthFormat[] = " M 月の";
// The position in these two arrays is what an entry stores, so their order must not change:
// ordinal 1 with weekday 1 is the second Monday, and weekday 0 is Sunday.
constexpr const char* kOrdinalChoices[] = {"第１", "第２", "第３", "第４", "第５"};
constexpr const char* kWeekdayChoices[] = {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"};
// The lists' choice when the weekday rule is switched on: "第２" and "月曜日".
constexpr int kFirstRuleChoice = 1;
// The date picker's year, never shown or stored: a leap year, so that
// 29 February can be entered and loaded.
constexpr WORD kPickerYear = 2000;

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Gives CB_ERR, which is -1, when nothing is selected; the editor uses the same -1 for an empty
// choice.
int ChoiceOf(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

}  // namespace

CHolidayDialog::CHolidayDialog(HWND owner) : CDialog(IDD_HOLIDAYS, owner) {}

BOOL CHolidayDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcons(IDI_PINWALL);

    CreateDialogFont(m_hWnd, listFont_, IDC_HOLIDAY_LIST, kListFontHeight, FW_NORMAL, kListFontFace, false);
    list_.Attach(GetDlgItem(IDC_HOLIDAY_LIST), listFont_.Get(), table_);
    HWND picker = GetDlgItem(IDC_HOLIDAY_DATE);
    ::SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(kDateFormat));
    // The picker's own date is read first so that the other fields stay filled in and only the
    // year changes.
    SYSTEMTIME date{};
    ::SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    date.wYear = kPickerYear;
    ::SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    SendDlgItemMessageA(m_hWnd, IDC_HOLIDAY_NAME, EM_LIMITTEXT, kNameCharacters, 0);
    FillChoices();

    ReadHolidayFile(m_hWnd, table_);
    list_.Rebuild(false);
    // With the box unchecked, ApplyWeekdayRule empties and disables both rule lists, which gives
    // the dialog its starting state.
    CheckDlgButton(m_hWnd, IDC_HOLIDAY_WEEKDAY_RULE, BST_UNCHECKED);
    ApplyWeekdayRule();
    return TRUE;
}

void CHolidayDialog::FillChoices() const {
    for (const char* choice : kOrdinalChoices)
        SendDlgItemMessageA(m_hWnd, IDC_HOLIDAY_ORDINAL, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
    for (const char* choice : kWeekdayChoices)
        SendDlgItemMessageA(m_hWnd, IDC_HOLIDAY_WEEKDAY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
}

CHolidayDialog::Editor CHolidayDialog::ReadEditor() const {
    Editor editor;
    editor.name = GetDlgItemText(IDC_HOLIDAY_NAME);
    SYSTEMTIME date{};
    // If the picker gives no valid date, month and day keep the Editor's initial values.
    if (::SendMessageA(GetDlgItem(IDC_HOLIDAY_DATE), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) ==
        GDT_VALID) {
        editor.month = date.wMonth;
        editor.day = date.wDay;
    }
    editor.substitute = IsChecked(m_hWnd, IDC_HOLIDAY_SUBSTITUTE);
    editor.weekdayRule = IsChecked(m_hWnd, IDC_HOLIDAY_WEEKDAY_RULE);
    editor.equinox = IsChecked(m_hWnd, IDC_HOLIDAY_EQUINOX);
    editor.ordinal = ChoiceOf(m_hWnd, IDC_HOLIDAY_ORDINAL);
    editor.weekday = ChoiceOf(m_hWnd, IDC_HOLIDAY_WEEKDAY);
    return editor;
}

void CHolidayDialog::ShowEditor(const Editor& editor) const {
    SetDlgItemText(IDC_HOLIDAY_NAME, editor.name.c_str());
    HWND picker = GetDlgItem(IDC_HOLIDAY_DATE);
    // An Editor has no year, so the picker's current one is kept and only month and day are
    // replaced.
    SYSTEMTIME date{};
    ::SendMessageA(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
    date.wMonth = static_cast<WORD>(editor.month);
    date.wDay = static_cast<WORD>(editor.day);
    ::SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    CheckDlgButton(m_hWnd, IDC_HOLIDAY_SUBSTITUTE, editor.substitute ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_HOLIDAY_WEEKDAY_RULE, editor.weekdayRule ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_HOLIDAY_EQUINOX, editor.equinox ? BST_CHECKED : BST_UNCHECKED);
    // A choice of -1 clears the list's selection.
    SendDlgItemMessageA(m_hWnd, IDC_HOLIDAY_ORDINAL, CB_SETCURSEL, static_cast<WPARAM>(editor.ordinal), 0);
    SendDlgItemMessageA(m_hWnd, IDC_HOLIDAY_WEEKDAY, CB_SETCURSEL, static_cast<WPARAM>(editor.weekday), 0);
}

// The ordinal and weekday lists work only under the weekday rule, and the substitute box only
// without it. ShowEditor sets values but not these states, so a change of rule needs both calls.
void CHolidayDialog::ShowRuleState(bool weekdayRule, bool equinox) const {
    EnableWindow(GetDlgItem(IDC_HOLIDAY_ORDINAL), weekdayRule);
    EnableWindow(GetDlgItem(IDC_HOLIDAY_WEEKDAY), weekdayRule);
    EnableWindow(GetDlgItem(IDC_HOLIDAY_SUBSTITUTE), !weekdayRule);
    ::SendMessageA(GetDlgItem(IDC_HOLIDAY_DATE), DTM_SETFORMATA, 0,
                   reinterpret_cast<LPARAM>(weekdayRule || equinox ? kMonthFormat : kDateFormat));
}

// The weekday rule wins over the equinox box here. Both lists are reset each time, to position 1
// or to nothing, so a choice made earlier does not survive this call.
void CHolidayDialog::ApplyWeekdayRule() {
    Editor editor = ReadEditor();
    if (editor.weekdayRule) editor.equinox = false;
    ShowRuleState(editor.weekdayRule, editor.equinox);
    editor.ordinal = editor.weekdayRule ? kFirstRuleChoice : -1;
    editor.weekday = editor.weekdayRule ? kFirstRuleChoice : -1;
    ShowEditor(editor);
}

void CHolidayDialog::ApplyEquinox() {
    Editor editor = ReadEditor();
    if (editor.equinox) {
        editor.weekdayRule = false;
        editor.ordinal = -1;
        editor.weekday = -1;
        // A month without an equinox is moved to the vernal one, so checking the box starts from a
        // month that CheckEditor accepts.
        if (!HasEquinox(editor.month)) editor.month = kVernalEquinoxMonth;
    }
    ShowRuleState(editor.weekdayRule, editor.equinox);
    ShowEditor(editor);
}

void CHolidayDialog::EditSelected() {
    const int slot = list_.SelectedSlot();
    if (slot < 0 || slot >= kHolidaySlots) return;
    const HolidayEntry& entry = table_[slot];
    Editor editor = ReadEditor();
    editor.name = holidayrows::NameOf(entry);
    editor.month = entry.month;
    editor.day = entry.day;
    editor.substitute = entry.substitute == 1;
    editor.weekdayRule = entry.rule == kWeekdayRule;
    editor.equinox = entry.rule == kEquinoxRule;
    ShowEditor(editor);
    // ApplyWeekdayRule has just put both lists at position 1, so the entry's own choices must
    // follow it. Without this second pass an entry for the third Monday (ordinal 2, weekday 1)
    // would show as the second Monday.
    ApplyWeekdayRule();
    if (!editor.weekdayRule) return;
    editor = ReadEditor();
    editor.substitute = false;
    editor.ordinal = entry.ordinal;
    editor.weekday = entry.weekday;
    ShowEditor(editor);
}

bool CHolidayDialog::CheckEditor(const Editor& editor) const {
    const char* problem = nullptr;
    int control = IDC_HOLIDAY_NAME;
    if (editor.name.empty()) {
        problem = text::kHolidayNameMissing;
    } else if (editor.name.find(',') != std::string::npos) {
        problem = text::kHolidayNameComma;
    } else if (editor.equinox && !HasEquinox(editor.month)) {
        problem = text::kHolidayEquinoxMonth;
        control = IDC_HOLIDAY_DATE;
    }
    if (!problem) return true;
    ShowMessage(m_hWnd, problem, MessageKind::Warning);
    FocusControl(control);
    return false;
}

void CHolidayDialog::Register() {
    const Editor editor = ReadEditor();
    if (!CheckEditor(editor)) return;
    HolidayEntry entry{};
    entry.month = editor.month;
    entry.rule = editor.weekdayRule ? kWeekdayRule : editor.equinox ? kEquinoxRule : kFixedDateRule;
    if (editor.weekdayRule) {
        // The day has no meaning under a rule, so 1 is stored. An empty list choice of -1 becomes
        // 0, the first item, and substitute stays 0 from the initialisation.
        entry.day = 1;
        entry.ordinal = editor.ordinal < 0 ? 0 : editor.ordinal;
        entry.weekday = editor.weekday < 0 ? 0 : editor.weekday;
    } else {
        entry.day = editor.equinox ? 1 : editor.day;
        entry.substitute = editor.substitute ? 1 : 0;
    }
    holidayrows::SetName(entry, editor.name);

    // The search uses the name as read back from the entry, so it compares the stored form and not
    // the typed text.
    const holidayrows::Target target = holidayrows::FindTarget(table_, holidayrows::NameOf(entry));
    switch (target.placement) {
    case holidayrows::Placement::Full:
        ShowMessage(m_hWnd, text::kHolidayTableFull, MessageKind::Warning);
        return;
    case holidayrows::Placement::Replace:
        // The row is selected before the question so that the user sees which holiday would be
        // overwritten. A No leaves the table and the typed values as they are.
        list_.SelectRow(list_.RowOfSlot(target.slot));
        if (!AskYesNo(m_hWnd, text::kHolidayNameExists)) return;
        break;
    case holidayrows::Placement::Empty:
        break;
    }
    table_[target.slot] = entry;
    list_.Rebuild(true);
    // The row is looked up again after the rebuild, since the slot's place in the list may have
    // changed.
    list_.SelectRow(list_.RowOfSlot(target.slot));
    // Starting from the current controls keeps the picked date; the name, boxes and lists are
    // cleared for the next holiday.
    Editor cleared = ReadEditor();
    cleared.name.clear();
    cleared.substitute = false;
    cleared.weekdayRule = false;
    cleared.equinox = false;
    cleared.ordinal = -1;
    cleared.weekday = -1;
    ShowEditor(cleared);
    ShowRuleState(false, false);
    FocusControl(IDC_HOLIDAY_DATE);
}

void CHolidayDialog::DeleteSelected() {
    const int row = list_.SelectedRow();
    if (row < 0) return;
    if (!AskYesNo(m_hWnd, text::kHolidayDelete)) return;
    // The slot is asked for while its row is still in the list and selected; after RemoveRow the
    // selection no longer points to it.
    holidayrows::DeleteSlot(table_, list_.SelectedSlot());
    list_.RemoveRow(row);
    list_.SelectRow(holidayrows::SelectionAfterDelete(row, list_.RowCount()));
}

void CHolidayDialog::OnOK() {
    if (!AskYesNo(m_hWnd, text::kHolidaySave)) return;
    // A failed write keeps the dialog open with the edits still in the table, so OK can be tried
    // again.
    if (WriteHolidayFile(m_hWnd, table_)) EndDialog(IDOK);
}

// WM_NEXTDLGCTL, unlike a plain SetFocus, also lets the dialog manager update the default button.
void CHolidayDialog::FocusControl(int id) const {
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(id)), TRUE);
}

bool CHolidayDialog::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case IDC_HOLIDAY_WEEKDAY_RULE:
        // CheckDlgButton sends no BN_CLICKED, so ShowEditor can set the boxes without starting
        // these handlers again.
        if (code == BN_CLICKED) ApplyWeekdayRule();
        return true;
    case IDC_HOLIDAY_EQUINOX:
        if (code == BN_CLICKED) ApplyEquinox();
        return true;
    case IDC_HOLIDAY_EDIT:
        EditSelected();
        return true;
    case IDC_HOLIDAY_REGISTER:
        Register();
        return true;
    case IDC_HOLIDAY_DELETE:
        DeleteSelected();
        return true;
    default:
        return CDialog::OnCommand(id, code, control);
    }
}

bool CHolidayDialog::OnNotify(NMHDR* header, LRESULT& result) {
    if (header->idFrom != IDC_HOLIDAY_LIST) return false;
    switch (header->code) {
    case NM_DBLCLK:
        // A double click that leaves no row selected is harmless: EditSelected ignores a slot
        // outside the table.
        EditSelected();
        result = 0;
        return true;
    case LVN_COLUMNCLICK:
        list_.OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT CHolidayDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // An owner-drawn control sends WM_DRAWITEM to its parent, with its id in wParam, so the dialog
    // passes the drawing on to the list.
    if (message == WM_DRAWITEM && wParam == IDC_HOLIDAY_LIST) {
        list_.Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
