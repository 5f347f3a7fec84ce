#include "services/ProgramFolder.h"

#include <windows.h>

#include <cstdio>

namespace {

struct Folder {
    char path[kPathBytes] = {};
    Folder() {
        char module[kPathBytes] = {};
        const DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
        if (length == 0 || length >= sizeof module) return;  // cut: no folder we could trust
        PathPart(PathPartKind::Folder, module, path, sizeof path);
    }
};

}  // namespace

const char* ProgramFolder() {
    static const Folder folder;
    return folder.path;
}

bool ProgramFilePath(const char* name, char* out, std::size_t outSize) {
    const int written = std::snprintf(out, outSize, "%s%s", ProgramFolder(), name);
    if (written < 0 || static_cast<std::size_t>(written) >= outSize) {
        if (outSize > 0) out[0] = '\0';
        return false;
    }
    return true;
}
