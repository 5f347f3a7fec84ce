// The names and folders of every file the program generates, built from the
// program folder, the logged-on user's name and the local time.
#pragma once

#include "app/core/TimeParts.h"
#include "base/PathText.h"

inline constexpr char kAlbumFolderName[] = "ALBUM\\";
inline constexpr char kDirectFileName[] = "DirectWall.BMP";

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
