/*
 * Lists the hotkey actions and edits their combinations in table_, a working copy that reaches the
 * settings only in OnOK. Selecting a row makes FollowSelection load it into the editing controls;
 * AssignInput, run by the button or by Enter in the field, takes the field's combination back into
 * the table. ClearSelectedRow empties a row on Delete. A list row's number is used directly as its
 * index in table_, so the rows must keep the order in which they were inserted.
 */
#include "shell/HotkeyPage.h"

#include <commctrl.h>

#include <string>

#include "framework/Application.h"
#include "framework/CommonControls.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "shell/core/HotkeyText.h"
#include "shell/Hotkeys.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kEditingControls[] = {IDC_HOTKEY_ACTION, IDC_HOTKEY_INPUT_LABEL, IDC_HOTKEY_INPUT, IDC_HOTKEY_ASSIGN};

void AddColumn(HWND list, int index, const char* heading) {
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    // LVCOLUMNA has no const text pointer, but inserting a column only reads the heading.
    column.pszText = const_cast<char*>(heading);
    column.iSubItem = index;
    ListView_InsertColumn(list, index, &column);
}

}  // namespace

LRESULT CHotkeyField::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam is a key only in the key messages, so this has a meaning only in the WM_KEYDOWN and
    // WM_CHAR cases.
    const bool enter = wParam == VK_RETURN;
    switch (message) {
    case WM_GETDLGCODE: {
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        // lParam is null when the dialog manager asks in general and points to a message when it
        // asks about one. Claiming just the Enter press leaves the answer for Tab, Escape and the
        // rest as it was.
        const bool enterDown = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
        return Default() | (enterDown ? DLGC_WANTMESSAGE : 0);
    }
    case WM_KEYDOWN:
        if (!enter) break;
        if (onEnter) onEnter();
        return 0;
    case WM_CHAR:
        if (enter) return 0;  // the Enter just handled
        break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

CHotkeyPage::CHotkeyPage() : CPropertyPage(IDD_SETTINGS_HOTKEYS) {}

HWND CHotkeyPage::List() const { return GetDlgItem(IDC_HOTKEY_LIST); }

BOOL CHotkeyPage::OnInitDialog() {
    // The table has to be loaded before the rows are inserted, because their names and
    // combinations come from it.
    LoadHotkeys(settings_, table_);
    input_.SubclassDlgItem(IDC_HOTKEY_INPUT, *this);
    // Capturing this is sound because input_ is a member and goes away with the page.
    input_.onEnter = [this] { AssignInput(); };
    HWND list = List();
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    images_.Reset(fw::CreateImageList(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 1, 0));
    HICON rowIcon = LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_HOLIDAY_ROW));
    fw::AddIconToImageList(images_.Get(), rowIcon);
    ListView_SetImageList(list, images_.Get(), LVSIL_SMALL);
    AddColumn(list, 0, text::kHotkeyActionHeading);
    AddColumn(list, 1, text::kHotkeyComboHeading);
    for (int i = 0; i < kHotkeyCount; ++i) {
        LVITEMA item{};
        // iImage stays 0 from the initialiser, so each row shows the first icon of the image list.
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        item.iItem = i;
        item.pszText = table_[i].name;
        item.lParam = i;
        ListView_InsertItem(list, &item);
        ShowRowText(i);
    }
    for (int column = 0; column < 2; ++column) ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE_USEHEADER);
    // No row is selected yet, so this greys and empties the editing controls.
    FollowSelection();
    return CPropertyPage::OnInitDialog();
}

// Gives -1 when nothing is selected; callers test for it before indexing table_.
int CHotkeyPage::SelectedRow() const { return ListView_GetNextItem(List(), -1, LVNI_SELECTED); }

void CHotkeyPage::ShowRowText(int row) {
    std::string combination = HotkeyText(table_[row].value);
    ListView_SetItemText(List(), row, 1, combination.data());
}

void CHotkeyPage::EnableEditing(bool on) {
    for (int id : kEditingControls) EnableWindow(GetDlgItem(id), on);
}

