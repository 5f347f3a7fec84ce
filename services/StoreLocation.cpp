/*
 * Keeps a copy of the program folder and turns it, the logged-on user and the current time into a
 * fresh set of paths on each call, so two calls can name different new albums.
 */
#include "services/StoreLocation.h"

#include <windows.h>

#include <cstring>

#include "base/ShiftJis.h"
#include "services/LocalClock.h"
#include "services/ProgramFolder.h"

namespace {

// The user name buffer of GetUserNameA.
constexpr DWORD kUserNameBytes = 256;

}  // namespace

StoreLocation::StoreLocation() : StoreLocation(ProgramFolder()) {}

StoreLocation::StoreLocation(const char* programFolder) {
    sjis::CopyText(programFolder_, sizeof programFolder_, programFolder, std::strlen(programFolder));
}

StorePaths StoreLocation::BuildStorePaths() const {
    char userName[kUserNameBytes] = {};
    DWORD size = sizeof userName;
    // On failure the name is emptied, and the wallpaper file becomes "PinboardWall_.bmp".
    if (!GetUserNameA(userName, &size)) std::memset(userName, 0, sizeof userName);
    userName[sizeof userName - 1] = '\0';
    StorePaths paths;
    MakeStorePaths(programFolder_, userName, CurrentLocalTime(), paths);
    if (paths.albumFolder[0] != '\0') CreateDirectoryA(paths.albumFolder, nullptr);  // an existing one is fine
    return paths;
}
