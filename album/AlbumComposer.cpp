#include "album/AlbumComposer.h"

#include <algorithm>
#include <vector>

#include "album/AlbumCommentDlg.h"
#include "framework/Handles.h"
#include "framework/MessageBoxes.h"
#include "framework/WaitCursor.h"
#include "image/VirtualCanvas.h"
#include "resources/Texts.h"
#include "services/BarProgress.h"
#include "services/core/SettingsSchema.h"
#include "services/DesktopCapture.h"
#include "services/DualProgressDlg.h"
#include "services/SettingIO.h"
#include "services/ShellProbes.h"

namespace {

using Panels = std::vector<CPhotoPanel*>;

// The panels in use in drawing order: the back one (largest rank) first and
// the front one last, slots in ascending order within a rank.
Panels DrawingOrder(const PhotoSlots& slots) {
    Panels panels;
    for (const auto& panel : slots)
        if (panel && panel->InUse()) panels.push_back(panel.get());
    std::stable_sort(panels.begin(), panels.end(),
                     [](const CPhotoPanel* a, const CPhotoPanel* b) { return a->rank > b->rank; });
    return panels;
}

void FillCanvas(HDC canvas, SIZE screen, COLORREF colour) {
    const fw::Brush brush(CreateSolidBrush(colour));
    const RECT all{0, 0, screen.cx, screen.cy};
    if (brush) FillRect(canvas, &all, brush.Get());
}

// Lets the windows a temporary window covered repaint.
void DispatchPending() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

// One composition from the comment on: the progress window and the main
// bar's position, the canvas and the pixel copy.
class CAlbumComposer::Run {
public:
    Run(CAlbumComposer& composer, int photos) : composer_(composer), progress_(composer.editor_) {
        Show(text::kComposePreparing);
        SetBarRange(progress_.UpperBar(), BarRange(photos));
        Set(0);
    }

    Result Compose(const Panels& panels, const AlbumBackground& background, const std::string& comment) {
        PackedDib pixels = Paint(panels, background);
        if (!pixels) return Result::Failed;
        Advance();  // the canvas and its device contexts are gone
        return SaveAndInstall(std::move(pixels), comment);
    }

private:
    void Show(const char* stepText) { SetWindowTextA(progress_.Text(), stepText); }
    void Set(int position) { composer_.MoveBar(progress_, position); }
    // Sets the next step's position and moves it on by one.
    void Advance() { Set(next_++); }
    Result Fail(const char* message) {
        ShowMessage(composer_.editor_, message, MessageKind::Warning);
        return Result::Failed;
    }

    // The screen's picture in a new block: the background with every photo
    // on it. Empty after a failure, whose message was shown.
    PackedDib Paint(const Panels& panels, const AlbumBackground& background) {
        const CSettingIO stored;
        const bool interpolate = stored.Read(settings::kPhotoInterpolation) == 1;
        // Read like every composition reads it, though the picture does not depend on it.
        stored.Read(settings::kWallpaperInterpolation);
        const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        Set(1);
        const fw::WindowDc screenDc(composer_.editor_);
        if (!screenDc) {
            Fail(canvas_text::kWallpaper.noDevice);
            return {};
        }
        depth_ = GetDeviceCaps(screenDc.Get(), BITSPIXEL);
        Set(2);
        CVirtualCanvas canvas(canvas_text::kWallpaper);
        if (!canvas.OpenOn(screenDc.Get(), composer_.editor_, screen.cx, screen.cy)) return {};
        for (int position : {3, 4, 5}) Set(position);
        PaintBackground(canvas.Dc(), screen, background);
        DrawPhotos(canvas.Dc(), panels, interpolate);
        Advance();
        Show(text::kComposePixels);
        PackedDib pixels = canvas.Snapshot();
        if (!pixels) return {};
        Advance();  // allocated and zeroed
        Advance();  // the rows read
        return pixels;
    }

    void PaintBackground(HDC canvas, SIZE screen, const AlbumBackground& background) {
        Show(text::kComposeBackground);
        const COLORREF colour =
            background.mode == AlbumBackground::kOwnColour ? background.colour : GetSysColor(COLOR_BACKGROUND);
        Set(6);
        FillCanvas(canvas, screen, colour);
        Set(7);
        if (background.mode != AlbumBackground::kOverWallpaper) return;
        // A desktop that cannot be shown shows its colour.
        if (!CaptureDesktop(canvas, screen.cx, screen.cy)) FillCanvas(canvas, screen, colour);
        Set(8);
        DispatchPending();
    }

    // Back to front, each photo moving the main bar ten steps on.
    void DrawPhotos(HDC canvas, const Panels& panels, bool interpolate) {
        Show(text::kComposePhotos);
        Set(9);
        BarProgress photoBar(progress_.LowerBar());
        for (CPhotoPanel* panel : panels) {
            panel->DrawOnto(canvas, interpolate, &photoBar);
            SetBarPosition(progress_.LowerBar(), 0);
            Set(next_);
            next_ += 10;
        }
    }

    Result SaveAndInstall(PackedDib pixels, const std::string& comment) {
        Show(text::kComposeAlbum);
        const AlbumStore& store = composer_.store_;
        const StorePaths paths = store.BuildStorePaths();
        Advance();
        char written[kPathBytes] = {};
        const AlbumWriteResult result =
            store.WriteAlbum(paths.newAlbumFile, comment.c_str(), depth_, pixels.Header(), pixels.Bits(), written,
                             [this](AlbumWriteStage stage) {
                                 Advance();
                                 if (stage == AlbumWriteStage::HeaderWritten) Show(text::kComposeCompressing);
                             });
        if (result == AlbumWriteResult::NotCreated) return Fail(text::kComposeAlbumFileFailed);
        if (result == AlbumWriteResult::BodyNotWritten) return Fail(text::kComposeCompressFailed);
        composer_.albumPath_ = written;
        pixels = PackedDib();
        Advance();
        Show(text::kComposeInstalling);
        if (!store.ApplyAlbumAsWallpaper(written)) return Fail(text::kComposeWallpaperFileFailed);
        Show(text::kComposeDone);
        Advance();
        return Result::Composed;
    }

    CAlbumComposer& composer_;
    CDualProgressDlg progress_;
    int next_ = 10;  // the main bar's next position from the first photo on
    int depth_ = 0;  // the screen's bits per pixel
};

CAlbumComposer::CAlbumComposer(HWND editor) : CAlbumComposer(editor, AlbumStore()) {}

CAlbumComposer::CAlbumComposer(HWND editor, const AlbumStore& store) : editor_(editor), store_(store) {}

CAlbumComposer::Result CAlbumComposer::Compose(const PhotoSlots& slots, const AlbumBackground& background) {
    albumPath_.clear();
    if (background.mode == AlbumBackground::kOverWallpaper && IsActiveDesktop()) {
        ShowMessage(editor_, text::kComposeActiveDesktop, MessageKind::Warning);
        return Result::Stopped;
    }
    const Panels panels = DrawingOrder(slots);
    std::string comment;
    if (!AskComment(comment)) return Result::Stopped;
    const CWaitCursor wait;
    Run run(*this, static_cast<int>(panels.size()));
    return run.Compose(panels, background, comment);
}

bool CAlbumComposer::AskComment(std::string& comment) {
    CAlbumCommentDlg dialog(editor_);
    if (dialog.DoModal() != IDOK) return false;
    comment = dialog.comment;
    return true;
}

void CAlbumComposer::MoveBar(const CDualProgressDlg& progress, int position) {
    SetBarPosition(progress.UpperBar(), position);
}
