#include "album/AlbumListDlg.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "album/AlbumCommentDlg.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/Anchoring.h"
#include "services/ProgressDlg.h"
#include "services/WallpaperValues.h"
#include "services/WindowPlacement.h"

namespace {

constexpr int kRowIconSize = 16;
constexpr int kStartColumnWidth = 40;
// A cell's margins on both sides of its text or icon.
constexpr int kCellPadding = 12;
constexpr const char* kHeadings[kAlbumColumnCount] = {"", text::kAlbumCommentHeading, text::kAlbumSizeHeading,
                                                      text::kAlbumCreatedHeading};
constexpr UINT kKeySelectionDelay = 100;
constexpr int kMinimumWidth = 350;
constexpr int kMinimumHeight = 324;

// The steps of the start the progress bar counts.
enum StartStep { kStarted, kSettingsRead, kSelectionCleared, kListFilled, kSorted };

// The buttons that need a selected album.
constexpr int kSelectionButtons[] = {IDC_ALBUM_COMMENT_CHANGE, IDC_ALBUM_DELETE, IDC_ALBUM_SAVE, IDC_ALBUM_APPLY};

// How each control follows the window's size: control, mode, redraw.
constexpr AnchorRow kAnchorTable[] = {
    {IDC_ALBUM_CLOSE, 6, 1, 0, 0},     {IDC_ALBUM_ERASE, 6, 1, 0, 0}, {IDC_ALBUM_COMMENT_CHANGE, 6, 1, 0, 0},
    {IDC_ALBUM_DELETE, 6, 1, 0, 0},    {IDC_ALBUM_SAVE, 6, 1, 0, 0},  {IDC_ALBUM_PREVIEW_ON, 5, 0, 0, 0},
    {IDC_ALBUM_APPLY, 5, 1, 0, 0},     {IDC_ALBUM_PREVIEW, 5, 0, 0, 0}, {IDC_ALBUM_LIST, 3, 0, 0, 0},
    {0, 0, 0, 0, 0},
};

const char* CommentShown(const char* comment) { return comment[0] ? comment : text::kNoAlbumComment; }

}  // namespace

CAlbumListDlg::CAlbumListDlg(CWnd* handBack, AlbumStore store)
    : CDialog(IDD_ALBUM_LIST, handBack), handBack_(handBack), store_(store) {
    static_assert(std::size(kAnchorTable) == sizeof anchors_ / sizeof anchors_[0], "one row per anchored control");
    std::copy(std::begin(kAnchorTable), std::end(kAnchorTable), anchors_);
}

BOOL CAlbumListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcons(IDI_PINWALL);
    RecordAnchors(m_hWnd, GetWindowRect(), anchors_);
    anchorsRecorded_ = true;
    RestoreWindowPlacement(m_hWnd, settings_, settings::kAlbumWindowData);
    RaiseWithoutActivating();
    previewArea_.SubclassDlgItem(IDC_ALBUM_PREVIEW, *this);
    list_ = CListCtrl(GetDlgItem(IDC_ALBUM_LIST));
    EnableButtons();

    CProgressDlg progress(text::kAlbumSearching, m_hWnd);
    const HWND bar = progress.Bar();
    SetBarRange(bar, kSorted);
    SetBarPosition(bar, kStarted);
    previewOn_ = settings_.Read(settings::kPreviewMode) == 1;
    interpolate_ = settings_.Read(settings::kAlbumPreviewInterpolation) == 1;
    CheckDlgButton(m_hWnd, IDC_ALBUM_PREVIEW_ON, previewOn_ ? BST_CHECKED : BST_UNCHECKED);
    SetBarPosition(bar, kSettingsRead);
    selectedPath_.clear();
    SetBarPosition(bar, kSelectionCleared);
    PrepareList();
    FillList();
    SetBarPosition(bar, kListFilled);
    order_.Start(settings_.Read(settings::kAlbumSortColumn),
                 settings_.Read(settings::kAlbumSortDirection));
    SortRows();
    SetBarPosition(bar, kSorted);
    progress.DestroyWindow();
    return TRUE;
}

