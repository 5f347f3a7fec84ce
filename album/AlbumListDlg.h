// CAlbumListDlg: dialog 142, the album list mode. A report list of the
// stored albums (comment, size, created) sorted by a clicked column, a preview
// of the selected album, and buttons that make it the wallpaper, clear the
// wallpaper, save its picture in another format, change its comment and
// delete it. It ends with 1 and hands the main-window role back as it goes.
#pragma once

#include <string>
#include <vector>

#include "album/AlbumStore.h"
#include "album/core/AlbumListText.h"
#include "album/WallpaperExport.h"
#include "base/Geometry.h"
#include "framework/Dialog.h"
#include "framework/ImageList.h"
#include "framework/ListView.h"
#include "framework/PaintedFrame.h"
#include "image/ImageLoader.h"
#include "image/ShownPicture.h"
#include "image/VirtualDib.h"
#include "services/core/SettingsSchema.h"
#include "services/SettingIO.h"

class CAlbumListDlg : public CDialog {
public:
    // handBack: the window that gets the main-window role back as the dialog
    // goes (may be null); store: where the albums are.
    explicit CAlbumListDlg(CWnd* handBack = nullptr, AlbumStore store = AlbumStore());

    // How "保存(&S)" asks for the target file (a test answers it itself).
    ExportSaveChooser chooseExportTarget = RunSaveFileDialog;

    // The album the preview and the buttons act on; empty when none.
    const std::string& SelectedPath() const { return selectedPath_; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnNotify(NMHDR* header, LRESULT& result) override;
    void OnTimer(UINT_PTR id) override;
    // Enter and "壁紙化(&T)": the selected album becomes the wallpaper; the window stays.
    void OnOK() override;
    // Escape and "閉じる(&X)": ends with 1.
    void OnCancel() override;
    void OnDestroy() override;

private:
    void PrepareList();
    // Reads the albums and shows them, sorted as stored.
    void FillList();
    void AddRows();
    void AddEachRow();
    void SizeColumns() const;
    void SortRows();
    void OnColumnClick(int column);
    static int CALLBACK CompareRows(LPARAM first, LPARAM second, LPARAM self);

    int SelectedRow() const;
    // The entry of a list row; null for none.
    AlbumEntry* EntryOf(int row);
    // Takes the first selected row's album as the selected one and shows it.
    void TakeSelection();
    void OnKeySelectionTime();
    // The selection of a key whose timer has not fired yet, now.
    void TakePendingKeySelection();
    void EnableButtons() const;

    void LoadPreview();
    void RepaintPreview() const;
    void PaintPreview(HWND area, HDC dc);

    void ApplyAsWallpaper();
    void EraseWallpaper() const;
    void ChangeComment();
    void DeleteSelected();
    void SavePicture();

    void OnMinMaxInfo(MINMAXINFO& info) const;
    void FollowSize();

    CWnd* handBack_;
    AlbumStore store_;
    CSettingIO settings_;
    CImageLoader loader_;
    CListCtrl list_;
    CImageList rowImages_;
    // The preview area: its frame, the desktop's colour inside, the picture fitted.
    CPaintedFrame previewArea_{[this](HWND area, HDC dc) { PaintPreview(area, dc); }};
    std::vector<AlbumEntry> entries_;
    AlbumSortOrder order_;
    AnchorRow anchors_[10];
    bool anchorsRecorded_ = false;
    std::string selectedPath_;
    CVirtualDib preview_;
    CShownPicture shownPreview_;
    bool previewLoaded_ = false;
    bool previewScaled_ = false;
    bool keySelectionPending_ = false;
    bool previewOn_ = true;
    bool interpolate_ = true;
};
