// Folder listings: the entries of a folder, optionally with its subfolders'
// entries following each subfolder, as the catalogue and the changer list use them.
#pragma once

#include <cstdint>

#include "base/FolderSearch.h"
#include "base/PathText.h"

enum FileEntryKind : int32_t { kEntryFile = 1, kEntryFolder = 2, kEntryParent = 3 };

struct FileEntry {
    int32_t kind;             // FileEntryKind
    uint32_t size;            // files only: bytes, or kUnknownFileSize
    char path[kPathBytes];    // the folder with its separator, then the name
    char name[kPathBytes];
};

// start plus the number of entries ListEntries would produce.
int CountEntries(FolderSearch& search, const char* folder, const char* pattern, bool recurse, int start);

// Writes the entries into entries[first] .. entries[capacity - 1] and returns the
// index after the last one written; entries beyond the capacity are dropped.
int ListEntries(FolderSearch& search, FileEntry* entries, int capacity, const char* folder, const char* pattern,
                bool recurse, int first);
