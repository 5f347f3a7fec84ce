/*
 * Fills the catalogue window with the entries of one folder. BuildEntries lists the folder into
 * listing_ and then adds either report rows, with the kind told by Classify, or thumbnail items,
 * whose cells come from a pool of workers, with a second try on the window's own thread. List
 * items carry their index into listing_.entries, and Activate uses it to find the entry again and
 * either rebuild this window or send the path to the receiver.
 */
#include "catalogue/FolderCatalogueDlg.h"

#include <iterator>
#include <memory>

#include "base/NumberText.h"
#include "catalogue/CatalogueSet.h"
#include "framework/Application.h"
#include "framework/Win32FolderSearch.h"
#include "image/ImageLoader.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/BarProgress.h"

namespace {

// The values are image list indexes: IconIds fills its array by them and the base class adds the
// icons in that order. The count must stay within the 8 ids the base class has room for.
enum FolderIcon { kParentIcon, kFolderIcon, kArchiveIcon, kPictureIcon, kPictureRowIcon, kFolderIconCount };

constexpr CCatalogueDlg::Column kColumns[] = {
    {text::kCatalogueNameHeading, LVCFMT_LEFT},
    {text::kCatalogueSizeHeading, LVCFMT_RIGHT},
    {text::kCatalogueKindHeading, LVCFMT_LEFT},
    {text::kCataloguePathHeading, LVCFMT_LEFT},
};
// Starts at 1 because column 0 is the mark's: kColumns[0] is list column 1, so the two orders must
// change together.
enum ReportColumn { kNameColumn = 1, kSizeColumn, kKindColumn, kPathColumn };

// How long one wait for a worker's thumbnail lasts before messages are pumped again.
constexpr unsigned kTakeWaitMs = 20;

}  // namespace

CFolderCatalogueDlg::CFolderCatalogueDlg(CWnd* parent)
    : CCatalogueDlg(IDD_FOLDER_CATALOGUE, IDC_FOLDER_CATALOGUE_LIST, parent) {}

bool CFolderCatalogueDlg::OpenFolderCatalogue(const char* path, const CImageLoader& loader, HWND receiver,
                                              UINT receiverMessage) {
    return OpenFor(path, loader, receiver, receiverMessage);
}

const CCatalogueDlg::Column* CFolderCatalogueDlg::ReportColumns(int& count) const {
    count = static_cast<int>(std::size(kColumns));
    return kColumns;
}

int CFolderCatalogueDlg::IconIds(int side, int* ids) const {
    ids[kParentIcon] = SizedIcon(side, IDI_CATALOGUE_PARENT, IDI_CATALOGUE_PARENT_80, IDI_CATALOGUE_PARENT_96);
    ids[kFolderIcon] = SizedIcon(side, IDI_CATALOGUE_FOLDER, IDI_CATALOGUE_FOLDER_80, IDI_CATALOGUE_FOLDER_96);
    ids[kArchiveIcon] = SizedIcon(side, IDI_CATALOGUE_ARCHIVE, IDI_CATALOGUE_ARCHIVE_80, IDI_CATALOGUE_ARCHIVE_96);
    ids[kPictureIcon] = SizedIcon(side, IDI_CATALOGUE_PICTURE, IDI_CATALOGUE_PICTURE_80, IDI_CATALOGUE_PICTURE_96);
    ids[kPictureRowIcon] = IDI_CATALOGUE_PICTURE_ROW;
    return kFolderIconCount;
}

const char* CFolderCatalogueDlg::PreparingText() const { return text::kCataloguePreparing; }

bool CFolderCatalogueDlg::BuildEntries(BuildTools& tools) {
    // Read again at each build, unlike the report mode and side that the base class takes at
    // creation; Activate goes by the value of the last build.
    newWindow_ = Settings().Read(settings::kDirListNewWindow) == 1;
    char folder[kPathBytes];
    if (!CatalogueFolder(path_.c_str(), folder, sizeof folder)) return false;  // no folder a search can take
    // path_ and the caption now name the folder that is really searched, which may differ from the
    // path passed in.
    path_ = folder;
    SetWindowText((std::string(text::kCatalogueCaption) + path_).c_str());
    Win32FolderSearch search;
    if (!ListCatalogueFolder(search, folder, listing_)) {
        Warn(text::kCatalogueNoFolderBuffer);
        return false;
    }
    SetBarRange(tools.progress.UpperBar(), static_cast<int>(listing_.count));
    if (ReportMode())
        AddReportRows(tools);
    else
        AddThumbnailItems(tools);
    // Also true after "中断": the entries added so far stay as the listing.
    return true;
}

// A report row has its mark alone in the first column and the name in the next.
int CFolderCatalogueDlg::InsertItem(size_t index, int image) {
    const char* name = listing_.entries[index].name;
    // The entry index goes along as item data because skipped files shift the item numbers: when
    // entry 3 is skipped, entry 4 becomes item 3.
    const int item =
        List().InsertItem(List().GetItemCount(), ReportMode() ? "" : name, image, static_cast<LPARAM>(index));
    if (item >= 0 && ReportMode()) List().SetItemText(item, kNameColumn, name);
    return item;
}

