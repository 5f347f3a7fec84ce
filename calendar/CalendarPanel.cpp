/*
 * Blends a calendar's picture with the stretch of background lying under its window and blends it
 * again after each move, so that the window seems transparent. A non-null background_ is what
 * marks the panel as in use: Place sets it, Remove clears it, and painting stops without it. The
 * background is borrowed and must outlive that use, while the picture belongs to the panel. Drags,
 * nudges and linked moves all pass through MoveTo, which shifts the window and repaints it; the
 * panel's own moves are then reported so that CCalendarPanelSet can bring the others along.
 */
#include "calendar/CalendarPanel.h"

#include <utility>

#include "calendar/core/PanelSet.h"
#include "framework/Application.h"
#include "framework/Handles.h"
#include "image/ShownPicture.h"
#include "resources/resource.h"

namespace {

constexpr COLORREF kGuideLight = RGB(255, 255, 255);
constexpr COLORREF kGuideDark = RGB(0, 0, 0);

struct ArrowMove {
    UINT key;
    int dx;
    int dy;
    UINT report;
};

// The set repeats these steps for the other panels in OnPanelCommand, so a step changed here must
// change there too. Screen y grows downwards, hence -1 for up.
constexpr ArrowMove kArrowMoves[] = {
    {VK_UP, 0, -1, ID_PANEL_MOVED_UP},
    {VK_DOWN, 0, 1, ID_PANEL_MOVED_DOWN},
    {VK_LEFT, -1, 0, ID_PANEL_MOVED_LEFT},
    {VK_RIGHT, 1, 0, ID_PANEL_MOVED_RIGHT},
};

}  // namespace

CCalendarPanel::CCalendarPanel(HWND owner, HWND reportTo)
    : CDesktopPanel(IDD_CALENDAR_PANEL, owner, reportTo, ID_PANEL_FOCUSED, IDR_PANEL_MENU) {}

CCalendarPanel::~CCalendarPanel() { Remove(); }

