/*
 * Runs the control's own WM_PAINT handling before taking a separate device context, so the
 * painter's picture lands on top.
 */
#include "framework/PaintedFrame.h"

#include "framework/Handles.h"

LRESULT CPaintedFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    const LRESULT result = Default();  // the frame itself
    const fw::WindowDc dc(m_hWnd);
    if (dc && painter_) painter_(m_hWnd, dc.Get());
    return result;
}
