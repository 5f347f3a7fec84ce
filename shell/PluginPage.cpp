/*
 * Shows the plug-ins of a folder and keeps the list in step with the folder edit. The edit is the
 * hub: the folder chooser and the viewer's registry value only put text into it, and its change
 * notification starts the scan. A scan leaves its results in the slots of loader_, from which
 * ShowPlugins fills, sorts and sizes the rows. Rows carry their slot index as item data, which is
 * how the sort gets back to the texts. The folder is stored only in OnOK.
 */
#include "shell/PluginPage.h"

#include <commctrl.h>

#include <cstdio>

#include "framework/Application.h"
#include "framework/CommonDialogs.h"
#include "framework/ImageList.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/PluginLoadProgress.h"
#include "services/RegistryText.h"

namespace {

constexpr int kIconSize = 16;
constexpr int kCellPadding = 12;
constexpr int kCreatedColumnWidth = 40;
// The opening's own steps on the progress bar before the scan: the buttons, then the list.
constexpr int kOpeningSteps = 4;

enum Column { kKindColumn, kFileColumn, kFilterColumn, kNameColumn };

HICON LoadButtonIcon(UINT id) {
    return static_cast<HICON>(
        LoadImageA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(id), IMAGE_ICON, kIconSize, kIconSize, LR_DEFAULTCOLOR));
}

void PutIcon(HWND button, HICON icon) {
    ::SendMessageA(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

const char* SlotText(const PluginSlot& slot, int column) {
    switch (column) {
    case kFileColumn: return slot.fileName;
    case kFilterColumn: return slot.extensions;
    // Stands for the name column; CompareRows handles the kind itself, as it has no text.
    default: return slot.name;
    }
}

}  // namespace

CPluginPage::CPluginPage() : CPropertyPage(IDD_SETTINGS_PLUGINS) {}

std::string CPluginPage::Folder() const { return GetDlgItemText(IDC_PLUGIN_FOLDER); }

BOOL CPluginPage::OnInitDialog() {
    CPluginLoadProgress progress(settings_, text::kPluginSearching, nullptr, kOpeningSteps);
    // Filling the edit raises EN_CHANGE while opened_ is still false, so OnCommand ignores it and
    // the folder is scanned once, by progress.Load below.
    SetDlgItemText(IDC_PLUGIN_FOLDER, progress.Folder().c_str());
    browseIcon_.Reset(LoadButtonIcon(IDI_PLUGIN_BROWSE));
    searchIcon_.Reset(LoadButtonIcon(IDI_PLUGIN_SEARCH));
    PutIcon(GetDlgItem(IDC_PLUGIN_BROWSE), browseIcon_.Get());
    PutIcon(GetDlgItem(IDC_PLUGIN_SEARCH), searchIcon_.Get());
    progress.ShowStep(1);
    list_ = CListCtrl(GetDlgItem(IDC_PLUGIN_LIST));
    PrepareList();
    progress.ShowStep(kOpeningSteps);
    {
        const CWaitCursor wait;
        ShowPlugins(progress.Load(loader_));
    }
    opened_ = true;
    progress.Close();
    return CPropertyPage::OnInitDialog();
}

void CPluginPage::PrepareList() {
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
    CImageList images;
    if (images.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 2, 0)) {
        images.AddIcon(IDI_PLUGIN_PICTURE);  // image 0: archive flag 0
        images.AddIcon(IDI_PLUGIN_ARCHIVE);  // image 1: archive flag 1
        // A list view without LVS_SHAREIMAGELISTS destroys its image list itself, so the local
        // object has to give up the handle.
        list_.SetImageList(images.Detach(), LVSIL_SMALL);
    }
    for (int column = 0; column < kColumnCount; ++column)
        list_.InsertColumn(column, text::kPluginHeadings[column], LVCFMT_LEFT, kCreatedColumnWidth);
}

void CPluginPage::RefreshPluginList() {
    const CWaitCursor wait;
    ShowPlugins(loader_.ScanPlugins(Folder().c_str()));
}

void CPluginPage::ShowPlugins(int count) {
    loader_.FreePlugins(CImageLoader::kAllSlots);  // the slots keep the texts the rows show
    list_.DeleteAllItems();
    if (count == 0) {
        SetDlgItemText(IDC_PLUGIN_COUNT, text::kPluginCountNone);
        return;
    }
    FillRows(count);
    char line[64];
    // Counted from the list and not from count, because FillRows stops early when a row cannot be
    // inserted.
    std::snprintf(line, sizeof line, text::kPluginCountFormat, list_.GetItemCount());
    SetDlgItemText(IDC_PLUGIN_COUNT, line);
    SortRows(kKindColumn, 1);
    directions_[kKindColumn] = -1;  // the list is ascending: the first click on the kind turns it
    SizeColumns();
}