bool CCalendarPanel::Place(int slot, CVirtualDib& background, PackedDib block, const CalendarStyle& style,
                           const RECT& keepClear) {
    style_ = style;
    background_ = &background;
    following_ = false;
    if (!Create()) {
        background_ = nullptr;
        return false;
    }
    const PanelPoint at = PlaceClearOf(PanelSlotOrigin(slot, GetSystemMetrics(SM_CYCAPTION)), style_.width,
                                       style_.height, {keepClear.left, keepClear.top, keepClear.right, keepClear.bottom},
                                       GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(m_hWnd, nullptr, at.x, at.y, style_.width, style_.height, SWP_NOZORDER | SWP_NOACTIVATE);
    RaiseWithoutActivating();
    // By now the window exists and the slot counts as in use, so a failure has to undo everything
    // through Remove.
    if (!TakePicture(std::move(block))) {
        Remove();
        return false;
    }
    // Shown before Paint, since PaintOn draws nothing on a window that is not visible.
    ShowWindow(SW_SHOWNOACTIVATE);
    Paint();
    return true;
}

bool CCalendarPanel::Replace(PackedDib block, const CalendarStyle& style) {
    style_ = style;
    SetWindowPos(m_hWnd, nullptr, 0, 0, style_.width, style_.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TakePicture(std::move(block));
}

// The old picture goes first, so after a failure the panel has none and PaintOn leaves the window
// alone until another block is taken.
bool CCalendarPanel::TakePicture(PackedDib block) {
    picture_.Release();
    const fw::WindowDc dc(m_hWnd);
    if (picture_.Attach(std::move(block), dc.Get())) return true;
    picture_.Release();
    return false;
}

// Only the window and picture go; the object stays in its slot until the set replaces it.
// background_ is cleared first, so a paint arriving during the destruction finds the panel unused.
void CCalendarPanel::Remove() {
    background_ = nullptr;
    rank = 0;
    ForgetDrag();
    following_ = false;
    picture_.Release();
    if (m_hWnd) DestroyWindow();
}

RECT CCalendarPanel::ScreenRect() const { return GetWindowRect(); }

void CCalendarPanel::Paint() {
    if (!m_hWnd) return;
    const fw::WindowDc dc(m_hWnd);
    if (dc) PaintOn(dc.Get());
}

void CCalendarPanel::PaintOn(HDC dc) {
    if (!InUse() || !picture_.Current() || !IsWindowVisible()) return;
    // The window's screen corner serves as the position in the background: a panel at (300, 200)
    // shows the background from (300, 200) on.
    const POINT at = TopLeft();
    if (following_ && !IsDragging()) {
        // Carried along: the background alone is cheap enough for every step.
        background_->DrawPart(dc, 0, 0, at.x, at.y, style_.width, style_.height);
    } else {
        const PackedDib composed =
            ComposeOverBackground(picture_.Current(), background_->Current(), at.x, at.y, style_.keyColour);
        if (composed) DrawAtOwnSize(dc, composed, 0, 0);
    }
    DrawOutline(dc);
}

// The style's own frame takes precedence over the blinking guide colour. For a 180 x 160 panel at
// (300, 200) the rectangle is {0, 0, 180, 160} on its window and {300, 200, 480, 360} with
// screenMode, which therefore needs a dc that covers the screen.
void CCalendarPanel::DrawOutline(HDC dc, bool screenMode) {
    if (!m_hWnd || !IsWindowVisible()) return;
    if (!guide && !following_ && style_.useFrame != 1) return;
    const COLORREF colour = style_.useFrame == 1 ? static_cast<COLORREF>(style_.frameColour)
                            : blink == 1       ? kGuideLight
                                               : kGuideDark;
    const RECT rect = screenMode ? ScreenRect() : RECT{0, 0, style_.width, style_.height};
    const fw::Brush brush(CreateSolidBrush(colour));
    if (dc) {
        FrameRect(dc, &rect, brush.Get());
        return;
    }
    const fw::WindowDc own(m_hWnd);
    if (own) FrameRect(own.Get(), &rect, brush.Get());
}

void CCalendarPanel::MoveTo(int x, int y) {
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Paint();
}

void CCalendarPanel::MoveBy(int dx, int dy) {
    const POINT at = TopLeft();
    MoveTo(at.x + dx, at.y + dy);
}

// With the cursor at (500, 400) and the corner at (300, 250) the offset is (200, 150); FollowTo
// with (510, 395) then puts the corner at (310, 245). Each position comes from the cursor itself,
// so skipped steps add no drift.
void CCalendarPanel::StartFollowing(POINT cursor) {
    const POINT at = TopLeft();
    anchor_ = cursor;
    offset_ = {cursor.x - at.x, cursor.y - at.y};
    following_ = true;
}

void CCalendarPanel::FollowTo(POINT cursor) {
    if (cursor.x == anchor_.x && cursor.y == anchor_.y) return;
    anchor_ = cursor;
    MoveTo(cursor.x - offset_.x, cursor.y - offset_.y);
}

// The flag is cleared before painting, or the calendar's text would stay hidden.
void CCalendarPanel::StopFollowing() {
    following_ = false;
    Paint();
}

void CCalendarPanel::OnDragStarted() { Report(ID_PANEL_DRAG_START); }

void CCalendarPanel::DragTo(const PanelDrag& drag) {
    MoveTo(drag.corner.x, drag.corner.y);
    ReportLater(ID_PANEL_DRAGGED);
}

void CCalendarPanel::OnDragEnded() { Report(ID_PANEL_DRAG_END); }

// The panel moves itself before reporting, so the set has only the others left to move. Other keys
// do nothing.
void CCalendarPanel::OnKey(UINT key) {
    for (const ArrowMove& move : kArrowMoves) {
        if (move.key != key) continue;
        MoveBy(move.dx, move.dy);
        Report(move.report);
        return;
    }
}

void CCalendarPanel::RunMenuCommand(UINT id) {
    if (id == ID_PANEL_REMOVE) Remove();
}
