// The wallpaper layouts of Wallpaper Direct, as stored in DirectPosInfo: three
// the system shows and two the program composes into a screen-sized picture.
#pragma once

#include "image/core/ScreenLayouts.h"

// The values stored in DirectPosInfo, in the order of the layout radio group.
enum class DirectLayout : int {
    kCentre = 0,
    kTile = 1,
    kStretch = 2,
    kKeepAspectFit = 3,   // inside the screen, bands of the desktop colour
    kKeepAspectFill = 4,  // covering the screen, the overflow cut
};

struct DirectLayoutEntry {
    DirectLayout layout;
    const char* name;   // the radio button's text
    bool composed;      // true: the program builds a screen-sized picture
    ScreenFill fit;      // how, when composed
};

// The five layouts in DirectPosInfo order.
const DirectLayoutEntry* DirectLayouts(int& count);
// The layout a stored DirectPosInfo value names; centre for any other value.
DirectLayout DirectLayoutFromSetting(int value);

// Whether the program composes the layout itself, and how the picture meets
// the screen then.
bool ComposedFit(DirectLayout layout, ScreenFill& fit);
