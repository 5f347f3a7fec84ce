#include "services/Anchoring.h"

#include "services/WindowRect.h"

namespace {

// Places a control at a screen rectangle, in its dialog's client coordinates.
// The control paints itself anew rather than keeping bits copied from where it
// was, which can leave the part now lying in the dialog's grown area unpainted.
void PlaceControl(HWND dialog, HWND control, const Rect& screen) {
    POINT topLeft{screen.left, screen.top};
    ScreenToClient(dialog, &topLeft);
    SetWindowPos(control, nullptr, topLeft.x, topLeft.y, screen.Width(), screen.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

}  // namespace

void RecordAnchors(HWND dialog, const RECT& dialogRect, AnchorRow* table) {
    for (AnchorRow* row = table; row->control != 0; ++row) {
        HWND control = GetDlgItem(dialog, static_cast<int>(row->control));
        if (control) RecordAnchor(*row, ToRect(dialogRect), ScreenRectOf(control));
    }
}

void ApplyAnchors(HWND dialog, const RECT& dialogRect, const AnchorRow* table) {
    if (!IsWindowVisible(dialog)) return;
    for (const AnchorRow* row = table; row->control != 0; ++row) {
        HWND control = GetDlgItem(dialog, static_cast<int>(row->control));
        if (!control || !IsWindowVisible(control)) continue;
        Rect placed;
        if (!PlaceAnchored(*row, ToRect(dialogRect), ScreenRectOf(control), placed)) continue;
        PlaceControl(dialog, control, placed);
        if (row->redraw == 1) {
            ShowWindow(control, SW_HIDE);
            ShowWindow(control, SW_SHOW);
        }
    }
}
