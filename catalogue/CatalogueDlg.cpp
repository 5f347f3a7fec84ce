/*
 * Runs a modeless list window whose items a derived class supplies. OpenFor creates the window or
 * rebuilds it, and both ways end in BuildListing, which prepares the progress window, the image
 * list and the transfer bitmap before it calls BuildEntries; the derived class then comes back
 * through NextEntry, HasCell and AddThumbnail. Side, colour depth and report mode are read when
 * the window is created, so a rebuild keeps them. ClearListing is the common way back to the empty
 * state, for failed builds, rebuilds and destruction.
 */
#include "catalogue/CatalogueDlg.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "catalogue/CatalogueSet.h"
#include "framework/Application.h"
#include "framework/CommonControls.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "image/ShownPicture.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/BarProgress.h"
#include "services/WindowPlacement.h"

namespace {

constexpr int kRowIconSize = 16;
constexpr int kMarkColumnWidth = 20;
// A cell's margins on both sides of its text.
constexpr int kCellPadding = 12;
constexpr int kMinimumWidth = 100;
constexpr int kMinimumHeight = 64;
// Bounds the id array handed to IconIds, which is told no size: an override may write at most 8
// ids.
constexpr int kMaxColumns = 8;
// In milliseconds: 1000 / 40 allows 25 redraws a second.
constexpr DWORD kStatusInterval = 40;

// Indexed by colourDepth_, which ReadSettings clamps to 0 to 3; a further entry needs that clamp
// widened.
constexpr UINT kColourFlags[] = {ILC_COLOR4, ILC_COLOR8, ILC_COLOR16, ILC_COLOR24};

}  // namespace

CCatalogueDlg::CCatalogueDlg(UINT templateId, int listId, CWnd* parent)
    : CDialog(templateId, parent), listId_(listId) {}

// Side 64, like the 0 of report mode, falls through to anySize.
int CCatalogueDlg::SizedIcon(int side, int anySize, int for80, int for96) {
    return side == 80 ? for80 : side == 96 ? for96 : anySize;
}

CCatalogueDlg::~CCatalogueDlg() = default;

// True means that the window exists, not that it holds a listing: Build returns nothing, so a
// caller that must know asks IsOpen.
bool CCatalogueDlg::OpenFor(const char* path, const CImageLoader& loader, HWND receiver, UINT receiverMessage) {
    // Only the address is kept, and later rebuilds use it again, so the loader must outlive the
    // window.
    loader_ = &loader;
    receiver_ = receiver;
    receiverMessage_ = receiverMessage;
    if (m_hWnd) {
        Rebuild(path);
        return true;
    }
    path_ = path;
    if (!Create()) return false;
    Build();
    return true;
}

void CCatalogueDlg::Rebuild(const char* path) {
    const std::string newPath = path;  // path may point into the listing cleared now
    ClearListing();
    // Set after ClearListing, which empties path_.
    path_ = newPath;
    Build();
}

BOOL CCatalogueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcons(IDI_PINWALL);
    list_ = CListCtrl(GetDlgItem(listId_));
    const RECT client = GetClientRect();
    FollowSize(client.right, client.bottom);
    RestoreWindowPlacement(m_hWnd, settings_, settings::kDirListWindowData);
    BringToFront();
    ShowWindow(SW_SHOW);
    // Must come before PrepareColumns, which acts on reportMode_.
    ReadSettings();
    PrepareColumns();
    return TRUE;
}

// A side of 0 or less becomes 1, as the image list and the cell bitmap need a real size. A colour
// value of 7 becomes 3, and a report mode value other than 1 means thumbnails.
void CCatalogueDlg::ReadSettings() {
    side_ = std::max(1, settings_.Read(settings::kDirListSamSize));
    colourDepth_ = std::clamp(settings_.Read(settings::kDirListSamColor), 0, 3);
    reportMode_ = settings_.Read(settings::kDirListReportMode) == 1;
}

