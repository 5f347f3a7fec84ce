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

// The panel's picture: calendar (working form) with each pixel of keyColour
// (0x00BBGGRR) replaced by the background's (working form) pixel under it,
// the panel's top-left corner lying at (left, top) of the background; rows
// are matched from the top. A keyed pixel whose place lies outside the
// background keeps the key colour. Empty when either is not the working form
// or memory runs out.
PackedDib ComposeOverBackground(const PackedDib& calendar, const PackedDib& background, int left, int top,
                                uint32_t keyColour);
