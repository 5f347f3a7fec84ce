// The album directory: the rows of the album files in the album folder, in the
// order the folder search gives them, at most kMaxAlbumRows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "album/core/AlbumHeader.h"
#include "base/FolderSearch.h"
#include "base/PathText.h"

constexpr int kMaxAlbumRows = 200;

struct AlbumEntry {
    char path[kPathBytes];
    char sizeText[kAlbumSizeTextBytes];
    char created[kAlbumStampBytes];
    char comment[kAlbumCommentBytes];
};

// Reads the first kAlbumHeaderSize bytes of a file.
class AlbumHeaderReader {
public:
    virtual ~AlbumHeaderReader() = default;
    // False when the file cannot be opened or is shorter than the header.
    virtual bool ReadHeader(const char* path, uint8_t (&bytes)[kAlbumHeaderSize]) = 0;
};

// The reader of files on disk.
class FileAlbumHeaderReader : public AlbumHeaderReader {
public:
    bool ReadHeader(const char* path, uint8_t (&bytes)[kAlbumHeaderSize]) override;
};

// Fills entries (capacity rows, at most kMaxAlbumRows) from the "*.ALB" files
// of albumFolder and gives their count. Folders, files that cannot be read or
// are shorter than a header, and files with neither magic are left out.
int ListAlbums(FolderSearch& search, AlbumHeaderReader& reader, const char* albumFolder, AlbumEntry* entries,
               int capacity = kMaxAlbumRows);

// The row of one album file.
AlbumEntry MakeAlbumEntry(const char* path, const AlbumHeader& header);
