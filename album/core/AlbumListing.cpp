/*
 * Builds album rows from a folder search. Each name found is joined to the folder, its header
 * bytes are read through the AlbumHeaderReader, parsed and checked for a known version, and only
 * then copied into a row. Search and reader are passed in, so ListAlbums itself opens no file.
 */
#include "album/core/AlbumListing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ShiftJis.h"
#include "image/core/StdFile.h"

namespace {

// The folder with a separator at its end; false when it does not fit.
bool FolderWithSeparator(const char* folder, char (&out)[kPathBytes]) {
    const char* separator = sjis::EndsWith(folder, '\\') ? "" : "\\";
    const int written = std::snprintf(out, sizeof out, "%s%s", folder, separator);
    // snprintf returns the length it wanted, so a result equal to the buffer size was already cut.
    return written >= 0 && static_cast<size_t>(written) < sizeof out;
}

}  // namespace

bool FileAlbumHeaderReader::ReadHeader(const char* path, uint8_t (&bytes)[kAlbumHeaderSize]) {
    UniqueFile file = OpenFile(path, "rb");
    return file && std::fread(bytes, 1, sizeof bytes, file.get()) == sizeof bytes;
}

AlbumEntry MakeAlbumEntry(const char* path, const AlbumHeader& header) {
    AlbumEntry entry{};
    sjis::CopyText(entry.path, sizeof entry.path, path, std::strlen(path));
    FormatAlbumSizeText(header, entry.sizeText);
    // Whole fields are copied, terminators included, which relies on ParseAlbumHeader ending each
    // text within its field.
    std::memcpy(entry.created, header.created, sizeof entry.created);
    std::memcpy(entry.comment, header.comment, sizeof entry.comment);
    return entry;
}

int ListAlbums(FolderSearch& search, AlbumHeaderReader& reader, const char* albumFolder, AlbumEntry* entries,
               int capacity) {
    capacity = std::min(capacity, kMaxAlbumRows);
    char folder[kPathBytes];
    char pattern[kPathBytes];
    // A capacity of zero must leave here, because the callback stores a row before it compares the
    // count.
    if (capacity <= 0 || !FolderWithSeparator(albumFolder, folder)) return 0;
    const int written = std::snprintf(pattern, sizeof pattern, "%s*.%s", folder, kAlbumExtension);
    if (written < 0 || static_cast<size_t>(written) >= sizeof pattern) return 0;

    int count = 0;
    search.Search(pattern, [&](const FoundEntry& found) {
        char path[kPathBytes];
        uint8_t bytes[kAlbumHeaderSize];
        // The order matters: JoinPath fills path before ReadHeader uses it. An unusable entry
        // returns true so the search goes on.
        if (found.isFolder || !JoinPath(folder, found.name, path, sizeof path) || !reader.ReadHeader(path, bytes))
            return true;
        const AlbumHeader header = ParseAlbumHeader(bytes);
        if (VersionOf(header) == AlbumVersion::Unknown) return true;
        entries[count++] = MakeAlbumEntry(path, header);
        return count < capacity;
    });
    return count;
}
