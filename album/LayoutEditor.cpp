/*
 * Runs the window in which photos are pinned, edited together and composed into an album. Paths
 * come from drops or catalogue messages and go through AddPhoto, which opens folders and archives
 * as catalogues and pins pictures in the first free slot of slots_. A drop is first read ahead on
 * several threads; pinning then follows in drop order. Compose, background and bulk edit go no
 * further while a panel is busy, and a timer keeps the buttons in step with the same test.
 * CloseEditor ends the session once, guarded by closing_, and OnDestroy also covers a window that
 * goes another way.
 */
#include "album/LayoutEditor.h"

#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "album/BackgroundDlg.h"
#include "album/PhotoArrangement.h"
#include "album/core/PanelJpeg.h"
#include "album/core/PhotoScale.h"
#include "base/PathText.h"
#include "base/StackRanks.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "image/core/HelperThreads.h"
#include "image/core/ImageKind.h"
#include "image/core/LoadCode.h"
#include "resources/Texts.h"
#include "services/core/SettingsSchema.h"
#include "services/FileProbes.h"
#include "services/PluginLoadProgress.h"
#include "services/ProgressDlg.h"
#include "services/WindowPlacement.h"

namespace {

constexpr SIZE kButtonImage = {30, 30};
// Zero-based index of the last of CreateToolBar's four buttons. FitToToolBar sizes the window by
// it, so a button added there must be counted here.
constexpr int kLastButton = 3;
constexpr UINT kButtonsMilliseconds = 100;
// Dropped photos read at once: one per core, as many as the thumbnails take.
constexpr unsigned kMostReadingThreads = 8;

// A text with one printf field filled; the field may be a whole path.
template <typename Value>
std::string Formatted(const char* format, Value value) {
    // The first pass only measures and the second writes. A text of 12 characters gets 13 bytes
    // for the terminator and is then cut back to 12. If measuring fails, the bare format is
    // returned.
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length < 0) return format;
    std::string out(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, value);
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace

// handBack is the dialog's owner and also the window that becomes the main window again when the
// editor closes.
CLayoutEditor::CLayoutEditor(CatalogueMaker makeCatalogues, CWnd* handBack)
    : CDialog(IDD_LAYOUT_EDITOR, handBack), handBack_(handBack),
      catalogues_(makeCatalogues(*this, WM_EDITOR_PICTURE, loader_)) {}

CLayoutEditor::~CLayoutEditor() = default;

BOOL CLayoutEditor::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcons(IDI_PINWALL);
    // The panels are made once and reused: a slot is free while its panel is not in use, and
    // pinning a photo never replaces the object.
    for (auto& slot : slots_) slot = std::make_unique<CPhotoPanel>(HandleOf(handBack_), m_hWnd);
    if (!CreateToolBar()) {
        ShowMessage(m_hWnd, text::kEditorWindowFailed, MessageKind::Warning);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    RestoreWindowPlacement(m_hWnd, settings_, settings::kInputWindowData);
    // Must follow the restored placement: it keeps the restored position but replaces the size
    // with the one the toolbar needs.
    FitToToolBar();
    DragAcceptFiles(m_hWnd, TRUE);
    ReadSettings();
    LoadPlugins();
    SetTimer(IDT_EDITOR_BUTTONS, kButtonsMilliseconds);
    UpdateButtons();
    return TRUE;
}

bool CLayoutEditor::CreateToolBar() {
    if (!toolBar_.Create(m_hWnd, IDB_EDITOR_TOOLBAR, kButtonImage,
                         {ID_EDITOR_COMPOSE, ID_EDITOR_BULK_EDIT, ID_EDITOR_BACKGROUND, ID_EDITOR_EXIT}))
        return false;
    toolBar_.AutoSize();
    return true;
}

// As wide as the fourth button's right edge and the frame, as high as its bottom edge, caption and frame.
void CLayoutEditor::FitToToolBar() {
    const RECT last = toolBar_.GetItemRect(kLastButton);
    const int width = GetSystemMetrics(SM_CXDLGFRAME) + last.right + 15;
    const int height = GetSystemMetrics(SM_CYCAPTION) + last.bottom + 2 * GetSystemMetrics(SM_CYDLGFRAME) + 6;
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, width, height, SWP_NOMOVE | SWP_SHOWWINDOW);
    // The toolbar was first laid out for the old window width, so it is fitted again to the new
    // one.
    toolBar_.AutoSize();
}

