/*
 * Splits, tests and joins path texts. Separators and dots are sought through the sjis helpers
 * because the second byte of a double-byte character in code page 932 can have the value of a
 * backslash. HasExtension builds on PathPart, while IsFullPath needs only the first three bytes.
 */
#include "base/PathText.h"

#include <cstdio>
#include <cstring>

#include "base/ShiftJis.h"

namespace {

bool IsPathSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

}  // namespace

void PathPart(PathPartKind kind, const char* path, char* out, std::size_t outSize) {
    const std::size_t length = std::strlen(path);
    // Name and Folder rely on -1 for "not found": at + 1 is then 0, so Name copies the whole path
    // and Folder nothing.
    long at = kind == PathPartKind::Extension ? sjis::FindLast(path, length, [](char c) { return c == '.'; })
                                              : sjis::FindLast(path, length, IsPathSeparator);
    switch (kind) {
    case PathPartKind::Name:
        sjis::CopyText(out, outSize, path + at + 1, length - (at + 1));
        break;
    case PathPartKind::Folder:
        sjis::CopyText(out, outSize, path, at + 1);
        break;
    case PathPartKind::Extension:
        // Needs its own case, as at + 1 would otherwise return the whole path as its extension.
        if (at < 0)
            sjis::CopyText(out, outSize, "", 0);
        else
            sjis::CopyText(out, outSize, path + at + 1, length - (at + 1));
        break;
    }
}

bool HasExtension(const char* path, const char* ext) {
    char found[kPathBytes];
    PathPart(PathPartKind::Extension, path, found, sizeof found);
    return sjis::EqualNoCase(found, ext);
}

bool IsFullPath(const char* path) {
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Once two bytes are known to be non-zero, path[2] is at worst the terminator.
    if (!path || !path[0] || !path[1]) return false;
    const bool drive = isLetter(path[0]) && path[1] == ':' && isSeparator(path[2]);
    const bool share = isSeparator(path[0]) && isSeparator(path[1]);
    return drive || share;
}

bool JoinPath(const char* folder, const char* name, char* out, std::size_t outSize) {
    const bool hasSeparator = sjis::EndsWith(folder, '\\') || sjis::EndsWith(folder, '/');
    const int written = std::snprintf(out, outSize, "%s%s%s", folder, hasSeparator ? "" : "\\", name);
    // snprintf returns the full length without the terminator, so 259 bytes fit a 260-byte buffer
    // and 260 do not.
    if (written < 0 || static_cast<std::size_t>(written) >= outSize) {
        if (outSize > 0) out[0] = '\0';
        return false;
    }
    return true;
}
