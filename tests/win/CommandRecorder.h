// A hidden window that notes the commands sent to it, in the place of the
// window a control or panel reports to.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/Wnd.h"

class CommandRecorder : public CWnd {
public:
    CommandRecorder() { CreateEx(0, nullptr, "commands", WS_POPUP, RECT{0, 0, 1, 1}, nullptr); }
    std::vector<UINT> commands;

protected:
    bool OnCommand(UINT id, UINT, HWND) override {
        commands.push_back(id);
        return true;
    }
};