void CAlbumListDlg::PrepareList() {
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    // The control shares the list (LVS_SHAREIMAGELISTS); the dialog keeps it.
    if (rowImages_.Create(kRowIconSize, kRowIconSize, ILC_COLOR32 | ILC_MASK, 1, 1) &&
        rowImages_.AddIcon(IDI_ALBUM_ROW) >= 0)
        list_.SetImageList(rowImages_.GetSafeHandle(), LVSIL_SMALL);
}

void CAlbumListDlg::FillList() {
    entries_.assign(kMaxAlbumRows, AlbumEntry{});
    entries_.resize(static_cast<size_t>(store_.EnumerateAlbums(entries_.data(), kMaxAlbumRows)));
    list_.DeleteAllItems();
    while (ListView_DeleteColumn(list_.m_hWnd, 0)) {
    }
    for (int column = 0; column < kAlbumColumnCount; ++column)
        list_.InsertColumn(column, kHeadings[column], LVCFMT_LEFT, kStartColumnWidth);
    AddRows();
}

// The rows, then the columns sized to them. The list draws once, at the
// end: a list already shown (its placement restored) would otherwise draw
// itself again for every row and every column width.
void CAlbumListDlg::AddRows() {
    const CWaitCursor wait;
    ::SendMessageA(list_.m_hWnd, WM_SETREDRAW, FALSE, 0);
    AddEachRow();
    SizeColumns();
    ::SendMessageA(list_.m_hWnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_.m_hWnd, nullptr, TRUE);
}

void CAlbumListDlg::AddEachRow() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const AlbumEntry& entry = entries_[i];
        const int row = list_.InsertItem(list_.GetItemCount(), "", 0, static_cast<LPARAM>(i));
        if (row < 0) break;
        char created[kAlbumStampTextBytes];
        FormatAlbumStampText(entry.created, created);
        list_.SetItemText(row, kAlbumCommentColumn, CommentShown(entry.comment));
        list_.SetItemText(row, kAlbumSizeColumn, entry.sizeText);
        list_.SetItemText(row, kAlbumCreatedColumn, created);
    }
}

// The mark's column keeps the mark's width; the others fit their texts.
void CAlbumListDlg::SizeColumns() const {
    list_.SetColumnWidth(kAlbumIconColumn, kRowIconSize + kCellPadding);
    list_.FitColumnsToTexts(kAlbumCommentColumn, kAlbumColumnCount - 1, kHeadings, kCellPadding);
}

int CALLBACK CAlbumListDlg::CompareRows(LPARAM first, LPARAM second, LPARAM self) {
    const auto& dialog = *reinterpret_cast<const CAlbumListDlg*>(self);
    const int column = dialog.order_.Column();
    const char* a = AlbumSortText(dialog.entries_[static_cast<size_t>(first)], column);
    const char* b = AlbumSortText(dialog.entries_[static_cast<size_t>(second)], column);
    return lstrcmpiA(a, b) * dialog.order_.Direction();
}

void CAlbumListDlg::SortRows() {
    ListView_SortItems(list_.m_hWnd, CompareRows, reinterpret_cast<LPARAM>(this));
}

void CAlbumListDlg::OnColumnClick(int column) {
    if (!order_.Click(column)) {
        if (column == kAlbumIconColumn) SizeColumns();
        return;
    }
    SortRows();
    // Remembered for the next opening only: a write that fails costs just
    // that, so it is not worth a message on every click.
    settings_.Write(settings::kAlbumSortDirection, order_.Direction());
    settings_.Write(settings::kAlbumSortColumn, order_.Column());
}

int CAlbumListDlg::SelectedRow() const { return list_.GetNextItem(-1, LVNI_SELECTED); }

AlbumEntry* CAlbumListDlg::EntryOf(int row) {
    if (row < 0) return nullptr;
    const auto index = static_cast<size_t>(list_.GetItemData(row));
    return index < entries_.size() ? &entries_[index] : nullptr;
}

void CAlbumListDlg::TakeSelection() {
    const AlbumEntry* entry = EntryOf(SelectedRow());
    const std::string before = selectedPath_;
    selectedPath_ = entry ? entry->path : "";
    if (selectedPath_ != before) LoadPreview();
    RepaintPreview();
}

