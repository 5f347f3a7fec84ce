// The arithmetic of the calendar panels on the desktop: where a slot's panel
// first opens, the stacking ranks after a focus change, and the panel's
// picture with its key-coloured pixels showing the background behind it.
#pragma once

#include <cstdint>

#include "image/core/PackedDib.h"

constexpr int kCalendarSlots = 20;

struct PanelPoint {
    int x;
    int y;
};

// Slot s opens at x = (s mod 12) x h, y = x + (s div 12) x h, h the caption height.
PanelPoint PanelSlotOrigin(int slot, int captionHeight);

// The rank a panel takes while it has just got the focus, before renumbering.
constexpr int kJustFocusedRank = -1;
// Renumbers ranks[0..count) of the slots in use: for i = -1 and then 1 to 30,
// the first in-use slot whose rank is i gets the next number from 1; every
// other slot gets 0. The panel focused last is then rank 1.
void RenumberRanks(int* ranks, const bool* inUse, int count);

// The panel's picture: calendar (working form) with each pixel of keyColour
// (0x00BBGGRR) replaced by the background's (working form) pixel under it,
// the panel's top-left corner lying at (left, top) of the background; rows
// are matched from the top. A keyed pixel whose place lies outside the
// background keeps the key colour. Empty when either is not the working form
// or memory runs out.
PackedDib ComposeOverBackground(const PackedDib& calendar, const PackedDib& background, int left, int top,
                                uint32_t keyColour);
