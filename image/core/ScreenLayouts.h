// The wallpaper layouts of Wallpaper Direct (setting DirectPosInfo) and the
// two that the program composes itself into a screen-sized picture: the
// picture fitted inside the screen or covering it, its aspect ratio kept.
#pragma once

#include <cstdint>

#include "base/PackedDib.h"
#include "image/core/Progress.h"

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
};

// The five layouts in DirectPosInfo order.
const DirectLayoutEntry* DirectLayouts(int& count);
// The layout a stored DirectPosInfo value names; centre for any other value.
DirectLayout DirectLayoutFromSetting(int value);

// A part of a picture, or where a picture goes on the screen.
struct LayoutRect {
    int left;
    int top;
    int width;
    int height;
};

// Both layouts round the scaled side to the nearest pixel (halves up), keep it
// at least 1 and split what is left evenly, the odd pixel to the right and the
// bottom.
//
// Fitted: a picture relatively wider than the screen (width x screenHeight >=
// height x screenWidth) takes the screen's width and round(height x
// screenWidth / width) rows; a taller one the screen's height and
// round(width x screenHeight / height) columns. Returns where it goes.
LayoutRect FitInsideScreen(int width, int height, int screenWidth, int screenHeight);
// Covering: the part of the picture with the screen's ratio that is shown: a
// wider picture keeps its height and shows round(height x screenWidth /
// screenHeight) columns, a taller one keeps its width and shows round(width x
// screenHeight / screenWidth) rows; the cut is split evenly.
LayoutRect CoverScreen(int width, int height, int screenWidth, int screenHeight);

enum class ComposeCode {
    kComposed,
    kNotComposedLayout,  // centre, tile and stretch are left to the system
    kBadSize,         // a side of 0 or less, or a screen side beyond kCubicMaxSide
    kNotWorkingForm,  // the picture is not the 24-bit working form
    kNoMemory,        // memory ran out, or a size beyond the picture limit (as kLoadNoMemory)
};

// A screen-sized working-form picture with the picture laid out on it; the
// desktop colour (0x00BBGGRR) fills the rest. Only the shown part is resized.
// `out` is replaced only on success.
ComposeCode ComposeOnScreen(const PackedDib& picture, DirectLayout layout, int screenWidth, int screenHeight,
                            uint32_t desktopColour, PackedDib& out, Progress* progress);
