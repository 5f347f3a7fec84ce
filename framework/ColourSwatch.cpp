/*
 * Lets the static control paint itself, then fills its interior with the stored colour; Show
 * changes the state and requests the repaint.
 */
#include "framework/ColourSwatch.h"

#include "framework/Handles.h"

void CColourSwatch::Show(bool used, COLORREF colour) {
    used_ = used;
    colour_ = colour;
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

LRESULT CColourSwatch::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    // Runs before the fill, since the control's own painting would otherwise cover the colour.
    const LRESULT result = Default();  // the frame itself
    const fw::WindowDc dc(m_hWnd);
    if (!dc) return result;
    RECT inside = GetClientRect();
    InflateRect(&inside, -1, -1);
    const fw::Brush brush(CreateSolidBrush(used_ ? colour_ : GetSysColor(COLOR_BTNFACE)));
    FillRect(dc.Get(), &inside, brush.Get());
    return result;
}
