// Entry point of PinWall.exe.
#include <windows.h>

#include "framework/SystemLibrary.h"
#include "shell/PinWallApp.h"

namespace {

CPinWallApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Before any library is loaded by name: the program may lie in a folder
    // that holds anyone's files.
    fw::RestrictLibrarySearchToSystemFolder();
    return AfxWinMain(instance);
}
