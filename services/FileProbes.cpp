/*
 * Answers from the file system's attributes without opening the file, and gives the portable
 * folder listing code a Win32 search made afresh for each call.
 */
#include "services/FileProbes.h"

#include <windows.h>

#include "framework/Win32FolderSearch.h"

PathType FileType(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return kPathMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? kPathFolder : kPathFile;
}

int64_t FileSize(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32:
    // high 1 and low 5 give 4294967301.
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool ReadFileStamp(const char* path, uint64_t& size, uint64_t& written) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
    size = uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
    // The two halves make one number, so a changed write time shows up in a single comparison.
    written = uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

int CountFolder(const char* folder, const char* pattern, bool recurse, int start) {
    Win32FolderSearch search;
    return CountEntries(search, folder, pattern, recurse, start);
}

int ListFolder(FileEntry* entries, int capacity, const char* folder, const char* pattern, bool recurse, int first) {
    Win32FolderSearch search;
    return ListEntries(search, entries, capacity, folder, pattern, recurse, first);
}
