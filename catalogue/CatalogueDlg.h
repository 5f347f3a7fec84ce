// CCatalogueDlg: what the folder and the archive catalogue windows share. A
// modeless window captioned "カタログリスト > " and its path, holding a list
// view that fills it: thumbnails of S x S pixels (or a report table), built
// under a progress window with "中断". The item the user activates, and the
// first file dropped on the window, go to the receiver as its message with
// the address of a path text.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "catalogue/ThumbnailPool.h"
#include "framework/Dialog.h"
#include "framework/Handles.h"
#include "framework/ImageList.h"
#include "framework/ListView.h"
#include "services/CancelProgressDlg.h"
#include "services/SettingIO.h"

class CImageLoader;

class CCatalogueDlg : public CDialog {
public:
    // A report column: heading and alignment.
    struct Column {
        const char* heading;
        int format;
    };

    ~CCatalogueDlg() override;

    // True while the window holds a listing.
    bool IsOpen() const { return m_hWnd != nullptr && hasListing_; }
    // Clears the listing, stores the placement and destroys the window.
    void Close();

    const std::string& Path() const { return path_; }
    HWND ListView() const { return list_.m_hWnd; }
    HIMAGELIST Images() const { return images_.GetSafeHandle(); }

protected:
    // The screen depth's bytes per pixel and the cells made for it; none: no thumbnails.
    struct BuildTools {
        CCancelProgressDlg& progress;
        std::optional<CellDepth> depth;
        fw::Bitmap cellBitmap;  // S x S in the screen's depth
        DWORD lastShown;        // when the bar and the entry's name were last drawn
    };

    CCatalogueDlg(UINT templateId, int listId, CWnd* parent);

    // Opens the window for path, or rebuilds it when it exists already.
    bool OpenFor(const char* path, const CImageLoader& loader, HWND receiver, UINT receiverMessage);

    // The kind's part of the build: false when the listing was cleared.
    virtual bool BuildEntries(BuildTools& tools) = 0;
    // Forgets the kind's entries.
    virtual void ClearEntries() = 0;
    // The item the user activated (double-click, Enter).
    virtual void Activate(int item) = 0;
    // The report columns after the first.
    virtual const Column* ReportColumns(int& count) const = 0;
    // The icons of the image list, in index order, for the thumbnail side
    // (report mode asks for side 0).
    virtual int IconIds(int side, int* ids) const = 0;
    // The icon drawn for the thumbnail side: those of 80 and 96 pixels, or the one of any other size.
    static int SizedIcon(int side, int anySize, int for80, int for96);
    // The build's first status text.
    virtual const char* PreparingText() const = 0;

    // Per entry: the bar, the status text, waiting messages; false once "中断" was pressed.
    bool NextEntry(BuildTools& tools, int index, const char* name);
    // Adds the entry's thumbnail to the image list (shown in the progress
    // window first); its image index, or -1.
    int AddThumbnail(BuildTools& tools, EntryThumbnail& thumbnail);
    // A loaded entry whose cell is missing: the conversion buffer message when
    // the screen needs a conversion. True when the entry has its cell.
    bool HasCell(const EntryThumbnail& thumbnail) const;
    // Sends path to the receiver as its message.
    void SendToReceiver(const char* path) const;
    // Rebuilds this window for a new path (a folder of its own listing).
    void Rebuild(const char* path);
    // Shows a warning captioned with the program's name.
    void Warn(const char* text) const;

    const CImageLoader& Loader() const { return *loader_; }
    const CSettingIO& Settings() const { return settings_; }
    CListCtrl& List() { return list_; }
    bool ReportMode() const { return reportMode_; }
    int Side() const { return side_; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(NMHDR* header, LRESULT& result) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

    std::string path_;

private:
    void ReadSettings();
    void PrepareColumns();
    // Disables the window and the receiver, builds, enables both.
    void Build();
    void BuildListing();
    static std::optional<CellDepth> DepthFor(int bitsPerPixel);
    bool RecreateImageList();
    void ShowPreview(CCancelProgressDlg& progress, const PackedDib& picture) const;
    void SizeColumns() const;
    void ClearListing();
    void FollowSize(int width, int height) const;
    void ForwardDrop(HDROP drop) const;

    int listId_;
    const CImageLoader* loader_ = nullptr;
    HWND receiver_ = nullptr;
    UINT receiverMessage_ = 0;
    CSettingIO settings_;
    CListCtrl list_;
    CImageList images_;
    bool hasListing_ = false;
    bool reportMode_ = false;
    int side_ = 64;
    int colourDepth_ = 3;
};
