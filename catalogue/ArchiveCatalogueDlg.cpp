/*
 * Lists the pictures inside an archive, as thumbnails or as report rows, and hands a chosen one on
 * as a file. BuildEntries lists the members into members_, keeps the loader's slot in slot_ and
 * extracts them one by one; AddMember decides which become items. Each item carries its member's
 * index, which Activate uses to extract that member again. ClearEntries resets both members_ and
 * slot_, which are only meaningful together.
 */
#include "catalogue/ArchiveCatalogueDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/NumberText.h"
#include "catalogue/CatalogueSet.h"
#include "catalogue/core/CatalogueEntries.h"
#include "image/core/ImageKind.h"
#include "image/ImageLoader.h"
#include "resources/resource.h"
#include "resources/Texts.h"
#include "services/BarProgress.h"
#include "services/ProgramFolder.h"
#include "services/SafeFileWrite.h"

namespace {

// These values index the ids that IconIds fills in and are the image numbers given to InsertItem;
// the last one is the count.
enum ArchiveIcon { kPictureIcon, kPictureRowIcon, kArchiveIconCount };

constexpr CCatalogueDlg::Column kColumns[] = {
    {text::kCatalogueNameHeading, LVCFMT_LEFT},
    {text::kCatalogueOriginalSizeHeading, LVCFMT_RIGHT},
    {text::kCatalogueCompressedSizeHeading, LVCFMT_RIGHT},
    {text::kCatalogueRateHeading, LVCFMT_RIGHT},
    {text::kCatalogueMethodHeading, LVCFMT_LEFT},
};
// Starts at 1 because column 0 holds only the row's mark. The order has to match kColumns.
enum ReportColumn { kNameColumn = 1, kOriginalSizeColumn, kCompressedSizeColumn, kRateColumn, kMethodColumn };

constexpr char kWorkFolder[] = "ALBUM";
constexpr char kWorkFile[] = "ALBUM\\ArchiveWork";
// Kept apart from the work file, which AddMember overwrites and deletes while the thumbnails are
// built.
constexpr char kWallFile[] = "ALBUM\\ArchiveWall";

// The member's size before compression, as many bytes as were delivered at most.
size_t MemberLength(const SusieFileInfo& entry, const MemberBlock& member) {
    // The listing and the extraction report sizes separately. Taking the smaller keeps later reads
    // inside the delivered block, even when the listing claims more.
    return std::min<size_t>(entry.fileSize, member.length);
}

// The member written to path whole, or not at all.
bool WriteMember(const std::string& path, const uint8_t* bytes, size_t length) {
    SafeFileWrite file(path.c_str());
    if (!file.File()) return false;
    // A short write leaves before Commit, so the incomplete data is never committed.
    if (length > 0 && std::fwrite(bytes, 1, length, file.File()) != length) return false;
    return file.Commit();
}

// Tells from a sample of the bytes whether the program recognises the format itself. AddMember
// uses it to choose between memory and the work file.
bool IsNativelyKnown(const uint8_t* bytes, size_t length) {
    HeaderSample sample;
    TakeSample(bytes, length, sample);
    return KindOf(sample) != ImageKind::Unknown;
}

std::string ProgramPath(const char* name) {
    char path[kPathBytes];
    return ProgramFilePath(name, path) ? std::string(path) : std::string();
}

}  // namespace

CArchiveCatalogueDlg::CArchiveCatalogueDlg(CWnd* parent)
    : CCatalogueDlg(IDD_ARCHIVE_CATALOGUE, IDC_ARCHIVE_CATALOGUE_LIST, parent) {}

bool CArchiveCatalogueDlg::OpenArchiveCatalogue(const char* path, const CImageLoader& loader, HWND receiver,
                                                UINT receiverMessage) {
    return OpenFor(path, loader, receiver, receiverMessage);
}

BOOL CArchiveCatalogueDlg::OnInitDialog() {
    const BOOL result = CCatalogueDlg::OnInitDialog();
    // The result is ignored because the call also fails when the folder already exists, as it does
    // after the first use.
    CreateDirectoryA(ProgramPath(kWorkFolder).c_str(), nullptr);
    workPath_ = ProgramPath(kWorkFile);
    wallPath_ = ProgramPath(kWallFile);
    return result;
}

const CCatalogueDlg::Column* CArchiveCatalogueDlg::ReportColumns(int& count) const {
    count = static_cast<int>(std::size(kColumns));
    return kColumns;
}

int CArchiveCatalogueDlg::IconIds(int side, int* ids) const {
    ids[kPictureIcon] = SizedIcon(side, IDI_CATALOGUE_PICTURE, IDI_CATALOGUE_PICTURE_80, IDI_CATALOGUE_PICTURE_96);
    ids[kPictureRowIcon] = IDI_CATALOGUE_PICTURE_ROW;
    return kArchiveIconCount;
}

const char* CArchiveCatalogueDlg::PreparingText() const { return text::kCatalogueUnpackPreparing; }

void CArchiveCatalogueDlg::ClearEntries() {
    members_ = ArchiveList{};
    slot_ = -1;
}

