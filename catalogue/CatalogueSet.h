// CCatalogueSet: the catalogue windows one owner keeps (Wallpaper Direct, the
// album layout editor): 10 folder and 10 archive catalogues, opened by the
// owner's rules. The owner is the windows' parent and receives the path the
// user opens in one of them as its receiver message.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/Wnd.h"
#include "services/CatalogueWindows.h"
#include "services/core/SettingsSchema.h"

class CImageLoader;
class CFolderCatalogueDlg;
class CArchiveCatalogueDlg;

class CCatalogueSet : public CatalogueWindows {
public:
    static constexpr int kWindowsPerKind = 10;

    // owner: parent of the windows and receiver of receiverMessage; loader:
    // the owner's, with its plug-ins. Both outlive the set.
    CCatalogueSet(CWnd& owner, UINT receiverMessage, const CImageLoader& loader);
    // Closes every window still open.
    ~CCatalogueSet() override;
    CCatalogueSet(const CCatalogueSet&) = delete;
    CCatalogueSet& operator=(const CCatalogueSet&) = delete;

    // Opens a catalogue of the kind for path by the rules: in new-window mode
    // a further window (the limit message when 10 are open in all; nothing
    // when the 10 of the kind are open), else window 0 of the kind, rebuilt
    // when open, closing window 0 of the other kind first when the rules keep
    // one catalogue at a time. False when no window was opened or rebuilt.
    bool OpenCatalogue(const char* path, CatalogueKind kind, const CatalogueRules& rules) override;
    // Closes every open window of both kinds (the owner closing).
    void CloseAll() override;
    // Brings every open window in front of the owner (one opened while the
    // owner was not shown yet would otherwise lie behind it).
    void RaiseOpen() const override;
    // Windows holding a listing, of both kinds.
    int OpenCount() const override;

    // The windows, for the owner's tests; index 0 to kWindowsPerKind - 1.
    CFolderCatalogueDlg& FolderWindow(int index);
    CArchiveCatalogueDlg& ArchiveWindow(int index);

private:
    // The first window of the kind without a listing, or -1.
    int FirstClosed(CatalogueKind kind) const;
    bool Open(CatalogueKind kind, int index, const char* path);

    CWnd& owner_;
    UINT receiverMessage_;
    const CImageLoader& loader_;
    std::unique_ptr<CFolderCatalogueDlg> folders_[kWindowsPerKind];
    std::unique_ptr<CArchiveCatalogueDlg> archives_[kWindowsPerKind];
};

// The catalogue mode's maker of CatalogueWindows: a CCatalogueSet.
std::unique_ptr<CatalogueWindows> MakeCatalogueSet(CWnd& owner, UINT receiverMessage, const CImageLoader& loader);
