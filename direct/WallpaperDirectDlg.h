// CWallpaperDirectDlg: dialog 151, Wallpaper Direct. One picture file, given,
// dropped, handed over by a second start or opened in one of the dialog's
// catalogues, is decoded into the direct work file; its preview is fitted into
// the preview box and "壁紙化(&T)" installs it in one of five layouts. A folder
// or an archive opens a catalogue instead. It ends with 1 (with anything else
// when the picture given at opening failed) and hands the main-window role
// back as it goes.
#pragma once

#include <memory>
#include <string>

#include "direct/core/DirectLayouts.h"
#include "framework/Dialog.h"
#include "framework/PaintedFrame.h"
#include "image/ImageLoader.h"
#include "image/ShownPicture.h"
#include "image/VirtualDib.h"
#include "image/core/PreviewFit.h"
#include "resources/resource.h"
#include "services/CatalogueWindows.h"
#include "services/core/SettingsSchema.h"
#include "services/ProgressDlg.h"
#include "services/SettingIO.h"
#include "services/StoreLocation.h"

class CWallpaperDirectDlg : public CDialog {
public:
    // makeCatalogues: the catalogue windows' maker; picturePath: loaded at
    // opening (null or empty: none); handBack: the window that gets the
    // main-window role back as the dialog goes (null when started from the
    // command line); store: where the work and wallpaper files go.
    CWallpaperDirectDlg(CatalogueMaker makeCatalogues, const char* picturePath, CWnd* handBack,
                        CWnd* parent = nullptr, StoreLocation store = StoreLocation());

    // The picture shown: the work file once a picture was converted; empty without one.
    const std::string& PicturePath() const { return picturePath_; }
    // The preview picture's size now (resized once fitted with interpolation).
    SIZE PreviewSize() const { return preview_.GetSize(); }
    // The dialog's catalogue windows.
    CatalogueWindows& Catalogues() { return *catalogues_; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // Enter and "壁紙化(&T)": the picture becomes the wallpaper; the window stays.
    void OnOK() override;
    // Escape and "閉じる(&X)": closes the catalogues and ends with 1.
    void OnCancel() override;
    void OnDestroy() override;

private:
    void ReadSettings();
    // The picture path through the loader into the work file and the preview;
    // false when nothing could be shown or opened.
    bool LoadPicture();
    bool WriteWorkFile(const PackedDib& block, size_t length);
    void EnableApply(bool enabled);
    void RepaintPreview() const;
    // The preview box's client rectangle shrunk by one pixel.
    RECT PreviewInside() const;
    // Where a picture of that size goes in the preview box.
    PreviewPlacement PlaceInPreview(int width, int height) const;
    void PaintPreview(HDC dc);

    // The radio buttons' texts from the layout table.
    void NameLayouts() const;
    DirectLayout CheckedLayout() const;
    void ShowLayout() const;
    void MakeWallpaper();
    // The wallpaper file's new content for the layout; false when it was not written.
    bool WriteWallpaperFile(const char* wallpaperFile, DirectLayout layout) const;
    bool WriteComposed(const char* wallpaperFile, ScreenFill fit) const;

    void OnDropFiles(HDROP drop);
    BOOL OnCopyData(const COPYDATASTRUCT* data);
    void ComeToForeground() const;
    // The loading window of drops and handed-over pictures, shown: made at the
    // first, hidden between them.
    CProgressDlg& ShowLoadingWindow();

    std::string givenPath_;
    CWnd* handBack_;
    StoreLocation store_;
    CSettingIO settings_;
    CImageLoader loader_;
    std::unique_ptr<CatalogueWindows> catalogues_;
    CatalogueRules catalogueRules_;
    // The preview area: its frame, the desktop's colour inside, the picture fitted.
    CPaintedFrame previewArea_{[this](HWND, HDC dc) { PaintPreview(dc); }};
    std::string picturePath_;
    std::string workFile_;
    CVirtualDib preview_;
    CShownPicture shownPreview_;
    std::unique_ptr<CProgressDlg> loadingWindow_;
    bool pictureReady_ = false;
    bool previewFitted_ = false;
    bool interpolate_ = true;
    DirectLayout layout_ = DirectLayout::kCentre;
};
