// CSplashWindow: the start-up picture, shown for a moment in the middle of the
// screen until its timer ends or the user presses a key or a mouse button.
#pragma once

#include "framework/Handles.h"
#include "framework/Wnd.h"

class CSplashWindow : public CWnd {
public:
    static constexpr UINT kShowMilliseconds = 2500;

    CSplashWindow() = default;
    ~CSplashWindow() override;

    // Shows bitmap 150 owned by owner, unless a start-up picture is shown
    // already; false when the picture or its window cannot be made.
    bool Show(const CWnd* owner);
    // Closes the picture that is shown; the owner is repainted.
    void Close();

    // The picture shown now, null when none is.
    static CSplashWindow* Shown() { return shown_; }
    // A key or mouse button press closes the picture that is shown; true when
    // msg did so, and the press is then consumed.
    static bool CloseOnInput(const MSG& msg);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void PostNcDestroy() override;

private:
    void Paint();

    fw::Bitmap bitmap_;
    SIZE size_{};
    HWND owner_ = nullptr;
    static CSplashWindow* shown_;
};
