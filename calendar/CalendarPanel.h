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
#include "image/VirtualDib.h"
#include "services/DesktopPanel.h"

class CCalendarPanel : public CDesktopPanel {
public:
    // owner: the window the calendar mode hands back as it ends; reportTo:
    // the calendar window, which gets the panel's events.
    CCalendarPanel(HWND owner, HWND reportTo);
    ~CCalendarPanel() override;

    // Creates the window at slot's place with the style's size, moved beside
    // keepClear (screen) when it would lie over it, and takes the rendered
    // block (converted for the window). False, the slot left free, when the
    // window cannot be made or the picture not taken.
    bool Place(int slot, CVirtualDib& background, PackedDib block, const CalendarStyle& style, const RECT& keepClear);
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

    bool guide = false;  // the calendar window's guide flag
    int blink = 0;       // the guide outline's phase: 1 white, 0 black
    bool IsFollowing() const { return following_; }

protected:
    void PaintOn(HDC dc) override;
    // The arrow keys nudge the panel by a pixel and report it.
    void OnKey(UINT key) override;
    // A drag is reported as it starts, moves and ends, for the linked move.
    void OnDragStarted() override;
    void DragTo(const PanelDrag& drag) override;
    void OnDragEnded() override;
    void RunMenuCommand(UINT id) override;

private:
    bool TakePicture(PackedDib block);
    void MoveTo(int x, int y);

    CVirtualDib* background_ = nullptr;
    CVirtualDib picture_;
    CalendarStyle style_{};
    // The linked move: the leader's cursor last followed, and its offset from the window's top-left corner.
    bool following_ = false;
    POINT anchor_{};
    POINT offset_{};
};
