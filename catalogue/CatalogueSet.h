// CCatalogueSet: the catalogue windows one owner keeps (Wallpaper Direct, the
// album layout editor): 10 folder and 10 archive catalogues, opened by the
// owner's rules. The owner is the windows' parent and receives the path the
// user opens in one of them as its receiver message.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/Wnd.h"

class CImageLoader;
class CFolderCatalogueDlg;
class CArchiveCatalogueDlg;

namespace settings {

// "DefaultData": the catalogues' thumbnail side S, the image list's colour
// depth (0 4-bit, 1 8-bit, 2 16-bit, 3 24-bit), report mode (1) or thumbnails
// (0), archive members decoded from memory where possible (1) or always
// through a work file (0), every catalogue in a further window (1) or one of
// each kind reused (0), and both kinds open at once (1) or one at a time (0).
constexpr char kDirListSamSize[] = "DirList_SamSize";
constexpr char kDirListSamColor[] = "DirList_SamColor";
constexpr char kDirListReportMode[] = "DirList_ReportMode";
constexpr char kArchiveOpenMode[] = "ArchiveOpenMode";
constexpr char kDirListNewWindow[] = "DirList_NewWindow";
constexpr char kDirListSeparateMode[] = "DirList_SeparateMode";

}  // namespace settings

enum class CatalogueKind { Folder, Archive };

// True only while a catalogue of this thread sends text as its receiver
// message: the owner reads the path behind the message's first parameter
// only then, never for a message posted or sent by another program.
bool IsCataloguePathBeingSent(WPARAM text);

// The owner's open rules, read from the settings when the owner opens.
struct CatalogueRules {
    bool newWindow = false;    // DirList_NewWindow 1
    bool separateMode = true;  // DirList_SeparateMode 1: a folder and an archive catalogue may be open together
};

class CCatalogueSet {
public:
    static constexpr int kWindowsPerKind = 10;

    // owner: parent of the windows and receiver of receiverMessage; loader:
    // the owner's, with its plug-ins. Both outlive the set.
    CCatalogueSet(CWnd& owner, UINT receiverMessage, const CImageLoader& loader);
    // Closes every window still open.
    ~CCatalogueSet();
    CCatalogueSet(const CCatalogueSet&) = delete;
    CCatalogueSet& operator=(const CCatalogueSet&) = delete;

    // Opens a catalogue of the kind for path by the rules: in new-window mode
    // a further window (the limit message when 10 are open in all; nothing
    // when the 10 of the kind are open), else window 0 of the kind, rebuilt
    // when open, closing window 0 of the other kind first when the rules keep
    // one catalogue at a time. False when no window was opened or rebuilt.
    bool OpenCatalogue(const char* path, CatalogueKind kind, const CatalogueRules& rules);
    // Closes every open window of both kinds (the owner closing).
    void CloseAll();
    // Brings every open window in front of the owner (one opened while the
    // owner was not shown yet would otherwise lie behind it).
    void RaiseOpen() const;
    // Windows holding a listing, of both kinds.
    int OpenCount() const;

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
