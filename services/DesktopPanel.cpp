/*
 * Runs a panel that the user can drag, focus and right-click, and that reports to another window
 * by WM_COMMAND. WindowProc routes the mouse: a press records where the drag began, moves pass
 * positions to DragTo, and a release, lost capture or context menu ends it through EndDrag.
 * Painting, keys and menu commands go to hooks called from here.
 */
#include "services/DesktopPanel.h"

#include "base/StackRanks.h"
#include "framework/Application.h"
#include "framework/Handles.h"

CDesktopPanel::CDesktopPanel(UINT templateId, HWND owner, HWND reportTo, UINT focusedCommand, UINT menuId)
    : CDialog(templateId, owner), reportTo_(reportTo), focusedCommand_(focusedCommand), menuId_(menuId) {}

BOOL CDesktopPanel::OnInitDialog() {
    CDialog::OnInitDialog();
    return FALSE;  // a panel takes the focus only when it is given it or clicked
}

void CDesktopPanel::Report(UINT command) const {
    if (reportTo_) ::SendMessageA(reportTo_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

// Posted, so the receiver handles it after the current handler has returned; Report waits for the
// receiver to finish.
void CDesktopPanel::ReportLater(UINT command) const {
    if (reportTo_) ::PostMessageA(reportTo_, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

POINT CDesktopPanel::TopLeft() const {
    const RECT r = GetWindowRect();
    return {r.left, r.top};
}

void CDesktopPanel::OnFocus() {
    rank = kJustFocusedRank;
    RaiseWithoutActivating();
    Report(focusedCommand_);
}

void CDesktopPanel::OnButtonDown() {
    if (!CanDrag()) return;
    SetCapture(m_hWnd);
    pressCursor_ = lastCursor_ = DragPoint(CursorPoint());
    pressCorner_ = TopLeft();
    // Offset of the cursor within the panel: pressed at (110, 60) with the corner at (100, 50) it
    // is (10, 10), so a raw cursor at (150, 90) later puts the corner at (140, 80).
    grab_ = {pressCursor_.x - pressCorner_.x, pressCursor_.y - pressCorner_.y};
    dragging_ = true;
    OnDragStarted();
}

void CDesktopPanel::OnMouseMove() {
    if (!dragging_) return;
    const POINT raw = CursorPoint();
    const POINT cursor = DragPoint(raw);
    if (cursor.x == lastCursor_.x && cursor.y == lastCursor_.y) return;
    lastCursor_ = cursor;
    DragTo({pressCursor_, pressCorner_, cursor, {raw.x - grab_.x, raw.y - grab_.y}});
}

void CDesktopPanel::EndDrag() {
    if (!dragging_) return;
    OnDragEnded();
    ForgetDrag();
}

void CDesktopPanel::ForgetDrag() {
    const bool wasDragging = dragging_;
    // Cleared before the capture goes, because ReleaseCapture sends WM_CAPTURECHANGED at once and
    // that calls EndDrag again; with the flag still set, OnDragEnded would run twice.
    dragging_ = false;
    if (wasDragging && GetCapture() == m_hWnd) ReleaseCapture();
}

UINT CDesktopPanel::ChooseFromMenu(HMENU menu, POINT at) {
    SetForegroundWindow(m_hWnd);
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed.
    return static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_hWnd, nullptr));
}

void CDesktopPanel::OnContextMenu(POINT at) {
    // The menu's own loop takes the mouse, so a drag left running would miss its button release.
    EndDrag();
    const fw::Menu menu(LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(menuId_)));
    if (!menu) return;
    const HMENU popup = GetSubMenu(menu.Get(), 0);
    PrepareMenu(popup);
    menuOpen_ = true;
    const UINT chosen = ChooseFromMenu(popup, at);
    menuOpen_ = false;
    if (chosen != 0) RunMenuCommand(chosen);
}

LRESULT CDesktopPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (AnswerPaint(m_hWnd, message, wParam, [this](HDC dc) { PaintOn(dc); })) return 0;
    switch (message) {
    case WM_ERASEBKGND: return TRUE;  // the paint covers every pixel
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_SETFOCUS: OnFocus(); break;
    case WM_LBUTTONDOWN: OnButtonDown(); return 0;
    case WM_MOUSEMOVE: OnMouseMove(); return 0;
    case WM_LBUTTONUP: EndDrag(); return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window: the drag ends.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) EndDrag();
        return 0;
    case WM_KEYDOWN: OnKey(static_cast<UINT>(wParam)); return 0;
    case WM_RBUTTONUP: OnContextMenu(CursorPoint()); return 0;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

POINT CDesktopPanel::CursorPoint() const {
    POINT cursor{};
    GetCursorPos(&cursor);
    return cursor;
}
