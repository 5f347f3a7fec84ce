// Files and folders on the disk: what a path is, a file's size, and folder
// listings through the platform's file search. The path texts (PathPart,
// HasExtension) are the portable ones of base/PathText.
#pragma once

#include <cstdint>

#include "base/FolderListing.h"
#include "base/PathText.h"

// What FileType finds at a path.
enum PathType : int {
    kPathMissing = -1,
    kPathFile = 1,
    kPathFolder = 2,
};

PathType FileType(const char* path);
// Bytes of the file (0 for a folder), or -1 when its status cannot be read.
int64_t FileSize(const char* path);
// The file's size and last write time; false (both left) when its status
// cannot be read. A file whose stamp is unchanged is taken to be the same.
bool ReadFileStamp(const char* path, uint64_t& size, uint64_t& written);
// start plus the number of entries ListFolder gives for the same arguments.
int CountFolder(const char* folder, const char* pattern, bool recurse, int start);
// Writes entries[first] .. entries[capacity - 1] at most; the index after the
// last entry written.
int ListFolder(FileEntry* entries, int capacity, const char* folder, const char* pattern, bool recurse, int first);