// False means the build failed after a message to the user; true covers an empty archive and a
// build that stopped early.
bool CArchiveCatalogueDlg::BuildEntries(BuildTools& tools) {
    memoryMode_ = Settings().Read(settings::kArchiveOpenMode) == 1;
    WIN32_FILE_ATTRIBUTE_DATA status{};
    if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &status)) {
        Warn(text::kCatalogueArchiveMissing);
        return false;
    }
    // A file of zero bytes is not passed to the loader, so it shows an empty list instead of a
    // load error.
    if (status.nFileSizeHigh == 0 && status.nFileSizeLow == 0) return true;  // an empty listing
    const int listed = Loader().ListArchive(path_.c_str(), members_);
    if (listed < 0) {
        CImageLoader::ShowLoadError(m_hWnd, listed);
        return false;
    }
    // A result that is not negative is the slot that ExtractMember needs, here and later in
    // Activate.
    slot_ = listed;
    SetBarRange(tools.progress.UpperBar(), static_cast<int>(members_.count));
    for (size_t i = 0; i < members_.count; ++i) {
        const SusieFileInfo& entry = members_.entries[i];
        // Leaving the loop here still returns true, so the items added so far stay in the list.
        if (!NextEntry(tools, static_cast<int>(i), entry.fileName)) break;
        if (!entry.fileName[0]) continue;
        MemberBlock member;
        // A member that cannot be extracted is left out and the build goes on. Only a failed work
        // file, reported by AddMember, ends it.
        if (Loader().ExtractMember(slot_, path_.c_str(), entry, member) != kExtracted) continue;
        if (!AddMember(tools, i, member)) return false;
    }
    return true;
}

// A report row has its mark alone in the first column and the name in the next.
int CArchiveCatalogueDlg::InsertItem(size_t index, int image) {
    const char* name = members_.entries[index].fileName;
    // The member's index travels as item data because skipped members make row numbers and indices
    // drift apart: if member 0 is skipped, row 0 belongs to member 1.
    const int item =
        List().InsertItem(List().GetItemCount(), ReportMode() ? "" : name, image, static_cast<LPARAM>(index));
    if (item >= 0 && ReportMode()) List().SetItemText(item, kNameColumn, name);
    return item;
}

// Adds one extracted member to the list if it proves to be a picture. Returns false only when the
// work file cannot be written; a member that is not a picture or does not decode still returns
// true, so the build continues.
bool CArchiveCatalogueDlg::AddMember(BuildTools& tools, size_t index, const MemberBlock& member) {
    const SusieFileInfo& entry = members_.entries[index];
    const uint8_t* bytes = member.bytes.get();
    const size_t length = MemberLength(entry, member);
    // The report never writes the file and classifies from the bytes. Otherwise the file is
    // written, except in memory mode for a format the program knows itself. In memory mode an
    // unknown format still gets its file.
    if (!ReportMode() && !(memoryMode_ && !IsNativelyKnown(bytes, length)) &&
        !WriteMember(workPath_, bytes, length)) {
        Warn(text::kCatalogueWorkFileFailed);
        return false;
    }
    // Without a thumbnail depth there is nothing to decode for, so the member is only classified
    // and gets the general picture icon.
    if (ReportMode() || !tools.depth) {
        if (Loader().Classify(workPath_.c_str(), bytes, length) == kClassifyNotPicture) return true;
        if (ReportMode())
            AddReportRow(index);
        else
            InsertItem(index, kPictureIcon);
        return true;
    }
    BarProgress resizeProgress(tools.progress.LowerBar());
    // In memory mode the bytes go along with the path; otherwise null and 0 are passed, which
    // leaves the file just written as the source.
    EntryThumbnail thumbnail = MakeEntryThumbnail(Loader(), workPath_.c_str(), Side(), *tools.depth,
                                                  memoryMode_ ? bytes : nullptr, memoryMode_ ? length : 0,
                                                  &resizeProgress);
    // Puts the lower bar back to its start for the next member.
    SetBarPosition(tools.progress.LowerBar(), 0);
    // Whatever came of it: no member's bytes stay behind in the work file.
    DeleteFileA(workPath_.c_str());
    if (thumbnail.code < 0 || !HasCell(thumbnail)) return true;  // not decoded: skipped
    const int image = AddThumbnail(tools, thumbnail);
    if (image >= 0) InsertItem(index, image);
    return true;
}

// InsertItem fills the first two columns and this fills the rest. One buffer serves three columns
// because the list control copies each text as it is set.
void CArchiveCatalogueDlg::AddReportRow(size_t index) {
    const SusieFileInfo& entry = members_.entries[index];
    const int row = InsertItem(index, kPictureRowIcon);
    if (row < 0) return;
    char number[32];
    FormatThousands(entry.fileSize, number, sizeof number);
    List().SetItemText(row, kOriginalSizeColumn, number);
    FormatThousands(entry.compressedSize, number, sizeof number);
    List().SetItemText(row, kCompressedSizeColumn, number);
    std::snprintf(number, sizeof number, "%d%%", CompressionRate(entry.compressedSize, entry.fileSize));
    List().SetItemText(row, kRateColumn, number);
    // The method field may use all its bytes without a terminator. The copy is one byte longer and
    // zeroed, so it always ends.
    char method[sizeof entry.method + 1] = {};
    std::memcpy(method, entry.method, sizeof entry.method);
    List().SetItemText(row, kMethodColumn, method);
}

void CArchiveCatalogueDlg::Activate(int item) {
    const auto index = static_cast<size_t>(List().GetItemData(item));
    // Item data that matches no member of the present listing, or a member without a name, is
    // ignored.
    if (index >= members_.count || !members_.entries[index].fileName[0]) return;
    const SusieFileInfo& entry = members_.entries[index];
    MemberBlock member;
    // The member is extracted afresh, since the build keeps no member's bytes. Unlike there, a
    // failure is shown, because the user asked for this one picture.
    const LoadCode code = Loader().ExtractMember(slot_, path_.c_str(), entry, member);
    if (code != kExtracted) {
        CImageLoader::ShowLoadError(m_hWnd, code);
        return;
    }
    if (!WriteMember(wallPath_, member.bytes.get(), MemberLength(entry, member))) {
        Warn(text::kCatalogueWorkFileFailed);
        return;
    }
    // The receiver gets only a path, so the file is left in place; the next activation replaces
    // it.
    SendToReceiver(wallPath_.c_str());
}
