// A Windows library loaded on first use, from the system folder by its full
// path. The resident program keeps out the libraries that only its dialogs
// need (the common dialogs pull in the printing stack, COM its run-time), and
// a library of the same name beside the program is never taken in their place.
#pragma once

#include <windows.h>

#include "framework/Handles.h"

namespace fw {

class SystemLibrary {
public:
    enum class Source {
        SystemFolder,
        // By name, which the program's manifest binds to a side-by-side
        // assembly (the common controls 6 live there, not in the system folder).
        Manifest,
    };

    explicit SystemLibrary(const char* fileName, Source source = Source::SystemFolder)
        : fileName_(fileName), source_(source) {}

    // The named export as a function of the given type; null when the library
    // or the export is missing.
    template <typename Function>
    Function* Find(const char* exportName) {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(Export(exportName)));
    }

private:
    FARPROC Export(const char* exportName);
    void Load();

    const char* fileName_;
    Source source_;
    Library library_;
    bool tried_ = false;
};

// Keeps the process's later library loads by name to the system folder: the
// program's folder (a download folder, say) and the current folder are not
// searched. Call first thing at start; false when the system has only the
// older call, which leaves out just the current folder.
bool RestrictLibrarySearchToSystemFolder();

// A library of ours by its full path (a plug-in), its own dependencies taken
// from its folder and the system folder only.
HMODULE LoadLibraryWithItsFolder(const char* fullPath);

}  // namespace fw
