#include "services/SafeFileWrite.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr char kTemporaryPrefix[] = "pwt";

// Windows refuses to move a file over a read-only one; Wine, running as a
// user who may rename it, does not. Both keep it here.
bool IsReadOnly(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A reader that holds the target open without delete sharing (a thumbnailer,
// a virus scanner, the desktop loading its wallpaper) blocks the move for a
// moment: tried again for up to half a second before it counts as failed.
bool MoveOver(const char* from, const char* to, DWORD flags) {
    constexpr int kTries = 10;
    constexpr DWORD kPauseMs = 50;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExA(from, to, flags)) return true;
        const DWORD error = GetLastError();
        if (attempt == kTries || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED)) return false;
        Sleep(kPauseMs);
    }
}

}  // namespace

SafeFileWrite::SafeFileWrite(const char* target) {
    if (std::strlen(target) >= sizeof target_) return;
    std::strcpy(target_, target);
    char folder[kPathBytes] = {};
    PathPart(PathPartKind::Folder, target, folder, sizeof folder);
    if (folder[0] == '\0') std::strcpy(folder, ".");
    // GetTempFileNameA creates the file under a name no other writer holds.
    if (GetTempFileNameA(folder, kTemporaryPrefix, 0, temporary_) == 0) {
        temporary_[0] = '\0';
        return;
    }
    file_ = std::fopen(temporary_, "wb");
    if (!file_) Discard();
}

SafeFileWrite::~SafeFileWrite() { Discard(); }

void SafeFileWrite::Discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (temporary_[0] != '\0') DeleteFileA(temporary_);
    temporary_[0] = '\0';
}

bool SafeFileWrite::Commit(Existing existing) {
    if (!file_) return false;
    const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (existing == Existing::Replace) flags |= MOVEFILE_REPLACE_EXISTING;
    if (!written || !closed || IsReadOnly(target_) || !MoveOver(temporary_, target_, flags)) {
        Discard();
        return false;
    }
    temporary_[0] = '\0';
    return true;
}