void CPluginPage::FillRows(int count) {
    for (int i = 0; i < count; ++i) {
        const PluginSlot& slot = loader_.Slot(i);
        // The item data is the slot index. Sorting moves the row but not this number, so it keeps
        // pointing at the right slot until the next scan refills the table.
        const int row = list_.InsertItem(i, "", slot.archive ? 1 : 0, static_cast<LPARAM>(i));
        if (row < 0) return;
        list_.SetItemText(row, kFileColumn, slot.fileName);
        list_.SetItemText(row, kFilterColumn, slot.extensions);
        list_.SetItemText(row, kNameColumn, slot.name);
    }
}

// The kind's column keeps the icon's width; the others fit their headings and texts.
void CPluginPage::SizeColumns() const {
    list_.SetColumnWidth(kKindColumn, kIconSize + kCellPadding);
    list_.FitColumnsToTexts(kFileColumn, kNameColumn, text::kPluginHeadings, kCellPadding);
}

// first and second are the slot indexes stored by FillRows, and self is the page passed by
// SortRows. Two equal rows from slots 2 and 5 give -3 in either direction, so slot 2 stays ahead.
int CALLBACK CPluginPage::CompareRows(LPARAM first, LPARAM second, LPARAM self) {
    const auto& page = *reinterpret_cast<const CPluginPage*>(self);
    const PluginSlot& a = page.loader_.Slot(static_cast<int>(first));
    const PluginSlot& b = page.loader_.Slot(static_cast<int>(second));
    // The archive flags 1 and 0 give 1 - 0 = 1, which puts picture plug-ins before archive
    // plug-ins when the direction is 1.
    const int order = page.sortColumn_ == kKindColumn ? (a.archive > b.archive) - (a.archive < b.archive)
                                                       : lstrcmpiA(SlotText(a, page.sortColumn_),
                                                                   SlotText(b, page.sortColumn_));
    // Equal rows keep the table's order (kind, then file name) whatever the direction.
    if (order == 0) return static_cast<int>(first - second);
    return order * page.sortDirection_;
}

// CompareRows reads the column and direction from the members, so both must be set before the sort
// starts.
void CPluginPage::SortRows(int column, int direction) {
    sortColumn_ = column;
    sortDirection_ = direction;
    ListView_SortItems(list_.m_hWnd, CompareRows, reinterpret_cast<LPARAM>(this));
}

// directions_ holds the direction the next click on a column will use: starting from 1, the first
// click sorts ascending and leaves -1, the second sorts descending and leaves 1. The range check
// protects that array's index.
void CPluginPage::OnColumnClick(int column) {
    if (column < 0 || column >= kColumnCount) return;
    SortRows(column, directions_[column]);
    directions_[column] = -directions_[column];
}

void CPluginPage::ChooseFolder() {
    std::string chosen;
    if (!BrowseForFolder(m_hWnd, text::kPluginFolderTitle, Folder().c_str(), chosen)) return;
    SetDlgItemText(IDC_PLUGIN_FOLDER, chosen.c_str());  // the edit's change refreshes the list
}

void CPluginPage::TakeSusieFolder() {
    const CWaitCursor wait;
    const fw::RegKey key = OpenUserKey(susieKey.c_str(), KEY_QUERY_VALUE);
    // Without the key, the edit and the list stay as they are.
    if (!key) {
        ShowMessage(m_hWnd, text::kSusieMissing, MessageKind::Warning);
        return;
    }
    char folder[MAX_PATH];
    ReadText(key.Get(), kSusiePathValue, folder, sizeof folder);
    SetDlgItemText(IDC_PLUGIN_FOLDER, folder);
}

bool CPluginPage::OnCommand(UINT id, UINT code, HWND control) {
    // SetDlgItemText raises this notification before it returns, so ChooseFolder and
    // TakeSusieFolder refresh the list through here, just as typing does. While typing, each
    // change of the text causes a scan.
    if (id == IDC_PLUGIN_FOLDER && code == EN_CHANGE) {
        if (opened_) RefreshPluginList();
        return true;
    }
    if (code == BN_CLICKED && id == IDC_PLUGIN_BROWSE) {
        ChooseFolder();
        return true;
    }
    if (code == BN_CLICKED && id == IDC_PLUGIN_SEARCH) {
        TakeSusieFolder();
        return true;
    }
    return CPropertyPage::OnCommand(id, code, control);
}

bool CPluginPage::OnNotify(NMHDR* header, LRESULT& result) {
    // Notifications from other windows, such as those of the property sheet itself, must go on to
    // the base class.
    if (header->hwndFrom == list_.m_hWnd && header->code == LVN_COLUMNCLICK) {
        OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
        return true;
    }
    return CPropertyPage::OnNotify(header, result);
}

void CPluginPage::OnOK() {
    const CWaitCursor wait;
    // The text is stored as it stands in the edit, whether or not the folder held plug-ins. A
    // failed write is only reported.
    if (!settings_.Write(settings::kSpiFold, Folder()))
        ShowMessage(m_hWnd, text::kSettingsNotStored, MessageKind::Warning);
}