void CCatalogueDlg::PrepareColumns() {
    if (!reportMode_) return;
    const LONG_PTR style = GetWindowLongPtrA(list_.m_hWnd, GWL_STYLE);
    // The view types share one bit field, so the old one is masked out first: LVS_SMALLICON (2)
    // combined with LVS_REPORT (1) would give LVS_LIST (3).
    SetWindowLongPtrA(list_.m_hWnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | LVS_REPORT);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    int count = 0;
    const Column* columns = ReportColumns(count);
    // The mark takes column 0, so the kind's column i becomes list column i + 1.
    list_.InsertColumn(0, "　", LVCFMT_LEFT, kMarkColumnWidth);
    for (int i = 0; i < count; ++i) list_.InsertColumn(i + 1, columns[i].heading, columns[i].format);
    SizeColumns();
}

void CCatalogueDlg::Build() {
    ::EnableWindow(receiver_, FALSE);
    ::EnableWindow(m_hWnd, FALSE);
    // Messages are pumped in here, so with the windows enabled a click could start a second build
    // inside the first. The early returns of BuildListing all come back to this place, and the
    // windows are enabled again after a failure too.
    BuildListing();
    ::EnableWindow(m_hWnd, TRUE);
    ::EnableWindow(receiver_, TRUE);
}

// A step that fails leaves through ClearListing, so the window ends up either with a listing or
// empty. The image list has to stand before items refer to its indexes, and the cell bitmap before
// thumbnails are added.
void CCatalogueDlg::BuildListing() {
    BringToFront();
    SetWindowText((std::string(text::kCatalogueCaption) + path_).c_str());
    CCancelProgressDlg progress(nullptr, m_hWnd);
    ::SetWindowTextA(progress.Headline(), text::kCatalogueBuilding);
    ::SetWindowTextA(progress.Details(), PreparingText());

    // Stays 0 when there is no device context, so that case ends in the same warning.
    int bitsPerPixel = 0;
    {
        const fw::WindowDc dc(m_hWnd);
        if (dc) bitsPerPixel = GetDeviceCaps(dc.Get(), BITSPIXEL);
    }
    if (bitsPerPixel <= 0) {
        Warn(text::kCatalogueNoDeviceInfo);
        ClearListing();
        return;
    }
    BuildTools tools{progress, DepthFor(bitsPerPixel), fw::Bitmap(), 0};
    if (!RecreateImageList()) {
        ClearListing();
        return;
    }
    {
        const fw::WindowDc dc(m_hWnd);
        // Made from the window's device context to get the screen's depth, the layout in which
        // AddThumbnail copies the cells into it.
        tools.cellBitmap = fw::Bitmap(CreateCompatibleBitmap(dc.Get(), side_, side_));
    }
    if (!tools.cellBitmap) {
        Warn(text::kCatalogueNoTransferBuffer);
        ClearListing();
        return;
    }
    list_.DeleteAllItems();
    ListView_SetBkColor(list_.m_hWnd, RGB(255, 255, 255));
    ListView_SetTextBkColor(list_.m_hWnd, RGB(255, 255, 255));

    // IsOpen stays false until the entries are in, so a window still being built is not counted as
    // open.
    hasListing_ = BuildEntries(tools);
    if (!hasListing_) {
        ClearListing();
        return;
    }
    if (reportMode_) SizeColumns();
    const HWND bar = progress.UpperBar();
    // PBM_GETRANGE with FALSE yields the upper limit. NextEntry may have skipped the last
    // positions and stops one short in any case: with 300 entries its highest index is 299.
    SetBarPosition(bar, static_cast<int>(::SendMessageA(bar, PBM_GETRANGE, FALSE, 0)));
    ListView_Arrange(list_.m_hWnd, LVA_ALIGNTOP);
}

// 32 and 16 bits get cells converted for them, 8 and 4 bits no thumbnails,
// every other depth the 24-bit cells.
std::optional<CellDepth> CCatalogueDlg::DepthFor(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 32: return CellDepth::k32Bit;
    case 16: return CellDepth::k16Bit;
    case 8:
    case 4: return std::nullopt;
    default: return CellDepth::k24Bit;
    }
}

