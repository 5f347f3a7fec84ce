// CPaintedFrame: a frame control of a dialog with a picture drawn inside it.
// The control draws its own frame first; then its painter draws the rest.
#pragma once

#include <functional>
#include <utility>

#include "framework/Wnd.h"

class CPaintedFrame : public CWnd {
public:
    // The frame's window and a device context of it.
    using Painter = std::function<void(HWND frame, HDC dc)>;

    explicit CPaintedFrame(Painter painter) : painter_(std::move(painter)) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Painter painter_;
};