void CLayoutEditor::ReadSettings() {
    background_ = ReadAlbumBackground(settings_);
    gridStep_ = ReadGridStep(settings_);
    bulkEdit_ = BulkEditMemory::Read(settings_);
    catalogueRules_.newWindow = settings_.Read(settings::kDirListNewWindow) != 0;
    catalogueRules_.separateMode = settings_.Read(settings::kDirListSeparateMode) != 0;
    ignoreWallpaperPosition_ = settings_.Read(settings::kIgnoreWallpaperPosition) != 0;
}

void CLayoutEditor::LoadPlugins() {
    CPluginLoadProgress progress(settings_, text::kEditorPluginsPreparing, m_hWnd);
    progress.Load(loader_);
    progress.Close();
}

void CLayoutEditor::OnTimer(UINT_PTR id) {
    if (id != IDT_EDITOR_BUTTONS) return CDialog::OnTimer(id);
    // Stopping the timer and starting it anew makes the wait run from the end of the update. The
    // closing_ test keeps a late tick from reviving the timer CloseEditor has stopped.
    KillTimer(IDT_EDITOR_BUTTONS);
    UpdateButtons();
    if (!closing_) SetTimer(IDT_EDITOR_BUTTONS, kButtonsMilliseconds);
}

// The buttons can lag a tick behind the panels, so each command tests for busy photos again
// itself.
void CLayoutEditor::UpdateButtons() const {
    const bool busy = AnyBusy();
    toolBar_.EnableButton(ID_EDITOR_COMPOSE, !busy);
    toolBar_.EnableButton(ID_EDITOR_BACKGROUND, !busy);
    toolBar_.EnableButton(ID_EDITOR_EXIT, !busy);
    toolBar_.EnableButton(ID_EDITOR_BULK_EDIT, AnyInUse() && !busy);
}

bool CLayoutEditor::AnyInUse() const {
    for (const auto& panel : slots_)
        if (panel && panel->InUse()) return true;
    return false;
}

bool CLayoutEditor::AnyBusy() const {
    for (const auto& panel : slots_)
        if (panel && panel->InUse() && panel->IsBusy()) return true;
    return false;
}

int CLayoutEditor::FirstFreeSlot() const {
    // The lowest free slot wins; -1 means that none is free. A slot without a panel is not counted
    // as free.
    for (int slot = 0; slot < kPhotoSlots; ++slot)
        if (slots_[slot] && !slots_[slot]->InUse()) return slot;
    return -1;
}

int CLayoutEditor::FreeSlots() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [](const auto& panel) { return panel && !panel->InUse(); }));
}

bool CLayoutEditor::AddPhoto(const char* path) { return AddPhoto(path, nullptr); }