// A key moved the selection a moment ago: a newly selected album is taken.
// The row is compared by its album with the one shown, so that a click
// between two keys cannot leave the preview on another album than the row.
void CAlbumListDlg::OnKeySelectionTime() {
    const AlbumEntry* entry = EntryOf(SelectedRow());
    if (entry && selectedPath_ != entry->path) TakeSelection();
}

void CAlbumListDlg::EnableButtons() const {
    const bool selected = SelectedRow() >= 0;
    for (int id : kSelectionButtons) ::EnableWindow(GetDlgItem(id), selected);
}

void CAlbumListDlg::LoadPreview() {
    const CWaitCursor wait;
    shownPreview_.Forget();
    preview_.Release();
    previewLoaded_ = false;
    if (!selectedPath_.empty() && previewOn_) {
        const fw::WindowDc dc(previewArea_.m_hWnd);
        previewLoaded_ = store_.LoadAlbumImage(selectedPath_.c_str(), preview_, dc.Get());
        previewScaled_ = !interpolate_;
    }
    RepaintPreview();
}

void CAlbumListDlg::RepaintPreview() const {
    InvalidateRect(previewArea_.m_hWnd, nullptr, FALSE);
    UpdateWindow(previewArea_.m_hWnd);
}

void CAlbumListDlg::PaintPreview(HWND area, HDC dc) {
    RECT inside{};
    ::GetClientRect(area, &inside);
    InflateRect(&inside, -1, -1);
    const fw::Brush background(CreateSolidBrush(GetSysColor(COLOR_BACKGROUND)));
    FillRect(dc, &inside, background.Get());
    if (!previewLoaded_ || !previewOn_) return;
    const SIZE size = preview_.GetSize();
    AlbumPreviewBox box{};
    if (!FitAlbumPreview(inside.right, inside.bottom, size.cx, size.cy, box)) return;
    const int width = box.width - 1;
    const int height = box.height - 1;
    if (!previewScaled_) {
        // Once: later paints draw the resampled copy.
        if (preview_.Resize(width, height)) preview_.SaveSpare();
        previewScaled_ = true;
    }
    shownPreview_.Draw(dc, preview_, box.left, box.top, width, height,
                       interpolate_ ? ShownScaling::Interpolated : ShownScaling::Stretched);
}

bool CAlbumListDlg::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case IDC_ALBUM_PREVIEW_ON:
        if (code == BN_CLICKED) {
            previewOn_ = IsDlgButtonChecked(m_hWnd, IDC_ALBUM_PREVIEW_ON) == BST_CHECKED;
            LoadPreview();
        }
        return true;
    case IDC_ALBUM_ERASE: EraseWallpaper(); return true;
    case IDC_ALBUM_COMMENT_CHANGE: ChangeComment(); return true;
    case IDC_ALBUM_DELETE: DeleteSelected(); return true;
    case IDC_ALBUM_SAVE: SavePicture(); return true;
    default: return CDialog::OnCommand(id, code, control);
    }
}

bool CAlbumListDlg::OnNotify(NMHDR* header, LRESULT& result) {
    if (header->idFrom != IDC_ALBUM_LIST) return CDialog::OnNotify(header, result);
    switch (header->code) {
    case NM_CLICK:
    case NM_RCLICK: TakeSelection(); return true;
    case NM_DBLCLK: ApplyAsWallpaper(); return true;
    case LVN_KEYDOWN:
        keySelectionPending_ = SetTimer(IDT_ALBUM_KEY_SELECT, kKeySelectionDelay) != 0;
        return true;
    case LVN_COLUMNCLICK: OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem); return true;
    case LVN_ITEMCHANGED: {
        const auto& change = *reinterpret_cast<NMLISTVIEW*>(header);
        if ((change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED))
            EnableButtons();
        return true;
    }
    default: return CDialog::OnNotify(header, result);
    }
}

void CAlbumListDlg::OnTimer(UINT_PTR id) {
    if (id == IDT_ALBUM_KEY_SELECT)
        TakePendingKeySelection();
    else
        CDialog::OnTimer(id);
}

void CAlbumListDlg::TakePendingKeySelection() {
    if (!keySelectionPending_) return;
    KillTimer(IDT_ALBUM_KEY_SELECT);
    keySelectionPending_ = false;
    OnKeySelectionTime();
}

