// The decisions of a catalogue's listing that need no window: the folder a
// path names, the folder's entries in catalogue order, and the archive
// columns' compression rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/FolderListing.h"
#include "base/FolderSearch.h"

// The folder a catalogue lists for path: a path ending in ".." is cut after
// its second-last separator (the parent of the folder before ".."); the
// result ends in a separator. False (out empty) when it does not fit.
bool CatalogueFolder(const char* path, char* out, size_t outSize);

// A folder's entries (no "." nor single-dot names, ".." as the parent),
// followed by zero records that end the array.
struct CatalogueListing {
    static constexpr size_t kTrailingZeroRecords = 10;

    std::unique_ptr<FileEntry[]> entries;
    size_t count = 0;  // records before the zero records
};

// Lists folder (ending in a separator) as many entries as it has, sorted:
// kind descending (parent, folders, files), then name in byte order. False
// when the records cannot be allocated.
bool ListCatalogueFolder(FolderSearch& search, const char* folder, CatalogueListing& listing);

// Orders entries: kind descending, then name in byte order (case counts).
void SortCatalogueEntries(FileEntry* entries, size_t count);

// compressed x 100 / original, an original size of 0 counted as 1, at most 100.
int CompressionRate(uint32_t compressedSize, uint32_t originalSize);
