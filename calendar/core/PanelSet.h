// The arithmetic of the calendar panels on the desktop: where a slot's panel
// first opens and the panel's picture with its key-coloured pixels showing
// the background behind it (the stacking ranks are base/StackRanks.h).
#pragma once

#include <cstdint>

#include "base/PackedDib.h"
#include "base/StackRanks.h"

constexpr int kCalendarSlots = 20;

struct PanelPoint {
    int x;
    int y;
};

// Slot s opens at x = (s mod 12) x h, y = x + (s div 12) x h, h the caption height.
PanelPoint PanelSlotOrigin(int slot, int captionHeight);

// A rectangle on the screen, right and bottom outside it.
struct PanelRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Where a new calendar of the size opens so that it leaves the window free:
// at its place when it lies clear of the window there, else at the nearest
// place just beside the window (below, right of, above or left of it, the
// shortest move first) that keeps it on the screen; at its place when no
// such place exists.
PanelPoint PlaceClearOf(PanelPoint place, int width, int height, const PanelRect& window, int screenWidth,
                        int screenHeight);

// The panel's picture: calendar (working form) with each pixel of keyColour
// (0x00BBGGRR) replaced by the background's (working form) pixel under it,
// the panel's top-left corner lying at (left, top) of the background; rows
// are matched from the top. A keyed pixel whose place lies outside the
// background keeps the key colour. Empty when either is not the working form
// or memory runs out.
PackedDib ComposeOverBackground(const PackedDib& calendar, const PackedDib& background, int left, int top,
                                uint32_t keyColour);
