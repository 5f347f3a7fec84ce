/*
 * Keeps each album as a file with a fixed-size header followed by a PNG picture, and lists,
 * writes, recomments, deletes and decodes them. New albums and the wallpaper file go through
 * SafeFileWrite and count only once Commit succeeds, while a comment is changed inside the
 * existing file. Preview and wallpaper share one step that reads and checks the album.
 */
#include "album/AlbumStore.h"

#include <cstdio>
#include <cstring>

#include "album/core/AlbumBody.h"
#include "album/core/AlbumHeader.h"
#include "base/ShiftJis.h"
#include "framework/Win32FolderSearch.h"
#include "image/core/PngCodec.h"
#include "image/core/StdFile.h"
#include "image/VirtualDib.h"
#include "services/FileProbes.h"
#include "services/SafeFileWrite.h"
#include "services/WallpaperValues.h"

namespace {

// How far past a taken stamp a new album may move: an hour of albums.
constexpr int kMaxStampSteps = 3600;

// The album at the first free name from path on: path itself, else its stem
// stepped a second at a time. False when none is free or the stem is not a stamp.
bool FreeAlbumPath(const char* path, char (&out)[kPathBytes], char (&stamp)[kAlbumStampBytes]) {
    char folder[kPathBytes];
    char name[kPathBytes];
    PathPart(PathPartKind::Folder, path, folder, sizeof folder);
    PathPart(PathPartKind::Name, path, name, sizeof name);
    char* dot = std::strrchr(name, '.');
    if (dot) *dot = '\0';
    // The stem must fit stamp with its terminator, or the copy below would overrun it. snprintf
    // returns the length it needed, so sizeof out or more means path was cut.
    if (std::strlen(name) >= sizeof stamp || std::snprintf(out, sizeof out, "%s", path) >= int{sizeof out})
        return false;
    std::strcpy(stamp, name);
    // Step 0 tests path itself, and each taken name moves the stamp on before the next test. With
    // path and the following second both taken, the body runs twice and the third name is used;
    // after 3600 steps without a free name it gives up.
    for (int step = 0; FileType(out) != kPathMissing; ++step) {
        if (step == kMaxStampSteps || !NextAlbumStamp(stamp, stamp)) return false;
        const int written = std::snprintf(out, sizeof out, "%s%s.%s", folder, stamp, kAlbumExtension);
        if (written < 0 || written >= int{sizeof out}) return false;
    }
    return true;
}

// A negative height would mean rows stored top-down, so requiring a positive one also settles the
// row order.
bool IsBottomUp24(const DibHeader& header) {
    return header.bitCount == 24 && header.compression == kUncompressed && header.width > 0 && header.height > 0;
}

// Reads and checks the album at path.
bool DecodeAlbumFile(const char* path, AlbumFileBytes& bytes, DecodedAlbum& album) {
    return ReadAlbumFile(path, bytes) && DecodeAlbum(bytes.data.get(), bytes.length, album) == AlbumCheck::Ok;
}

}  // namespace

AlbumStore::AlbumStore(const char* programFolder) : location_(programFolder) {}

int AlbumStore::EnumerateAlbums(AlbumEntry* entries, int capacity) const {
    const StorePaths paths = BuildStorePaths();
    if (paths.albumFolder[0] == '\0') return 0;
    Win32FolderSearch search;
    FileAlbumHeaderReader reader;
    return ListAlbums(search, reader, paths.albumFolder, entries, capacity);
}

AlbumWriteResult AlbumStore::WriteAlbum(const char* path, const char* comment, int32_t colourDepth,
                                        const DibHeader& header, const uint8_t* firstRow, char (&written)[kPathBytes],
                                        const AlbumWriteProgress& progress) const {
    written[0] = '\0';
    auto report = [&progress](AlbumWriteStage stage) {
        if (progress) progress(stage);
    };
    char target[kPathBytes];
    char stamp[kAlbumStampBytes];
    if (!FreeAlbumPath(path, target, stamp)) return AlbumWriteResult::NotCreated;
    SafeFileWrite file(target);
    if (!file.File()) return AlbumWriteResult::NotCreated;
    report(AlbumWriteStage::Created);
    // Tested after the file is opened, so unsuitable pixels give BodyNotWritten and not
    // NotCreated.
    if (!IsBottomUp24(header) || !firstRow) return AlbumWriteResult::BodyNotWritten;

    uint8_t bytes[kAlbumHeaderSize];
    // Uses the stamp FreeAlbumPath settled on, so the header agrees with the file name even after
    // stepping.
    PackAlbumHeader(MakeAlbumHeader(header.width, header.height, colourDepth, stamp, comment), bytes);
    if (std::fwrite(bytes, 1, sizeof bytes, file.File()) != sizeof bytes) return AlbumWriteResult::BodyNotWritten;
    report(AlbumWriteStage::HeaderWritten);
    if (!WritePng(nullptr, header, firstRow, file.File())) return AlbumWriteResult::BodyNotWritten;
    // Keep: an album that appeared meanwhile under the same name stays.
    if (!file.Commit(SafeFileWrite::Existing::Keep)) return AlbumWriteResult::NotCreated;
    std::strcpy(written, target);
    report(AlbumWriteStage::BodyWritten);
    return AlbumWriteResult::Done;
}

bool AlbumStore::ApplyAlbumAsWallpaper(const char* path) const {
    AlbumFileBytes bytes;
    DecodedAlbum album;
    // Decoded before the wallpaper file is opened, so a damaged album leaves that file alone.
    if (!DecodeAlbumFile(path, bytes, album)) return false;
    const StorePaths paths = BuildStorePaths();
    if (paths.wallpaperFile[0] == '\0') return false;
    SafeFileWrite file(paths.wallpaperFile);
    if (!file.File() || !WriteWallpaperBmp(album, file.File()) || !file.Commit()) return false;

    WallpaperInfo info{};
    std::strcpy(info.path, paths.wallpaperFile);
    info.tile = 0;
    info.style = 0;
    return InstallWallpaper(info);
}

bool AlbumStore::LoadAlbumImage(const char* path, CVirtualDib& dib, HDC dc) const {
    AlbumFileBytes bytes;
    DecodedAlbum album;
    if (DecodeAlbumFile(path, bytes, album) && dib.Attach(std::move(album.picture), dc)) return true;
    // A failed load also drops the picture dib held before, so no other album's picture stays in
    // it.
    dib.Release();
    return false;
}

bool AlbumStore::RewriteAlbumComment(const char* path, const char* comment) const {
    UniqueFile file = OpenFile(path, "r+b");
    uint8_t bytes[kAlbumHeaderSize];
    // The read leaves the position behind the header; the seek lets the header overwrite itself,
    // and C requires one between reading and writing the same stream.
    if (!file || std::fread(bytes, 1, sizeof bytes, file.get()) != sizeof bytes || !SeekFromStart(file.get(), 0))
        return false;
    SetAlbumCommentBytes(bytes, comment);
    const bool written = std::fwrite(bytes, 1, sizeof bytes, file.get()) == sizeof bytes;
    // Closing comes first so that it happens even after a short write. It also flushes buffered
    // bytes, so its failure counts as a failed write.
    return CloseFile(file) && written;
}

bool AlbumStore::DeleteAlbum(const char* path) const { return DeleteFileA(path) != FALSE; }
