// CFolderCatalogueDlg: dialog 165, a folder's entries as thumbnails or a
// report table: the parent entry, the subfolders, then the files. Natively
// read pictures are decoded on worker threads ahead of the items; plug-in
// pictures and archives on the window's own thread.
#pragma once

#include "catalogue/CatalogueDlg.h"
#include "catalogue/core/CatalogueEntries.h"

class CFolderCatalogueDlg : public CCatalogueDlg {
public:
    explicit CFolderCatalogueDlg(CWnd* parent);

    // Opens (or rebuilds) the catalogue of the folder path.
    bool OpenFolderCatalogue(const char* path, const CImageLoader& loader, HWND receiver, UINT receiverMessage);

    // Worker threads decoding the native pictures of the next build (0: none).
    int thumbnailThreads = DefaultThumbnailThreads();

    // The listed entries, for the tests.
    const CatalogueListing& Listing() const { return listing_; }

protected:
    bool BuildEntries(BuildTools& tools) override;
    void ClearEntries() override { listing_ = CatalogueListing{}; }
    void Activate(int item) override;
    const Column* ReportColumns(int& count) const override;
    int IconIds(int side, int* ids) const override;
    const char* PreparingText() const override;

private:
    void AddReportRows(BuildTools& tools);
    void AddThumbnailItems(BuildTools& tools);
    // The item of one file in thumbnail mode, from its load's result.
    void AddFileItem(BuildTools& tools, size_t index, EntryThumbnail& thumbnail);
    int InsertItem(size_t index, int image);

    CatalogueListing listing_;
    bool newWindow_ = false;
};
