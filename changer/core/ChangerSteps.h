// Which list entry a change shows: the step from the entry shown last by
// direction, skipping entries that are missing or no picture, wrapping at the
// ends of the list, and the fall-back to the first entry.
#pragma once

#include <functional>

#include "changer/core/ChangerList.h"

enum class ChangeDirection { Next = 0, Previous = 1, Random = 2 };

// What an entry of the list is.
enum class EntryState {
    Usable,      // a picture file that can be read
    PastTheEnd,  // no text under that index
    Unusable,    // a text, but no readable picture file
};

// What became of a usable entry's change.
enum class ShowOutcome {
    Shown,         // made and installed as the wallpaper
    NotMade,       // its picture could not be made: step on
    NotInstalled,  // the wallpaper could not be installed: stop, nothing is recorded
};

struct EntryActions {
    std::function<EntryState(int index)> check;
    std::function<ShowOutcome(int index)> show;
};

struct ChangeResult {
    bool shown = false;
    int index = -1;             // the entry shown
    bool fromFallback = false;  // entry 0 shown as the fall-back: not to be recorded as shown last
};

// Runs one change over a list of count entries from the entry shown last
// (nowPos): at most 1000 tries, ending when the candidate comes back to its
// first value or to nowPos; without a change, entry 0 as the fall-back.
ChangeResult RunChange(ChangeDirection direction, int count, int nowPos, const RandomDraw& draw,
                       const EntryActions& entries);
