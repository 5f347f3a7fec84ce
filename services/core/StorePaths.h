// The names and folders of every file the program generates, built from the
// program folder, the logged-on user's name and the local time.
#pragma once

#include <cstddef>

#include "base/PathText.h"
#include "base/TimeParts.h"

inline constexpr char kAlbumFolderName[] = "ALBUM\\";
inline constexpr char kDirectFileName[] = "DirectWall.BMP";
inline constexpr char kAlbumExtension[] = "ALB";
// An album's name and its header's creation field: a 14-digit local time stamp.
constexpr size_t kAlbumStampBytes = 16;

struct StorePaths {
    char wallpaperFile[kPathBytes];  // the bitmap installed as the desktop wallpaper
    char programFolder[kPathBytes];
    char directFile[kPathBytes];     // Wallpaper Direct's picture
    char albumFolder[kPathBytes];
    char newAlbumFile[kPathBytes];   // an album made now
    char stamp[kPathBytes];          // the 14-digit local time stamp
};

// The paths of programFolder (ending in its separator) for userName (empty
// when unknown) at the time now. A path that would not fit 260 bytes stays
// empty; false then.
bool MakeStorePaths(const char* programFolder, const char* userName, const LocalTime& now, StorePaths& out);

// The 14-digit stamp "%04d%02d%02d%02d%02d%02d" of a local time.
void FormatAlbumStamp(const LocalTime& time, char (&out)[kAlbumStampBytes]);
