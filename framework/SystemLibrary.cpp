#include "framework/SystemLibrary.h"

#include <cstdio>

namespace fw {

FARPROC SystemLibrary::Export(const char* exportName) {
    if (!tried_) {
        tried_ = true;
        char folder[MAX_PATH];
        const UINT length = GetSystemDirectoryA(folder, sizeof folder);
        char path[MAX_PATH];
        if (length > 0 && length < sizeof folder &&
            std::snprintf(path, sizeof path, "%s\\%s", folder, fileName_) < static_cast<int>(sizeof path))
            library_.Reset(LoadLibraryA(path));
    }
    return library_ ? GetProcAddress(library_.Get(), exportName) : nullptr;
}

}  // namespace fw