bool CCatalogueDlg::RecreateImageList() {
    const int size = reportMode_ ? kRowIconSize : side_;
    // A report needs just its few icons, while thumbnails add an image per picture, hence the
    // larger start size and growth step.
    const bool made = reportMode_ ? images_.Create(size, size, kColourFlags[colourDepth_], 10, 10)
                                  : images_.Create(size, size, kColourFlags[colourDepth_], 500, 1000);
    if (!made) return false;
    fw::SetImageListBackground(images_.GetSafeHandle(), RGB(255, 255, 255));
    int ids[kMaxColumns] = {};
    const int count = IconIds(reportMode_ ? 0 : side_, ids);
    // The icons go in first and take the indexes from 0 in the order of IconIds, so a kind can
    // name them by constants. The folder kind's five fill 0 to 4 and its first thumbnail becomes
    // 5.
    for (int i = 0; i < count; ++i) images_.AddIcon(static_cast<UINT>(ids[i]));
    list_.SetImageList(images_.GetSafeHandle(), reportMode_ ? LVSIL_SMALL : LVSIL_NORMAL);
    // At side 64 an item takes 74 by 92 pixels, which leaves room for the name under the picture.
    ListView_SetIconSpacing(list_.m_hWnd, side_ + 10, side_ + 28);
    return true;
}

// The bar and the name are redrawn a few dozen times a second at most: in a
// folder of thousands of small entries, drawing each would take longer than
// the entries themselves. Messages are taken for every entry.
bool CCatalogueDlg::NextEntry(BuildTools& tools, int index, const char* name) {
    const DWORD now = GetTickCount();
    // The unsigned difference survives the wrap of the tick count: from 0xFFFFFFF0 to 0x20 it
    // gives 48, enough for a redraw.
    if (index == 0 || now - tools.lastShown >= kStatusInterval) {
        SetBarPosition(tools.progress.UpperBar(), index);
        ::SetWindowTextA(tools.progress.Details(), name);
        tools.lastShown = now;
    }
    // Comes before the flag is read, since the press of "中断" arrives as a message.
    PumpWaitingMessages();
    return tools.progress.cancelFlag == 0;
}

bool CCatalogueDlg::HasCell(const EntryThumbnail& thumbnail) const {
    if (thumbnail.cell) return true;
    // A negative code means that nothing was loaded, and then the missing cell needs no message.
    if (thumbnail.code >= 0) Warn(text::kCatalogueNoConversionBuffer);
    return false;
}

// The caller has checked with HasCell that the cell is there. The image list copies the pixels, so
// one bitmap serves all entries in turn; the decoded picture is released as soon as it has been
// shown.
int CCatalogueDlg::AddThumbnail(BuildTools& tools, EntryThumbnail& thumbnail) {
    ShowPreview(tools.progress, thumbnail.picture);
    thumbnail.picture = PackedDib();
    SetBitmapBits(tools.cellBitmap.Get(), static_cast<DWORD>(thumbnail.cell.length), thumbnail.cell.bytes.get());
    return images_.Add(tools.cellBitmap.Get(), nullptr);
}

