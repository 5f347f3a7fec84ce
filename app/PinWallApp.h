// The application object of Pinboard Wall.
#pragma once

#include "app/DesktopTools.h"
#include "framework/Application.h"
#include "framework/Wnd.h"

class CPinWallApp : public CWinApp {
public:
    CPinWallApp();
    // Legacy settings, plug-in folder, then the start the command line asks for.
    BOOL InitInstance() override;

private:
    // A picture path start: hands the path to an open Wallpaper Direct.
    BOOL StartWithPicture(const char* path);
    // The tray-resident start, unless another instance holds its mutex.
    BOOL StartResident();
    // Takes the single-instance mutex; false when another process holds it.
    bool IsFirstInstance(const char* mutexName) const;

    CDesktopTools tools_;
    // Holds the main-window role until the tray window takes it.
    CWnd residentWindow_;
};
