// A Windows library loaded from the system folder on first use. The resident
// program keeps out the libraries that only its dialogs need (the common
// dialogs pull in the printing stack, COM its run-time), and a library of the
// same name beside the program is never taken in their place.
#pragma once

#include <windows.h>

#include "framework/Handles.h"

namespace fw {

class SystemLibrary {
public:
    explicit SystemLibrary(const char* fileName) : fileName_(fileName) {}

    // The named export as a function of the given type; null when the library
    // or the export is missing.
    template <typename Function>
    Function* Find(const char* exportName) {
        return reinterpret_cast<Function*>(reinterpret_cast<void*>(Export(exportName)));
    }

private:
    FARPROC Export(const char* exportName);

    const char* fileName_;
    Library library_;
    bool tried_ = false;
};

}  // namespace fw
