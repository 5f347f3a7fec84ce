// Entry point of PinWall.exe.
#include <windows.h>

#include "shell/PinWallApp.h"

namespace {

CPinWallApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return AfxWinMain(instance); }
