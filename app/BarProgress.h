// A picture operation's progress shown on a progress bar control, for the
// windows that own one.
#pragma once

#include <windows.h>

#include "app/ProgressWindow.h"
#include "image/core/Progress.h"

class BarProgress : public Progress {
public:
    explicit BarProgress(HWND bar) : bar_(bar) {}
    void Range(int high) override { SetBarRange(bar_, high); }
    void Position(int position, int remainder) override { SetBarPosition(bar_, position, remainder); }

private:
    HWND bar_;
};
