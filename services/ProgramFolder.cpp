/*
 * Finds the executable's path once, on first use, and builds the names of files beside it from the
 * stored folder.
 */
#include "services/ProgramFolder.h"

#include <windows.h>

#include <cstdio>

namespace {

// Asked once: the executable does not move while it runs.
struct ProgramLocation {
    char path[kPathBytes] = {};
    char folder[kPathBytes] = {};
    ProgramLocation() {
        const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
        // A result equal to the buffer size means the path was cut, so both texts stay empty.
        if (length == 0 || length >= sizeof path) {  // cut: no path we could trust
            path[0] = '\0';
            return;
        }
        PathPart(PathPartKind::Folder, path, folder, sizeof folder);
    }
};

const ProgramLocation& Location() {
    static const ProgramLocation location;
    return location;
}

}  // namespace

const char* ProgramPath() { return Location().path; }

const char* ProgramFolder() { return Location().folder; }

bool ProgramFilePath(const char* name, char* out, std::size_t outSize) {
    const int written = std::snprintf(out, outSize, "%s%s", ProgramFolder(), name);
    // snprintf returns the length it needed: with outSize 10, nine characters fit and ten count as
    // cut.
    if (written < 0 || static_cast<std::size_t>(written) >= outSize) {
        if (outSize > 0) out[0] = '\0';
        return false;
    }
    return true;
}
