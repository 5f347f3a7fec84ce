// A picture operation's progress shown on a progress bar control, for the
// windows that own one.
#pragma once

#include <windows.h>

#include "image/core/Progress.h"
#include "services/ProgressWindow.h"

class BarProgress : public Progress {
public:
    explicit BarProgress(HWND bar) : bar_(bar) {}
    void Range(int high) override {
        SetBarRange(bar_, high);
        high_ = high;
        shown_ = false;
    }
    // A bar repaints itself at every position (under Wine some 2 ms each, as
    // long as a large picture's resize): after the first, positions are shown
    // at most once a screen refresh, and the end of the range always.
    void Position(int position, int remainder) override {
        const DWORD now = GetTickCount();
        if (shown_ && position != high_ && now - shownAt_ < kRefreshMilliseconds) return;
        SetBarPosition(bar_, position, remainder);
        shown_ = true;
        shownAt_ = now;
    }

    static constexpr DWORD kRefreshMilliseconds = 16;

private:
    HWND bar_;
    int high_ = -1;
    bool shown_ = false;
    DWORD shownAt_ = 0;
};
