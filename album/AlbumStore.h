// AlbumStore: the albums on disk and the names of every generated file. It
// writes new albums (never over an existing one), lists them, installs one as
// the desktop wallpaper, loads one's picture, rewrites a comment and deletes
// an album. It shows no messages; callers report failures in their words.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "album/core/AlbumListing.h"
#include "base/PackedDib.h"
#include "services/StoreLocation.h"

class CVirtualDib;

enum class AlbumWriteResult {
    Done,
    NotCreated,      // the album file could not be created; nothing is left behind
    BodyNotWritten,  // the picture could not be written; nothing is left behind
};

// The steps of WriteAlbum a progress display follows; the body is written
// between HeaderWritten and BodyWritten.
enum class AlbumWriteStage { Created, HeaderWritten, BodyWritten };
using AlbumWriteProgress = std::function<void(AlbumWriteStage)>;

class AlbumStore {
public:
    // The store of the program folder.
    AlbumStore() = default;
    // The store of another folder, ending in its separator (a test's, say).
    explicit AlbumStore(const char* programFolder);

    // The paths at this moment; creates the album folder.
    StorePaths BuildStorePaths() const { return location_.BuildStorePaths(); }
    // Fills up to capacity (at most kMaxAlbumRows) rows; their count.
    int EnumerateAlbums(AlbumEntry* entries, int capacity = kMaxAlbumRows) const;
    // Writes a new album of the 24-bit bottom-up rows (firstRow: the bottom
    // one) to path, or, when an album of that name exists, under the next free
    // stamp; written receives the path used, whose stem is the header's stamp.
    // progress, when given, hears of each step done.
    AlbumWriteResult WriteAlbum(const char* path, const char* comment, int32_t colourDepth, const DibHeader& header,
                                const uint8_t* firstRow, char (&written)[kPathBytes],
                                const AlbumWriteProgress& progress = {}) const;
    // Writes the album's picture as the wallpaper file and installs it centred,
    // not tiled. An album that fails its checks leaves the wallpaper file and
    // the installed wallpaper as they were.
    bool ApplyAlbumAsWallpaper(const char* path) const;
    // The album's picture into dib (with dc: converted there as CVirtualDib
    // does); on failure dib is left empty.
    bool LoadAlbumImage(const char* path, CVirtualDib& dib, HDC dc = nullptr) const;
    // Replaces the comment field in place; nothing else of the file changes.
    bool RewriteAlbumComment(const char* path, const char* comment) const;
    bool DeleteAlbum(const char* path) const;

private:
    StoreLocation location_;
};