// Returns whether the path was taken, which tells a drop whether to go on. Opening a folder needs
// no free slot, so that case is settled before the slots are searched.
bool CLayoutEditor::AddPhoto(const char* path, ReadAhead* ahead) {
    const PathType type = FileType(path);
    if (type == kPathMissing) {
        ShowMessage(m_hWnd, text::kEditorPathNotFound, MessageKind::Warning);
        return false;
    }
    if (type == kPathFolder) return OpenCatalogue(path, CatalogueKind::Folder);
    const int slot = FirstFreeSlot();
    if (slot < 0) {
        ShowMessage(m_hWnd, Formatted(text::kEditorSlotsFull, kPhotoSlots).c_str(), MessageKind::Warning);
        return false;
    }
    // A successful read-ahead is moved in and used as it is. A failed one is read again here with
    // loader_, which can also use plug-ins that the read-ahead did without.
    ReadAhead read = ahead && ahead->code >= 0
                         ? std::move(*ahead)
                         : ReadPhoto(path, PhotoPanelDefaults::Read(settings_).frameWidth, &loader_);
    // Tested before the error check, so an archive opens as a catalogue whatever the sign of its
    // code.
    if (read.code == kLoadArchive) return OpenCatalogue(path, CatalogueKind::Archive);
    if (read.code < 0) {
        CImageLoader::ShowLoadError(m_hWnd, read.code);
        return false;
    }
    return PinPicture(slot, path, std::move(read.photo));
}

// A JPEG's header gives its size and the reduction its start size needs;
// what the JPEG reader refuses (a plug-in may read it) comes whole.
CLayoutEditor::ReadAhead CLayoutEditor::ReadPhoto(const char* path, int frameWidth, const CImageLoader* loader) {
    PanelJpegScale scale;
    const bool jpeg = !IsNeverPicture(path) && ChoosePanelJpegScale(path, ScreenSize(), frameWidth, scale);
    const int target = jpeg ? TargetForReduction(scale.full, scale.reduction) : 0;
    ReadAhead read;
    // Without a loader only LoadNative is used, which is how the reading threads call this. A
    // target of 0 is passed for whatever did not pass as a JPEG.
    read.code = loader ? loader->Load(path, read.photo.picture, target)
                       : CImageLoader::LoadNative(path, read.photo.picture, target);
    if (read.code < 0 || !jpeg) return read;
    const DibHeader& h = read.photo.picture.Header();
    const PhotoSize reduced = ReducedSize(scale.full, scale.reduction);
    // The reduction was only asked for. It is recorded only when the loaded picture really has the
    // reduced size; otherwise full and reduction keep their initial values and no false scale is
    // passed on.
    if (h.width == reduced.width && h.height == reduced.height) {
        read.photo.full = scale.full;
        read.photo.reduction = scale.reduction;
    }
    return read;
}

// Fills reads so that reads[i] belongs to paths[i], and returns how many photos were tried,
// failures included.
int CLayoutEditor::ReadPhotosAhead(const std::vector<std::string>& paths, HWND bar,
                                   std::vector<ReadAhead>& reads) const {
    reads.clear();
    reads.resize(paths.size());
    std::vector<size_t> wanted;
    const size_t freeSlots = static_cast<size_t>(FreeSlots());
    // Stops at the number of free slots: with ten files dropped and three slots free, only the
    // first three files are read. Folders and missing paths are left to AddPhoto.
    for (size_t i = 0; i < paths.size(); ++i)
        if (wanted.size() < freeSlots && FileType(paths[i].c_str()) == kPathFile)
            wanted.push_back(i);
    if (wanted.empty()) return 0;
    // Read once before the threads start, so they share a plain number and do not each go to the
    // settings.
    const int frameWidth = PhotoPanelDefaults::Read(settings_).frameWidth;
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    // Each thread takes the next photo until none is left; one that fails
    // (a plug-in's kind among them) is read again when it is pinned.
    const auto readAll = [&](bool showProgress) {
        // The atomic increment hands each index out once. With three photos, the thread that draws
        // 3 or more stops.
        for (size_t at; (at = next++) < wanted.size();) {
            try {
                // Each thread writes only the element whose index it drew, and reads is not
                // resized meanwhile, so no lock is needed.
                reads[wanted[at]] = ReadPhoto(paths[wanted[at]].c_str(), frameWidth, nullptr);
            } catch (const std::exception&) {
                // Turning the exception into a code keeps the failure to this one photo, and the
                // thread goes on with the next.
                reads[wanted[at]].code = kLoadNoMemory;
            }
            ++done;
            // done counts the photos finished by all threads, so the one that moves the bar shows
            // the common progress.
            if (showProgress) SetBarPosition(bar, done);
        }
        return true;
    };
    // hardware_concurrency may return 0, which the clamp turns into 1. With 16 cores and five
    // photos, 8 is cut to 5, less one for the caller's own share: four helpers. A single photo
    // needs none.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostReadingThreads);
    HelperThreads helpers(static_cast<int>(std::min<size_t>(threads, wanted.size())) - 1);
    helpers.Share(helpers.Count(), [&] { return readAll(false); }, [&] { readAll(true); });
    return static_cast<int>(wanted.size());
}