void CFolderCatalogueDlg::AddReportRows(BuildTools& tools) {
    for (size_t i = 0; i < listing_.count; ++i) {
        const FileEntry& entry = listing_.entries[i];
        if (!NextEntry(tools, static_cast<int>(i), entry.name)) return;
        // These defaults describe a folder or the parent entry, whose size cell stays empty; a
        // file replaces them below.
        const char* kind = text::kCatalogueFolderKind;
        char size[32] = "";
        int icon = entry.kind == kEntryParent ? kParentIcon : kFolderIcon;
        if (entry.kind == kEntryFile) {
            const int classified = Loader().Classify(entry.path);
            // Leaves no row, though the bar has already counted the entry.
            if (classified == kClassifyNotPicture) continue;
            const bool archive = classified == kClassifyArchive;
            icon = archive ? kArchiveIcon : kPictureRowIcon;
            kind = archive ? text::kCatalogueArchiveKind : text::kCataloguePictureKind;
            FormatThousands(entry.size, size, sizeof size);
        }
        const int row = InsertItem(i, icon);
        if (row < 0) return;
        List().SetItemText(row, kSizeColumn, size);
        List().SetItemText(row, kKindColumn, kind);
        List().SetItemText(row, kPathColumn, entry.path);
    }
}

// Every file is queued on the pool at once, in entry order, and taken in
// that order: the workers, not this thread, read what each file is, so that
// a large or slow folder keeps the window answering. The wait for each is
// cut into short ones with the messages pumped and "中断" checked between them.
void CFolderCatalogueDlg::AddThumbnailItems(BuildTools& tools) {
    std::unique_ptr<CThumbnailPool> pool;
    // The () clears the flags. Without a depth no flag gets set, and the loop below touches the
    // pool only for a set flag, so a null pool is not used there.
    std::unique_ptr<bool[]> queued(new bool[listing_.count + 1]());
    if (tools.depth) {
        pool = std::make_unique<CThumbnailPool>(Loader(), Side(), *tools.depth, thumbnailThreads);
        for (size_t i = 0; i < listing_.count; ++i) {
            const FileEntry& entry = listing_.entries[i];
            if (entry.kind != kEntryFile) continue;
            // The entry index is the key under which Take asks for this result.
            pool->Queue(static_cast<int>(i), entry.path);
            queued[i] = true;
        }
    }
    BarProgress resizeProgress(tools.progress.LowerBar());
    for (size_t i = 0; i < listing_.count; ++i) {
        const FileEntry& entry = listing_.entries[i];
        if (!NextEntry(tools, static_cast<int>(i), entry.name)) break;
        if (entry.kind != kEntryFile) {
            if (InsertItem(i, entry.kind == kEntryParent ? kParentIcon : kFolderIcon) < 0) break;
            continue;
        }
        EntryThumbnail thumbnail;
        if (queued[i]) {
            bool taken = false;
            // False means that the wait ran out, not that the entry failed: a picture that takes a
            // second gets messages pumped about 50 times. The break inside leaves just this wait;
            // taken is then still false and ends the entry loop.
            while (!(taken = pool->Take(static_cast<int>(i), thumbnail, kTakeWaitMs))) {
                PumpWaitingMessages();
                if (tools.progress.cancelFlag) break;
            }
            if (!taken) break;
        }
        // Not read natively: the plug-ins may still read it, on this thread.
        if (!queued[i] || (thumbnail.code < 0 && thumbnail.code != kLoadArchive)) {
            // An archive does not get here from the pool, as kLoadArchive already says what the
            // file is.
            if (tools.depth) {
                thumbnail = MakeEntryThumbnail(Loader(), entry.path, Side(), *tools.depth, nullptr, 0, &resizeProgress);
                SetBarPosition(tools.progress.LowerBar(), 0);
            } else {
                // No cell can be made without a depth, but the file is loaded all the same: the
                // code tells a picture or an archive from a file to skip.
                PackedDib picture;
                thumbnail.code = Loader().Load(entry.path, picture, Side());
            }
        }
        AddFileItem(tools, i, thumbnail);
    }
    // Reached after a break as well, when queued entries may be left that nobody will take.
    if (pool) pool->Cancel();
}

// The archive test precedes the one for negative codes, so that an archive gets its icon instead
// of being skipped. HasCell has to come before AddThumbnail, which reads the cell unchecked.
void CFolderCatalogueDlg::AddFileItem(BuildTools& tools, size_t index, EntryThumbnail& thumbnail) {
    if (thumbnail.code == kLoadArchive) {
        InsertItem(index, kArchiveIcon);
        return;
    }
    if (thumbnail.code < 0) return;  // not decoded: skipped
    if (!tools.depth) {
        InsertItem(index, kPictureIcon);
        return;
    }
    if (!HasCell(thumbnail)) return;
    const int image = AddThumbnail(tools, thumbnail);
    // An image index of -1 leaves the entry out of the list.
    if (image >= 0) InsertItem(index, image);
}

void CFolderCatalogueDlg::Activate(int item) {
    const auto index = static_cast<size_t>(List().GetItemData(item));
    if (index >= listing_.count) return;
    const FileEntry& entry = listing_.entries[index];
    // Folders and the parent entry open in this window, unless new-window mode leaves the choice
    // of window to the receiver. Pictures and archives are sent in both modes.
    if (entry.kind != kEntryFile && !newWindow_) {
        // Rebuild clears listing_, so entry is dead afterwards; the path survives because Rebuild
        // copies it first.
        Rebuild(entry.path);
        return;
    }
    SendToReceiver(entry.path);
}
