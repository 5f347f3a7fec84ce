// Reports a picture operation's progress to a progress bar control.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "image/core/Progress.h"

class BarProgress : public Progress {
public:
    explicit BarProgress(HWND bar) : bar_(bar) {}
    void Range(int high) override { SendMessageA(bar_, PBM_SETRANGE, 0, MAKELPARAM(0, high)); }
    void Position(int position, int remainder) override { SendMessageA(bar_, PBM_SETPOS, position, remainder); }

private:
    HWND bar_;
};
