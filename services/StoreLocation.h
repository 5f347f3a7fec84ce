// StoreLocation: the folder every generated file lives in (the program
// folder, or a test's) and the files' paths at this moment: the wallpaper
// file, Wallpaper Direct's picture, the album folder and a new album's name.
// Every mode that writes a generated file asks it; the album store keeps the
// albums themselves.
#pragma once

#include "base/PathText.h"
#include "services/core/StorePaths.h"

class StoreLocation {
public:
    // The program folder.
    StoreLocation();
    // Another folder, ending in its separator (a test's, say).
    explicit StoreLocation(const char* programFolder);

    // The paths at this moment, for the logged-on user; creates the album folder.
    StorePaths BuildStorePaths() const;

private:
    char programFolder_[kPathBytes] = {};
};
