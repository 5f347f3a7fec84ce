#include "direct/WallpaperDirectDlg.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "direct/core/HandOverPath.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "image/core/BmpCodec.h"
#include "image/core/LoadCode.h"
#include "image/core/PreviewFit.h"
#include "image/core/Resize.h"
#include "resources/Texts.h"
#include "services/FileProbes.h"
#include "services/PluginLoadProgress.h"
#include "services/ProgressDlg.h"
#include "services/SafeFileWrite.h"
#include "services/ShellProbes.h"
#include "services/WallpaperValues.h"
#include "services/WindowPlacement.h"

namespace {

// Posted to itself at opening, so that a catalogue the given folder or
// archive opened comes in front of the dialog once the dialog is shown.
constexpr UINT kRaiseCatalogues = WM_APP + 1;

// The radio buttons of the layout group, in DirectLayout order.
constexpr int kLayoutButtons[] = {IDC_DIRECT_CENTRE, IDC_DIRECT_TILE, IDC_DIRECT_STRETCH, IDC_DIRECT_KEEP_FIT,
                                  IDC_DIRECT_KEEP_FILL};

// The steps a dropped picture's progress bar counts.
enum DropStep { kDropStarted, kDropRead, kDropNameTaken, kDropLoaded, kDropPainted };
// The steps of a handed-over picture's progress bar.
enum HandOverStep { kHandOverStarted, kHandOverPathSet, kHandOverLoaded, kHandOverPainted };

// The tile flag and style the system shows a layout with; the composed
// layouts are installed centred.
struct SystemPlacement {
    int32_t tile;
    int32_t style;
};

SystemPlacement PlacementOf(DirectLayout layout) {
    switch (layout) {
    case DirectLayout::kTile: return {1, 0};
    case DirectLayout::kStretch: return {0, 2};
    default: return {0, 0};
    }
}

// Copies the whole of the file at path to the end of `to`.
bool CopyFileContent(const char* path, std::FILE* to) {
    std::FILE* from = std::fopen(path, "rb");
    if (!from) return false;
    std::vector<char> buffer(size_t{1} << 20);
    bool copied = true;
    size_t got = 0;
    while (copied && (got = std::fread(buffer.data(), 1, buffer.size(), from)) > 0)
        copied = std::fwrite(buffer.data(), 1, got, to) == got;
    copied = copied && !std::ferror(from);
    std::fclose(from);
    return copied;
}

// The wallpaper file as it was before a new one is written, to be put back
// when the system refuses the new one.
class PreviousWallpaperFile {
public:
    explicit PreviousWallpaperFile(const char* path) : path_(path) {
        std::FILE* file = std::fopen(path, "rb");
        if (!file) return;
        existed_ = true;
        std::vector<char> buffer(size_t{1} << 20);
        size_t got = 0;
        while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
            bytes_.insert(bytes_.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
        readWhole_ = !std::ferror(file);
        std::fclose(file);
    }

    // Writes the old content back, or removes the file when there was none.
    void PutBack() const {
        if (!existed_) {
            DeleteFileA(path_);
            return;
        }
        if (!readWhole_) return;
        SafeFileWrite file(path_);
        if (file.File() && std::fwrite(bytes_.data(), 1, bytes_.size(), file.File()) == bytes_.size()) file.Commit();
    }

private:
    const char* path_;
    bool existed_ = false;
    bool readWhole_ = false;
    std::vector<char> bytes_;
};

// A copy of a 24-bit picture fitted into the preview box by our own shrink,
// made on a thread of its own while the dialog writes the work file; none
// when it is not wanted, the picture fits as it is or the copy could not be made.
class PreviewFitting {
public:
    PreviewFitting(const PackedDib& picture, const PreviewPlacement& place, bool wanted) {
        if (!wanted || place.fits) return;
        const auto fit = [this, &picture, place] { AreaAverage(picture, place.width, place.height, fitted_, nullptr); };
        try {
            thread_ = std::thread(fit);
        } catch (const std::system_error&) {
            fit();  // no thread to be had: fitted here and now
        }
    }
    ~PreviewFitting() { Wait(); }
    PreviewFitting(const PreviewFitting&) = delete;
    PreviewFitting& operator=(const PreviewFitting&) = delete;

    PackedDib Take() {
        Wait();
        return std::move(fitted_);
    }

private:
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }

    PackedDib fitted_;
    std::thread thread_;
};

// Hides the loading window as the step that showed it ends.
class LoadingShown {
public:
    explicit LoadingShown(CProgressDlg& window) : window_(window) {}
    ~LoadingShown() { window_.Hide(); }
    LoadingShown(const LoadingShown&) = delete;
    LoadingShown& operator=(const LoadingShown&) = delete;
    HWND Bar() const { return window_.Bar(); }

private:
    CProgressDlg& window_;
};

}  // namespace

