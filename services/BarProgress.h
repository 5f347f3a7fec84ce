// A picture operation's progress shown on a progress bar control, for the
// windows that own one.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#include "image/core/Progress.h"
#include "services/ProgressWindow.h"

class BarProgress : public Progress {
public:
    // Milliseconds as GetTickCount counts them, which the refresh is timed by.
    using TickClock = std::function<DWORD()>;

    explicit BarProgress(HWND bar, TickClock clock = GetTickCount) : bar_(bar), clock_(std::move(clock)) {}
    void Range(int high) override {
        SetBarRange(bar_, high);
        high_ = high;
        shown_ = false;
    }
    // A bar repaints itself at every position (under Wine some 2 ms each, as
    // long as a large picture's resize): after the first, positions are shown
    // at most once a screen refresh, and the end of the range always.
    void Position(int position, int remainder) override {
        const DWORD now = clock_();
        if (shown_ && position != high_ && now - shownAt_ < kRefreshMilliseconds) return;
        SetBarPosition(bar_, position, remainder);
        shown_ = true;
        shownAt_ = now;
    }

    static constexpr DWORD kRefreshMilliseconds = 16;

private:
    HWND bar_;
    TickClock clock_;
    int high_ = -1;
    bool shown_ = false;
    DWORD shownAt_ = 0;
};
