// CCalendarPanel: dialog 159, one month calendar on the desktop. A borderless
// window the size of its rendered calendar, showing the calendar's text over
// the calendar mode's (filtered) background under it, so the calendar looks
// like part of the wallpaper. It can be dragged, nudged with the arrow keys,
// carried along by another panel's drag, and removed from its popup menu;
// it reports its events to the calendar window as command messages.
#pragma once

#include <windows.h>

#include "base/PackedDib.h"
#include "calendar/core/CalendarStyle.h"
#include "framework/Dialog.h"
#include "image/VirtualDib.h"

class CCalendarPanel : public CDialog {
public:
    // owner: the window the calendar mode hands back as it ends; reportTo:
    // the calendar window, which gets the panel's events.
    CCalendarPanel(HWND owner, HWND reportTo);
    ~CCalendarPanel() override;

    // Creates the window at slot's place with the style's size and takes the
    // rendered block (converted for the window). False, the slot left free,
    // when the window cannot be made or the picture not taken.
    bool Place(int slot, CVirtualDib& background, PackedDib block, const CalendarStyle& style);
    // After a re-rendering: the top-left corner stays, size and picture change.
    bool Replace(PackedDib block, const CalendarStyle& style);
    // Frees the slot: the picture is released and the window destroyed.
    void Remove();

    // Draws the panel on its window: the background only while it is carried
    // along, else the calendar over the background; then the outline.
    void Paint();
    // The one-pixel outline: on the panel's window, or with screenMode along
    // its screen rectangle on dc (a canvas of the whole screen).
    void DrawOutline(HDC dc = nullptr, bool screenMode = false);

    bool InUse() const { return background_ != nullptr; }
    const CalendarStyle& Style() const { return style_; }
    RECT ScreenRect() const;

    // Moving by the set's operations; each move paints the panel again.
    void MoveBy(int dx, int dy);
    // The linked move: start following the drag at cursor, be carried to cursor, stop.
    void StartFollowing(POINT cursor);
    void FollowTo(POINT cursor);
    void StopFollowing();

    int rank = 0;        // 1 for the panel focused last, 0 for a free slot
    bool guide = false;  // the calendar window's guide flag
    int blink = 0;       // the guide outline's phase: 1 white, 0 black
    bool IsCaptured() const { return captured_; }
    bool IsFollowing() const { return following_; }
    // The cursor position last used to move this panel.
    POINT Anchor() const { return anchor_; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Escape and Enter do nothing to a panel.
    void OnOK() override {}
    void OnCancel() override {}
    // Shows the popup menu at the point and gives the chosen command (0: none).
    virtual UINT ChooseFromMenu(HMENU menu, POINT at);

private:
    void Report(UINT command) const;
    void OnFocus();
    void OnButtonDown();
    void OnMouseMove();
    void OnButtonUp();
    void OnKey(UINT key);
    void OnContextMenu(POINT at);
    bool TakePicture(PackedDib block);
    void MoveTo(int x, int y);
    // The window's top-left corner on the screen.
    POINT Origin() const;
    void PaintOn(HDC dc);

    HWND reportTo_;
    CVirtualDib* background_ = nullptr;
    CVirtualDib picture_;
    CalendarStyle style_{};
    bool captured_ = false;
    bool following_ = false;
    POINT anchor_{};
    POINT offset_{};  // the anchor's offset from the window's top-left corner
};
