/*
 * Builds the generated files' paths from a folder, a user name and a time, without touching the
 * disk. The folder must end in its separator, since the formats add none: "C:\Wall\" and "ann"
 * give "C:\Wall\PinboardWall_ann.bmp".
 */
#include "services/core/StorePaths.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>


namespace {

// Formats into a path field; a result that does not fit leaves it empty.
__attribute__((format(printf, 2, 3))) bool FormatPath(char (&field)[kPathBytes], const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(field, sizeof field, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length needed without the terminator, so a result equal to the field's
    // size is already cut.
    if (written >= 0 && static_cast<size_t>(written) < sizeof field) return true;
    field[0] = '\0';
    return false;
}

}  // namespace

bool MakeStorePaths(const char* programFolder, const char* userName, const LocalTime& now, StorePaths& out) {
    // Cleared before the inputs are read, so neither text may point into out.
    out = StorePaths{};
    char stamp[kAlbumStampBytes];
    FormatAlbumStamp(now, stamp);
    bool fits = FormatPath(out.programFolder, "%s", programFolder);
    // FormatPath stands left of && so that it still runs after an earlier field failed.
    fits = FormatPath(out.wallpaperFile, "%sPinboardWall_%s.bmp", programFolder, userName) && fits;
    fits = FormatPath(out.albumFolder, "%s%s", programFolder, kAlbumFolderName) && fits;
    fits = FormatPath(out.directFile, "%s%s%s", programFolder, kAlbumFolderName, kDirectFileName) && fits;
    fits = FormatPath(out.stamp, "%s", stamp) && fits;
    fits = FormatPath(out.newAlbumFile, "%s%s%s.%s", programFolder, kAlbumFolderName, stamp, kAlbumExtension) && fits;
    return fits;
}

void FormatAlbumStamp(const LocalTime& time, char (&out)[kAlbumStampBytes]) {
    // Room for any int parts; a valid time gives 14 digits.
    char digits[6 * 12] = {};
    // 5 March 2024, 07:08:09 gives "20240305070809", so stamps sort by time.
    std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    std::memset(out, 0, sizeof out);
    // Copies at most one byte less than out holds, leaving a zero from the memset as terminator.
    std::memcpy(out, digits, std::min(std::strlen(digits), sizeof out - 1));
}