// A failed conversion has shown its own message; the picture then goes on as loaded.
bool CLayoutEditor::PinPicture(int slot, const char* path, PanelPicture photo) {
    CPhotoPanel& panel = *slots_[slot];
    panel.path = path;
    if (!photo.picture.IsWorkingForm()) {
        const fw::WindowDc screen(nullptr);
        loader_.ConvertPackedTo24(m_hWnd, screen.Get(), photo.picture);
    }
    const int created = panel.CreatePanel(slot, std::move(photo), gridStep_, PhotoPanelDefaults::Read(settings_));
    if (created == CPhotoPanel::kCreated) return true;
    // Clears what a failed CreatePanel may have left, so that the slot can be used again.
    panel.RemovePanel();
    if (created == CPhotoPanel::kNoWindow)
        ShowMessage(m_hWnd, text::kEditorPanelWindowFailed, MessageKind::Warning);
    else
        ShowMessage(m_hWnd, Formatted(text::kEditorPictureFailed, path).c_str(), MessageKind::Warning);
    return false;
}

// Whether or not a window could be opened, the path was taken.
bool CLayoutEditor::OpenCatalogue(const char* path, CatalogueKind kind) {
    catalogues_->OpenCatalogue(path, kind, catalogueRules_);
    return true;
}

void CLayoutEditor::OnDropFiles(HDROP drop) {
    const CWaitCursor wait;
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<std::string> paths;
    for (UINT i = 0; i < count; ++i) {
        // Each name read whole, however long: a cut one could name another file.
        const UINT length = DragQueryFileA(drop, i, nullptr, 0);
        // One byte more than the name, for the terminator DragQueryFile writes; the resize below
        // removes it again.
        std::string path(length + 1, '\0');
        if (length > 0 && DragQueryFileA(drop, i, path.data(), length + 1) == length) {
            path.resize(length);
            paths.push_back(std::move(path));
        }
    }
    // Frees the drop handle, so all names must have been copied before this point.
    DragFinish(drop);
    {
        // The block ends the progress dialog's life before the editor is brought back to the
        // front.
        CProgressDlg progress(text::kEditorDropLoading, m_hWnd);
        SetBarRange(progress.Bar(), static_cast<int>(paths.size()));
        std::vector<ReadAhead> reads;
        const int readAhead = ReadPhotosAhead(paths, progress.Bar(), reads);
        for (size_t i = 0; i < paths.size(); ++i) {
            // Keeps the bar from moving backwards after the read-ahead. With five paths and three
            // read ahead it stays at 3 for the first three, then goes to 4 and 5.
            SetBarPosition(progress.Bar(), std::max(static_cast<int>(i) + 1, readAhead));
            // The first path not taken ends the drop, so full slots, for example, are reported
            // once and not for each remaining file.
            if (!AddPhoto(paths[i].c_str(), &reads[i])) break;
        }
    }
    // Going to the bottom takes the window out of the topmost group, so the next call enters it
    // anew, above the other topmost windows.
    SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TakeForeground(m_hWnd);
}

