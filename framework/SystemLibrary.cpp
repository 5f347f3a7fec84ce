/*
 * Loads system libraries late and narrows where the process looks for them. Export triggers Load
 * on the first lookup and keeps the outcome, so later lookups go straight to GetProcAddress. The
 * two free functions probe kernel32 for SetDefaultDllDirectories at run time and fall back to
 * older search rules when it is absent.
 */
#include "framework/SystemLibrary.h"

#include <cstdio>

namespace fw {
namespace {

using SetDefaultDllDirectoriesFunction = BOOL WINAPI(DWORD);

// Windows 8 and later, and 7 and Vista with their loader update, have the call.
SetDefaultDllDirectoriesFunction* SetDefaultDllDirectoriesOfSystem() {
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    return kernel ? reinterpret_cast<SetDefaultDllDirectoriesFunction*>(
                        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
                  : nullptr;
}

}  // namespace

void SystemLibrary::Load() {
    if (source_ == Source::Manifest) {
        library_.Reset(LoadLibraryA(fileName_));
        return;
    }
    char folder[MAX_PATH];
    // When the buffer is too small this returns the size needed, so a length of 260 or more means
    // that folder holds no usable path.
    const UINT length = GetSystemDirectoryA(folder, sizeof folder);
    char path[MAX_PATH];
    if (length > 0 && length < sizeof folder &&
        std::snprintf(path, sizeof path, "%s\\%s", folder, fileName_) < static_cast<int>(sizeof path))
        library_.Reset(LoadLibraryA(path));
}

FARPROC SystemLibrary::Export(const char* exportName) {
    if (!tried_) {
        // Set before loading, so a failed load is not tried again and later lookups give null.
        tried_ = true;
        Load();
    }
    return library_ ? GetProcAddress(library_.Get(), exportName) : nullptr;
}

bool RestrictLibrarySearchToSystemFolder() {
    if (const auto restrict = SetDefaultDllDirectoriesOfSystem(); restrict && restrict(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return true;
    SetDllDirectoryA("");
    return false;
}

HMODULE LoadLibraryWithItsFolder(const char* fullPath) {
    // The search flags came with the same loader update as the call.
    const DWORD search = SetDefaultDllDirectoriesOfSystem()
                             ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                             : LOAD_WITH_ALTERED_SEARCH_PATH;
    return LoadLibraryExA(fullPath, nullptr, search);
}

}  // namespace fw
