/*
 * Builds the memory block of a file drop and sends it to a window.
 */
#include "tests/win/DroppedFiles.h"

#include <shlobj.h>

#include <cstring>

void DropFiles(HWND window, const std::vector<std::string>& names) {
    size_t bytes = sizeof(DROPFILES) + 1;
    for (const std::string& name : names) bytes += name.size() + 1;
    // GHND zeroes the block, which supplies the last zero: "ab" and "c" take 3 + 2 bytes after the
    // header, plus that one.
    HGLOBAL memory = GlobalAlloc(GHND, bytes);
    if (!memory) return;
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = FALSE;
    char* at = reinterpret_cast<char*>(files) + sizeof(DROPFILES);
    for (const std::string& name : names) {
        std::memcpy(at, name.c_str(), name.size() + 1);
        at += name.size() + 1;
    }
    GlobalUnlock(memory);
    SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}
