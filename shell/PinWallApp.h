// The application object of Pinboard Wall.
#pragma once

#include <memory>

#include "framework/Application.h"
#include "services/DesktopTools.h"
#include "shell/SplashWindow.h"
#include "shell/TrayWindow.h"

class CPinWallApp : public CWinApp {
public:
    CPinWallApp();
    // Legacy settings, plug-in folder, then the start the command line asks for.
    BOOL InitInstance() override;
    // A key or mouse press first closes the start-up picture.
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    // A picture path start: Wallpaper Direct runs with the path, or the path is
    // handed to the one already open. The process ends after either.
    BOOL StartWithPicture(const char* path);
    // The tray-resident start, unless another instance holds its mutex.
    BOOL StartResident();
    // Takes the single-instance mutex; false when another process holds it.
    bool IsFirstInstance(const char* mutexName) const;

    CDesktopTools tools_;
    // The main window of a tray-resident start.
    std::unique_ptr<CTrayWindow> trayWindow_;
    CSplashWindow splash_;
};
