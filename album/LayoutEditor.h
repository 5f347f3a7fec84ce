// CLayoutEditor: the album layout editor, a small top-most tool window with a
// toolbar (compose, bulk edit, background, exit) while up to twenty photos lie
// on the desktop as panels where they will lie in the wallpaper. Pictures come
// dropped on it or sent from its catalogues; folders and archives open a
// catalogue. It keeps the panels' stacking ranks, the album's background and
// the bulk edit's memory, hands the layout to composition and ends with 1,
// handing the main-window role back as it goes.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "album/AlbumBackground.h"
#include "album/AlbumComposer.h"
#include "album/BulkEditDlg.h"
#include "album/PhotoSlots.h"
#include "framework/Dialog.h"
#include "framework/ToolBar.h"
#include "image/ImageLoader.h"
#include "resources/resource.h"
#include "services/CatalogueWindows.h"
#include "services/SettingIO.h"

class CLayoutEditor : public CDialog {
public:
    // makeCatalogues: the catalogue windows' maker; handBack: the window that
    // gets the main-window role back as the editor closes (may be null); it
    // owns every photo panel.
    explicit CLayoutEditor(CatalogueMaker makeCatalogues, CWnd* handBack = nullptr);
    ~CLayoutEditor() override;

    // Pins the picture at path in the first free slot, or opens a catalogue
    // for a folder or an archive. False, with its message shown, when the
    // path is missing, every slot is taken or the picture cannot be shown.
    bool AddPhoto(const char* path);

    // What tests look at.
    PhotoSlots& Slots() { return slots_; }
    const AlbumBackground& Background() const { return background_; }
    int GridStep() const { return gridStep_; }
    const BulkEditMemory& BulkEdit() const { return bulkEdit_; }
    CatalogueWindows& Catalogues() { return *catalogues_; }
    const CToolBar& ToolBar() const { return toolBar_; }
    bool IgnoresWallpaperPosition() const { return ignoreWallpaperPosition_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    // Enter composes; Escape and closing the window exit with their questions.
    void OnOK() override { Compose(); }
    void OnCancel() override { Exit(); }
    void OnDestroy() override;

    // The modal dialogs; true on OK with the values chosen.
    virtual bool AskBackground(AlbumBackground& background, int& gridStep);
    virtual bool AskBulkEdit(BulkEditMemory& memory);
    // The composition the compose command runs.
    virtual std::unique_ptr<CAlbumComposer> MakeComposer();

private:
    bool CreateToolBar();
    void FitToToolBar();
    void ReadSettings();
    void LoadPlugins();
    void UpdateButtons() const;
    bool AnyInUse() const;
    bool AnyBusy() const;

    bool OpenCatalogue(const char* path, CatalogueKind kind);
    int FirstFreeSlot() const;
    int FreeSlots() const;
    // A photo read ahead of its pinning: a JPEG at the reduction its start size needs.
    struct ReadAhead {
        int64_t code = kLoadNoPlugin;  // the block length, or a load code (such a photo is read again)
        PanelPicture photo;
    };
    // AddPhoto with the photo already read when ahead is given.
    bool AddPhoto(const char* path, ReadAhead* ahead);
    // The photo at path, a JPEG read at the reduction its start size with a
    // frame of frameWidth needs; by the loader (with its plug-ins) when
    // given, else by the native readers alone, which any thread may call.
    static ReadAhead ReadPhoto(const char* path, int frameWidth, const CImageLoader* loader);
    // The natively read photos among the first paths that fit in the free
    // slots, read at once on helper threads into reads (one for each path;
    // the others stay unread), the bar counting them. Returns how many were read.
    int ReadPhotosAhead(const std::vector<std::string>& paths, HWND bar, std::vector<ReadAhead>& reads) const;
    bool PinPicture(int slot, const char* path, PanelPicture photo);
    void OnDropFiles(HDROP drop);

    void RenumberRanks();
    // The front photo (rank 1), then the editor, in front.
    void RaiseToFront() const;

    void Compose();
    void EditBackground();
    void EditAllPhotos();
    void ApplyBulkEdit(const BulkEditMemory& memory);
    void Exit();
    // The closing steps: timer, panels, catalogues, plug-ins, placement, the end.
    void CloseEditor();

    CWnd* handBack_;
    CSettingIO settings_;
    CToolBar toolBar_;
    CImageLoader loader_;
    std::unique_ptr<CatalogueWindows> catalogues_;
    CatalogueRules catalogueRules_;
    PhotoSlots slots_;
    AlbumBackground background_;
    int gridStep_ = 1;
    BulkEditMemory bulkEdit_;
    bool ignoreWallpaperPosition_ = true;
    bool closing_ = false;
    bool composing_ = false;
};
