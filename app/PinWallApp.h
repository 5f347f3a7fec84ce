// The application object of Pinboard Wall.
#pragma once

#include "framework/Application.h"
#include "framework/Wnd.h"

class CPinWallApp : public CWinApp {
public:
    CPinWallApp();
    BOOL InitInstance() override;

private:
    // Holds the main-window role until the tray window takes it.
    CWnd residentWindow_;
};