CWallpaperDirectDlg::CWallpaperDirectDlg(CatalogueMaker makeCatalogues, const char* picturePath, CWnd* handBack,
                                         CWnd* parent, StoreLocation store)
    : CDialog(IDD_DIRECT, parent), givenPath_(picturePath ? picturePath : ""), handBack_(handBack), store_(store),
      catalogues_(makeCatalogues(*this, WM_DIRECT_PICTURE, loader_)) {}

BOOL CWallpaperDirectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcons(IDI_PINWALL);
    RestoreWindowPlacement(m_hWnd, settings_, settings::kDirectWindowData);
    RaiseWithoutActivating();
    previewArea_.SubclassDlgItem(IDC_DIRECT_PREVIEW, *this);
    DragAcceptFiles(m_hWnd, TRUE);
    NameLayouts();
    EnableApply(false);
    ReadSettings();

    CPluginLoadProgress progress(settings_, givenPath_.empty() ? text::kDirectPluginsPreparing : text::kDirectLoading,
                                 m_hWnd);
    progress.Load(loader_);
    if (!givenPath_.empty()) {
        picturePath_ = givenPath_;
        if (!LoadPicture()) {
            progress.Close();
            EndDialog(IDCANCEL);
            return TRUE;
        }
    }
    progress.ShowEnd();
    RepaintPreview();
    EnableApply(pictureReady_);
    ShowLayout();
    progress.Close();
    if (catalogues_->OpenCount() > 0) PostMessage(kRaiseCatalogues);
    return TRUE;
}

void CWallpaperDirectDlg::ReadSettings() {
    layout_ = DirectLayoutFromSetting(settings_.Read(settings::kDirectLayout));
    interpolate_ = settings_.Read(settings::kDirectPreviewInterpolation) == 1;
    catalogueRules_.separateMode = settings_.Read(settings::kDirListSeparateMode) == 1;
    catalogueRules_.newWindow = settings_.Read(settings::kDirListNewWindow) == 1;
}

bool CWallpaperDirectDlg::LoadPicture() {
    EnableApply(false);
    const PathType type = FileType(picturePath_.c_str());
    if (type == kPathMissing) {
        ShowMessage(m_hWnd, text::kDirectPathNotFound, MessageKind::Warning);
        return false;
    }
    if (type == kPathFolder) {
        catalogues_->OpenCatalogue(picturePath_.c_str(), CatalogueKind::Folder, catalogueRules_);
        return true;
    }
    PackedDib block;
    const int64_t loaded = loader_.Load(picturePath_.c_str(), block, 0);
    if (loaded == kLoadArchive) {
        catalogues_->OpenCatalogue(picturePath_.c_str(), CatalogueKind::Archive, catalogueRules_);
        return true;
    }
    if (loaded < 0) {
        picturePath_.clear();
        CImageLoader::ShowLoadError(m_hWnd, loaded);
        return false;
    }
    shownPreview_.Forget();
    preview_.Release();
    // Another depth is fitted at the first paint, once drawn in 24 bits.
    PreviewFitting fitting(block, PlaceInPreview(block.Header().width, block.Header().height),
                           interpolate_ && block.IsWorkingForm());
    if (!WriteWorkFile(block, static_cast<size_t>(loaded))) {
        picturePath_.clear();
        ShowMessage(m_hWnd, text::kDirectFileFailed, MessageKind::Warning);
        return false;
    }
    picturePath_ = workFile_;
    // The block is what the work file holds after its file header: the preview
    // takes it, or its fitted copy, instead of reading the file back.
    PackedDib fitted = fitting.Take();
    const bool fittedNow = static_cast<bool>(fitted);
    const fw::WindowDc dc(m_hWnd);
    if (!preview_.Attach(fittedNow ? std::move(fitted) : std::move(block), dc.Get())) return false;
    if (fittedNow) preview_.SaveSpare();
    pictureReady_ = true;
    EnableApply(true);
    previewFitted_ = fittedNow || !interpolate_;
    return true;
}

// The picture as a BMP file in the album folder, complete or not at all: a
// failed write removes it. It is written in place, not through a temporary
// file moved over it: nothing reads it meanwhile, a failure leaves no picture
// that the old file would still serve, and moving a new file of a photo's
// size over the old one costs the file system a flush of it first.
bool CWallpaperDirectDlg::WriteWorkFile(const PackedDib& block, size_t length) {
    const StorePaths paths = store_.BuildStorePaths();
    if (paths.directFile[0] == '\0') return false;
    workFile_ = paths.directFile;
    return WriteBmp(paths.directFile, block, length);
}

