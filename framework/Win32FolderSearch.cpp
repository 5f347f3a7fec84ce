#include "framework/Win32FolderSearch.h"

#include <windows.h>

#include "framework/Handles.h"

namespace {

// A size of 4 GiB or more does not fit the listing's 32 bits: unknown.
uint32_t ListedSize(const WIN32_FIND_DATAA& data) {
    return data.nFileSizeHigh != 0 ? kUnknownFileSize : data.nFileSizeLow;
}

}  // namespace

void Win32FolderSearch::Search(const char* searchPath, const std::function<bool(const FoundEntry&)>& visit) {
    WIN32_FIND_DATAA data;
    fw::FindHandle find(FindFirstFileA(searchPath, &data));
    if (!find) return;
    do {
        const FoundEntry entry{data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                               ListedSize(data)};
        if (!visit(entry)) return;
    } while (FindNextFileA(find.Get(), &data));
}