void CHotkeyPage::FollowSelection() {
    const int row = SelectedRow();
    // Also reached in passing while the selection moves from one row to another.
    if (row < 0) {
        EnableEditing(false);
        ::SetDlgItemTextA(m_hWnd, IDC_HOTKEY_ACTION, "");
        ::SendMessageA(GetDlgItem(IDC_HOTKEY_INPUT), HKM_SETHOTKEY, 0, 0);
        return;
    }
    ::SetDlgItemTextA(m_hWnd, IDC_HOTKEY_ACTION, table_[row].name);
    ::SendMessageA(GetDlgItem(IDC_HOTKEY_INPUT), HKM_SETHOTKEY, MAKEWORD(table_[row].key, table_[row].modifiers), 0);
    EnableEditing(true);
}

void CHotkeyPage::AssignInput() {
    const int row = SelectedRow();
    if (row < 0) return;
    // The low byte is the virtual key and the high byte the modifiers: Ctrl+A is 0x41 with
    // HOTKEYF_CONTROL (2), so 0x0241. The mask drops everything above these 16 bits.
    const auto value = static_cast<std::int32_t>(::SendMessageA(GetDlgItem(IDC_HOTKEY_INPUT), HKM_GETHOTKEY, 0, 0) &
                                                 0xFFFF);
    for (int i = 0; i < kHotkeyCount; ++i) {
        // Several rows may have no combination, so 0 is never a clash. Skipping the row itself
        // lets its present combination be assigned again.
        if (value != 0 && i != row && table_[i].value == value) {
            ShowMessage(m_hWnd, text::kHotkeyTaken, MessageKind::Warning);
            return;
        }
    }
    SetHotkeyValue(table_[row], value);
    ShowRowText(row);
}

void CHotkeyPage::ClearSelectedRow() {
    const int row = SelectedRow();
    if (row < 0) return;
    // Zero stands for no combination, and RegisterHotkey later skips such a row.
    SetHotkeyValue(table_[row], 0);
    ShowRowText(row);
    ::SetDlgItemTextA(m_hWnd, IDC_HOTKEY_ACTION, table_[row].name);
    ::SendMessageA(GetDlgItem(IDC_HOTKEY_INPUT), HKM_SETHOTKEY, 0, 0);
    EnableEditing(true);
}

void CHotkeyPage::OnListKey(WORD key) {
    if (key == VK_RETURN) ::SetFocus(GetDlgItem(IDC_HOTKEY_INPUT));
    if (key == VK_DELETE) ClearSelectedRow();
}

bool CHotkeyPage::OnNotify(NMHDR* header, LRESULT& result) {
    if (header->hwndFrom != List()) return CPropertyPage::OnNotify(header, result);
    switch (header->code) {
    case LVN_ITEMCHANGED:
        // Moving the selection reports both the row left and the row entered. FollowSelection
        // looks up the selection each time, so the last report settles the display.
        if (reinterpret_cast<NMLISTVIEW*>(header)->uChanged & LVIF_STATE) FollowSelection();
        return false;
    case NM_DBLCLK: ::SetFocus(GetDlgItem(IDC_HOTKEY_INPUT)); return true;
    case LVN_KEYDOWN: OnListKey(reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey); return true;
    default: return false;
    }
}

bool CHotkeyPage::OnCommand(UINT id, UINT code, HWND control) {
    if (id == IDC_HOTKEY_ASSIGN && code == BN_CLICKED) {
        AssignInput();
        return true;
    }
    return CPropertyPage::OnCommand(id, code, control);
}

void CHotkeyPage::OnOK() {
    const CWaitCursor wait;
    bool stored = true;
    for (int id = 0; id < kHotkeyCount; ++id) {
        for (int row = 0; row < kHotkeyCount; ++row) {
            // Values are written in order of id, each under its action's id and not its row
            // number, so the table's arrangement can change without mixing up stored keys.
            if (table_[row].id != id) continue;
            // Write stands before the && so that one refusal does not keep the remaining hotkeys
            // from being stored.
            stored = settings_.Write(settings::kHotkeys, id, table_[row].value) && stored;
        }
    }
    if (!stored) ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
}