void CWallpaperDirectDlg::EnableApply(bool enabled) {
    if (!enabled) pictureReady_ = false;
    ::EnableWindow(GetDlgItem(IDC_DIRECT_APPLY), enabled);
}

void CWallpaperDirectDlg::RepaintPreview() const {
    InvalidateRect(previewArea_.m_hWnd, nullptr, FALSE);
    UpdateWindow(previewArea_.m_hWnd);
}

RECT CWallpaperDirectDlg::PreviewInside() const {
    RECT inside{};
    ::GetClientRect(previewArea_.m_hWnd, &inside);
    InflateRect(&inside, -1, -1);
    return inside;
}

PreviewPlacement CWallpaperDirectDlg::PlaceInPreview(int width, int height) const {
    const RECT inside = PreviewInside();
    return FitPreview(inside.right, inside.bottom, width, height);
}

void CWallpaperDirectDlg::PaintPreview(HDC dc) {
    if (!IsWindowVisible()) return;
    const RECT inside = PreviewInside();
    const fw::Brush background(CreateSolidBrush(GetSysColor(COLOR_BACKGROUND)));
    FillRect(dc, &inside, background.Get());
    const SIZE size = preview_.GetSize();
    if (picturePath_.empty() || size.cx <= 0 || size.cy <= 0) return;
    const PreviewPlacement place = PlaceInPreview(size.cx, size.cy);
    if (!previewFitted_) {
        // Once: later paints draw the fitted copy.
        previewFitted_ = true;
        if (place.fits || preview_.Resize(place.width, place.height)) preview_.SaveSpare();
    }
    shownPreview_.Draw(dc, preview_, place.left, place.top, place.width, place.height,
                       interpolate_ ? ShownScaling::Interpolated : ShownScaling::Stretched);
}

DirectLayout CWallpaperDirectDlg::CheckedLayout() const {
    for (size_t i = 0; i < std::size(kLayoutButtons); ++i)
        if (IsDlgButtonChecked(m_hWnd, kLayoutButtons[i]) == BST_CHECKED)
            return DirectLayoutFromSetting(static_cast<int>(i));
    return DirectLayout::kCentre;
}

void CWallpaperDirectDlg::NameLayouts() const {
    int count = 0;
    const DirectLayoutEntry* entries = DirectLayouts(count);
    for (int i = 0; i < count; ++i)
        SetDlgItemText(kLayoutButtons[static_cast<int>(entries[i].layout)], entries[i].name);
}

void CWallpaperDirectDlg::ShowLayout() const {
    CheckRadioButton(m_hWnd, kLayoutButtons[0], kLayoutButtons[std::size(kLayoutButtons) - 1],
                     kLayoutButtons[static_cast<int>(layout_)]);
}

void CWallpaperDirectDlg::OnOK() { MakeWallpaper(); }

// A failure leaves the wallpaper file and the installed wallpaper as they were.
void CWallpaperDirectDlg::MakeWallpaper() {
    if (!pictureReady_) return;
    const CWaitCursor wait;
    layout_ = CheckedLayout();
    const StorePaths paths = store_.BuildStorePaths();
    bool done = false;
    if (paths.wallpaperFile[0] != '\0') {
        const PreviousWallpaperFile previous(paths.wallpaperFile);
        if (WriteWallpaperFile(paths.wallpaperFile, layout_)) {
            if (IsActiveDesktop()) EraseWallpaper();
            WallpaperInfo info{};
            std::strcpy(info.path, paths.wallpaperFile);
            const SystemPlacement placement = PlacementOf(layout_);
            info.tile = placement.tile;
            info.style = placement.style;
            done = InstallWallpaper(info);
            if (!done) previous.PutBack();
        }
    }
    if (!done) ShowMessage(m_hWnd, text::kDirectWallpaperFailed, MessageKind::Warning);
}

bool CWallpaperDirectDlg::WriteWallpaperFile(const char* wallpaperFile, DirectLayout layout) const {
    ScreenFill fit = ScreenFill::kInside;
    if (ComposedFit(layout, fit)) return WriteComposed(wallpaperFile, fit);
    SafeFileWrite file(wallpaperFile);
    return file.File() && CopyFileContent(workFile_.c_str(), file.File()) && file.Commit();
}

