// The stacking ranks of panels lying on the desktop (photos, calendars): the
// front panel has rank 1, the one behind it 2, and so on; a free slot has 0.
#pragma once

// The rank a panel takes while it has just got the focus, before renumbering.
constexpr int kJustFocusedRank = -1;
// The highest rank renumbering looks for (a panel sent to the back takes one
// above every rank in use).
constexpr int kHighestStackRank = 30;

// Renumbers ranks[0..count) of the slots in use: for r = -1 and then 1 to
// kHighestStackRank, the first in-use slot whose rank is r gets the next
// number from 1; every other slot gets 0. The panel focused last is then
// rank 1 and the others keep their order behind it.
void RenumberRanks(int* ranks, const bool* inUse, int count);
