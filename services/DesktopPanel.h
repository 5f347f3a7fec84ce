// CDesktopPanel: a borderless dialog lying on the desktop as part of the
// wallpaper being made (a photo of an album, a month calendar). It paints
// itself whole, comes in front without taking the focus from another window
// when it gets the focus, is dragged with the left button under the mouse
// capture, takes every key, and opens its popup menu on the right button; it
// reports its events to a window as command messages. The derived panel
// says how a drag moves it, what its keys and menu commands do.
#pragma once

#include <windows.h>

#include "framework/Dialog.h"

// Where a drag stands: the cursor and the window's top-left corner at the
// press, and now (the corner where the grabbed point follows the cursor).
struct PanelDrag {
    POINT pressCursor;
    POINT pressCorner;
    POINT cursor;
    POINT corner;
};

class CDesktopPanel : public CDialog {
public:
    // The stacking rank (base/StackRanks.h): 1 the front panel, 0 a free slot.
    int rank = 0;

    bool IsDragging() const { return dragging_; }
    // The cursor position the drag went by last (at the press at first).
    POINT DragCursor() const { return lastCursor_; }
    // While the popup menu is open.
    bool IsMenuOpen() const { return menuOpen_; }

protected:
    // reportTo gets the events: focusedCommand when the panel gets the focus;
    // menuId is the menu resource whose first popup the right button opens.
    CDesktopPanel(UINT templateId, HWND owner, HWND reportTo, UINT focusedCommand, UINT menuId);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Escape and Enter do nothing to a panel unless it says otherwise.
    void OnOK() override {}
    void OnCancel() override {}

    void Report(UINT command) const;
    // The same posted: the report window takes it after what is already waiting.
    void ReportLater(UINT command) const;
    // The window's top-left corner on the screen.
    POINT TopLeft() const;
    // Forgets a drag in progress without telling the panel (it is going away).
    void ForgetDrag();

    virtual void PaintOn(HDC dc) = 0;
    virtual void OnKey(UINT key) = 0;
    // Whether a press starts a drag now.
    virtual bool CanDrag() const { return true; }
    // The cursor position a drag goes by: a move that leaves it unchanged
    // moves nothing.
    virtual POINT DragPoint(POINT cursor) const { return cursor; }
    virtual void OnDragStarted() {}
    // Moves the panel for the drag.
    virtual void DragTo(const PanelDrag& drag) = 0;
    // The button released or the capture lost, while IsDragging still holds.
    virtual void OnDragEnded() {}
    // Sets the popup's checks before it opens.
    virtual void PrepareMenu(HMENU) {}
    virtual void RunMenuCommand(UINT id) = 0;
    // Shows the popup menu at the point and gives the chosen command (0: none).
    virtual UINT ChooseFromMenu(HMENU menu, POINT at);
    // The cursor's place on the screen, which drags and the menu follow.
    virtual POINT CursorPoint() const;

private:
    void OnFocus();
    void OnButtonDown();
    void OnMouseMove();
    void EndDrag();
    void OnContextMenu(POINT at);

    HWND reportTo_;
    UINT focusedCommand_;
    UINT menuId_;
    bool dragging_ = false;
    bool menuOpen_ = false;
    POINT pressCursor_{};
    POINT pressCorner_{};
    POINT grab_{};  // the press cursor's offset from the corner
    POINT lastCursor_{};
};