// The work file's picture laid out on a screen-sized one in the desktop colour.
bool CWallpaperDirectDlg::WriteComposed(const char* wallpaperFile, ScreenFill fit) const {
    PackedDib picture;
    if (ReadBmp(workFile_.c_str(), 0, nullptr, 0, picture) < 0) return false;
    if (picture.Header().bitCount != 24) {
        const fw::WindowDc dc(m_hWnd);
        if (!loader_.ConvertPackedTo24(m_hWnd, dc.Get(), picture)) return false;
    }
    PackedDib screen;
    if (ComposeOnScreen(picture, fit, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                        GetSysColor(COLOR_BACKGROUND), screen, nullptr) != ComposeCode::kComposed)
        return false;
    picture = PackedDib();
    SafeFileWrite file(wallpaperFile);
    return file.File() && WriteBmp(nullptr, screen, screen.Length(), file.File()) && file.Commit();
}

CProgressDlg& CWallpaperDirectDlg::ShowLoadingWindow() {
    if (loadingWindow_)
        loadingWindow_->ShowAgain();
    else
        loadingWindow_ = std::make_unique<CProgressDlg>(text::kDirectLoading, m_hWnd);
    return *loadingWindow_;
}

void CWallpaperDirectDlg::OnDropFiles(HDROP drop) {
    const LoadingShown progress(ShowLoadingWindow());
    const HWND bar = progress.Bar();
    SetBarRange(bar, kDropPainted);
    SetBarPosition(bar, kDropStarted);
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    char first[kPathBytes] = {};
    const bool named = count > 0 && DragQueryFileA(drop, 0, first, sizeof first) > 0;
    DragFinish(drop);
    SetBarPosition(bar, kDropRead);
    if (!named) return;
    picturePath_ = first;
    SetBarPosition(bar, kDropNameTaken);
    LoadPicture();
    SetBarPosition(bar, kDropLoaded);
    RepaintPreview();
    SetBarPosition(bar, kDropPainted);
}

// Only a path text of a second start is taken: data word 0, at most a path's
// bytes with its terminating zero among them. It is copied before it is used.
BOOL CWallpaperDirectDlg::OnCopyData(const COPYDATASTRUCT* data) {
    if (!data || data->dwData != 0 || !IsAcceptablePathPayload(data->lpData, data->cbData)) return FALSE;
    const std::string handed(static_cast<const char*>(data->lpData));
    ComeToForeground();
    const std::string path = PathFromHandOverText(handed.c_str());
    if (path.empty()) return TRUE;
    const LoadingShown progress(ShowLoadingWindow());
    const HWND bar = progress.Bar();
    SetBarRange(bar, kHandOverPainted);
    SetBarPosition(bar, kHandOverStarted);
    picturePath_ = path;
    SetBarPosition(bar, kHandOverPathSet);
    LoadPicture();
    SetBarPosition(bar, kHandOverLoaded);
    RepaintPreview();
    SetBarPosition(bar, kHandOverPainted);
    return TRUE;
}

void CWallpaperDirectDlg::ComeToForeground() const {
    TakeForeground(m_hWnd);
    RaiseWithoutActivating();
}

bool CWallpaperDirectDlg::OnCommand(UINT id, UINT code, HWND control) {
    if (id == IDC_DIRECT_ERASE && code == BN_CLICKED) {
        const CWaitCursor wait;
        EraseWallpaper();
        return true;
    }
    return CDialog::OnCommand(id, code, control);
}

void CWallpaperDirectDlg::OnCancel() {
    catalogues_->CloseAll();
    EndDialog(IDOK);
}

void CWallpaperDirectDlg::OnDestroy() {
    catalogues_->CloseAll();
    if (!workFile_.empty()) DeleteFileA(workFile_.c_str());
    // The window's state for the next opening; a failed write only means it
    // opens as it would the first time, which is no reason to hold the user.
    StoreWindowPlacement(m_hWnd, settings_, settings::kDirectWindowData);
    settings_.Write(settings::kDirectLayout, static_cast<int>(layout_));
    shownPreview_.Forget();
    loadingWindow_.reset();
    preview_.Release();
    loader_.FreePlugins(CImageLoader::kAllSlots);
    CWinApp* app = AfxGetApp();
    if (handBack_ && app && app->m_pMainWnd == this) app->m_pMainWnd = handBack_;
    CDialog::OnDestroy();
}

LRESULT CWallpaperDirectDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_COPYDATA: return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case kRaiseCatalogues:
        // The modal loop shows the dialog only once it is idle, which may be after this.
        ShowWindow(SW_SHOW);
        catalogues_->RaiseOpen();
        return 0;
    case WM_DIRECT_PICTURE:
        if (IsCataloguePathBeingSent(wParam)) {
            const char* path = reinterpret_cast<const char*>(wParam);
            picturePath_.assign(path, strnlen(path, kPathBytes - 1));
            LoadPicture();
            RepaintPreview();
        }
        return 0;
    case WM_MOVE: {
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        RepaintPreview();
        return result;
    }
    default: return CDialog::WindowProc(message, wParam, lParam);
    }
}