void CAlbumListDlg::OnOK() { ApplyAsWallpaper(); }

void CAlbumListDlg::ApplyAsWallpaper() {
    const CWaitCursor wait;
    TakeSelection();
    if (selectedPath_.empty()) return;
    if (!store_.ApplyAlbumAsWallpaper(selectedPath_.c_str()))
        ShowMessage(m_hWnd, text::kWallpaperFailed, MessageKind::Warning);
}

void CAlbumListDlg::EraseWallpaper() const {
    const CWaitCursor wait;
    ::EraseWallpaper();
}

// The buttons below first take a key's selection that is still waiting for
// its timer, so that they act on the album of the row selected.
void CAlbumListDlg::ChangeComment() {
    TakePendingKeySelection();
    const int row = SelectedRow();
    AlbumEntry* entry = EntryOf(row);
    if (selectedPath_.empty() || !entry) return;
    CAlbumCommentDlg dialog(m_hWnd, entry->comment);
    if (dialog.DoModal() != IDOK) return;
    if (!store_.RewriteAlbumComment(selectedPath_.c_str(), dialog.comment.c_str())) {
        ShowMessage(m_hWnd, text::kAlbumCommentNotSaved, MessageKind::Warning);
        return;
    }
    AlbumHeader cut{};
    SetAlbumComment(cut, dialog.comment.c_str());  // the field as the file now holds it
    std::memcpy(entry->comment, cut.comment, sizeof entry->comment);
    list_.SetItemText(row, kAlbumCommentColumn, CommentShown(entry->comment));
}

void CAlbumListDlg::DeleteSelected() {
    TakePendingKeySelection();
    if (selectedPath_.empty()) return;
    if (!AskYesNo(m_hWnd, text::kAlbumDeleteQuestion, MessageKind::Question)) return;
    {
        const CWaitCursor wait;
        if (!store_.DeleteAlbum(selectedPath_.c_str()))
            ShowMessage(m_hWnd, text::kAlbumDeleteFailed, MessageKind::Warning);
    }
    const int row = SelectedRow();
    if (row >= 0) {
        list_.DeleteItem(row);
    } else {
        FillList();
        SortRows();
    }
    // No row is selected now: the preview and the buttons say so.
    TakeSelection();
    EnableButtons();
}

void CAlbumListDlg::SavePicture() {
    TakePendingKeySelection();
    const AlbumEntry* entry = EntryOf(SelectedRow());
    if (selectedPath_.empty() || !entry) return;
    ExportAlbumPicture(m_hWnd, selectedPath_.c_str(), entry->comment, loader_, chooseExportTarget);
}

void CAlbumListDlg::OnCancel() { EndDialog(IDOK); }

void CAlbumListDlg::OnDestroy() {
    KillTimer(IDT_ALBUM_KEY_SELECT);
    keySelectionPending_ = false;
    // The window's state for the next opening; a failed write only means it
    // opens as it would the first time, which is no reason to hold the user.
    StoreWindowPlacement(m_hWnd, settings_, settings::kAlbumWindowData);
    settings_.Write(settings::kPreviewMode, previewOn_ ? 1 : 0);
    shownPreview_.Forget();
    preview_.Release();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = handBack_;
    CDialog::OnDestroy();
}

void CAlbumListDlg::OnMinMaxInfo(MINMAXINFO& info) const {
    info.ptMinTrackSize = {kMinimumWidth, kMinimumHeight};
}

void CAlbumListDlg::FollowSize() {
    if (anchorsRecorded_) ApplyAnchors(m_hWnd, GetWindowRect(), anchors_);
    RepaintPreview();
}

LRESULT CAlbumListDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO:
        OnMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_WINDOWPOSCHANGED: {
        // Also as the window is first shown: a placement restored while it was
        // hidden resized it when the controls could not follow yet.
        const auto& position = *reinterpret_cast<const WINDOWPOS*>(lParam);
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        if (!(position.flags & SWP_NOSIZE) || (position.flags & SWP_SHOWWINDOW)) FollowSize();
        else if (!(position.flags & SWP_NOMOVE)) RepaintPreview();
        return result;
    }
    default: return CDialog::WindowProc(message, wParam, lParam);
    }
}