// The picture 1:1, centred in the preview box inside its frame, on white.
void CCatalogueDlg::ShowPreview(CCancelProgressDlg& progress, const PackedDib& picture) const {
    const HWND box = progress.Preview();
    const fw::WindowDc dc(box);
    if (!dc) return;
    RECT inside{};
    ::GetClientRect(box, &inside);
    InflateRect(&inside, -1, -1);
    FillRect(dc.Get(), &inside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The box is white by now, so a picture that cannot be drawn still wipes the one before it.
    if (!picture || !picture.IsWellFormed()) return;
    const DibHeader& header = picture.Header();
    // In a box 100 wide, inside.right is 99 and a picture 64 wide starts at (99 - 64) / 2 + 1 =
    // 18, leaving 18 pixels on both sides.
    DrawAtOwnSize(dc.Get(), picture, (inside.right - header.width) / 2 + 1, (inside.bottom - header.height) / 2 + 1);
}

// Every column but the first (the mark's, which keeps its width) fits its texts.
void CCatalogueDlg::SizeColumns() const {
    int count = 0;
    const Column* columns = ReportColumns(count);
    // The empty text holds the place of column 0, so that the array's indexes match the list's
    // columns.
    std::vector<const char*> headings{""};
    for (int column = 0; column < count; ++column) headings.push_back(columns[column].heading);
    list_.FitColumnsToTexts(1, static_cast<int>(headings.size()) - 1, headings.data(), kCellPadding);
}

// A copy goes: the receiver may open a catalogue in this very window, which
// frees the listing the path was taken from, before it has read the path.
void CCatalogueDlg::SendToReceiver(const char* path) const {
    // SendMessage returns after the receiver has handled the message, so a local copy lives long
    // enough; with a posted message it would not.
    const std::string sent = path;
    const CataloguePathSending sending(sent.c_str());
    ::SendMessageA(receiver_, receiverMessage_, reinterpret_cast<WPARAM>(sent.c_str()), 0);
}

void CCatalogueDlg::Warn(const char* text) const { ShowMessage(m_hWnd, text, MessageKind::Warning); }

// The list view is detached before images_ gives up its handle, so that it does not go on using a
// freed image list. Path and entries go as well, so a pointer into either is dead after this call.
void CCatalogueDlg::ClearListing() {
    if (list_.m_hWnd) {
        list_.DeleteAllItems();
        list_.SetImageList(nullptr, reportMode_ ? LVSIL_SMALL : LVSIL_NORMAL);
    }
    images_ = CImageList();
    ClearEntries();
    path_.clear();
    hasListing_ = false;
}

// DestroyWindow runs OnDestroy before it returns, and the clearing and storing happen there.
void CCatalogueDlg::Close() {
    if (m_hWnd) DestroyWindow();
}

// Enter arrives here as the dialog's default command, and OnNotify passes double-clicks on. The
// base class is not called, so the window stays open.
void CCatalogueDlg::OnOK() {
    const int item = list_.GetNextItem(-1, LVNI_SELECTED);
    if (item < 0) return;
    const CWaitCursor wait;
    Activate(item);
}

void CCatalogueDlg::OnCancel() { Close(); }

// At this point the window and its list still exist, so the items can be deleted and the placement
// read.
void CCatalogueDlg::OnDestroy() {
    ClearListing();
    // For the next opening only: a failed write is not worth holding the user.
    StoreWindowPlacement(m_hWnd, settings_, settings::kDirListWindowData);
    CDialog::OnDestroy();
}

bool CCatalogueDlg::OnNotify(NMHDR* header, LRESULT& result) {
    if (static_cast<int>(header->idFrom) == listId_ && header->code == NM_DBLCLK) {
        OnOK();
        return true;
    }
    return CDialog::OnNotify(header, result);
}

void CCatalogueDlg::FollowSize(int width, int height) const {
    // WM_SIZE can arrive before OnInitDialog has attached the list.
    if (!list_.m_hWnd) return;
    MoveWindow(list_.m_hWnd, 0, 0, width, height, TRUE);
    ListView_Arrange(list_.m_hWnd, LVA_ALIGNTOP);
}

void CCatalogueDlg::ForwardDrop(HDROP drop) const {
    char path[MAX_PATH] = {};
    const bool got = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) > 0 && DragQueryFileA(drop, 0, path, MAX_PATH) > 0;
    // Frees the drop whether or not a path was read; the path is already in the local buffer.
    DragFinish(drop);
    if (got) SendToReceiver(path);
}

LRESULT CCatalogueDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {kMinimumWidth, kMinimumHeight};
        return 0;
    case WM_SIZE:
        FollowSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_DROPFILES:
        ForwardDrop(reinterpret_cast<HDROP>(wParam));
        return 0;
    default: return CDialog::WindowProc(message, wParam, lParam);
    }
}