void CLayoutEditor::RenumberRanks() {
    // The shared function works on plain arrays, so ranks are copied out, renumbered and copied
    // back. A slot without a panel goes in as unused with rank 0.
    int ranks[kPhotoSlots] = {};
    bool inUse[kPhotoSlots] = {};
    for (int slot = 0; slot < kPhotoSlots; ++slot) {
        inUse[slot] = slots_[slot] && slots_[slot]->InUse();
        ranks[slot] = slots_[slot] ? slots_[slot]->rank : 0;
    }
    ::RenumberRanks(ranks, inUse, kPhotoSlots);
    for (int slot = 0; slot < kPhotoSlots; ++slot)
        if (slots_[slot]) slots_[slot]->rank = ranks[slot];
}

void CLayoutEditor::RaiseToFront() const {
    for (const auto& panel : slots_) {
        // Only the photo of rank 1 is raised. The editor is placed after it, so the toolbar ends
        // up above the photo.
        if (!panel || !panel->InUse() || panel->rank != 1) continue;
        panel->RaiseWithoutActivating();
        break;
    }
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CLayoutEditor::OnCommand(UINT id, UINT code, HWND control) {
    switch (id) {
    case ID_PHOTO_FOCUSED: RenumberRanks(); return true;
    case ID_PHOTO_SENT_BACK:
        // The ranks must be renumbered first, because RaiseToFront looks for the panel that now
        // has rank 1.
        RenumberRanks();
        RaiseToFront();
        return true;
    case ID_EDITOR_COMPOSE: Compose(); return true;
    case ID_EDITOR_BULK_EDIT: EditAllPhotos(); return true;
    case ID_EDITOR_BACKGROUND:
    case ID_EDITOR_BACKGROUND_KEY: EditBackground(); return true;
    case ID_EDITOR_EXIT: Exit(); return true;
    default: return CDialog::OnCommand(id, code, control);
    }
}

// A press in the client area drags the window; one on its caption or border raises the photos first.
LRESULT CLayoutEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN: MoveByClientPress(m_hWnd, lParam); return 0;
    // Breaks instead of returning, so the base class still gets the press and the caption drag
    // works as usual.
    case WM_NCLBUTTONDOWN: RaiseToFront(); break;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_EDITOR_PICTURE:
        // Only a path one of the editor's own catalogues is sending is read.
        if (IsCataloguePathBeingSent(wParam)) {
            const char* sent = reinterpret_cast<const char*>(wParam);
            // Copies at most kPathBytes - 1 characters, so a text without a terminator is not read
            // past that limit. AddPhoto then works on its own copy, even while a message box is
            // open.
            const std::string path(sent, strnlen(sent, kPathBytes - 1));
            AddPhoto(path.c_str());
        }
        return 0;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Composition lets other messages through while it captures the desktop: a
// second compose command meanwhile is dropped.
void CLayoutEditor::Compose() {
    RaiseToFront();
    if (AnyBusy() || composing_) return;
    composing_ = true;
    const std::unique_ptr<CAlbumComposer> composer = MakeComposer();
    const bool composed = composer->Compose(slots_, background_) == CAlbumComposer::Result::Composed;
    composing_ = false;
    // Any other result leaves the editor open with its photos, so the user can try again.
    if (composed) CloseEditor();
}

std::unique_ptr<CAlbumComposer> CLayoutEditor::MakeComposer() { return std::make_unique<CAlbumComposer>(m_hWnd); }

void CLayoutEditor::EditBackground() {
    RaiseToFront();
    if (AnyBusy()) return;
    // The dialog gets copies, so a cancel leaves the background and step as they were.
    AlbumBackground background = background_;
    int gridStep = gridStep_;
    if (!AskBackground(background, gridStep)) return;
    background_ = background;
    gridStep_ = gridStep;
    // Photos already pinned take the new step now; later ones get it from gridStep_ in PinPicture.
    for (const auto& panel : slots_)
        if (panel && panel->InUse()) panel->gridStep = gridStep_;
}

bool CLayoutEditor::AskBackground(AlbumBackground& background, int& gridStep) {
    CBackgroundDlg dialog(m_hWnd, background, gridStep);
    if (dialog.DoModal() != IDOK) return false;
    background = dialog.background;
    gridStep = dialog.gridStep;
    return true;
}

void CLayoutEditor::EditAllPhotos() {
    RaiseToFront();
    if (AnyBusy()) return;
    if (!AnyInUse()) {
        ShowMessage(m_hWnd, text::kEditorNoPhoto, MessageKind::Warning);
        return;
    }
    BulkEditMemory memory = bulkEdit_;
    if (!AskBulkEdit(memory)) return;
    // Kept before it is applied, so the next opening shows these values even if the arrangement
    // fails.
    bulkEdit_ = memory;
    ApplyBulkEdit(memory);
}

bool CLayoutEditor::AskBulkEdit(BulkEditMemory& memory) {
    CBulkEditDlg dialog(m_hWnd, memory);
    if (dialog.DoModal() != IDOK) return false;
    memory = dialog.memory;
    return true;
}

// Every photo in slot order: its frame, its percent, its size and a repaint; then the arrangement.
void CLayoutEditor::ApplyBulkEdit(const BulkEditMemory& memory) {
    if (!memory.changeSize && !memory.changeFrame && !memory.arrange) return;
    const CWaitCursor wait;
    if (memory.changeSize || memory.changeFrame) {
        for (const auto& panel : slots_) {
            if (!panel || !panel->InUse()) continue;
            if (memory.changeFrame) {
                panel->frameColour = memory.frameColour;
                panel->frameWidth = memory.frameWidth;
            }
            if (memory.changeSize) panel->SetPercent(memory.percent);
            // Runs after both frame and percent are set, so one pass takes in both changes.
            panel->ApplySize();
            InvalidateRect(panel->m_hWnd, nullptr, FALSE);
        }
    }
    // The frame width serves as the gap even when the frames themselves were not changed.
    // ArrangeToFill comes last, so it works on the sizes set above.
    if (memory.arrange && !ArrangeToFill(slots_, ScreenSize(), memory.frameWidth))
        ShowMessage(m_hWnd, text::kEditorArrangeFailed, MessageKind::Warning);
}

void CLayoutEditor::Exit() {
    RaiseToFront();
    // A busy photo is reported here instead of being ignored, and with no photo pinned there is
    // nothing to discard, so no question is asked.
    if (AnyBusy()) {
        ShowMessage(m_hWnd, text::kEditorBusy, MessageKind::Information);
        return;
    }
    if (AnyInUse() && !AskYesNo(m_hWnd, text::kEditorDiscard)) return;
    CloseEditor();
}

void CLayoutEditor::CloseEditor() {
    if (closing_) return;
    // Set before any teardown, so a second call made while panels and catalogues close returns at
    // once.
    closing_ = true;
    KillTimer(IDT_EDITOR_BUTTONS);
    for (const auto& panel : slots_)
        if (panel && panel->InUse()) panel->RemovePanel();
    // The catalogues were given loader_, so they are closed before its plug-ins are freed.
    catalogues_->CloseAll();
    loader_.FreePlugins(CImageLoader::kAllSlots);
    // For the next opening only: a failed write is not worth holding the user.
    StoreWindowPlacement(m_hWnd, settings_, settings::kInputWindowData);
    CWinApp* app = AfxGetApp();
    // The main window is handed back before the dialog ends, and only if the editor holds that
    // role.
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = handBack_;
    EndDialog(IDOK);
}

// Also runs after CloseEditor, so RemovePanel and CloseAll must bear a second call, and
// RemovePanel one on panels that are not in use. The hand-back then does nothing, as the main
// window is no longer this one.
void CLayoutEditor::OnDestroy() {
    KillTimer(IDT_EDITOR_BUTTONS);
    for (const auto& panel : slots_)
        if (panel) panel->RemovePanel();
    catalogues_->CloseAll();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = handBack_;
    CDialog::OnDestroy();
}
